#include "kit/ui/event_source.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QVariant>
#include <QWidget>

#include "kit/store/object_class.h"
#include "kit/ui/event_manager.h"
#include "kit/ui/window.h"

namespace kit {

namespace {

constexpr const char* object_property = "kit_object";
// A part of an object's widget (a table's grid of records) whose keys the object takes.
constexpr const char* keys_property = "kit_keys_for";

WindowObject* property_object(const QObject* handle, const char* property) {
  if (!handle) return nullptr;
  const QVariant v = handle->property(property);
  return v.isValid() ? static_cast<WindowObject*>(v.value<void*>()) : nullptr;
}

long virtual_key_of(int qt_key) {
  switch (qt_key) {
    case Qt::Key_PageUp: return virtual_key::page_up;
    case Qt::Key_PageDown: return virtual_key::page_down;
    case Qt::Key_Up: return virtual_key::up;
    case Qt::Key_Down: return virtual_key::down;
    default: return 0;
  }
}

// A menu opening takes the focus for a moment; that neither leaves the field
// nor makes it current again. Another window becoming active does not leave
// the field either, but coming back makes it current again.
bool popup(Qt::FocusReason reason) { return reason == Qt::PopupFocusReason; }
bool other_window(Qt::FocusReason reason) { return reason == Qt::ActiveWindowFocusReason; }

bool key_pressed(WindowObject* object, QKeyEvent* key) {
  const long vk = virtual_key_of(key->key());
  return vk != 0 && object->key(vk);
}

bool is_enter(const QKeyEvent* key) { return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter; }

// Alt and a letter is the key of a menu or a button: one that reaches a
// widget is one that none took (Qt offered it to them first), and it types
// nothing, as it would in a bare text field. AltGr and Ctrl+Alt still type
// what they type.
bool unclaimed_alt_key(const QKeyEvent* key) {
  const Qt::KeyboardModifiers held = key->modifiers();
  return (held & Qt::AltModifier) && !(held & Qt::ControlModifier) && !key->text().isEmpty() &&
         key->text().at(0).isPrint();
}

// Enter and Escape, as in any dialog, decided where the key arrives: its
// widget has it first (a field gives its 1002, a list its entry's, a text
// takes a new line), then what the widget leaves goes to the object and its
// window. Nothing around the widget sees the key again.
bool dialog_key(WindowObject* object, QObject* widget, QKeyEvent* key) {
  if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || (!is_enter(key) && key->key() != Qt::Key_Escape))
    return false;
  Window* window = object->window();
  if (!window) return false;
  key->accept();
  widget->event(key);
  if (!key->isAccepted()) {
    if (is_enter(key))
      window->enter_pressed(*object);
    else
      window->escape_pressed();
  }
  key->accept();
  return true;
}

class Watcher : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* e) override {
    WindowObject* object = object_of(watched);
    if (!object) {
      WindowObject* owner = property_object(watched, keys_property);
      if (owner && e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        return unclaimed_alt_key(key) || dialog_key(owner, watched, key) || key_pressed(owner, key);
      }
      return false;
    }
    switch (e->type()) {
      case QEvent::FocusIn:
        if (popup(static_cast<QFocusEvent*>(e)->reason())) break;
        note_focus(object);
        put_for(object, event_code::made_current);
        break;
      case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        if (popup(reason) || other_window(reason)) break;
        put_for(object, event_code::field_left);
        break;
      }
      case QEvent::WindowDeactivate:
        if (object->class_id() == class_id::window) put_for(object, event_code::deactivated);
        break;
      case QEvent::MouseMove:
        if (object->class_id() == class_id::window) mouse_moved(object);
        break;
      case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(e);
        return unclaimed_alt_key(key) || dialog_key(object, watched, key) || key_pressed(object, key);
      }
      default:
        break;
    }
    return false;
  }

 private:
  // One mouse-move record at a time is enough: the program only tests for one.
  static void mouse_moved(WindowObject* window) {
    if (last_raw_code() == raw_message::mouse_move) return;
    put_for(window, event_code::raw, raw_message::mouse_move);
  }
};

Watcher& watcher() {
  static Watcher w;
  return w;
}

}  // namespace

WindowObject* object_of(const QObject* handle) { return property_object(handle, object_property); }

void put_for(WindowObject* object, int type, int raw_code, long data) {
  if (object) post(Event{.type = type, .raw_code = raw_code, .data = data, .target = object});
}

void post_command(WindowObject* object) {
  post(Event{.type = object->command, .target = object->window()});
}

void disconnect_object(WindowObject& object) {
  QObject* h = object.handle();
  if (!h || object_of(h) != &object) return;
  h->setProperty(object_property, QVariant());
  h->removeEventFilter(&watcher());
  for (QObject* part : h->findChildren<QObject*>())
    if (property_object(part, keys_property) == &object) part->setProperty(keys_property, QVariant());
}

void pass_keys(QWidget* part, WindowObject& object) {
  part->setProperty(keys_property, QVariant::fromValue(static_cast<void*>(&object)));
  part->installEventFilter(&watcher());
}

void connect_object(WindowObject& object) {
  QObject* h = object.handle();
  if (!h) return;
  h->setProperty(object_property, QVariant::fromValue(static_cast<void*>(&object)));
  auto* w = qobject_cast<QWidget*>(h);
  if (!w) return;
  w->installEventFilter(&watcher());
  if (object.class_id() == class_id::window) w->setMouseTracking(true);
}

}  // namespace kit
