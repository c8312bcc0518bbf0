#pragma once
// Table fields: the program's table class, which adds and deletes rows of
// its codeplug table, and the binding that shows a codeplug table's rows in
// it, stores each edited cell and prints the whole table.

#include <memory>
#include <string_view>

#include "editor/field_binding.h"
#include "kit/ui/objects.h"
#include "kit/ui/table.h"

class C_LINE_OUTPUT;
class C_CP_TABLE;

// Events only a table field handles.
namespace table_event {
inline constexpr int record_count = 30010;
}  // namespace table_event

class C_TABLE : public kit::Table {
 public:
  explicit C_TABLE(const kit::ObjectSpec& spec) : kit::Table(spec) {}
  int event(const kit::Event& event) override;

  // The kit's maker for "UIW_TABLE": the class registered for the object's
  // name, else C_TABLE.
  static std::unique_ptr<kit::WindowObject> make(const kit::ObjectSpec& spec);

 private:
  // Adds (30016) or deletes (30017) a row; true when one was.
  bool add_row(FIELD_DEF& record);
  bool delete_row(FIELD_DEF& record);
  void show_record_count();
};

// Its id in the kit's class registry.
inline constexpr int TABLE_CLASS_ID = 3500;

// A class derived from C_TABLE that a higher layer makes for the tables of one
// object name; nullptr removes the entry.
using TABLE_CLASS_MAKER = std::unique_ptr<C_TABLE> (*)(const kit::ObjectSpec& spec);
void register_table_class(std::string_view object_name, TABLE_CLASS_MAKER maker);

class C_BIND_TABLE : public C_FIELD_BINDING {
 public:
  explicit C_BIND_TABLE(FIELD_DEF& record);
  ~C_BIND_TABLE() override;

  int handle_event(kit::WindowObject& object, const kit::Event& event, int code,
                   FIELD_DEF& record) override;
  void display(FIELD_DEF& record) override;

  void show_row_number(int row);
  // The column fields show the row's cells.
  void show_row(int row);
  // Checks and stores the entry of a column field; the item's check result.
  int store_cell(kit::WindowObject& object, const kit::Event& event, FIELD_DEF& table_record);
  // Every row's cells into the grid, then the current row into the fields.
  void fill_rows();
  // The range lines show the range of the cell with the window's keyboard, or nothing.
  void show_keyboard_range();
  // The field left in a deleted row stores nothing into the row after it.
  void skip_next_store() { skip_ = true; }
  int column_count() const { return column_count_; }

  // The table's label, its column headings and every row, numbered from 1 as the window numbers them.
  static void print_table(const FIELD_DEF& record, kit::WindowObject& window, C_LINE_OUTPUT& output);

 private:
  C_TABLE* table() const;
  C_CP_TABLE* cp_table() const;
  void show_range(kit::WindowObject& column);
  // The value the row's cell holds, into the column's field.
  void show_cell(kit::WindowObject& field, const FIELD_DEF& column_def, int row);
  // The row's cells into its line of the grid (the column fields left showing it).
  void show_in_grid(int row);

  FIELD_DEF& record_;
  bool skip_ = false;
  int shown_row_ = -1;  // the row the column fields show
  int column_count_ = 1;
};

// The row of the table record's table that a window shows current; -1 when
// none does, or the codeplug table holds no such row.
int shown_table_row(const FIELD_DEF& table);
// The value in `row` of the table's column that the record `column_field` is.
long table_cell_value(const FIELD_DEF& table, int row, int column_field);

// Adds a personality of the kind new_kind names to current_codeplug and a row
// to its list table, and makes it current. The list table's add-row result.
int add_mpt_conventional_row(FIELD_DEF& record, kit::Table& table);
