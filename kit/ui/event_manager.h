#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "kit/ui/event.h"
#include "kit/ui/input_order.h"

namespace kit {

class Timer;

// The program's event queue. Qt's own events are pumped while waiting; widgets
// turn what the user does into records put on this queue. The user's next key
// or click is taken only once nothing waits on the queue (input_order.h):
// input kept meanwhile goes on only from get() and InputOrder::run_modal, so
// no other loop may wait for a window (no exec() of a dialog, box or menu).
class EventManager {
 public:
  enum class Place { end, front };

  EventManager();
  ~EventManager();
  EventManager(const EventManager&) = delete;
  EventManager& operator=(const EventManager&) = delete;

  void put(const Event& event, Place place = Place::end);

  // Takes the next event. Without waiting, Qt is pumped once and false is
  // returned when nothing is queued; with waiting, Qt is pumped until
  // something is queued. Input kept while the queue was busy goes on first,
  // once it is not.
  bool get(Event& event, bool wait);

  // Hands the event to its target at once and returns the target's answer;
  // an event for a deleted object answers its type and reaches nothing.
  int send(const Event& event);

  std::size_t pending() const { return queue_.size(); }
  // Nothing waits on the queue but records of the mouse moving.
  bool idle() const;
  InputOrder& input() { return *input_; }
  // The raw code of the last queued event, 0 when nothing is queued.
  int last_raw_code() const { return queue_.empty() ? 0 : queue_.back().raw_code; }

  // Takes the queued events of that type for `target` off the queue; true
  // when there was one.
  bool take(const WindowObject* target, int type);
  // Drops every queued event for `object`, which is going away.
  void forget(const WindowObject* object);
  // Drops every queued event for `root` or anything inside it.
  void forget_tree(const WindowObject* root);

  // Input devices: a timer ticks only while it is added here. Not owned.
  void add(Timer& timer);
  void subtract(Timer& timer);
  bool has(const Timer& timer) const;

 private:
  std::deque<Event> queue_;
  std::vector<Timer*> devices_;
  std::unique_ptr<InputOrder> input_;
};

// Puts an event on the running application's queue.
void post(const Event& event, EventManager::Place place = EventManager::Place::end);
// Takes the events of that type for `target` off the running application's
// queue; true when there was one.
bool take_queued(const WindowObject* target, int type);
// The raw code of the last event on the running application's queue, 0 for none.
int last_raw_code();

}  // namespace kit
