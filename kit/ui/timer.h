#pragma once
// A timer device: while it is added to the event manager, running and has an
// owner, it puts a tick (event 70) for its owner on the queue every interval.

#include <QTimer>

#include "kit/ui/event.h"

namespace kit {

class EventManager;

class Timer {
 public:
  // `state` is event_code::timer_start (running) or timer_stop.
  explicit Timer(int interval_ms, int state = event_code::timer_start);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  // -1001 starts, -1000 stops, -400 makes the carried object the owner,
  // -401 forgets it. Returns the event's type.
  int event(const Event& event);

  bool running() const { return running_; }
  int interval() const { return interval_ms_; }
  WindowObject* owner() const { return owner_; }
  void set_owner(WindowObject* owner);

 private:
  friend class EventManager;
  void added_to(EventManager* manager);
  void update();

  int interval_ms_;
  bool running_;
  WindowObject* owner_ = nullptr;
  EventManager* manager_ = nullptr;
  QTimer qt_;
};

}  // namespace kit
