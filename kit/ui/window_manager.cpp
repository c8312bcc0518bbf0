#include "kit/ui/window_manager.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>

#include "kit/store/object_class.h"
#include "kit/ui/application.h"
#include "kit/ui/objects.h"

namespace kit {

namespace {

bool is_inside(WindowObject* object, const Window* window) {
  for (WindowObject* o = object; o; o = o->parent())
    if (o == window) return true;
  return false;
}

bool is_close(int type) {
  return type == event_code::close_window || type == event_code::close_active_child ||
         type == event_code::exit_request;
}

template <typename List, typename T>
auto find_owned(List& list, const T* item) {
  return std::find_if(list.begin(), list.end(), [item](const auto& p) { return p.get() == item; });
}

}  // namespace

WindowManager::~WindowManager() { clear(); }

Window* WindowManager::add(std::unique_ptr<Window> window) {
  if (!window) return nullptr;
  Window* w = window.get();
  windows_.push_back(std::move(window));
  w->event(Event{.type = event_code::create, .target = w});
  if (QWidget* widget = w->widget()) {
    widget->show();
    widget->raise();
    widget->activateWindow();
  }
  front_ = w;
  post(Event{.type = event_code::made_current, .target = w});
  return w;
}

Window* WindowManager::add_child(std::unique_ptr<Window> window, long menu_value) {
  Window* main = main_window();
  if (!main) return add(std::move(window));
  Window* w = window.get();
  w->event(Event{.type = event_code::create, .target = w});
  main->add(std::move(window));
  if (window_menu_ && !(w->flags() & flag::no_window_menu)) {
    auto item = std::make_unique<Item>(class_id::popup_item, "popup_item", "", w->title(), menu_value);
    item->set_shows(w);
    menu_entries_.push_back({w, window_menu_->add(std::move(item))});
  }
  main->make_current(w);
  post(Event{.type = event_code::made_current, .target = w});
  return w;
}

void WindowManager::forget_menu_item(Window* window) {
  auto it = std::find_if(menu_entries_.begin(), menu_entries_.end(),
                         [window](const MenuEntry& e) { return e.window == window; });
  if (it == menu_entries_.end()) return;
  if (window_menu_) window_menu_->destroy(it->item);
  menu_entries_.erase(it);
}

std::unique_ptr<Window> WindowManager::subtract(Window* window) {
  if (!window) return nullptr;
  std::unique_ptr<Window> owned;
  if (auto it = find_owned(windows_, window); it != windows_.end()) {
    owned = std::move(*it);
    windows_.erase(it);
    if (QWidget* widget = owned->widget()) widget->hide();
  } else if (auto d = find_owned(detached_, window); d != detached_.end()) {
    owned = std::move(*d);
    detached_.erase(d);
  } else if (Window* main = main_window(); main && window->parent() == main) {
    forget_menu_item(window);
    std::unique_ptr<WindowObject> taken = main->remove(window);
    owned.reset(static_cast<Window*>(taken.release()));
  }
  if (!owned) return nullptr;
  for (const auto& child : std::vector<MenuEntry>(menu_entries_))
    if (child.window->parent() == owned.get()) forget_menu_item(child.window);
  if (owned.get() == window_menu_ || (window_menu_ && window_menu_->window() == owned.get()))
    window_menu_ = nullptr;
  if (front_ == window) front_ = windows_.empty() ? nullptr : windows_.back().get();
  if (modal_ == window) end_modal();
  return owned;
}

bool WindowManager::is_added(const Window* window) const {
  if (find_owned(windows_, window) != windows_.end()) return true;
  Window* main = main_window();
  return main && window && window->parent() == main;
}

Window* WindowManager::main_window() const {
  for (const auto& w : windows_)
    if (w->status() & status::main_window) return w.get();
  return nullptr;
}

Window* WindowManager::front() const {
  if (QWidget* active = QApplication::activeWindow())
    for (const auto& w : windows_)
      if (w->widget() == active) return w.get();
  if (front_ && find_owned(windows_, front_) != windows_.end()) return front_;
  return windows_.empty() ? nullptr : windows_.back().get();
}

void WindowManager::bring_to_front(Window* window) {
  if (!window || !is_added(window)) return;
  QWidget* frame = window->frame();
  if (frame && frame->isMinimized()) frame->showNormal();
  if (window->parent()) {
    window->parent()->make_current(window);
  } else {
    front_ = window;
    if (frame) {
      frame->raise();
      frame->activateWindow();
    }
  }
}

void WindowManager::close(Window* window) {
  if (!window || !is_added(window)) return;
  window->event(Event{.type = event_code::closing, .target = window});
  if (auto owned = subtract(window)) closed_.push_back(std::move(owned));
}

bool WindowManager::held_back(const Event& event) {
  if (!modal_) return false;
  if (is_close(event.type)) {
    deferred_.push_back(event);
    return true;
  }
  if (event.type == event_code::timer_tick || event.type == event_code::redraw) return false;
  return !is_inside(event.target, modal_);  // input for other windows is dropped
}

int WindowManager::dispatch_to_manager(const Event& event) {
  auto* carried = dynamic_cast<Window*>(event.object);
  switch (event.type) {
    case event_code::exit_request:
      return exit_function_ ? exit_function_() : event_code::exit_program;
    case event_code::subtract_object:
      if (auto owned = subtract(carried)) {
        detached_.push_back(std::move(owned));
        return event.type;
      }
      break;
    case event_code::add_object:
      if (auto d = find_owned(detached_, carried); d != detached_.end()) {
        std::unique_ptr<Window> owned = std::move(*d);
        detached_.erase(d);
        windows_.push_back(std::move(owned));
        if (QWidget* w = carried->widget()) w->show();
        front_ = carried;
      }
      return event.type;
    case event_code::close_window:
      close(carried ? carried : front());
      return event.type;
    default:
      break;
  }
  if (Window* w = front()) return w->event(event);
  return event.type;
}

int WindowManager::dispatch(const Event& event) {
  closed_.clear();
  if (held_back(event)) return event.type;
  int answer = event.type;
  if (event.type == event_code::exit_request || event.route == Route::window_manager) {
    answer = dispatch_to_manager(event);
  } else {
    WindowObject* target = event.target;
    if (event.route == Route::main_window) target = main_window();
    if (!target) target = front();
    if (target) {
      auto* window = dynamic_cast<Window*>(target);
      if (event.type == event_code::close_window && window && is_added(window))
        close(window);
      else
        answer = target->event(event);
    }
  }
  if (answer == event_code::exit_program) return answer;
  return windows_.empty() ? event_code::no_window_left : answer;
}

void WindowManager::begin_modal(Window* window) {
  modal_ = window;
  deferred_.clear();
}

void WindowManager::end_modal() {
  modal_ = nullptr;
  // The deferred requests run next, in the order they were asked for.
  for (auto it = deferred_.rbegin(); it != deferred_.rend(); ++it)
    post(*it, EventManager::Place::front);
  deferred_.clear();
}

void WindowManager::clear() {
  closed_.clear();
  menu_entries_.clear();
  window_menu_ = nullptr;
  modal_ = nullptr;
  front_ = nullptr;
  detached_.clear();
  while (!windows_.empty()) windows_.pop_back();
}

ModalRun::ModalRun(Window* window) {
  if (auto* app = Application::current()) app->windows().begin_modal(window);
}

ModalRun::~ModalRun() {
  if (auto* app = Application::current()) app->windows().end_modal();
}

void ModalRun::pump() {
  auto* app = Application::current();
  if (!app) return;
  Event e;
  while (app->events().get(e, false)) app->windows().dispatch(e);
}

}  // namespace kit
