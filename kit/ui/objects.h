#pragma once
// The kit's object classes that do more than hold a widget: entries of lists
// and menus, lists, tables, scroll bars and spin controls. The program derives
// its own table and scroll bar from Table and ScrollBar and registers them
// (registry.h), so that every table and scroll bar of the window file is one.

#include <optional>
#include <utility>

#include "kit/ui/window_object.h"

class QListWidget;
class QComboBox;
class QScrollBar;

namespace kit {

// A number range written "min..max".
std::optional<std::pair<double, double>> parse_range(std::string_view text);

// The title bar of a window (class -5); its text is the window's title.
class Title : public WindowObject {
 public:
  Title();
  std::string text() const override;
  void set_text(std::string_view text) override;
};

// A field that holds a number (integer, real, big number, time) and may have a
// range. Its widget is a line edit; a time shows minutes and seconds.
class Field : public WindowObject {
 public:
  using WindowObject::WindowObject;

  const std::string& range_text() const { return range_text_; }
  void set_range(std::string_view text);
  // True without a range.
  bool in_range(double value) const;

  long value() const override;
  void set_value(long value) override;
  // One step per count, held inside the range.
  void step(int count) override;
  // 1003 (a spin request) steps by the event's data.
  int event(const Event& event) override;

 private:
  std::string range_text_;
};

// An entry of a vertical list, a combo box or a menu. List and combo entries
// have no Qt object of their own: they are rows of their parent's widget.
class Item : public WindowObject {
 public:
  Item(int class_id, std::string class_name, std::string name, std::string text, long value);

  std::string text() const override { return text_; }
  void set_text(std::string_view text) override;
  long value() const override { return value_; }
  void set_value(long value) override { value_ = value; }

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
class ListBox : public WindowObject {
 public:
  using WindowObject::WindowObject;

  // Sorts the entries with the named compare function (registry.h).
  void sort(std::string_view compare_function);
  // The row of `item`, -1 when it is not an entry here.
  int row_of(const WindowObject* item) const;
  void item_text_changed(const WindowObject& item);

  int event(const Event& event) override;

 protected:
  void attach(WindowObject& child) override;
  void detach(WindowObject& child) override;

 private:
  QListWidget* list() const;
  QComboBox* combo() const;
};

// A pop-up menu (class 1010); its children are Items and pop-up menus.
class Menu : public WindowObject {
 public:
  using WindowObject::WindowObject;

 protected:
  void attach(WindowObject& child) override;
  void detach(WindowObject& child) override;
};

// A table (class 1013): one record object (1014) whose children are the
// column fields showing the current record, a header (1023) showing the
// record number (a header with objects of its own is left to the program),
// and a list of the records to move between them.
class Table : public WindowObject {
 public:
  explicit Table(std::string name);

  // Each record is listed on screen, so a table holds no more than this.
  static constexpr int max_records = 100000;

  int record_count() const { return count_; }
  void set_record_count(int count);
  // -1 when there is none.
  int current_record() const { return current_; }
  // Each change sends the record object, then the header, -700 with the row
  // at once, before returning.
  void set_current_record(int row);
  bool insert_record(int at);
  // After the record and header have been sent the row now shown, the field
  // of the record that was current gets its -13 on the queue: the deleted
  // row's field is left once the current event is done.
  bool delete_record(int at);

  WindowObject* record() const { return record_; }
  WindowObject* header() const { return header_; }

  // -17 and -308 show the record count again; -304 shows the current record;
  // raw page and arrow keys move between records.
  int event(const Event& event) override;

  // The loader hands over the record and header it made.
  void set_parts(WindowObject* record, WindowObject* header);

 private:
  void show_rows();

  int count_ = 0;
  int current_ = -1;
  WindowObject* record_ = nullptr;
  WindowObject* header_ = nullptr;
};

// A scroll bar (class 1005). Raw keys move it by a line or a page; -300 and
// -301 move it by the step they carry.
class ScrollBar : public WindowObject {
 public:
  explicit ScrollBar(std::string name);

  long value() const override;
  void set_value(long value) override;
  void set_scroll(long minimum, long maximum, long page_step, long line_step);
  bool horizontal() const;

  int event(const Event& event) override;

 private:
  QScrollBar* bar() const;
};

// A spin control (class 1017) around one field: its arrows, and the up and
// down keys in the field, ask the field to step (event 1003).
class SpinControl : public WindowObject {
 public:
  using WindowObject::WindowObject;

  WindowObject* field() const { return first_child(); }
  long value() const override;
  void set_value(long value) override;

  int event(const Event& event) override;

 protected:
  void attach(WindowObject& child) override;
};

}  // namespace kit
