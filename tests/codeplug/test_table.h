#pragma once
// The least table a section can hold, for engine tests: one column of cells
// `width` bytes wide (1 or 2) holding 0..`limit`. A table has no value,
// default or clear of its own; reaching one ends the program.

#include <memory>

#include "codeplug/cp_table.h"

class TEST_TABLE : public C_TBL_NUMERIC {
 public:
  TEST_TABLE(CODEPLUG_CONTEXT* owner, C_CODE_VALUE* count, int maximum_rows, int width,
             int limit = 0xFF)
      : C_TBL_NUMERIC(owner, count, 90, maximum_rows, 1), width_(width), limit_(limit) {}

  using C_TBL_NUMERIC::add_row;
  // Appends a row holding `value` and counts it.
  void add_row(long value) {
    const int n = get_row_count();
    create_row(n);
    set_row_count(n + 1);
    set_cell_value(value, n, 0);
  }

 protected:
  ROW make_row(int) override {
    ROW row;
    if (width_ == 1)
      row.push_back(std::make_unique<C_CODE_BYTE>(owner, 91, 0, limit_, 1, 0xFFu, 0));
    else
      row.push_back(std::make_unique<C_CODE_WORD>(owner, 91, 0, limit_, 1, 0xFFFFu, 0));
    return row;
  }

 private:
  int width_;
  int limit_;
};

// Table makers for record descriptions.
template <int MAXIMUM_ROWS, int WIDTH, int LIMIT = 0xFF>
std::unique_ptr<C_CP_TABLE> make_test_table(CODEPLUG_CONTEXT* owner, C_CODE_VALUE* count) {
  return std::make_unique<TEST_TABLE>(owner, count, MAXIMUM_ROWS, WIDTH, LIMIT);
}
