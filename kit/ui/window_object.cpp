#include "kit/ui/window_object.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGridLayout>
#include <QWidget>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "kit/ui/event_source.h"
#include "kit/ui/registry.h"

namespace kit {

namespace {

Region region_of(const QRect& r) { return {r.left(), r.top(), r.right(), r.bottom()}; }

// The objects alive, each with its serial number. Never destroyed: the last
// objects may go after static destructors have run.
struct Registry {
  std::unordered_map<const WindowObject*, std::uint64_t> live;
  std::uint64_t last = 0;
  ObjectHooks hooks;
};

Registry& registry() {
  static auto* r = new Registry;
  return *r;
}

}  // namespace

void set_object_hooks(ObjectHooks hooks) { registry().hooks = hooks; }

bool alive(const WindowObject* object) { return object && registry().live.count(object) != 0; }

std::uint64_t serial_of(const WindowObject* object) {
  if (!object) return 0;
  const auto& live = registry().live;
  auto it = live.find(object);
  return it == live.end() ? 0 : it->second;
}

WindowObject::WindowObject(int class_id, std::string class_name, std::string name)
    : class_id_(class_id), class_name_(std::move(class_name)), name_(std::move(name)) {
  registry().live.emplace(this, ++registry().last);
}

WindowObject::~WindowObject() {
  registry().live.erase(this);
  disconnect_object(*this);
  if (auto forget = registry().hooks.forget) forget(this);
  // Children first: their widgets live inside ours.
  current_ = nullptr;
  children_.clear();
  if (handle_) delete handle_.data();
}

QWidget* WindowObject::widget() const { return qobject_cast<QWidget*>(handle_.data()); }

void WindowObject::set_handle(QObject* handle) {
  if (handle_ == handle) return;
  if (handle_) {
    disconnect_object(*this);
    delete handle_.data();
  }
  handle_ = handle;
  connect_object(*this);
}

void WindowObject::set_flags(unsigned long bits) {
  flags_ |= bits;
  flags_changed();
}

void WindowObject::clear_flags(unsigned long bits) {
  flags_ &= ~bits;
  flags_changed();
}

void WindowObject::flags_changed() {
  if (QWidget* w = widget())
    w->setEnabled(!(flags_ & (flag::not_selectable | flag::view_only)));
}

unsigned long WindowObject::status() const {
  unsigned long s = status_ & ~(status::current | status::selected | status::minimised);
  if (is_selected()) s |= status::selected;
  if (parent_ && parent_->current_ == this) s |= status::current;
  if (is_minimised()) s |= status::minimised;
  return s;
}

void WindowObject::set_status(unsigned long bits) {
  status_ |= bits & ~(status::current | status::selected | status::minimised);
  if (bits & status::selected) select(true);
  if (parent_ && (bits & status::current)) parent_->make_current(this);
  if (bits & status::minimised) set_minimised(true);
}

void WindowObject::clear_status(unsigned long bits) {
  status_ &= ~bits;
  if (bits & status::selected) select(false);
  if ((bits & status::current) && parent_ && parent_->current_ == this) parent_->current_ = nullptr;
  if (bits & status::minimised) set_minimised(false);
}

bool WindowObject::is_selected() const { return parent_ && parent_->child_selected(*this); }

bool WindowObject::child_selected(const WindowObject&) const { return false; }

// Being the selected entry of a list is the list's to say.
void WindowObject::select(bool on) {
  if (parent_) parent_->select_child(*this, on);
}

void WindowObject::select_child(WindowObject&, bool) {}

void WindowObject::set_real_value(double value) { set_value(to_long(value)); }

WindowObject* WindowObject::first_child() const {
  return children_.empty() ? nullptr : children_.front().get();
}

WindowObject* WindowObject::next() const {
  if (!parent_) return nullptr;
  const auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(),
                         [this](const auto& c) { return c.get() == this; });
  if (it == siblings.end() || ++it == siblings.end()) return nullptr;
  return it->get();
}

void WindowObject::make_current(WindowObject* child) {
  if (!child || child->parent_ != this) return;
  current_ = child;
  for (WindowObject* p = this; p->parent_; p = p->parent_) p->parent_->current_ = p;
  child_made_current(*child);
}

void WindowObject::child_made_current(WindowObject& child) { child.take_focus(); }

void WindowObject::take_focus() {
  if (QWidget* w = widget(); w && w->isEnabled()) w->setFocus(Qt::OtherFocusReason);
}

WindowObject* WindowObject::add(std::unique_ptr<WindowObject> child) {
  if (!child) return nullptr;
  child->parent_ = this;
  children_.push_back(std::move(child));
  WindowObject* added = children_.back().get();
  attach(*added);
  return added;
}

std::unique_ptr<WindowObject> WindowObject::remove(WindowObject* child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [child](const auto& c) { return c.get() == child; });
  if (it == children_.end()) return nullptr;
  detach(*child);
  if (current_ == child) current_ = nullptr;
  std::unique_ptr<WindowObject> owned = std::move(*it);
  children_.erase(it);
  owned->parent_ = nullptr;
  return owned;
}

std::unique_ptr<WindowObject> WindowObject::replace(WindowObject* child,
                                                    std::unique_ptr<WindowObject> with) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [child](const auto& c) { return c.get() == child; });
  if (it == children_.end() || !with) return nullptr;
  QWidget* old_widget = child->widget();
  QWidget* new_widget = with->widget();
  WindowObject* added = with.get();
  added->parent_ = this;
  std::unique_ptr<WindowObject> owned = std::exchange(*it, std::move(with));
  if (current_ == child) current_ = added;
  owned->parent_ = nullptr;
  if (old_widget && new_widget && old_widget->parentWidget()) {
    QWidget* into = old_widget->parentWidget();
    new_widget->setParent(into);
    // The same cell of the layout (searched into nested layouts, as a form's
    // rows are), or the same place on the grid.
    QLayout* layout = into->layout();
    if (QLayoutItem* replaced = layout ? layout->replaceWidget(old_widget, new_widget) : nullptr)
      delete replaced;
    else
      new_widget->setGeometry(old_widget->geometry());
    QWidget::setTabOrder(old_widget, new_widget);
    new_widget->setVisible(!old_widget->isHidden());
    old_widget->hide();
    old_widget->setParent(nullptr);
  } else {
    detach(*owned);
    attach(*added);
  }
  return owned;
}

void WindowObject::destroy(WindowObject* child) { remove(child).reset(); }

bool WindowObject::is_within(const WindowObject* object) const {
  for (const WindowObject* o = this; o; o = o->parent_)
    if (o == object) return true;
  return false;
}

WindowObject* WindowObject::find(std::string_view name) {
  for (const auto& child : children_) {
    if (child->name() == name) return child.get();
    if (child->as_window()) continue;
    if (WindowObject* found = child->find(name)) return found;
  }
  return nullptr;
}

Window* WindowObject::window() {
  for (WindowObject* o = this; o; o = o->parent_)
    if (Window* w = o->as_window()) return w;
  return nullptr;
}

Region WindowObject::region() const {
  return widget() ? region_of(widget()->geometry()) : Region{};
}

void WindowObject::set_region(const Region& r) {
  if (QWidget* w = widget())
    w->setGeometry(r.left, r.top, std::max(1, r.width()), std::max(1, r.height()));
}

QWidget* WindowObject::container() const { return widget(); }

void WindowObject::attach(WindowObject& child) {
  QWidget* w = child.widget();
  QWidget* into = container();
  if (!w || !into || w->parentWidget() == into) return;
  w->setParent(into);
  if (auto* grid = qobject_cast<QGridLayout*>(into->layout()))
    grid->addWidget(w, grid->rowCount(), 0, 1, -1);
  else if (auto* box = qobject_cast<QBoxLayout*>(into->layout()))
    box->addWidget(w);
  w->show();
}

void WindowObject::detach(WindowObject& child) {
  if (QWidget* w = child.widget()) {
    w->hide();
    w->setParent(nullptr);
  }
}

bool WindowObject::key(long virtual_key) {
  return parent_ && parent_->child_key(*this, virtual_key);
}

bool WindowObject::child_key(WindowObject&, long) { return false; }

int WindowObject::call_user_function(const Event& event) {
  if (user_function_.empty()) return event.type;
  UserFunction f = find_user_function(user_function_);
  return f ? f(*this, event, event.kit_code()) : event.type;
}

int WindowObject::event(const Event& event) {
  switch (event.type) {
    case event_code::redraw:
      if (QWidget* w = widget()) w->update();
      break;
    case event_code::add_object: {
      WindowObject* object = event.object;
      if (!alive(object)) break;
      if (object->parent_ == this) {
        make_current(object);
      } else if (!object->parent_ && !is_within(object)) {
        auto held = registry().hooks.held;
        if (!held || !held(object)) add(std::unique_ptr<WindowObject>(object));
      }
      break;
    }
    case event_code::subtract_object:
      // The sender owns what it took out.
      if (alive(event.object)) static_cast<void>(remove(event.object).release());
      break;
    default:
      break;
  }
  return call_user_function(event);
}

void note_focus(WindowObject* object) {
  for (WindowObject* o = object; o && o->parent_; o = o->parent_) o->parent_->current_ = o;
}

long to_long(double value) {
  if (std::isnan(value)) return 0;
  // 2^63 is exact as a double; anything at or beyond it is held at the ends.
  constexpr double limit = 9223372036854775808.0;
  if (value >= limit) return std::numeric_limits<long>::max();
  if (value <= -limit) return std::numeric_limits<long>::min();
  return std::lround(value);
}

int cell_width() {
  const QFontMetrics m(QApplication::font());
  return m.averageCharWidth();
}

int cell_height() {
  const QFontMetrics m(QApplication::font());
  return m.height() + 6;
}

}  // namespace kit
