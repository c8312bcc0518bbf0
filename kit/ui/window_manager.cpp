#include "kit/ui/window_manager.h"

#include <QWidget>
#include <algorithm>

namespace kit {

WindowManager::~WindowManager() { clear(); }

Window* WindowManager::add(std::unique_ptr<Window> window) {
  Window* w = window.get();
  windows_.push_back(std::move(window));
  if (QWidget* widget = w->widget()) {
    widget->show();
    widget->raise();
    widget->activateWindow();
  }
  return w;
}

std::unique_ptr<Window> WindowManager::subtract(Window* window) {
  auto it = std::find_if(windows_.begin(), windows_.end(),
                         [window](const auto& w) { return w.get() == window; });
  if (it == windows_.end()) return nullptr;
  std::unique_ptr<Window> owned = std::move(*it);
  windows_.erase(it);
  if (QWidget* widget = owned->widget()) widget->hide();
  return owned;
}

bool WindowManager::is_added(const Window* window) const {
  return std::any_of(windows_.begin(), windows_.end(),
                     [window](const auto& w) { return w.get() == window; });
}

void WindowManager::bury(std::unique_ptr<Window> window) {
  if (window) closed_.push_back(std::move(window));
}

int WindowManager::dispatch(const Event& event) {
  closed_.clear();
  int answer = event.type;
  if (event.target) {
    Window* window = event.target->window();
    if (event.type == event_code::close_window && window && is_added(window))
      bury(subtract(window));
    else
      answer = event.target->event(event);
  }
  return windows_.empty() ? event_code::no_window_left : answer;
}

void WindowManager::clear() {
  closed_.clear();
  while (!windows_.empty()) windows_.pop_back();
}

}  // namespace kit
