#pragma once

#include <deque>

#include "kit/ui/event.h"

namespace kit {

// The program's event queue. Qt's own events are pumped while waiting; widgets
// turn what the user does into records put on this queue.
class EventManager {
 public:
  enum class Place { end, front };

  void put(const Event& event, Place place = Place::end);

  // Takes the next event. Without waiting, Qt is pumped once and false is
  // returned when nothing is queued; with waiting, Qt is pumped until
  // something is queued.
  bool get(Event& event, bool wait);

  std::size_t pending() const { return queue_.size(); }

  // Drops every queued event for `object`, which is going away.
  void forget(const WindowObject* object);

 private:
  std::deque<Event> queue_;
};

}  // namespace kit
