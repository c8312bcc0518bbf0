#pragma once
// Codeplug tables: a grid of field items, one row per list entry, whose row
// count lives in a numeric item of the owning section (the fixed tables have
// none). A table is itself an item and answers the cell forms of the item
// interface, so the editor and the invalid-field list treat it like a field.
//
// Image form: the rows back to back. The section reads and writes the count
// item itself; the table reads and writes as many rows as the count says.
//
// The table owns its rows. The rows in use are those below the count item's
// value, and never more than the table holds, so a count set without rows
// behind it (or a damaged one) never reaches a missing cell.

#include <memory>
#include <string>
#include <vector>

#include "codeplug/c_code.h"
#include "codeplug/value_items.h"

inline constexpr int TABLE_MAX_COLUMNS = 19;

// A table's rows as their cells' contents.
using TABLE_ROWS = std::vector<std::vector<ITEM_CONTENT>>;

class C_CP_TABLE : public C_CODE {
 public:
  using ROW = POOL_VECTOR<std::unique_ptr<C_CODE>>;

  C_CP_TABLE(CODEPLUG_CONTEXT* owner, C_CODE_VALUE* row_count, int id, int maximum_rows,
             int columns);

  // Cells outside the maximum rows or the columns give 0 or "" and take nothing.
  std::string get_cell_string(int row, int col) override;
  long get_cell_value(int row, int col) override;
  void set_cell_string(std::string_view text, int row, int col) override;
  void set_cell_value(long value, int row, int col) override;
  void get_cell_range(long& min, long& max, long& step, int row, int col, int report) override;
  void get_range(long& min, long& max, long& step, int report) override;
  CHECK_RESULT check_cell_value(long value, int row, int col, int report) override;
  CHECK_RESULT check_cell_string(std::string_view, int, int, int) override { return CHECK_INVALID; }
  CHECK_RESULT check_string(std::string_view, int) override { return CHECK_INVALID; }
  CHECK_RESULT check_value(long, int) override { return CHECK_INVALID; }
  bool validate_cell(int, int, int) override { return false; }
  bool validate_column(int, int) override { return false; }
  bool validate(int) override { return false; }

  // The rows in use as their cells' contents, and the same put back: the
  // table (its count item too) holds that many rows with those contents.
  TABLE_ROWS rows_content();
  void put_rows_content(const TABLE_ROWS& held);

  // A table has no value, default or clear of its own.
  std::string get_string() override;
  long get_value() override;
  void set_string(std::string_view text) override;
  void set_value(long value) override;
  void set_default() override;
  void clear() override;
  C_CP_TABLE* as_table() override { return this; }

  // Empties the table, then reads as many rows as the count item says; a
  // count the table cannot hold reads no row and becomes 0.
  void read(C_IMAGE_CURSOR& cursor) override;
  void write(C_IMAGE_CURSOR& cursor) override;
  int get_size(int flag) override;
  // The rows and count of another table of the same class.
  void copy_from(const C_CODE& other) override;
  // 298 past the last column, else the field number of the column's cells.
  int get_column_id(int col) override;
  int get_column_count() override { return columns_; }

  // Adds a row (a copy of the last one, or one at its minima in an empty
  // table); message 114 when full. A row that leaves the table invalid is
  // taken away again.
  virtual bool add_row();
  // Deletes a row unless the count may not go lower (message 115) or the
  // table would be invalid without it (each failing cell reports itself);
  // a refused deletion changes nothing.
  virtual bool delete_row(int row);
  // The rows in use: the count item's value, within the maximum and the rows held.
  virtual int get_row_count() const;
  virtual void set_row_count(long n);
  // Makes row `row` anew (rows from there on are dropped first).
  virtual void create_row(int row);
  // Frees every row; the count becomes 0.
  virtual void clear_rows();
  // Each cell of the row to its default: numbers to their minimum, texts empty.
  virtual void set_row_default(int row) = 0;

  void set_column_default(int col);
  void set_cell_default(int row, int col);
  void clear_column(int col);
  void clear_cell(int row, int col);
  // Whether no other row holds `value` in that column; always true while the
  // invalid-field list is switched off.
  bool is_unique(long value, int row, int col);
  bool is_unique_in_column(int col);

  C_CODE_VALUE* row_count_item() const { return row_count_; }
  int maximum_rows() const { return maximum_rows_; }
  int columns() const { return columns_; }
  // The cell, or nullptr outside the rows in use.
  C_CODE* cell(int row, int col) const;

 protected:
  // The cells of one row, one per column, as this table's columns make them.
  virtual ROW make_row(int row) = 0;
  // The count as the count item holds it, 0 when it is out of bounds.
  int stored_count() const;
  bool in_bounds(int row, int col) const {
    return row >= 0 && row < maximum_rows_ && col >= 0 && col < columns_;
  }
  // The cell inside the bounds; a missing one there is a program fault.
  C_CODE& cell_in_bounds(int row, int col) const;
  POOL_VECTOR<ROW>& rows() { return rows_; }
  const POOL_VECTOR<ROW>& rows() const { return rows_; }

 private:
  C_CODE_VALUE* row_count_;
  int maximum_rows_;
  int columns_;
  POOL_VECTOR<ROW> rows_;
};

// Tables whose cells are numbers: a cell is valid when its own check passes.
class C_TBL_NUMERIC : public C_CP_TABLE {
 public:
  using C_CP_TABLE::C_CP_TABLE;
  bool validate_cell(int row, int col, int report) override;
  bool validate_column(int col, int report) override;
  bool validate(int report) override;
  void set_row_default(int row) override;
};

// Tables whose cells are texts. Valid unless a table says otherwise.
class C_TBL_STRING : public C_CP_TABLE {
 public:
  using C_CP_TABLE::C_CP_TABLE;
  bool validate_cell(int, int, int) override { return false; }
  bool validate_column(int, int) override { return false; }
  bool validate(int) override { return true; }
  void set_row_default(int row) override;
};

// A table maker for record descriptions.
template <class T>
std::unique_ptr<C_CP_TABLE> make_cp_table(CODEPLUG_CONTEXT* owner, C_CODE_VALUE* row_count) {
  return std::make_unique<T>(owner, row_count);
}
