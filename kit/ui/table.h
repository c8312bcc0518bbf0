#pragma once
// Tables (class 1013): every record is a row of a grid whose columns are the
// fields of the record object (1014), captioned by the prompts before them.
// The record object's fields show the current record, which is the
// highlighted row, and are edited in place in it; the header (1023) shows the
// record number.

#include <vector>

#include "kit/ui/window.h"

class QPoint;
class QTableWidget;
class QWidget;

namespace kit {

// A table's record (1014) or header (1023): a holder of objects. A header
// without objects shows the current record's number itself.
class TablePart : public WindowObject {
 public:
  explicit TablePart(const ObjectSpec& spec);
  std::string text() const override;
  void set_text(std::string_view text) override;

 protected:
  // Page Up and Page Down in any of a record's fields, one of choices too,
  // are the table's: they move its row.
  bool child_key(WindowObject& child, long virtual_key) override;
};

// The user moves between records by clicking a row, by Tab and Shift+Tab
// past a row's end and by the paging and arrow keys; the field being left
// takes its entry first, and the record changes only once it took it. Tab
// past the last cell and Shift+Tab before the first, and Ctrl+Tab or
// Ctrl+Shift+Tab from any cell, go on to the window's other objects. A
// double click on a row gives the table 1012.
class Table : public WindowObject {
 public:
  explicit Table(const ObjectSpec& spec);

  // How the user comes to a cell: one entered by keys has its whole text
  // chosen, so that typing replaces it, as a field entered by Tab has; a
  // click leaves the caret where it was clicked.
  enum class Came { by_keys, by_click };

  // A table holds no more records than this.
  static constexpr int max_records = 100000;

  int record_count() const { return count_; }
  void set_record_count(int count);
  // -1 when there is none.
  int current_record() const { return current_; }
  // The program's own move: each change sends the record object, then the
  // header, -700 with the row at once, before returning.
  void set_current_record(int row);
  // The user's move to a cell. To another row, the field being left takes
  // its entry first (take_entry) and the record changes only once it took
  // it; within the row, its leave follows from its focus going. Then
  // `column`'s field has the keyboard. False when the field kept it.
  bool move_to(int row, int column, Came came = Came::by_keys);
  // The field the user is in (the record's current one, while it has the
  // keyboard or its leave waits on the queue) gets its -13 at once. False
  // when it answers event_code::stay: its entry was refused and it keeps the
  // keyboard, so nothing may move on.
  bool take_entry();
  // Gives the keyboard to `column`'s field of the current record, else to the
  // first field there that takes it, else to the grid.
  void give_keyboard(int column, Came came = Came::by_keys);
  // The column whose field has the keyboard, else the grid's current column.
  int keyboard_column() const;
  bool insert_record(int at);
  // After the record and header have been sent the row now shown, the field
  // of the record that was current gets its -13 on the queue: the deleted
  // row's field is left once the current event is done.
  bool delete_record(int at);

  WindowObject* record() const { return record_; }
  WindowObject* header() const { return header_; }
  // The fields of the record, one per column.
  const std::vector<WindowObject*>& columns() const { return columns_; }
  // What a row that is not current shows in a column; the current row shows
  // the record's fields. A row keeps what its fields showed when it was left.
  void set_cell_text(int row, int column, std::string_view text);
  std::string cell_text(int row, int column) const;

  // -17 and -308 show the record count again; -304 shows the current record;
  // raw page and arrow keys move between records.
  int event(const Event& event) override;
  bool key(long virtual_key) override;
  // Enter takes what was typed into a cell since its value was last taken;
  // with nothing typed the window's default button has it, as in any field.
  bool enter() override;

 private:
  QTableWidget* grid() const;
  void show_rows();
  void keep_row_texts();
  void place_editors();
  // A cell the user chose in the grid (a click, a key the grid took).
  void cell_chosen(int row, int column);
  // After a click at `point` (in the grid's viewport) moved the keyboard to
  // another row, the caret of the field under it goes where it was clicked.
  void put_caret(const QPoint& point);
  // Tab (forward) or Shift+Tab from the cell with the keyboard: the next cell
  // whose field takes the keyboard, or past the table's end the window's next
  // object. True when the key was used.
  bool tab(bool forward);
  // The keyboard goes to the window's object after (or before) the table.
  bool leave(bool forward);
  bool takes_keyboard(int column) const;
  // The column of `field`, -1 when it is no column's.
  int column_of(const WindowObject* field) const;
  // The grid's current cell: the current record's, in `column`.
  void show_cell(int column);
  // The grid's current cell is that of the column whose field took the focus.
  void follow_focus(const QObject* field);
  // Asks for room in the column to show `text` whole.
  void need(int column, const QString& text);
  // The grid asks for room for every text whole; the room it has is shared
  // among its columns.
  void fit_columns();
  void spread_columns();

  int count_ = 0;
  int current_ = -1;
  WindowObject* record_ = nullptr;
  WindowObject* header_ = nullptr;
  std::vector<WindowObject*> columns_;
  std::vector<int> needs_;  // each column's least width: its caption and editor
  std::vector<int> wants_;  // each column's width for its widest text whole
  bool made_ = false;  // nothing is told while the table is being made
};

}  // namespace kit
