/*
 * A table item whose rows of cells come from make_row and whose row count lives in a separate
 * value item; a row is reachable only while it is both made and counted. Cell accessors go through
 * in_bounds and give empty answers outside it, while whole-item value accessors end in
 * fatal_error. add_row and delete_row apply their change, validate with INVALID_LIST_OFF in scope,
 * and undo the change when validation fails. C_TBL_NUMERIC validates cell by cell and defaults a
 * row to each cell's minimum.
 */
#include "codeplug/cp_table.h"

#include <algorithm>

#include "codeplug/depend_list.h"
#include "services/fatal_error.h"
#include "services/messages.h"

namespace {
constexpr int MSG_TABLE_FULL = 114;
constexpr int MSG_TABLE_MINIMUM = 115;
}  // namespace

C_CP_TABLE::C_CP_TABLE(CODEPLUG_CONTEXT* owner, C_CODE_VALUE* row_count, int id,
                       int maximum_rows, int columns)
    : C_CODE(id, owner), row_count_(row_count), maximum_rows_(maximum_rows), columns_(columns) {
  // create_row later demands that every made row has exactly this many cells.
  if (columns < 1 || columns > TABLE_MAX_COLUMNS) fatal_error("C_CP_TBL", 1);
}

// A missing count item, or a stored count below 0 or above maximum_rows_, reads as 0 rows: 12 with
// a maximum of 10 gives 0.
int C_CP_TABLE::stored_count() const {
  if (!row_count_) return 0;
  const long n = row_count_->get_value();
  return n < 0 || n > maximum_rows_ ? 0 : static_cast<int>(n);
}

// rows_ can hold fewer rows than counted, for instance after read stopped on a decode error, so
// every loop is bounded by the smaller figure.
int C_CP_TABLE::get_row_count() const {
  return std::min(stored_count(), static_cast<int>(rows_.size()));
}

void C_CP_TABLE::set_row_count(long n) {
  if (row_count_) row_count_->set_value(n);
}

// nullptr outside the counted rows or columns, and for a column beyond what that row holds (a row
// left empty by create_row).
C_CODE* C_CP_TABLE::cell(int row, int col) const {
  if (row < 0 || row >= get_row_count() || col < 0 || col >= columns_) return nullptr;
  const ROW& r = rows_[static_cast<std::size_t>(row)];
  return static_cast<std::size_t>(col) < r.size() ? r[static_cast<std::size_t>(col)].get()
                                                  : nullptr;
}

C_CODE& C_CP_TABLE::cell_in_bounds(int row, int col) const {
  C_CODE* c = cell(row, col);
  if (!c) fatal_error("C_CP_TBL", 2);
  return *c;
}

std::string C_CP_TABLE::get_cell_string(int row, int col) {
  return in_bounds(row, col) ? cell_in_bounds(row, col).get_string() : std::string();
}

long C_CP_TABLE::get_cell_value(int row, int col) {
  return in_bounds(row, col) ? cell_in_bounds(row, col).get_value() : 0;
}

void C_CP_TABLE::set_cell_string(std::string_view text, int row, int col) {
  if (in_bounds(row, col)) cell_in_bounds(row, col).set_string(text);
}

void C_CP_TABLE::set_cell_value(long value, int row, int col) {
  if (in_bounds(row, col)) cell_in_bounds(row, col).set_value(value);
}

void C_CP_TABLE::get_cell_range(long& min, long& max, long& step, int row, int col, int report) {
  min = max = 0;
  step = 1;
  if (in_bounds(row, col)) cell_in_bounds(row, col).get_range(min, max, step, report);
}

void C_CP_TABLE::get_range(long& min, long& max, long& step, int) {
  min = max = 0;
  step = 1;
}

CHECK_RESULT C_CP_TABLE::check_cell_value(long value, int row, int col, int report) {
  if (!in_bounds(row, col)) return CHECK_INVALID;
  return cell_in_bounds(row, col).check_value(value, report);
}

// A table has no single value or string, so these whole-item operations end in fatal_error.
std::string C_CP_TABLE::get_string() { fatal_error("C_CP_TBL", 3); }
long C_CP_TABLE::get_value() { fatal_error("C_CP_TBL", 4); }
void C_CP_TABLE::set_string(std::string_view) { fatal_error("C_CP_TBL", 5); }
void C_CP_TABLE::set_value(long) { fatal_error("C_CP_TBL", 6); }
void C_CP_TABLE::set_default() { fatal_error("c_code", 1152); }
void C_CP_TABLE::clear() { fatal_error("c_code", 1153); }

// An out-of-range stored count is reset to 0 before any row is read, so such a count reads no rows
// at all.
void C_CP_TABLE::read(C_IMAGE_CURSOR& cursor) {
  rows_.clear();
  if (row_count_) {
    const long n = row_count_->get_value();
    if (n < 0 || n > maximum_rows_) row_count_->set_value(0);
  }
  const int n = stored_count();
  rows_.reserve(static_cast<std::size_t>(n));
  // A decode error stops reading, and rows_ stays shorter than the count.
  for (int r = 0; r < n && !get_decode_error(); ++r) {
    create_row(r);
    for (auto& c : rows_.back()) c->read(cursor);
  }
}

void C_CP_TABLE::write(C_IMAGE_CURSOR& cursor) {
  for (int r = 0; r < get_row_count(); ++r)
    for (auto& c : rows_[static_cast<std::size_t>(r)]) c->write(cursor);
}

int C_CP_TABLE::get_size(int flag) {
  int size = 0;
  for (int r = 0; r < get_row_count(); ++r)
    for (auto& c : rows_[static_cast<std::size_t>(r)]) size += c->get_size(flag);
  return size;
}

// Copies up to the other table's reachable row count, cell by cell over the columns both rows
// hold, then sets this table's count to that figure; a non-table or this table itself leaves
// everything as it was.
void C_CP_TABLE::copy_from(const C_CODE& other) {
  const auto* o = other.as_table();
  if (!o || o == this) return;
  rows_.clear();
  const int n = o->get_row_count();
  for (int r = 0; r < n; ++r) {
    create_row(r);
    ROW& mine = rows_.back();
    const ROW& theirs = o->rows_[static_cast<std::size_t>(r)];
    for (std::size_t c = 0; c < mine.size() && c < theirs.size(); ++c)
      mine[c]->copy_from(*theirs[c]);
  }
  set_row_count(n);
}

TABLE_ROWS C_CP_TABLE::rows_content() {
  TABLE_ROWS held(static_cast<std::size_t>(get_row_count()));
  for (std::size_t r = 0; r < held.size(); ++r)
    for (auto& c : rows_[r]) held[r].push_back(c->content());
  return held;
}

void C_CP_TABLE::put_rows_content(const TABLE_ROWS& held) {
  // Rows beyond maximum_rows_ are dropped: 12 held rows with a maximum of 10 restore rows 0-9 and
  // set the count to 10.
  const int n = std::min(static_cast<int>(held.size()), maximum_rows_);
  if (rows_.size() > static_cast<std::size_t>(n)) rows_.resize(static_cast<std::size_t>(n));
  while (rows_.size() < static_cast<std::size_t>(n)) create_row(static_cast<int>(rows_.size()));
  set_row_count(n);
  for (std::size_t r = 0; r < rows_.size(); ++r)
    for (std::size_t c = 0; c < rows_[r].size() && c < held[r].size(); ++c) rows_[r][c]->put_content(held[r][c]);
}

int C_CP_TABLE::get_column_id(int col) {
  if (col < 0 || col >= columns_) return NO_FIELD;
  if (C_CODE* c = cell(0, col)) return c->get_id();
  // No row yet: a row made for the purpose tells.
  const ROW sample = make_row(0);
  return static_cast<std::size_t>(col) < sample.size() ? sample[static_cast<std::size_t>(col)]->get_id()
                                                       : NO_FIELD;
}

void C_CP_TABLE::create_row(int row) {
  if (row < 0 || row >= maximum_rows_) fatal_error("C_CP_TBL", 7);
  ROW cells = make_row(row);
  if (cells.size() != static_cast<std::size_t>(columns_)) fatal_error("C_CP_TBL", 8);
  // Rows from `row` on go; a row below it that was never made stays empty.
  rows_.resize(static_cast<std::size_t>(row));
  rows_.push_back(std::move(cells));
}

void C_CP_TABLE::clear_rows() {
  rows_.clear();
  set_row_count(0);
}

bool C_CP_TABLE::add_row() {
  const int n = get_row_count();
  // An empty table gets a row of defaults; otherwise the new row starts as a copy of the last row.
  if (n == 0) {
    create_row(0);
    set_row_count(1);  // the cells of a row are reached only while it is counted
    set_row_default(0);
  } else {
    if (n >= maximum_rows_) {
      show_message(MSG_TABLE_FULL, 0);
      return false;
    }
    create_row(n);
    const ROW& last = rows_[static_cast<std::size_t>(n - 1)];
    ROW& added = rows_.back();
    for (std::size_t c = 0; c < added.size(); ++c) added[c]->copy_from(*last[c]);
  }
  set_row_count(n + 1);
  bool valid;
  {
    // When validation fails, the new row is removed and the count goes back to n.
    INVALID_LIST_OFF off;
    valid = validate(0);
  }
  if (valid) return true;
  rows_.resize(static_cast<std::size_t>(n));
  set_row_count(n);
  return false;
}

bool C_CP_TABLE::delete_row(int row) {
  if (!row_count_) return false;
  const int n = get_row_count();
  // The count n-1 is checked before the index, so a table whose count item refuses one row fewer
  // refuses any delete, with a message.
  if (row_count_->check_value(n - 1, 0) != CHECK_VALID) {
    show_message(MSG_TABLE_MINIMUM, 0);
    return false;
  }
  if (row < 0 || row >= n) return false;
  const auto at = rows_.begin() + row;
  // The removed row is kept aside so it can go back to the same position if validation fails.
  ROW aside = std::move(*at);
  rows_.erase(at);
  set_row_count(n - 1);
  bool valid;
  {
    INVALID_LIST_OFF off;
    valid = validate(1);
  }
  if (!valid) {
    rows_.insert(rows_.begin() + row, std::move(aside));
    set_row_count(n);
  }
  return valid;
}

void C_CP_TABLE::set_column_default(int col) {
  if (col < 0 || col >= columns_) return;
  for (int r = 0; r < get_row_count(); ++r) set_cell_default(r, col);
}

void C_CP_TABLE::set_cell_default(int row, int col) {
  if (in_bounds(row, col)) cell_in_bounds(row, col).set_default();
}

void C_CP_TABLE::clear_column(int col) {
  if (col < 0 || col >= columns_) return;
  for (int r = 0; r < get_row_count(); ++r) clear_cell(r, col);
}

// Unlike the other cell operations this has no in_bounds test, so a cell outside the table ends in
// fatal_error.
void C_CP_TABLE::clear_cell(int row, int col) { cell_in_bounds(row, col).clear(); }

// While the invalid-field list is disabled every value counts as unique; otherwise no other
// counted row may hold the same value in column col.
bool C_CP_TABLE::is_unique(long value, int row, int col) {
  if (!invalid_field_list.is_enabled()) return true;
  for (int r = 0; r < get_row_count(); ++r)
    if (r != row && get_cell_value(r, col) == value) return false;
  return true;
}

bool C_CP_TABLE::is_unique_in_column(int col) {
  if (!invalid_field_list.is_enabled()) return true;
  for (int r = 0; r < get_row_count(); ++r)
    if (!is_unique(get_cell_value(r, col), r, col)) return false;
  return true;
}

// Out-of-range cells check as CHECK_INVALID and so fail here.
bool C_TBL_NUMERIC::validate_cell(int row, int col, int report) {
  return check_cell_value(get_cell_value(row, col), row, col, report) == CHECK_VALID;
}

// With report on, every failing cell shows its message; silently the first failure decides.
bool C_TBL_NUMERIC::validate_column(int col, int report) {
  bool valid = true;
  for (int r = 0; r < get_row_count() && (valid || report); ++r)
    valid = validate_cell(r, col, report) && valid;
  return valid;
}

bool C_TBL_NUMERIC::validate(int report) {
  bool valid = true;
  for (int r = 0; r < get_row_count() && (valid || report); ++r)
    for (int c = 0; c < columns() && (valid || report); ++c)
      valid = validate_cell(r, c, report) && valid;
  return valid;
}

// Each existing cell takes the minimum of its own range: a cell ranging 1..15 starts at 1.
void C_TBL_NUMERIC::set_row_default(int row) {
  for (int c = 0; c < columns(); ++c) {
    if (!cell(row, c)) continue;
    long min = 0, max = 0, step = 1;
    get_cell_range(min, max, step, row, c, 0);  // a cell's range may depend on its row
    set_cell_value(min, row, c);
  }
}

void C_TBL_STRING::set_row_default(int row) {
  for (int c = 0; c < columns(); ++c)
    if (C_CODE* cell_item = cell(row, c)) cell_item->set_string("");
}
