#pragma once
// The kit's object classes. Each one makes its own widget from its
// description and answers for it: text, value, flags, selected state, and the
// events its widget gives. The program derives its own classes from them and
// registers them by name (registry.h).

#include <optional>
#include <utility>

#include "kit/ui/window.h"
#include "services/number_text.h"

class QListWidget;
class QComboBox;
class QScrollBar;
class QLineEdit;
class QLabel;
class QTableWidget;

namespace kit {

// A number range written "min..max".
std::optional<std::pair<double, double>> parse_range(std::string_view text);

// The form a field of the class shows its number in; nothing for a class
// that holds no number.
std::optional<NUMBER_FORM> number_form(int class_id);
// The number the object's text writes in its class's form; nothing for a
// text in no such form, or an object of a class that holds no number.
std::optional<double> typed_number(const WindowObject& object);

// The title bar of a window (class -5); its text is the window's title.
class Title : public WindowObject {
 public:
  Title();
  std::string text() const override;
  void set_text(std::string_view text) override;
};

// A prompt (class 11): a line of text.
class Prompt : public WindowObject {
 public:
  explicit Prompt(const ObjectSpec& spec);
  std::string text() const override;
  void set_text(std::string_view text) override;
  void flags_changed() override;

 private:
  QLabel* label() const;
};

// A push button, check box or radio button (class 2). A check box or radio
// button's value and selected state are whether it is checked; a click gives
// 1005, or posts the button's command. A push button is pressed by Enter
// while it has the keyboard, and only not being selectable disables it: it
// has nothing a view-only flag could keep from being changed.
class Button : public WindowObject {
 public:
  explicit Button(const ObjectSpec& spec);
  std::string text() const override;
  void set_text(std::string_view text) override;
  long value() const override;
  void set_value(long value) override;
  void flags_changed() override;
  bool enter() override;
  // A button that posts a command or tells of its click, not one that is
  // checked.
  bool is_push_button() const { return !checkable(); }

 protected:
  bool is_selected() const override;
  void select(bool on) override;

 private:
  bool checkable() const;
};

// A group (class 23) of objects under a caption; its radio buttons are one
// choice.
class Group : public WindowObject {
 public:
  explicit Group(const ObjectSpec& spec);
  std::string text() const override;
  void set_text(std::string_view text) override;
  void flags_changed() override;
  // Makes `button` (a radio button of the group) the choice and the current child.
  void choose(WindowObject* button);
  // The radio button that is the choice, or nullptr.
  WindowObject* choice() const;
};

// Whether `field` is the widget its window gives the keyboard to, also while
// another window is in front.
bool has_window_keyboard(const QWidget* field);
// A field entered by keys has its whole text chosen, so that what is typed
// replaces it; nothing for a widget that holds no line of text.
void choose_whole_text(QWidget* field);

// A field that holds a string or a number (string, integer, real, big number,
// time); a number field may have a range. Its widget is a line edit; a time
// shows minutes and seconds. Enter gives 1002. While its whole text is
// chosen, a text shown in its place is chosen whole too.
class Field : public WindowObject {
 public:
  explicit Field(const ObjectSpec& spec);

  const std::string& range_text() const { return range_text_; }
  void set_range(std::string_view text);
  // True without a range.
  bool in_range(double value) const;
  // The most characters a string takes: 0 takes none, a negative length
  // lifts the limit. A field has no limit until it is given one.
  void set_max_length(int length);
  // As set_max_length takes it: -1 for no limit.
  int max_length() const;
  // Hides what is typed (a password).
  void set_password(bool on);
  bool password() const;

  std::string text() const override;
  void set_text(std::string_view text) override;
  long value() const override;
  void set_value(long value) override;
  double real_value() const override;
  void set_real_value(double value) override;
  void flags_changed() override;
  // One step per count, held inside the range; a text that is no number in
  // the field's form (typed_number) is not stepped from.
  virtual void step(int count);
  // 1003 (a spin request) steps by the event's data.
  int event(const Event& event) override;

 protected:
  QLineEdit* edit() const;

 private:
  void show(const QString& text);
  bool is_time() const;
  bool is_real() const;
  std::string range_text_;
};

// A multi-line text (class 1015).
class TextField : public WindowObject {
 public:
  explicit TextField(const ObjectSpec& spec);
  std::string text() const override;
  void set_text(std::string_view text) override;
  void flags_changed() override;
};

// An icon with its caption: the picture is named by the object's name
// ("QUESTION", "INFORMATION", "WARNING", "ERROR"); its text is the caption.
class Icon : public WindowObject {
 public:
  explicit Icon(const ObjectSpec& spec);
  std::string text() const override;
  void set_text(std::string_view text) override;

 private:
  QLabel* caption() const;
};

// An entry of a vertical list, a combo box or a menu. List and combo entries
// have no Qt object of their own: they are rows of their parent's widget.
class Item : public WindowObject {
 public:
  Item(int class_id, std::string class_name, std::string name, std::string text, long value);
  explicit Item(const ObjectSpec& spec);

  std::string text() const override { return text_; }
  void set_text(std::string_view text) override;
  long value() const override { return value_; }
  void set_value(long value) override { value_ = value; }
  void flags_changed() override;

  // A Window-menu item brings its window to the front when chosen; once the
  // window is deleted the item shows nothing.
  void set_shows(Window* window) { shows_ = window; }
  Window* shows() const { return shows_.get(); }
  int event(const Event& event) override;

 private:
  std::string text_;
  long value_;
  Watched<Window> shows_;
};

// A vertical list (class 1012) or combo box (1008) whose children are Items.
// A click on an entry gives it 1055 and then 1005, a double click 1012, Enter
// 1002; a key that moves a vertical list to an entry gives it -204. 1004 sent
// to the list deletes every entry.
class ListBox : public WindowObject {
 public:
  explicit ListBox(const ObjectSpec& spec);

  // Sorts the entries with the named compare function (registry.h).
  void sort(std::string_view compare_function);
  // The row of `item`, -1 when it is not an entry here.
  int row_of(const WindowObject* item) const;
  void item_text_changed(const WindowObject& item);
  // The current entry's text.
  std::string text() const override;

  int event(const Event& event) override;

 protected:
  void attach(WindowObject& child) override;
  void detach(WindowObject& child) override;
  void child_made_current(WindowObject& child) override;
  bool child_selected(const WindowObject& child) const override;
  void select_child(WindowObject& child, bool on) override;

 private:
  QListWidget* list() const;
  QComboBox* combo() const;
  void show_current();
};

// A menu bar (class 1009) or pop-up menu (1010); its children are Items and
// pop-up menus.
class Menu : public WindowObject {
 public:
  explicit Menu(const ObjectSpec& spec);
  std::string text() const override;
  void set_text(std::string_view text) override;

 protected:
  void attach(WindowObject& child) override;
  void detach(WindowObject& child) override;
};

// A scroll bar (class 1005). Raw keys move it by a line or a page; -300 and
// -301 move it by the step they carry. Dragging the slider gives 1004 for
// each move and 1005 when it is let go.
class ScrollBar : public WindowObject {
 public:
  explicit ScrollBar(const ObjectSpec& spec);

  long value() const override;
  void set_value(long value) override;
  void set_scroll(long minimum, long maximum, long page_step, long line_step);
  bool horizontal() const;

  int event(const Event& event) override;
  bool key(long virtual_key) override;

 private:
  QScrollBar* bar() const;
};

// A spin control (class 1017) around one field: its arrows, stacked at the
// field's end, and the up and down keys in the field ask the field to step
// (event 1003).
class SpinControl : public WindowObject {
 public:
  explicit SpinControl(const ObjectSpec& spec);

  WindowObject* field() const { return first_child(); }
  long value() const override;
  void set_value(long value) override;

  int event(const Event& event) override;

 protected:
  void attach(WindowObject& child) override;
  bool child_key(WindowObject& child, long virtual_key) override;
};

// An object that only holds a place (a class without a widget of its own).
class Panel : public WindowObject {
 public:
  explicit Panel(const ObjectSpec& spec);
};

}  // namespace kit
