#include "kit/ui/input_order.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QWidget>
#include <QWindow>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace kit {

namespace {

// How long input waits for a window of the program to get the keyboard
// before it goes on without: a desktop may keep the keyboard elsewhere.
constexpr int KEYBOARD_WAIT_MS = 250;

bool is_key(QEvent::Type type) { return type == QEvent::KeyPress || type == QEvent::KeyRelease; }

bool is_input(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
      return true;
    default:
      return false;
  }
}

QWidget* widget_of(const QWindow* window) {
  if (!window) return nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->windowHandle() == window) return w;
  return nullptr;
}

// The window of the program that has the keyboard now: Qt's focus window,
// or while that is none or hidden (a menu has just closed), the active window,
// whose fields Qt tells of focus moves. None while the window that had it is
// hidden and the keyboard has not come back (a box has just closed).
QWindow* focus_window() {
  QWindow* focus = QGuiApplication::focusWindow();
  if (focus && focus->isVisible()) return focus;
  const QWidget* active = QApplication::activeWindow();
  QWindow* window = active ? active->windowHandle() : nullptr;
  return window && window->isVisible() ? window : nullptr;
}

// Where a key typed now goes: a keyboard grab, an open menu, a modal window,
// the window with the keyboard; while none has it, the window it was typed
// in, or when that has closed since, the one that had the keyboard last.
QWidget* key_receiver(const QWindow* typed_in, const QWindow* last) {
  if (QWidget* grabber = QWidget::keyboardGrabber()) return grabber;
  if (QWidget* popup = QApplication::activePopupWidget())
    return popup->focusWidget() ? popup->focusWidget() : popup;
  QWidget* top = QApplication::activeModalWidget();
  if (!top) top = widget_of(focus_window());
  for (const QWindow* w : {typed_in, last})
    if (!top && w && w->isVisible()) top = widget_of(w);
  if (!top) return nullptr;
  return top->focusWidget() ? top->focusWidget() : top;
}

// A click goes to the window it was made in, unless a modal window opened
// since keeps input from that window, as it would from a click made now.
bool takes_clicks(const QWindow* window) {
  if (!window || !window->isVisible()) return false;
  const QWidget* modal = QApplication::activeModalWidget();
  const QWidget* popup = QApplication::activePopupWidget();
  return !modal || modal->windowHandle() == window || (popup && popup->windowHandle() == window);
}

// The window of the program whose native window that is, while it has one.
const QWindow* native_window(WId id) {
  for (const QWindow* w : QGuiApplication::allWindows())
    if (w->handle() && w->winId() == id) return w;
  return nullptr;
}

// The window the keyboard is in now, as far as Qt knows; while none has it
// (a menu has just closed), the one that had it last.
const QWindow* keyboard_window(const QWindow* last) {
  const QWindow* focus = focus_window();
  if (focus && focus->handle()) return focus;
  for (const QWidget* w : {QApplication::activeModalWidget(), QApplication::activeWindow()})
    if (w && w->windowHandle() && w->windowHandle()->handle()) return w->windowHandle();
  return last && last->handle() && last->isVisible() ? last : nullptr;
}

}  // namespace

InputOrder::InputOrder(std::function<bool()> idle) : idle_(std::move(idle)) {
  wake_.setSingleShot(true);
  if (QCoreApplication* app = QCoreApplication::instance()) {
    app->installEventFilter(this);
    app->installNativeEventFilter(this);
  }
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    QObject::connect(app, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
      if (!window || window->type() == Qt::Popup) return;
      std::erase_if(had_keyboard_, [window](const QPointer<QWindow>& w) { return !w || w == window; });
      had_keyboard_.emplace_back(window);
    });
}

InputOrder::~InputOrder() {
  if (QCoreApplication* app = QCoreApplication::instance()) {
    app->removeNativeEventFilter(this);
    app->removeEventFilter(this);
  }
}

bool InputOrder::admits() const {
  // While a box runs, input goes to it as it comes; once it has closed, what
  // comes waits for the work that showed it.
  return kept_.empty() && (running_ ? running_->isVisible() : idle_());
}

QWindow* InputOrder::last_with_keyboard(const QWindow* besides) const {
  for (auto w = had_keyboard_.rbegin(); w != had_keyboard_.rend(); ++w)
    if (*w && *w != besides && (*w)->isVisible()) return *w;
  return nullptr;
}

bool InputOrder::ready() {
  // Focus moves in a window without the keyboard tell nobody: a field would
  // be left unseen. So input waits until the window it goes to has it.
  const QWidget* modal = QApplication::activeModalWidget();
  const QWindow* modal_window = modal ? modal->windowHandle() : nullptr;
  if (modal ? modal_window && modal_window->isActive() : focus_window() != nullptr) {
    waiting_ = false;
    return true;
  }
  if (!waiting_) {
    waiting_ = true;
    waiting_since_.start();
    wake_.start(KEYBOARD_WAIT_MS);
  }
  return waiting_since_.elapsed() >= KEYBOARD_WAIT_MS;
}

bool InputOrder::eventFilter(QObject* watched, QEvent* event) {
  // Input reaches a window first (a key before its window picks the field for it).
  if (!watched->isWindowType() || !event->spontaneous() || event == handing_on_) return false;
  const QEvent::Type type = event->type();
  auto* window = static_cast<QWindow*>(watched);
  // A key the window system gave to a window that has not the keyboard by
  // the time it is read (a box or a menu the key before it closed, all of
  // them read at once) goes where a key typed now goes, once a window has
  // the keyboard again: Qt would hand it to the closed window, or to one
  // whose field it moves unseen.
  const bool stray = (is_key(type) || type == QEvent::ShortcutOverride) &&
                     (!window->isVisible() || window != focus_window());
  const bool admitted = admits() && !stray;
  const auto* key = is_key(type) || type == QEvent::ShortcutOverride ? static_cast<const QKeyEvent*>(event) : nullptr;
  if (type == QEvent::ShortcutOverride) {
    if (admitted) {
      taken_early_ = {window, key->key(), key->timestamp()};
      return false;
    }
    // Its key press follows and is kept: no shortcut is tried for it now.
    event->accept();
    return true;
  }
  if (type == QEvent::KeyPress) {
    // A window that takes a key before its press and closes (a list of
    // choices chooses on Enter) is done with it: its press, which comes to
    // the closed window, goes nowhere else.
    const TAKEN_EARLY taken = std::exchange(taken_early_, {});
    if (taken.window == window && !window->isVisible() && taken.key == key->key() &&
        taken.timestamp == key->timestamp())
      return true;
  }
  // A move is kept only to stay behind the clicks kept before it.
  if (type == QEvent::MouseMove ? kept_.empty() : (!is_input(type) || admitted)) return false;
  kept_.push_back({std::unique_ptr<QEvent>(event->clone()), window});
  return true;
}

bool InputOrder::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
  if (type != "xcb_generic_event_t") return false;
  auto* event = static_cast<xcb_generic_event_t*>(message);
  const auto kind = static_cast<std::uint8_t>(event->response_type & ~0x80);
  if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
  auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
  if (const QWindow* to = native_window(key->event); to && to->isVisible()) return false;
  if (const QWindow* to = keyboard_window(last_with_keyboard())) key->event = static_cast<xcb_window_t>(to->winId());
  return false;
}

bool InputOrder::hand_on() {
  if (kept_.empty()) return false;
  const KEPT kept = std::move(kept_.front());
  kept_.pop_front();
  QEvent* event = kept.event.get();
  const QScopedValueRollback<const QEvent*> marked(handing_on_, event);
  if (is_key(event->type())) {
    // Sent as the program's own key, which Qt offers the shortcuts first, as a typed one.
    if (QWidget* receiver = key_receiver(kept.window, last_with_keyboard())) QCoreApplication::sendEvent(receiver, event);
  } else if (takes_clicks(kept.window)) {
    // As the window system delivered it, so that a click also gives the keyboard.
    QCoreApplication::instance()->notify(kept.window, event);
  }
  return true;
}

void InputOrder::run_modal(QWidget& modal) {
  const QPointer<QWidget> running(&modal);
  const QPointer<QWindow> covered = last_with_keyboard(modal.windowHandle());
  const QScopedValueRollback<QPointer<QWidget>> run(running_, running);
  while (running && running->isVisible()) {
    if (!ready()) {
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
      continue;
    }
    if (hand_on()) continue;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
  // The window it covered has the keyboard back, as a desktop gives it back.
  if (covered && covered->isVisible() && !QGuiApplication::focusWindow()) covered->requestActivate();
}

}  // namespace kit
