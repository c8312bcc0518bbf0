#pragma once
// The least table a section can hold, for engine tests: one column of cells
// `width` bytes wide (1 or 2) holding 0..`limit`. A table has no value,
// default or clear of its own; reaching one ends the program.

#include <algorithm>
#include <memory>
#include <vector>

#include "codeplug/cp_table.h"
#include "services/fatal_error.h"

class TEST_TABLE : public C_CP_TABLE {
 public:
  TEST_TABLE(CODEPLUG_CONTEXT* owner, C_CODE_VALUE* count, int maximum_rows, int width,
             int limit = 0xFF)
      : C_CP_TABLE(owner, count, 90, maximum_rows, 1), width_(width), limit_(limit) {}

  void read(C_IMAGE_CURSOR& cursor) override {
    rows_.clear();
    for (int r = 0; r < get_row_count() && !get_decode_error(); ++r) {
      rows_.push_back(cell(0));
      rows_.back()->read(cursor);
    }
  }
  void write(C_IMAGE_CURSOR& cursor) override {
    for (int r = 0; r < rows(); ++r) rows_[static_cast<std::size_t>(r)]->write(cursor);
  }
  int get_size(int) override { return rows() * width_; }
  bool validate(int report) override {
    for (int r = 0; r < rows(); ++r)
      if (!validate_cell(r, 0, report)) return false;
    return true;
  }
  bool validate_cell(int row, int col, int report) override {
    C_CODE_VALUE* c = at(row, col);
    return c && c->validate(report);
  }
  long get_cell_value(int row, int col) override {
    C_CODE_VALUE* c = at(row, col);
    return c ? c->get_value() : 0;
  }
  void set_cell_value(long value, int row, int col) override {
    if (C_CODE_VALUE* c = at(row, col)) c->set_value(value);
  }
  void copy_from(const C_CODE& other) override {
    const auto* o = dynamic_cast<const TEST_TABLE*>(&other);
    if (!o) return;
    rows_.clear();
    for (const auto& r : o->rows_) rows_.push_back(cell(r->raw_value()));
    set_row_count(static_cast<long>(rows_.size()));
  }
  void clear_rows() override {
    rows_.clear();
    set_row_count(0);
  }
  void clear() override { fatal_error("test table", 1); }
  void set_default() override { fatal_error("test table", 2); }

  // Appends a row holding `value` and counts it.
  void add_row(long value) {
    rows_.push_back(cell(value));
    set_row_count(static_cast<long>(rows_.size()));
  }

 private:
  int rows() const { return std::min(get_row_count(), static_cast<int>(rows_.size())); }
  C_CODE_VALUE* at(int row, int col) const {
    return col == 0 && row >= 0 && row < rows() ? rows_[static_cast<std::size_t>(row)].get()
                                                : nullptr;
  }
  std::unique_ptr<C_CODE_VALUE> cell(long value) const {
    std::unique_ptr<C_CODE_VALUE> c;
    if (width_ == 1)
      c = std::make_unique<C_CODE_BYTE>(owner, 91, 0, limit_, 1, 0xFFu, 0);
    else
      c = std::make_unique<C_CODE_WORD>(owner, 91, 0, limit_, 1, 0xFFFFu, 0);
    c->set_value(value);
    return c;
  }

  int width_;
  int limit_;
  std::vector<std::unique_ptr<C_CODE_VALUE>> rows_;
};

// Table makers for record descriptions.
template <int MAXIMUM_ROWS, int WIDTH, int LIMIT = 0xFF>
std::unique_ptr<C_CP_TABLE> make_test_table(CODEPLUG_CONTEXT* owner, C_CODE_VALUE* count) {
  return std::make_unique<TEST_TABLE>(owner, count, MAXIMUM_ROWS, WIDTH, LIMIT);
}
