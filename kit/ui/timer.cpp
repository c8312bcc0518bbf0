/*
 * Drives kit ticks from a QTimer: the Qt timer runs only while the device has a manager, an owner
 * and is running, and each timeout puts a tick for the owner on the manager's queue. Each change
 * to those three goes through update, which starts or stops the Qt timer to match.
 */
#include "kit/ui/timer.h"

#include <algorithm>

#include "kit/ui/event_manager.h"

namespace kit {

Timer::Timer(int interval_ms, int state)
    : interval_ms_(std::max(1, interval_ms)), running_(state != event_code::timer_stop) {
  qt_.setInterval(interval_ms_);
  QObject::connect(&qt_, &QTimer::timeout, [this] {
    if (manager_ && owner_)
      manager_->put(Event{.type = event_code::timer_tick, .target = owner_});
  });
}

Timer::~Timer() {
  if (manager_) manager_->subtract(*this);
}

int Timer::event(const Event& event) {
  switch (event.type) {
    case event_code::timer_start: running_ = true; break;
    case event_code::timer_stop: running_ = false; break;
    case event_code::add_object: owner_ = event.object; break;
    case event_code::subtract_object:
      if (event.object == owner_ || !event.object) owner_ = nullptr;
      break;
    default: break;
  }
  update();
  return event.type;
}

void Timer::set_owner(WindowObject* owner) {
  owner_ = owner;
  update();
}

void Timer::added_to(EventManager* manager) {
  manager_ = manager;
  update();
}

void Timer::update() {
  const bool ticking = manager_ && owner_ && running_;
  // Starts only when inactive, since starting an active QTimer restarts its countdown.
  if (ticking && !qt_.isActive()) qt_.start();
  if (!ticking) qt_.stop();
}

}  // namespace kit
