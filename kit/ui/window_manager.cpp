#include "kit/ui/window_manager.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>

#include "kit/store/object_class.h"
#include "kit/ui/application.h"
#include "kit/ui/objects.h"

namespace kit {

namespace {

bool is_close(int type) {
  return type == event_code::close_window || type == event_code::close_active_child ||
         type == event_code::exit_request;
}

template <typename List, typename T>
auto find_owned(List& list, const T* item) {
  return std::find_if(list.begin(), list.end(), [item](const auto& p) { return p.get() == item; });
}

// Whether the event is for `root` or anything inside it.
bool concerns(const Event& e, const WindowObject* root) {
  return (e.target && e.target->is_within(root)) || (e.object && e.object->is_within(root));
}

// Qt takes a change of modality only while the window is hidden.
void set_qt_modal(QWidget* frame, bool modal) {
  const bool shown = frame->isVisible();
  if (shown) frame->hide();
  frame->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
  if (shown) {
    frame->show();
    frame->raise();
    frame->activateWindow();
  }
}

QWidget* top_level_frame(Window* window) {
  QWidget* f = window->frame();
  return f && f->isWindow() ? f : nullptr;
}

}  // namespace

WindowManager::~WindowManager() { clear(); }

Window* WindowManager::add(std::unique_ptr<Window> window) {
  if (!window) return nullptr;
  Window* w = window.get();
  windows_.push_back(std::move(window));
  if (!w->created_) {
    w->created_ = true;
    w->event(Event{.type = event_code::create, .target = w});
  }
  if (QWidget* widget = w->widget()) {
    widget->show();
    widget->raise();
    widget->activateWindow();
    w->take_keyboard();
  }
  front_ = w;
  post(Event{.type = event_code::made_current, .target = w});
  return w;
}

Window* WindowManager::add_modal(std::unique_ptr<Window> window) {
  if (!window) return nullptr;
  QWidget* widget = window->widget();
  if (widget) widget->setWindowModality(Qt::ApplicationModal);  // before it is first shown
  Window* w = add(std::move(window));
  begin_modal(w);
  if (widget && !modal_runs_.empty()) modal_runs_.back().made_modal = true;
  return w;
}

Window* WindowManager::add_child(std::unique_ptr<Window> window, long menu_value) {
  Window* main = main_window();
  if (!main) return add(std::move(window));
  Window* w = window.get();
  if (!w->created_) {
    w->created_ = true;
    w->event(Event{.type = event_code::create, .target = w});
  }
  main->add(std::move(window));
  const bool listed_by_program =
      window_menu_ &&
      std::any_of(window_menu_->children().begin(), window_menu_->children().end(),
                  [&](const auto& item) {
                    return item->value() == menu_value &&
                           std::none_of(menu_entries_.begin(), menu_entries_.end(),
                                        [&](const MenuEntry& e) { return e.item == item.get(); });
                  });
  if (window_menu_ && !(w->flags() & flag::no_window_menu) && !listed_by_program) {
    auto item = std::make_unique<Item>(class_id::popup_item, "popup_item", "", w->title(), menu_value);
    item->set_shows(w);
    menu_entries_.push_back({w, window_menu_->add(std::move(item))});
  }
  main->make_current(w);
  post(Event{.type = event_code::made_current, .target = w});
  return w;
}

void WindowManager::forget_menu_item(const Window* window) {
  auto it = std::find_if(menu_entries_.begin(), menu_entries_.end(),
                         [window](const MenuEntry& e) { return e.window == window; });
  if (it == menu_entries_.end()) return;
  WindowObject* item = it->item;
  menu_entries_.erase(it);
  // An item the program has taken out of the menu is the program's.
  if (window_menu_ && alive(item) && item->parent() == window_menu_) window_menu_->destroy(item);
}

void WindowManager::forget_tree(const WindowObject* root) {
  if (auto* app = Application::current()) app->events().forget_tree(root);
  for (ModalState& run : modal_runs_)
    std::erase_if(run.deferred, [root](const Event& e) { return concerns(e, root); });
}

std::unique_ptr<Window> WindowManager::subtract(Window* window) {
  if (!alive(window)) return nullptr;
  std::unique_ptr<Window> owned;
  bool had_keyboard = false;
  if (auto it = find_owned(windows_, window); it != windows_.end()) {
    owned = std::move(*it);
    windows_.erase(it);
    if (QWidget* widget = owned->widget()) {
      had_keyboard = widget->isActiveWindow();
      widget->hide();
    }
  } else if (Window* main = main_window(); main && window->parent() == main) {
    std::unique_ptr<WindowObject> taken = main->remove(window);
    owned.reset(static_cast<Window*>(taken.release()));
  }
  if (!owned) return nullptr;
  forget_tree(owned.get());
  std::vector<Window*> listed;
  for (const MenuEntry& e : menu_entries_)
    if (e.window->is_within(owned.get())) listed.push_back(e.window);
  for (Window* w : listed) forget_menu_item(w);
  if (window_menu_ && window_menu_->is_within(owned.get())) {
    window_menu_ = nullptr;
    menu_entries_.clear();
  }
  if (front_ && front_->is_within(owned.get()))
    front_ = windows_.empty() ? nullptr : windows_.back().get();
  // The window in front gets the keyboard the closed one had, as a desktop gives it.
  if (had_keyboard && front_ && front_->widget() && !QApplication::activeWindow()) front_->widget()->activateWindow();
  for (std::size_t i = modal_runs_.size(); i-- > 0;)
    if (modal_runs_[i].window->is_within(owned.get())) end_run(i);
  return owned;
}

bool WindowManager::is_added(const Window* window) const {
  if (!alive(window)) return false;
  if (find_owned(windows_, window) != windows_.end()) return true;
  Window* main = main_window();
  return main && window->parent() == main;
}

bool WindowManager::holds(const WindowObject* object) const {
  return find_owned(windows_, object) != windows_.end() ||
         find_owned(closed_, object) != closed_.end();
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
  if (!is_added(window)) return;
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
  if (!is_added(window) || std::find(closing_.begin(), closing_.end(), window) != closing_.end())
    return;
  closing_.push_back(window);
  window->event(Event{.type = event_code::closing, .target = window});
  std::erase(closing_, window);
  auto owned = subtract(window);
  if (!owned) return;
  // A window that survives its close goes back to its keeper, hidden.
  if (std::unique_ptr<Window>* home = owned->home()) {
    if (QWidget* w = owned->widget()) w->hide();
    *home = std::move(owned);
    return;
  }
  closed_.push_back(std::move(owned));
}

void WindowManager::delete_closed() {
  // Deleting may close more windows; take them in turn.
  while (!closed_.empty()) {
    std::vector<std::unique_ptr<Window>> doomed = std::move(closed_);
    closed_.clear();
  }
}

bool WindowManager::deliverable(const Event& event) const {
  if (event.target && !alive(event.target)) return false;
  if (event.object && !alive(event.object)) return false;
  for (const auto& w : closed_)
    if (event.target && event.target->is_within(w.get())) return false;
  return true;
}

WindowManager::Verdict WindowManager::modal_verdict(const Event& event) const {
  if (modal_runs_.empty()) return Verdict::deliver;
  const Window* running = modal_runs_.back().window;
  if (event.type == event_code::timer_tick || event.type == event_code::redraw)
    return Verdict::deliver;
  if (event.type == event_code::exit_request || event.route == Route::window_manager) {
    const bool own_close = event.type == event_code::close_window && event.object &&
                           event.object->is_within(running);
    return own_close ? Verdict::deliver : Verdict::defer;
  }
  if (event.route == Route::main_window)
    return main_window() == running ? Verdict::deliver : Verdict::defer;
  const WindowObject* addressed = event.target ? event.target : front();
  if (addressed && addressed->is_within(running)) return Verdict::deliver;
  if (is_close(event.type) || event.type >= event_code::ok) return Verdict::defer;
  return Verdict::drop;  // input for another window
}

int WindowManager::dispatch(const Event& event) {
  if (depth_ == 0) delete_closed();
  auto result = [this](int answer) {
    if (answer == event_code::exit_program) return answer;
    return windows_.empty() ? event_code::no_window_left : answer;
  };
  if (!deliverable(event)) return result(event.type);
  switch (modal_verdict(event)) {
    case Verdict::defer:
      modal_runs_.back().deferred.push_back(event);
      return result(event.type);
    case Verdict::drop:
      return result(event.type);
    case Verdict::deliver:
      break;
  }
  int answer = event.type;
  {
    // Windows closed meanwhile go when the outermost dispatch is done.
    struct Depth {
      WindowManager& manager;
      explicit Depth(WindowManager& m) : manager(m) { ++manager.depth_; }
      ~Depth() {
        if (--manager.depth_ == 0) manager.delete_closed();
      }
      Depth(const Depth&) = delete;
      Depth& operator=(const Depth&) = delete;
    } depth(*this);
    answer = deliver(event);
  }
  return result(answer);
}

int WindowManager::deliver(const Event& event) {
  if (event.type == event_code::exit_request || event.route == Route::window_manager)
    return dispatch_to_manager(event);
  WindowObject* target = event.target;
  if (event.route == Route::main_window) target = main_window();
  if (!target) target = front();
  if (!target) return event.type;
  Window* window = target->as_window();
  if (event.type == event_code::close_window && window && is_added(window)) {
    close(window);
    return event.type;
  }
  return target->event(event);
}

int WindowManager::dispatch_to_manager(const Event& event) {
  Window* carried = event.object ? event.object->as_window() : nullptr;
  switch (event.type) {
    case event_code::exit_request:
      return exit_function_ ? exit_function_() : event_code::exit_program;
    case event_code::subtract_object:
      if (auto owned = subtract(carried)) {
        static_cast<void>(owned.release());  // the sender owns it now
        return event.type;
      }
      break;
    case event_code::add_object:
      if (carried && !carried->parent() && !holds(carried)) add(std::unique_ptr<Window>(carried));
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

int WindowManager::begin_modal(Window* window) {
  if (!alive(window)) return 0;
  bool made_modal = false;
  if (QWidget* frame = top_level_frame(window); frame && frame->windowModality() == Qt::NonModal) {
    set_qt_modal(frame, true);
    made_modal = true;
  }
  modal_runs_.push_back(ModalState{++last_run_, window, {}, made_modal});
  return last_run_;
}

void WindowManager::end_run(std::size_t index) {
  ModalState run = std::move(modal_runs_[index]);
  modal_runs_.erase(modal_runs_.begin() + static_cast<std::ptrdiff_t>(index));
  if (run.made_modal && alive(run.window))
    if (QWidget* frame = top_level_frame(run.window)) set_qt_modal(frame, false);
  // The waiting events run next, in the order they were asked for; an outer
  // run judges them again.
  for (auto it = run.deferred.rbegin(); it != run.deferred.rend(); ++it)
    post(*it, EventManager::Place::front);
}

void WindowManager::end_modal(int run) {
  for (std::size_t i = modal_runs_.size(); i-- > 0;)
    if (modal_runs_[i].id == run) return end_run(i);
}

void WindowManager::end_modal() {
  if (!modal_runs_.empty()) end_run(modal_runs_.size() - 1);
}

Window* WindowManager::modal() const {
  return modal_runs_.empty() ? nullptr : modal_runs_.back().window;
}

void WindowManager::forget(const WindowObject* object) {
  // `object` is being deleted: compare addresses only.
  if (object == window_menu_) {
    window_menu_ = nullptr;
    menu_entries_.clear();  // its items go with it
  }
  std::vector<WindowObject*> orphans;  // kit items of windows that go
  std::erase_if(menu_entries_, [&](const MenuEntry& e) {
    if (e.window == object) orphans.push_back(e.item);
    return e.window == object || e.item == object;
  });
  for (WindowObject* item : orphans)
    if (window_menu_ && alive(item) && item->parent() == window_menu_) window_menu_->destroy(item);
  if (front_ == object) front_ = nullptr;
  std::erase(closing_, object);
  for (ModalState& run : modal_runs_)
    std::erase_if(run.deferred,
                  [object](const Event& e) { return e.target == object || e.object == object; });
  for (std::size_t i = modal_runs_.size(); i-- > 0;)
    if (modal_runs_[i].window == object) end_run(i);
}

void WindowManager::clear() {
  delete_closed();
  menu_entries_.clear();
  window_menu_ = nullptr;
  modal_runs_.clear();
  front_ = nullptr;
  while (!windows_.empty()) windows_.pop_back();
  delete_closed();
}

ModalRun::ModalRun(Window* window) {
  if (auto* app = Application::current()) run_ = app->windows().begin_modal(window);
}

ModalRun::~ModalRun() {
  if (auto* app = Application::current()) app->windows().end_modal(run_);
}

void ModalRun::pump() {
  auto* app = Application::current();
  if (!app) return;
  Event e;
  while (app->events().get(e, false)) app->windows().dispatch(e);
}

}  // namespace kit
