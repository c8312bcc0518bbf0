#pragma once
// The base of every window object: the tree, the flags, the status bits and
// the events. What an object shows and holds (its widget, text, value) is its
// class's business; the base only asks through the virtual operations below.

#include <QPointer>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kit/ui/event.h"

class QObject;
class QWidget;

namespace kit {

// Window-object flags (woFlags) the system sets and tests.
namespace flag {
inline constexpr unsigned long view_only = 0x10;
inline constexpr unsigned long not_selectable = 0x400;
inline constexpr unsigned long no_window_menu = 1ul << 24;  // not listed in the Window menu
}  // namespace flag

// Status bits. Selected, current and minimised follow the widget; the others
// are kept as set.
namespace status {
inline constexpr unsigned long current = 0x02;
inline constexpr unsigned long selected = 0x08;
inline constexpr unsigned long main_window = 0x40;
inline constexpr unsigned long minimised = 0x80;
inline constexpr unsigned long not_loaded = 0x200;
}  // namespace status

class Window;
class WindowObject;

// Whether `object` is a window object that has not been deleted yet.
bool alive(const WindowObject* object);
// The number `object` was registered under when it was made, 0 once it is
// deleted. Numbers are never reused, even when an address is.
std::uint64_t serial_of(const WindowObject* object);

// Points at a window object while it lives and at nothing once it is deleted,
// even when a new object later takes its address.
template <typename T>
class Watched {
 public:
  Watched() = default;
  Watched(T* object) : object_(object), serial_(serial_of(object)) {}  // NOLINT: implicit on purpose
  T* get() const { return serial_ != 0 && serial_of(object_) == serial_ ? object_ : nullptr; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  T* object_ = nullptr;
  std::uint64_t serial_ = 0;
};

// What the application is told of objects: one going (its queued events and
// the window manager's references must go too), and whether the window
// manager owns one. Set by the application while it runs.
struct ObjectHooks {
  void (*forget)(const WindowObject* object) = nullptr;
  bool (*held)(const WindowObject* object) = nullptr;
};
void set_object_hooks(ObjectHooks hooks);

// Every object is registered while it lives. Deleting one, by whatever
// route, makes the kit forget it everywhere: its queued and deferred events,
// and the window manager's references (a window's Window-menu item goes too).
class WindowObject {
 public:
  WindowObject(int class_id, std::string class_name, std::string name);
  virtual ~WindowObject();
  WindowObject(const WindowObject&) = delete;
  WindowObject& operator=(const WindowObject&) = delete;

  int class_id() const { return class_id_; }
  const std::string& class_name() const { return class_name_; }
  const std::string& name() const { return name_; }
  // The object-table id the object was made under (3500, 3501), else its class id.
  int table_id() const { return table_id_ ? table_id_ : class_id_; }
  void set_table_id(int id) { table_id_ = id; }
  int number = 0;  // the object number the program gives it

  unsigned long flags() const { return flags_; }
  void set_flags(unsigned long bits);
  void clear_flags(unsigned long bits);
  // Shows the flags on the widget: by default not selectable or view only
  // disable it.
  virtual void flags_changed();

  unsigned long status() const;
  void set_status(unsigned long bits);
  void clear_status(unsigned long bits);

  // An object without text or value of its own keeps what it is given.
  virtual std::string text() const { return text_; }
  virtual void set_text(std::string_view text) { text_ = std::string(text); }
  // A number field's value, a button's selected state, a scroll bar's
  // position, or the value an item carries.
  virtual long value() const { return value_; }
  virtual void set_value(long value) { value_ = value; }
  virtual double real_value() const { return static_cast<double>(value()); }
  virtual void set_real_value(double value);

  // The tree. Windows inside a window are children like any other object.
  WindowObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<WindowObject>>& children() const { return children_; }
  WindowObject* first_child() const;
  WindowObject* next() const;  // the next sibling
  WindowObject* current() const { return current_; }
  // Makes `child` (a child of this object) the current one and gives it the focus.
  void make_current(WindowObject* child);
  WindowObject* add(std::unique_ptr<WindowObject> child);
  // Takes `child` out of the tree and hands it back; nullptr when it is no child.
  std::unique_ptr<WindowObject> remove(WindowObject* child);
  // Puts `with` where `child` is: the same place among the children (and so
  // in the tab order) and on screen. Hands `child` back; nullptr (and `with`
  // is dropped) when it is no child.
  std::unique_ptr<WindowObject> replace(WindowObject* child, std::unique_ptr<WindowObject> with);
  // Whether `object` is this object or one of its ancestors.
  bool is_within(const WindowObject* object) const;
  // Removes and deletes `child`.
  void destroy(WindowObject* child);

  // The first object of that name in this object's subtree (depth first),
  // not looking into child windows. nullptr when there is none.
  WindowObject* find(std::string_view name);

  // The window this object belongs to (itself for a window).
  Window* window();
  virtual Window* as_window() { return nullptr; }

  // Position and size in pixels, in the parent's widget.
  virtual Region region() const;
  virtual void set_region(const Region& region);

  // The user function named in the window file, bound by name when called.
  const std::string& user_function() const { return user_function_; }
  void set_user_function(std::string name) { user_function_ = std::move(name); }
  int command = 0;  // the event a button or menu item posts (a table: a row's double click)

  QObject* handle() const { return handle_; }
  QWidget* widget() const;
  // The object's widget or Qt object; the object owns it and connects it.
  void set_handle(QObject* handle);

  // Handles an event sent to this object; returns the answer for the sender.
  // The kit's own codes are carried out here; an object with a user function
  // then hands the event to it.
  //  -401 takes the carried child out; from then on the sender owns it and
  //       deletes it, or gives it back with -400.
  //  -400 makes the carried child current, or adds the carried object when it
  //       has no parent: the object is the window's from then on (the sender
  //       gives it up as made with new). An object the window manager holds
  //       is refused.
  virtual int event(const Event& event);

  // A paging or arrow key pressed in the object's widget (a virtual key);
  // true when the object took it. By default the parent is asked.
  virtual bool key(long virtual_key);

  // Enter pressed in the object's widget, after the widget gave its own
  // event (a field's or a list entry's 1002): true when the object used it
  // (a list that opens its entry, a button that presses itself, a table);
  // false lets the window press its default button. An object uses it when
  // the program said so (set_enter_used).
  virtual bool enter() { return enter_used_; }
  void set_enter_used(bool used) { enter_used_ = used; }

 protected:
  // Where the children's widgets go (the object's own widget by default).
  virtual QWidget* container() const;
  // Puts a child added at run time on screen, or takes it off.
  virtual void attach(WindowObject& child);
  virtual void detach(WindowObject& child);
  // A child was made current: by default it takes the focus.
  virtual void child_made_current(WindowObject& child);
  // Takes the keyboard focus.
  virtual void take_focus();
  // A key in a child's widget.
  virtual bool child_key(WindowObject& child, long virtual_key);
  // Whether `child` is the selected one of this object (a list's entry).
  virtual bool child_selected(const WindowObject& child) const;
  virtual void select_child(WindowObject& child, bool on);
  // Selected state of the object itself, and being asked to change it.
  virtual bool is_selected() const;
  virtual void select(bool on);
  virtual bool is_minimised() const { return false; }
  virtual void set_minimised(bool) {}

  int call_user_function(const Event& event);
  // Reorders the children; `before` is a strict weak order.
  template <typename Before>
  void sort_children(Before before) {
    std::stable_sort(children_.begin(), children_.end(),
                     [&](const auto& a, const auto& b) { return before(*a, *b); });
  }

 private:
  int class_id_;
  int table_id_ = 0;
  std::string class_name_;
  std::string name_;
  std::string user_function_;
  std::string text_;
  unsigned long flags_ = 0;
  unsigned long status_ = 0;
  long value_ = 0;
  bool enter_used_ = false;
  WindowObject* parent_ = nullptr;
  WindowObject* current_ = nullptr;
  std::vector<std::unique_ptr<WindowObject>> children_;
  QPointer<QObject> handle_;

  friend void note_focus(WindowObject* object);
};

// Records that `object` has the focus: each ancestor's current child is the
// one on the way to it.
void note_focus(WindowObject* object);

// A number typed or read from a file as a long, held inside long's range
// (NaN gives 0).
long to_long(double value);

// The display's character cell in pixels, the unit of window-file geometry.
int cell_width();
int cell_height();

}  // namespace kit
