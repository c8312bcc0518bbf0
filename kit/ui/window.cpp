#include "kit/ui/window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <utility>

#include "kit/store/object_class.h"
#include "kit/ui/application.h"
#include "kit/ui/layout.h"
#include "kit/ui/objects.h"
#include "kit/ui/spec_values.h"

namespace kit {

namespace {

Region region_of(const QRect& r) { return {r.left(), r.top(), r.right(), r.bottom()}; }

// The deepest current object below `object`.
WindowObject* deepest_current(WindowObject* object) {
  while (object->current()) object = object->current();
  return object;
}

Qt::WindowFlags qt_flags(unsigned frame_flags) {
  if (!(frame_flags & frame::border)) return Qt::Window | Qt::FramelessWindowHint;
  Qt::WindowFlags f = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (frame_flags & frame::system_menu) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (frame_flags & frame::minimise) f |= Qt::WindowMinimizeButtonHint;
  if (frame_flags & frame::maximise) f |= Qt::WindowMaximizeButtonHint;
  return f;
}

// A window never shown has layouts that missed what changed since they were
// last asked (its fields are made, replaced and filled before it shows):
// they measure afresh.
void measure_afresh(QWidget* content) {
  for (QWidget* object : content->findChildren<QWidget*>()) object->updateGeometry();
  for (QLayout* layout : content->findChildren<QLayout*>()) layout->invalidate();
}

// Size changes the user makes reach the window as -201 and -10, once it is shown.
void tell_size(Window* owner, QWidget* frame, const QSize& old_size) {
  if (!frame->isVisible() || !old_size.isValid() || old_size == frame->size()) return;
  post(Event{.type = event_code::sized, .region = region_of(frame->geometry()), .target = owner});
}

void tell_state(Window* owner, QWidget* frame) {
  if (frame->isVisible()) post(Event{.type = event_code::window_state, .target = owner});
}

// A top-level window: closing it from the title bar becomes -11 in the kit's
// queue, so the program decides what closing means. A window without a
// system menu has no close button, and the system's own close does nothing.
class WindowWidget : public QWidget {
 public:
  explicit WindowWidget(Window* owner) : owner_(owner) {}

 protected:
  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    if (isWindow() && (owner_->frame_flags() & frame::system_menu))
      post(Event{.type = event_code::close_window, .target = owner_});
  }
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    if (isWindow()) tell_size(owner_, this, e->oldSize());
  }
  void changeEvent(QEvent* e) override {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange && isWindow()) tell_state(owner_, this);
  }

 private:
  Window* owner_;
};

// The frame of a child window in the main window's area: its close asks the
// main window to close its active child, which this one becomes first.
class ChildFrame : public QMdiSubWindow {
 public:
  // A click on the front window's title bar, its close button too, leaves
  // the keyboard where it is: a close throws the window's edits away without
  // the field being left. A click on another window brings it forward.
  explicit ChildFrame(Window* owner) : owner_(owner) { setFocusPolicy(Qt::NoFocus); }

 protected:
  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    if (QMdiArea* area = mdiArea()) area->setActiveSubWindow(this);
    post(Event{.type = event_code::close_active_child, .route = Route::main_window});
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (QMdiArea* area = mdiArea(); area && area->activeSubWindow() != this) area->setActiveSubWindow(this);
    QMdiSubWindow::mousePressEvent(e);
  }
  void resizeEvent(QResizeEvent* e) override {
    QMdiSubWindow::resizeEvent(e);
    tell_size(owner_, this, e->oldSize());
  }
  void changeEvent(QEvent* e) override {
    QMdiSubWindow::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange) tell_state(owner_, this);
  }

 private:
  Window* owner_;
};

// The area child windows live in. Ctrl+Tab and Ctrl+Shift+Tab go from one
// to the next, unless the object with the keyboard claims them, as a
// table's cells do to leave the table.
class WindowArea : public QMdiArea {
 public:
  using QMdiArea::QMdiArea;

 protected:
  // The area sees every key of the application first, here.
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) {
      auto* key = static_cast<QKeyEvent*>(e);
      if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && (key->modifiers() & Qt::ControlModifier) &&
          claimed(watched, *key))
        return false;
    }
    return QMdiArea::eventFilter(watched, e);
  }

 private:
  static bool claimed(QObject* receiver, const QKeyEvent& key) {
    QKeyEvent ask(QEvent::ShortcutOverride, key.key(), key.modifiers());
    ask.ignore();
    QCoreApplication::sendEvent(receiver, &ask);
    return ask.isAccepted();
  }
};

// The area child windows live in, made the first time one is added.
QMdiArea* mdi_area_of(QWidget* window) {
  if (auto* area = window->findChild<QMdiArea*>(QString(), Qt::FindDirectChildrenOnly)) return area;
  auto* area = new WindowArea(window);
  area->setObjectName("kit_window_area");
  area->setMinimumSize(40 * cell_width(), 14 * cell_height());
  // It takes the room the objects above it leave, never theirs.
  area->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The window used last before the front one comes forward when it closes, as on the desktop.
  area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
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

// Where the next child window goes: each one a cell lower and three cells
// further right than the one before, back to the top when it would come too
// close to the bottom of the area.
QPoint cascade_place(QMdiArea* area, int index) {
  const int cw = cell_width();
  const int ch = cell_height();
  int x = 0;
  int y = 0;
  for (int i = 0; i < index; ++i) {
    y += ch;
    x += 3 * cw;
    if (y + 5 * ch > area->viewport()->height()) y = 0;
  }
  return {x, y};
}

// The push buttons of `root` that show while it does, not looking into child
// windows.
void collect_push_buttons(WindowObject& root, const QWidget* shown, std::vector<Button*>& found) {
  for (const auto& child : root.children()) {
    if (child->as_window()) continue;
    auto* button = dynamic_cast<Button*>(child.get());
    if (button && button->is_push_button() && button->widget() && button->widget()->isVisibleTo(shown))
      found.push_back(button);
    collect_push_buttons(*child, shown, found);
  }
}

// The one of those buttons that has that name, if any.
Button* named(const std::vector<Button*>& buttons, std::string_view name) {
  const auto found = std::find_if(buttons.begin(), buttons.end(), [name](Button* b) { return b->name() == name; });
  return found != buttons.end() ? *found : nullptr;
}

}  // namespace

QIcon program_icon() {
  if (!QApplication::windowIcon().isNull()) return QApplication::windowIcon();
  // A radio with its aerial, drawn once.
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(40, 40, 40), 2));
  p.drawLine(22, 12, 22, 2);
  p.setBrush(QColor(30, 90, 160));
  p.drawRoundedRect(QRectF(8, 11, 17, 19), 3, 3);
  p.setBrush(QColor(220, 230, 240));
  p.drawRect(QRectF(11, 14, 11, 6));
  p.end();
  QIcon icon(pixmap);
  QApplication::setWindowIcon(icon);
  return icon;
}

Window::Window(std::string name) : WindowObject(class_id::window, "window", std::move(name)) {
  auto* widget = new WindowWidget(this);
  widget->setObjectName(q(this->name()));
  widget->setWindowIcon(program_icon());
  set_handle(widget);
}

Window::~Window() {
  // The frame of a child window belongs to its parent's area; take it with us.
  if (child_frame_) {
    if (QWidget* w = widget()) w->setParent(nullptr);
    delete child_frame_.data();
  }
}

void Window::set_load_error(std::string text) {
  load_error_ = std::move(text);
  if (!load_error_.empty()) set_status(status::not_loaded);
}

std::string Window::title() const {
  QWidget* w = widget();
  return w ? w->windowTitle().toStdString() : std::string();
}

void Window::set_title(std::string_view title) {
  if (QWidget* w = widget()) w->setWindowTitle(q(title));
  if (child_frame_) child_frame_->setWindowTitle(q(title));
}

WindowObject* Window::title_object() {
  for (const auto& c : children())
    if (c->class_id() == class_id::title) return c.get();
  return nullptr;
}

void Window::set_frame_flags(unsigned flags) {
  frame_flags_ = flags;
  apply_frame_flags();
}

void Window::apply_frame_flags() {
  if (child_frame_) {
    child_frame_->setWindowFlags(qt_flags(frame_flags_) & ~Qt::Window);
  } else if (QWidget* w = widget(); w && w->isWindow()) {
    const bool shown = w->isVisible();
    w->setWindowFlags(qt_flags(frame_flags_));
    if (shown) w->show();
  }
}

QWidget* Window::frame() const {
  if (child_frame_) return child_frame_.data();
  return widget();
}

void Window::grow_to_contents() {
  QWidget* content = widget();
  QWidget* f = frame();
  if (!content || !f || !f->isVisible() || f->isMaximized()) return;
  measure_afresh(content);
  const QSize asked = content->sizeHint().expandedTo(content->minimumSizeHint());
  const QSize more(std::max(0, asked.width() - content->width()), std::max(0, asked.height() - content->height()));
  if (more.isNull()) return;
  // Within the main window's area, or the screen.
  QRect room;
  if (child_frame_ && child_frame_->mdiArea())
    room = QRect(QPoint(0, 0), child_frame_->mdiArea()->viewport()->size());
  else if (const QScreen* screen = f->screen())
    room = screen->availableGeometry();
  QRect place = f->geometry();
  place.setSize(place.size() + more);
  if (room.isValid()) {
    place.setRight(std::min(place.right(), std::max(room.right(), f->geometry().right())));
    place.setBottom(std::min(place.bottom(), std::max(room.bottom(), f->geometry().bottom())));
  }
  f->setGeometry(place);
}

QScrollArea* Window::content_area() const {
  return child_frame_ ? qobject_cast<QScrollArea*>(child_frame_->widget()) : nullptr;
}

Region Window::region() const {
  QWidget* f = frame();
  if (!f) return Region{};
  // A window nobody has sized or shown yet is as large as its objects need,
  // not the toolkit's default size.
  if (f == widget() && !f->isVisible() && !f->testAttribute(Qt::WA_Resized)) {
    measure_afresh(f);
    return region_of(QRect(f->pos(), f->sizeHint().expandedTo(f->minimumSizeHint())));
  }
  return region_of(f->geometry());
}

void Window::set_region(const Region& r) {
  QWidget* f = frame();
  if (!f) return;
  f->setGeometry(r.left, r.top, std::max(1, r.width()), std::max(1, r.height()));
  if (!child_frame_) placed_ = r;
}

void Window::centre() {
  QWidget* f = frame();
  if (!f) return;
  // A window given its size (by its geometry) keeps it; Qt holds it to what its objects need.
  if (f == widget() && !f->testAttribute(Qt::WA_Resized)) f->adjustSize();
  QRect area;
  if (child_frame_ && child_frame_->mdiArea()) {
    area = child_frame_->mdiArea()->viewport()->rect();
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

void Window::take_focus() {
  if (!child_frame_ || !child_frame_->mdiArea()) return;
  child_frame_->mdiArea()->setActiveSubWindow(child_frame_);
  // The keyboard goes to the window's objects, not to its frame: on a real
  // display nothing else puts it there.
  take_keyboard();
}

void Window::take_keyboard() {
  QWidget* own = widget();
  if (!own || (status() & status::main_window)) return;
  const bool opening = !std::exchange(keyboard_taken_, true);
  // A field, not a button: a button has the keyboard only while the user
  // keeps it there (Qt also moves it onto one, off a field that is disabled
  // or when a child window is activated).
  const auto field = [own](QWidget* w) {
    return w && own->isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(own) && !qobject_cast<QPushButton*>(w);
  };
  // The window's own choice stands: a field, or its default button.
  WindowObject* current = deepest_current(this);
  const bool chosen = field(current->widget()) || (current == default_button() && current->widget()->isEnabled());
  if (current != this && chosen) {
    current->parent()->make_current(current);
    if (QWidget* got = own->focusWidget(); got && got != own && (got == current->widget() || field(got))) {
      if (opening) choose_whole_text(got);
      return;
    }
  }
  QWidget* target = own->focusWidget();
  if (!field(target)) target = nullptr;
  for (QWidget* w = own->nextInFocusChain(); !target && w && w != own; w = w->nextInFocusChain())
    if (field(w) && (w->focusPolicy() & Qt::TabFocus)) target = w;
  if (!target)
    if (Button* button = default_button(); button && button->widget() && button->widget()->isEnabled())
      target = button->widget();
  (target ? target : own)->setFocus(Qt::OtherFocusReason);
  if (opening) choose_whole_text(target);
}

bool Window::is_minimised() const {
  QWidget* f = frame();
  return f && f->isMinimized();
}

void Window::set_minimised(bool on) {
  QWidget* f = frame();
  if (!f) return;
  if (on)
    f->showMinimized();
  else
    f->showNormal();
}

void Window::attach(WindowObject& child) {
  Window* inner = child.as_window();
  if (!inner || !widget() || !inner->widget()) {
    WindowObject::attach(child);
    return;
  }
  QMdiArea* area = mdi_area_of(widget());
  QWidget* content = inner->widget();
  // Measured afresh, and again once in its frame.
  measure_afresh(content);
  // Its own size when it was given one, else what its objects need.
  const QSize wanted = content->testAttribute(Qt::WA_Resized)
                           ? content->size().expandedTo(content->minimumSizeHint())
                           : content->sizeHint();
  // A window larger than the area scrolls its content inside its frame.
  auto* scroll = new QScrollArea;
  scroll->setObjectName("kit_content");
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setFocusPolicy(Qt::NoFocus);  // the keyboard is for the window's objects
  scroll->setWidget(content);
  auto* sub = new ChildFrame(inner);
  sub->setWidget(scroll);
  sub->setAttribute(Qt::WA_DeleteOnClose, false);
  sub->setWindowTitle(content->windowTitle());
  sub->setWindowIcon(program_icon());
  measure_afresh(content);
  inner->child_frame_ = sub;
  inner->apply_frame_flags();
  area->addSubWindow(sub);
  content->show();
  // Placed where the program put it, else in the cascade; never Qt's own placement.
  const int index = static_cast<int>(area->subWindowList().size()) - 1;
  const QSize frame_size = sub->size() - sub->contentsRect().size();
  QRect place(inner->placed_ ? QPoint(inner->placed_->left, inner->placed_->top)
                             : cascade_place(area, index),
              inner->placed_ ? QSize(inner->placed_->width(), inner->placed_->height())
                             : wanted + frame_size);
  if (inner->placed_) {
    // The program's size, unless its objects ask for more: they may have
    // grown since it was placed (a table's rows come once it is made). A
    // window of objects on the cell grid asks for its own size; the frame
    // comes around it.
    const QSize asked = content->sizeHint().isValid() ? content->sizeHint() : wanted;
    place.setSize(
        place.size().expandedTo(asked.expandedTo(content->minimumSizeHint()) + frame_size));
  } else {
    // Room for the title beside the frame's buttons.
    place.setWidth(std::max(place.width(),
                            sub->fontMetrics().horizontalAdvance(sub->windowTitle()) + 12 * cell_width()));
  }
  // Within the area while it has room.
  const QSize room = area->viewport()->size();
  place.setWidth(std::min(place.width(), std::max(room.width() - place.left(), 8 * cell_width())));
  place.setHeight(std::min(place.height(), std::max(room.height() - place.top(), 4 * cell_height())));
  sub->setGeometry(place);
  sub->show();
}

void Window::detach(WindowObject& child) {
  Window* inner = child.as_window();
  if (!inner) {
    WindowObject::detach(child);
    return;
  }
  QWidget* w = inner->widget();
  QMdiSubWindow* sub = inner->child_frame_.data();
  inner->child_frame_ = nullptr;
  if (!sub || !w) return;
  if (QMdiArea* area = sub->mdiArea()) area->removeSubWindow(sub);
  w->hide();
  if (auto* scroll = qobject_cast<QScrollArea*>(sub->widget())) static_cast<void>(scroll->takeWidget());
  w->setParent(nullptr);
  w->setWindowFlags(qt_flags(inner->frame_flags_));
  delete sub;
  // The window that comes forward takes the keyboard, as one just opened does.
  QMdiArea* area = widget() ? widget()->findChild<QMdiArea*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
  if (!area || area->subWindowList().isEmpty()) return;
  QMdiSubWindow* next = area->activeSubWindow();
  if (!next) next = area->subWindowList(QMdiArea::ActivationHistoryOrder).constLast();
  for (const auto& c : children())
    if (Window* cw = c->as_window(); cw && cw != inner && cw->frame() == next) {
      make_current(cw);
      return;
    }
}

Window* Window::active_child() const {
  QWidget* w = widget();
  auto* area = w ? w->findChild<QMdiArea*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
  QMdiSubWindow* sub = area ? area->activeSubWindow() : nullptr;
  if (!sub) return nullptr;
  for (const auto& c : children())
    if (Window* cw = c->as_window(); cw && cw->frame() == sub) return cw;
  return nullptr;
}

int Window::event(const Event& event) {
  QWidget* f = frame();
  switch (event.type) {
    case event_code::close_active_child: {
      Window* active = active_child();
      if (!active)
        for (const auto& c : children())
          if (Window* cw = c->as_window()) active = cw;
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
      // On the main window it is for the active child window.
      if (Window* active = active_child()) return active->event(event);
      const bool horizontal = event.type == event_code::scroll_horizontal;
      const auto step = static_cast<std::int16_t>(event.data & 0xFFFF);
      // The fields of a window taller than its room move, else the content of
      // a window larger than the area; so does the window's own scroll bar
      // when it has one.
      QScrollArea* fields = widget() ? widget()->findChild<QScrollArea*>("kit_fields") : nullptr;
      for (QScrollArea* area : {fields, content_area()}) {
        QScrollBar* bar =
            area ? (horizontal ? area->horizontalScrollBar() : area->verticalScrollBar()) : nullptr;
        if (!bar || bar->maximum() == 0) continue;
        bar->setValue(bar->value() + step);
        break;
      }
      std::vector<WindowObject*> todo{this};
      while (!todo.empty()) {
        WindowObject* o = todo.back();
        todo.pop_back();
        if (auto* bar = dynamic_cast<ScrollBar*>(o); bar && bar->horizontal() == horizontal)
          return bar->event(event);
        for (const auto& c : o->children())
          if (!c->as_window()) todo.push_back(c.get());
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

bool Window::enter_pressed(WindowObject& from) {
  QWidget* own = widget();
  if (!own || (status() & status::main_window)) return false;
  for (WindowObject* o = &from; o && o != this; o = o->parent())
    if (o->enter()) return true;
  Button* chosen = default_button();
  return chosen && chosen->enter();
}

Button* Window::default_button() {
  QWidget* own = widget();
  if (!own) return nullptr;
  std::vector<Button*> buttons;
  collect_push_buttons(*this, own, buttons);
  if (Button* ok = named(buttons, "BTN_OK")) return ok;
  if (buttons.size() == 1 && buttons.front()->name() != "BTN_CANCEL") return buttons.front();
  return nullptr;
}

bool Window::escape_pressed() {
  QWidget* own = widget();
  if (!own || (status() & status::main_window)) return false;
  std::vector<Button*> buttons;
  collect_push_buttons(*this, own, buttons);
  if (Button* cancel = named(buttons, "BTN_CANCEL")) return cancel->enter();
  if (!(frame_flags_ & frame::system_menu) || !frame()) return false;
  frame()->close();
  return true;
}

const WindowSpec* loadable_window(const Storage& storage, std::string_view name, std::string* why) {
  const auto refuse = [why](std::string text) -> const WindowSpec* {
    if (why) *why = std::move(text);
    return nullptr;
  };
  if (storage.error() != StorageError::none) return refuse(storage.error_text());
  const WindowSpec* spec = storage.window(name);
  if (!spec) return refuse(storage.origin() + ": no window " + std::string(name));
  if (std::string unknown = unregistered_class(spec->objects); !unknown.empty())
    return refuse(storage.origin() + ": window " + spec->name + ": " + unknown);
  return spec;
}

std::string text_when_made(const ObjectSpec& spec) {
  switch (spec.class_id) {
    case class_id::prompt:
    case class_id::text:
      return spec.value.value_or(spec.text);
    case class_id::string:
    case class_id::integer:
    case class_id::real:
    case class_id::big_number:
    case class_id::time: {
      // A line edit keeps no more characters than it takes.
      const QString text = q(spec.value.value_or(spec.text));
      return (spec.length > 0 ? text.left(spec.length) : text).toStdString();
    }
    default:
      return spec.text;
  }
}

bool load_window(const Storage& storage, Window& window) {
  std::string why;
  const WindowSpec* spec = loadable_window(storage, window.name(), &why);
  if (!spec) {
    window.set_load_error(std::move(why));
    return false;
  }
  window.set_flags(spec->flags);
  window.set_title(spec->title);
  window.set_help_topic(spec->help);
  if (std::none_of(spec->objects.begin(), spec->objects.end(),
                   [](const ObjectSpec& o) { return o.class_id == class_id::title; })) {
    ObjectSpec title;
    title.class_name = "title";
    title.class_id = class_id::title;
    window.add(make_object(title));
  }
  build_children(spec->objects, window, window.widget(), spec->layout);
  if (spec->geometry)
    window.widget()->resize(spec->geometry->width * cell_width(),
                            spec->geometry->height * cell_height());
  return true;
}

std::unique_ptr<Window> load_window(const Storage& storage, std::string_view name,
                                    const WindowMaker& make) {
  std::unique_ptr<Window> window = make(std::string(name));
  if (window) load_window(storage, *window);
  return window;
}

std::unique_ptr<Window> load_window(const Storage& storage, std::string_view name) {
  return load_window(storage, name,
                     [](std::string n) { return std::make_unique<Window>(std::move(n)); });
}

void make_window(Window& window, const Geometry& cells, unsigned frame_flags) {
  if (!window.title_object()) {
    ObjectSpec title;
    title.class_name = "title";
    title.class_id = class_id::title;
    window.add(make_object(title));
  }
  window.set_frame_flags(frame_flags);
  if (QWidget* w = window.widget()) {
    w->resize(std::max(1, cells.width) * cell_width(), std::max(1, cells.height) * cell_height());
    w->move(cells.column * cell_width(), cells.line * cell_height());
  }
}

std::unique_ptr<Window> make_window(std::string name, const Geometry& cells, unsigned frame_flags) {
  auto window = std::make_unique<Window>(std::move(name));
  make_window(*window, cells, frame_flags);
  return window;
}

}  // namespace kit
