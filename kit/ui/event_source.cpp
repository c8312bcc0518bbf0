#include "kit/ui/event_source.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QVariant>

#include "kit/store/object_class.h"
#include "kit/ui/application.h"
#include "kit/ui/objects.h"

namespace kit {

namespace {

constexpr const char* object_property = "kit_object";
// A part of an object's widget (a table's list of records) whose keys the object takes.
constexpr const char* keys_property = "kit_keys_for";

WindowObject* property_object(const QObject* handle, const char* property) {
  if (!handle) return nullptr;
  const QVariant v = handle->property(property);
  return v.isValid() ? static_cast<WindowObject*>(v.value<void*>()) : nullptr;
}

void put(const Event& event) {
  if (auto* app = Application::current()) app->events().put(event);
}

void put_for(WindowObject* object, int type, int raw_code = 0, long data = 0) {
  if (!object) return;
  put(Event{.type = type, .raw_code = raw_code, .data = data, .target = object});
}

// A button or menu item with a command posts it to its window.
void post_command(WindowObject* object) {
  put(Event{.type = object->command, .target = object->window()});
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

class Watcher : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* e) override {
    WindowObject* object = object_of(watched);
    if (!object) {
      WindowObject* owner = property_object(watched, keys_property);
      if (owner && e->type() == QEvent::KeyPress)
        return key_pressed(owner, static_cast<QKeyEvent*>(e));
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
      case QEvent::KeyPress:
        return key_pressed(object, static_cast<QKeyEvent*>(e));
      default:
        break;
    }
    return false;
  }

 private:
  // One mouse-move record at a time is enough: the program only tests for one.
  static void mouse_moved(WindowObject* window) {
    auto* app = Application::current();
    if (!app || app->events().last_raw_code() == raw_message::mouse_move) return;
    app->events().put(
        Event{.type = event_code::raw, .raw_code = raw_message::mouse_move, .target = window});
  }

  // Scroll bars and tables take their paging keys as raw records, which the
  // program may change before the kit acts on them; a field in a spin control
  // steps on the arrow keys.
  static bool key_pressed(WindowObject* object, QKeyEvent* key) {
    const long vk = virtual_key_of(key->key());
    if (vk == 0) return false;
    if (dynamic_cast<ScrollBar*>(object) || dynamic_cast<Table*>(object)) {
      put_for(object, event_code::raw, raw_message::key_down, vk);
      return true;
    }
    if (dynamic_cast<SpinControl*>(object->parent()) &&
        (vk == virtual_key::up || vk == virtual_key::down)) {
      put_for(object, event_code::spin_step, raw_message::key_down, vk == virtual_key::up ? 1 : -1);
      return true;
    }
    return false;
  }
};

Watcher& watcher() {
  static Watcher w;
  return w;
}

// The entry at `row` of the list or combo box `h` stands for.
WindowObject* entry_at(const QObject* h, int row) {
  WindowObject* list = object_of(h);
  if (!list || row < 0 || static_cast<std::size_t>(row) >= list->children().size()) return nullptr;
  return list->children()[static_cast<std::size_t>(row)].get();
}

void connect_list(QListWidget* w) {
  auto item_at = [w](QListWidgetItem* item) { return entry_at(w, item ? w->row(item) : -1); };
  QObject::connect(w, &QListWidget::currentRowChanged, [w](int row) {
    if (WindowObject* o = entry_at(w, row)) note_focus(o);
  });
  QObject::connect(w, &QListWidget::itemClicked, [item_at](QListWidgetItem* i) {
    if (WindowObject* o = item_at(i)) put_for(o, event_code::item_clicked, raw_message::left_release);
  });
  QObject::connect(w, &QListWidget::itemDoubleClicked, [item_at](QListWidgetItem* i) {
    if (WindowObject* o = item_at(i)) put_for(o, event_code::double_click, raw_message::left_release);
  });
  QObject::connect(w, &QListWidget::itemActivated, [item_at](QListWidgetItem* i) {
    if (WindowObject* o = item_at(i)) put_for(o, event_code::select);
  });
}

void connect_scroll_bar(QScrollBar* bar) {
  QObject::connect(bar, &QAbstractSlider::actionTriggered, [bar](int action) {
    WindowObject* object = object_of(bar);
    if (!object) return;
    int type = 0;
    switch (action) {
      case QAbstractSlider::SliderSingleStepSub: type = event_code::line_up; break;
      case QAbstractSlider::SliderSingleStepAdd: type = event_code::line_down; break;
      case QAbstractSlider::SliderPageStepSub: type = event_code::page_up; break;
      case QAbstractSlider::SliderPageStepAdd: type = event_code::page_down; break;
      case QAbstractSlider::SliderMove: type = event_code::slider_move; break;
      default: return;
    }
    put_for(object, type, 0, action);
  });
}

}  // namespace

WindowObject* object_of(const QObject* handle) { return property_object(handle, object_property); }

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
  if (auto* action = qobject_cast<QAction*>(h)) {
    QObject::connect(action, &QAction::triggered, [action] {
      WindowObject* o = object_of(action);
      if (!o) return;
      if (o->command != 0) post_command(o);
      else put_for(o, event_code::select);
    });
    return;
  }
  auto* w = qobject_cast<QWidget*>(h);
  if (!w) return;
  w->installEventFilter(&watcher());
  if (object.class_id() == class_id::window) w->setMouseTracking(true);
  if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    QObject::connect(edit, &QLineEdit::returnPressed, [edit] {
      put_for(object_of(edit), event_code::select, raw_message::key_down, Qt::Key_Return);
    });
  } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
    QObject::connect(button, &QAbstractButton::clicked, [button] {
      WindowObject* o = object_of(button);
      if (!o) return;
      if (button->isCheckable() || o->command == 0)
        put_for(o, event_code::mouse_release, raw_message::left_release);
      else
        post_command(o);
    });
  } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
    QObject::connect(combo, qOverload<int>(&QComboBox::activated), [combo](int row) {
      if (WindowObject* o = entry_at(combo, row)) note_focus(o);
      put_for(object_of(combo), event_code::select);
    });
  } else if (auto* list = qobject_cast<QListWidget*>(w)) {
    connect_list(list);
  } else if (auto* bar = qobject_cast<QScrollBar*>(w)) {
    connect_scroll_bar(bar);
  }
}

}  // namespace kit
