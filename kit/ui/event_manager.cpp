#include "kit/ui/event_manager.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>

namespace kit {

void EventManager::put(const Event& event, Place place) {
  if (place == Place::front)
    queue_.push_front(event);
  else
    queue_.push_back(event);
}

bool EventManager::get(Event& event, bool wait) {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  while (wait && queue_.empty())
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  if (queue_.empty()) return false;
  event = queue_.front();
  queue_.pop_front();
  return true;
}

void EventManager::forget(const WindowObject* object) {
  std::erase_if(queue_, [object](const Event& e) { return e.target == object; });
}

}  // namespace kit
