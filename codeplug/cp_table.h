#pragma once
// Codeplug tables: a grid of field items, one row per list entry, whose row
// count lives in a numeric item of the owning section (the fixed tables have
// none). A section holds a table as one entry of its record and reaches it
// only through what is declared here.
//
// Image form: the rows back to back. The section reads and writes the count
// item itself; the table reads and writes as many rows as get_row_count says.

#include "codeplug/c_code.h"
#include "codeplug/value_items.h"

class C_CP_TABLE : public C_CODE {
 public:
  C_CP_TABLE(CODEPLUG_CONTEXT* owner, C_CODE_VALUE* row_count, int id, int maximum_rows,
             int columns)
      : C_CODE(id, owner), row_count_(row_count), maximum_rows_(maximum_rows), columns_(columns) {}

  // The rows: read get_row_count() of them, write them, their bytes, every
  // cell's check, and another table's rows and count.
  void read(C_IMAGE_CURSOR& cursor) override = 0;
  void write(C_IMAGE_CURSOR& cursor) override = 0;
  int get_size(int flag) override = 0;
  bool validate(int report) override = 0;
  void copy_from(const C_CODE& other) override = 0;
  // Frees every row; the count item becomes 0.
  virtual void clear_rows() = 0;

  // The count item's value; 0 without one, and for a count below 0 or above
  // the maximum rows.
  int get_row_count() const {
    if (!row_count_) return 0;
    const long n = row_count_->get_value();
    return n < 0 || n > maximum_rows_ ? 0 : static_cast<int>(n);
  }
  void set_row_count(long n) {
    if (row_count_) row_count_->set_value(n);
  }
  C_CODE_VALUE* row_count_item() const { return row_count_; }
  int maximum_rows() const { return maximum_rows_; }
  int columns() const { return columns_; }

 private:
  C_CODE_VALUE* row_count_;
  int maximum_rows_;
  int columns_;
};
