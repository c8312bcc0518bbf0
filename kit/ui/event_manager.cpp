/*
 * Keeps the kit's queue of events, fed by put and the free post, and drained by get, which pumps
 * Qt while it waits. InputOrder is what holds back the window system's input; get lets it hand
 * kept input on whenever the queue holds nothing but mouse moves. Timers added here are listed by
 * pointer and detached on destruction. The free functions reach the current Application's manager
 * and do nothing when there is none.
 */
#include "kit/ui/event_manager.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>

#include "kit/ui/application.h"
#include "kit/ui/timer.h"
#include "kit/ui/window_object.h"

namespace kit {

// idle() is InputOrder's test of whether kept input may go on.
EventManager::EventManager() : input_(std::make_unique<InputOrder>([this] { return idle(); })) {}

EventManager::~EventManager() {
  // Walks a copy, since subtract erases from devices_ as it goes.
  for (Timer* t : std::vector<Timer*>(devices_)) subtract(*t);
}

void EventManager::put(const Event& event, Place place) {
  if (place == Place::front)
    queue_.push_front(event);
  else
    queue_.push_back(event);
}

bool EventManager::idle() const {
  return std::all_of(queue_.begin(), queue_.end(),
                     [](const Event& e) { return e.raw_code == raw_message::mouse_move; });
}

bool EventManager::get(Event& event, bool wait) {
  // The window system's input is taken only while nothing it must wait for
  // is queued; Qt keeps it meanwhile, and what it had delivered is kept.
  const auto input_flag = [this] {
    return input_->ready() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents;
  };
  for (;;) {
    // Kept input goes on one item at a time, and stops as soon as one of them queues work or none
    // is left.
    while (idle() && input_->ready() && input_->hand_on()) {
    }
    QCoreApplication::processEvents(input_flag());
    if (!queue_.empty()) break;
    // Input is still kept and the keyboard is ready: go round and hand it on rather than block.
    if (input_->holding() && input_->ready()) continue;
    if (!wait) return false;
    QCoreApplication::processEvents(input_flag() | QEventLoop::WaitForMoreEvents);
    if (!queue_.empty()) break;
  }
  event = queue_.front();
  queue_.pop_front();
  return true;
}

int EventManager::send(const Event& event) {
  return alive(event.target) ? event.target->event(event) : event.type;
}

bool EventManager::take(const WindowObject* target, int type) {
  return std::erase_if(queue_, [&](const Event& e) { return e.target == target && e.type == type; }) > 0;
}

void EventManager::forget(const WindowObject* object) {
  std::erase_if(queue_, [object](const Event& e) { return e.target == object || e.object == object; });
  // The object's timers stay added but lose their owner.
  for (Timer* t : devices_)
    if (t->owner() == object) t->set_owner(nullptr);
}

void EventManager::forget_tree(const WindowObject* root) {
  std::erase_if(queue_, [root](const Event& e) {
    return (e.target && e.target->is_within(root)) || (e.object && e.object->is_within(root));
  });
}

void EventManager::add(Timer& timer) {
  // Adding twice keeps one entry, yet added_to is called again.
  if (!has(timer)) devices_.push_back(&timer);
  timer.added_to(this);
}

void EventManager::subtract(Timer& timer) {
  std::erase(devices_, &timer);
  timer.added_to(nullptr);
}

bool EventManager::has(const Timer& timer) const {
  return std::find(devices_.begin(), devices_.end(), &timer) != devices_.end();
}

void post(const Event& event, EventManager::Place place) {
  if (auto* app = Application::current()) app->events().put(event, place);
}

bool take_queued(const WindowObject* target, int type) {
  auto* app = Application::current();
  return target && app && app->events().take(target, type);
}

int last_raw_code() {
  auto* app = Application::current();
  return app ? app->events().last_raw_code() : 0;
}

}  // namespace kit
