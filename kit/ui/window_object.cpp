#include "kit/ui/window_object.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "kit/store/object_class.h"
#include "kit/ui/application.h"
#include "kit/ui/event_source.h"
#include "kit/ui/objects.h"
#include "kit/ui/registry.h"
#include "kit/ui/window_manager.h"

namespace kit {

namespace {

QString q(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

bool checkable(QObject* h) {
  auto* b = qobject_cast<QAbstractButton*>(h);
  return b && b->isCheckable();
}

Region region_of(const QRect& r) { return {r.left(), r.top(), r.right(), r.bottom()}; }

// The deepest current object below `object`.
WindowObject* deepest_current(WindowObject* object) {
  while (object->current()) object = object->current();
  return object;
}

// The objects alive, each with its serial number. Never destroyed: the last
// objects may go after static destructors have run.
struct Registry {
  std::unordered_map<const WindowObject*, std::uint64_t> live;
  std::uint64_t last = 0;
};

Registry& registry() {
  static auto* r = new Registry;
  return *r;
}

}  // namespace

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
  if (auto* app = Application::current()) {
    app->events().forget(this);
    app->windows().forget(this);
  }
  // Children first: their widgets live inside ours.
  current_ = nullptr;
  children_.clear();
  if (handle_) delete handle_.data();
}

QWidget* WindowObject::widget() const { return qobject_cast<QWidget*>(handle_.data()); }

void WindowObject::set_flags(unsigned long bits) {
  flags_ |= bits;
  flags_changed();
}

void WindowObject::clear_flags(unsigned long bits) {
  flags_ &= ~bits;
  flags_changed();
}

void WindowObject::flags_changed() {
  if (class_id_ == class_id::window) return;  // a window's flags describe its frame
  const bool selectable = !(flags_ & flag::not_selectable);
  const bool view_only = flags_ & flag::view_only;
  QObject* h = handle_.data();
  if (auto* a = qobject_cast<QAction*>(h)) {
    a->setEnabled(selectable);
    return;
  }
  QWidget* w = widget();
  if (!w) return;
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    e->setReadOnly(view_only);
    e->setEnabled(selectable);
  } else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
    t->setReadOnly(view_only);
    t->setEnabled(selectable);
  } else if (qobject_cast<QLabel*>(w) || qobject_cast<QGroupBox*>(w)) {
    w->setEnabled(selectable);
  } else {
    w->setEnabled(selectable && !view_only);
  }
}

unsigned long WindowObject::status() const {
  unsigned long s = status_ & ~(status::current | status::selected | status::minimised);
  QObject* h = handle_.data();
  if (checkable(h) && static_cast<QAbstractButton*>(h)->isChecked()) s |= status::selected;
  if (auto* list = dynamic_cast<const ListBox*>(parent_))
    if (list->current() == this) s |= status::selected;
  if (parent_ && parent_->current_ == this) s |= status::current;
  if (auto* w = dynamic_cast<const Window*>(this))
    if (QWidget* f = w->frame(); f && f->isMinimized()) s |= status::minimised;
  return s;
}

void WindowObject::set_status(unsigned long bits) {
  status_ |= bits & ~(status::current | status::selected | status::minimised);
  if ((bits & status::selected) && checkable(handle_.data()))
    static_cast<QAbstractButton*>(handle_.data())->setChecked(true);
  // Being current, or the selected entry of a list, is the parent's to say.
  const bool list_entry = dynamic_cast<ListBox*>(parent_) != nullptr;
  if (parent_ && ((bits & status::current) || (list_entry && (bits & status::selected))))
    parent_->make_current(this);
  if (bits & status::minimised)
    if (auto* w = dynamic_cast<Window*>(this); w && w->frame()) w->frame()->showMinimized();
}

void WindowObject::clear_status(unsigned long bits) {
  status_ &= ~bits;
  if ((bits & status::selected) && checkable(handle_.data()))
    static_cast<QAbstractButton*>(handle_.data())->setChecked(false);
  if ((bits & status::current) && parent_ && parent_->current_ == this) parent_->current_ = nullptr;
  if (bits & status::minimised)
    if (auto* w = dynamic_cast<Window*>(this); w && w->frame()) w->frame()->showNormal();
}

std::string WindowObject::text() const {
  QObject* h = handle_.data();
  if (auto* w = qobject_cast<QLineEdit*>(h)) return w->text().toStdString();
  if (auto* w = qobject_cast<QLabel*>(h)) return w->text().toStdString();
  if (auto* w = qobject_cast<QAbstractButton*>(h)) return w->text().toStdString();
  if (auto* w = qobject_cast<QGroupBox*>(h)) return w->title().toStdString();
  if (auto* w = qobject_cast<QComboBox*>(h)) return w->currentText().toStdString();
  if (auto* w = qobject_cast<QPlainTextEdit*>(h)) return w->toPlainText().toStdString();
  if (auto* w = qobject_cast<QMenu*>(h)) return w->title().toStdString();
  if (auto* a = qobject_cast<QAction*>(h)) return a->text().toStdString();
  if (auto* w = qobject_cast<QWidget*>(h); w && w->isWindow()) return w->windowTitle().toStdString();
  return {};
}

void WindowObject::set_text(std::string_view text) {
  const QString t = q(text);
  QObject* h = handle_.data();
  if (auto* w = qobject_cast<QLineEdit*>(h)) w->setText(t);
  else if (auto* w = qobject_cast<QLabel*>(h)) w->setText(t);
  else if (auto* w = qobject_cast<QAbstractButton*>(h)) w->setText(t);
  else if (auto* w = qobject_cast<QGroupBox*>(h)) w->setTitle(t);
  else if (auto* w = qobject_cast<QComboBox*>(h)) w->setCurrentText(t);
  else if (auto* w = qobject_cast<QPlainTextEdit*>(h)) w->setPlainText(t);
  else if (auto* w = qobject_cast<QMenu*>(h)) w->setTitle(t);
  else if (auto* a = qobject_cast<QAction*>(h)) a->setText(t);
  else if (auto* w = qobject_cast<QWidget*>(h); w && w->isWindow()) w->setWindowTitle(t);
}

long WindowObject::value() const {
  QObject* h = handle_.data();
  if (checkable(h)) return static_cast<QAbstractButton*>(h)->isChecked() ? 1 : 0;
  if (auto* e = qobject_cast<QLineEdit*>(h)) return to_long(e->text().trimmed().toDouble());
  return value_;
}

void WindowObject::set_value(long value) {
  QObject* h = handle_.data();
  if (checkable(h))
    static_cast<QAbstractButton*>(h)->setChecked(value != 0);
  else if (auto* e = qobject_cast<QLineEdit*>(h))
    e->setText(QString::number(value));
  value_ = value;
}

double WindowObject::real_value() const {
  if (auto* e = qobject_cast<QLineEdit*>(handle_.data())) return e->text().trimmed().toDouble();
  return static_cast<double>(value());
}

void WindowObject::set_real_value(double value) {
  if (auto* e = qobject_cast<QLineEdit*>(handle_.data()))
    e->setText(QString::number(value, 'g', 12));
  else
    set_value(to_long(value));
}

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
  if (auto* list = dynamic_cast<ListBox*>(this)) {
    list->event(Event{.type = event_code::show_current, .target = this});
    return;
  }
  if (auto* w = dynamic_cast<Window*>(child)) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->frame()); sub && sub->mdiArea())
      sub->mdiArea()->setActiveSubWindow(sub);
    return;
  }
  if (QWidget* w = child->widget(); w && w->isEnabled()) w->setFocus(Qt::OtherFocusReason);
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

void WindowObject::destroy(WindowObject* child) { remove(child).reset(); }

bool WindowObject::is_within(const WindowObject* object) const {
  for (const WindowObject* o = this; o; o = o->parent_)
    if (o == object) return true;
  return false;
}

WindowObject* WindowObject::find(std::string_view name) {
  for (const auto& child : children_) {
    if (child->name() == name) return child.get();
    if (child->class_id() == class_id::window) continue;
    if (WindowObject* found = child->find(name)) return found;
  }
  return nullptr;
}

Window* WindowObject::window() {
  for (WindowObject* o = this; o; o = o->parent_)
    if (auto* w = dynamic_cast<Window*>(o)) return w;
  return nullptr;
}

Region WindowObject::region() const {
  if (auto* w = dynamic_cast<const Window*>(this))
    return w->frame() ? region_of(w->frame()->geometry()) : Region{};
  return widget() ? region_of(widget()->geometry()) : Region{};
}

void WindowObject::set_region(const Region& r) {
  QWidget* w = widget();
  if (auto* window = dynamic_cast<Window*>(this)) w = window->frame();
  if (w) w->setGeometry(r.left, r.top, std::max(1, r.width()), std::max(1, r.height()));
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
        auto* app = Application::current();
        if (!app || !app->windows().holds(object)) add(std::unique_ptr<WindowObject>(object));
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

void WindowObject::step(int) {}

void note_focus(WindowObject* object) {
  for (WindowObject* o = object; o && o->parent_; o = o->parent_) o->parent_->current_ = o;
}

Window::Window(std::string name, int class_id, std::string class_name)
    : WindowObject(class_id, std::move(class_name), std::move(name)) {}

Window::~Window() {
  // The frame of a child window belongs to its parent's area; take it with us.
  QWidget* f = frame();
  if (f && f != widget()) {
    if (QWidget* w = widget()) w->setParent(nullptr);
    delete f;
  }
}

std::string Window::title() const {
  QWidget* w = widget();
  return w ? w->windowTitle().toStdString() : std::string();
}

void Window::set_title(std::string_view title) {
  if (QWidget* w = widget()) w->setWindowTitle(q(title));
}

WindowObject* Window::title_object() {
  for (const auto& c : children())
    if (c->class_id() == class_id::title) return c.get();
  return nullptr;
}

QWidget* Window::frame() const {
  QWidget* w = widget();
  if (!w) return nullptr;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) return sub;
  return w;
}

void Window::centre() {
  QWidget* f = frame();
  if (!f) return;
  if (f == widget()) f->adjustSize();
  QRect area;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(f); sub && sub->mdiArea()) {
    area = sub->mdiArea()->viewport()->rect();
  } else {
    QScreen* screen = f->screen() ? f->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    area = screen->availableGeometry();
  }
  QRect r = f->frameGeometry();
  r.moveCenter(area.center());
  f->move(std::max(area.left(), r.left()), std::max(area.top(), r.top()));
}

QWidget* Window::container() const { return widget(); }

namespace {

// The area child windows live in, made the first time one is added.
QMdiArea* mdi_area_of(QWidget* window) {
  if (auto* area = window->findChild<QMdiArea*>(QString(), Qt::FindDirectChildrenOnly)) return area;
  auto* area = new QMdiArea(window);
  area->setObjectName("kit_window_area");
  area->setMinimumSize(40 * cell_width(), 14 * cell_height());
  if (auto* box = qobject_cast<QBoxLayout*>(window->layout())) {
    box->addWidget(area, 1);
  } else {
    area->setGeometry(0, window->minimumHeight(), std::max(window->width(), area->minimumWidth()),
                      area->minimumHeight());
    window->setMinimumSize(std::max(window->minimumWidth(), area->geometry().right() + 1),
                           area->geometry().bottom() + 1);
  }
  area->show();
  return area;
}

}  // namespace

void Window::attach(WindowObject& child) {
  auto* inner = dynamic_cast<Window*>(&child);
  if (!inner || !widget() || !inner->widget()) {
    WindowObject::attach(child);
    return;
  }
  QMdiArea* area = mdi_area_of(widget());
  QMdiSubWindow* sub = area->addSubWindow(inner->widget());
  sub->setAttribute(Qt::WA_DeleteOnClose, false);
  inner->widget()->show();
  sub->show();
}

void Window::detach(WindowObject& child) {
  auto* inner = dynamic_cast<Window*>(&child);
  if (!inner) {
    WindowObject::detach(child);
    return;
  }
  QWidget* w = inner->widget();
  auto* sub = w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
  if (!sub) return;
  if (QMdiArea* area = sub->mdiArea()) area->removeSubWindow(sub);
  w->hide();
  sub->setWidget(nullptr);
  w->setParent(nullptr);
  delete sub;
}

int Window::event(const Event& event) {
  QWidget* f = frame();
  switch (event.type) {
    case event_code::close_active_child: {
      Window* active = nullptr;
      if (QWidget* w = widget())
        if (auto* area = w->findChild<QMdiArea*>(QString(), Qt::FindDirectChildrenOnly))
          if (QMdiSubWindow* sub = area->activeSubWindow())
            for (const auto& c : children())
              if (auto* cw = dynamic_cast<Window*>(c.get()); cw && cw->frame() == sub) active = cw;
      if (!active)
        for (const auto& c : children())
          if (auto* cw = dynamic_cast<Window*>(c.get())) active = cw;
      if (active)
        if (auto* app = Application::current()) app->windows().close(active);
      return event.type;
    }
    case event_code::restore:
      if (f) f->showNormal();
      return event.type;
    case event_code::move:
      set_region(event.region);
      return event.type;
    case event_code::child_placed:
    case event_code::child_uncovered:
    case event_code::deactivated:
      if (QWidget* w = widget()) w->update();
      return event.type;
    case event_code::scroll_vertical:
    case event_code::scroll_horizontal: {
      const bool horizontal = event.type == event_code::scroll_horizontal;
      std::vector<WindowObject*> todo{this};
      while (!todo.empty()) {
        WindowObject* o = todo.back();
        todo.pop_back();
        if (auto* bar = dynamic_cast<ScrollBar*>(o); bar && bar->horizontal() == horizontal)
          return bar->event(event);
        for (const auto& c : o->children())
          if (c->class_id() != class_id::window) todo.push_back(c.get());
      }
      return event.type;
    }
    case event_code::raw:
      // Raw input for a window goes to the object that has its focus.
      if (WindowObject* target = deepest_current(this); target != this) {
        Event e = event;
        e.target = target;
        if (e.raw_code == raw_message::left_release) e.code = event_code::mouse_release;
        return target->event(e);
      }
      return event.type;
    default:
      return WindowObject::event(event);
  }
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
