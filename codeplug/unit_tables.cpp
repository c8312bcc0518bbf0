/*
 * Builds the row cells of the own groups, address book, status text and conventional channel
 * tables, and overrides their cell access and checks. Each constructor creates as many rows as its
 * row-count item holds, capped at the table's maximum. The own groups table forwards each cell
 * operation to a view item while the network dialling plan equals 4. The conventional table routes
 * its receive and transmit channel columns through frequency items that reach the stored cells
 * through raw_. Address book rows take the widths of a read in progress or, otherwise, those of
 * the designated trunked personality.
 */
#include "codeplug/unit_tables.h"

#include <algorithm>
#include <iterator>

#include "codeplug/codeplug_context.h"
#include "codeplug/depend_list.h"
#include "codeplug/encoding_items.h"
#include "codeplug/field_ids.h"
#include "codeplug/numbering_items.h"
#include "codeplug/string_items.h"
#include "services/fatal_error.h"

// Creates rows 0 to n - 1, with n being the count clamped to 0..maximum_rows(), and none without a
// count item. For example, a count of 50 in a 40-row table makes 40 rows, and a count of -3 makes
// none.
void create_counted_rows(C_CP_TABLE& table) {
  const C_CODE_VALUE* count = table.row_count_item();
  const long n = count ? std::clamp<long>(count->value, 0, table.maximum_rows()) : 0;
  for (int r = 0; r < n; ++r) table.create_row(r);
}

namespace {

constexpr long ANN_DIALLING_PLAN = 4;

// Constructs a cell of class T from args and appends it, so the order of the add_cell calls in
// make_row is the order of the cells in the row.
template <class T, class... A>
void add_cell(C_CP_TABLE::ROW& row, A&&... args) {
  row.push_back(std::make_unique<T>(std::forward<A>(args)...));
}

// Reports the check of a text typed into a cell: one refused for a character
// names it, with the caption of the cell's column where the column has one.
void report_cell_text(C_CP_TABLE& table, CHECK_RESULT result, C_CODE& cell, std::string_view text,
                      int col) {
  // A character can be named only for a string cell whose text failed; in every other case refused
  // stays empty.
  const auto* cell_text = dynamic_cast<const C_CODE_STRING*>(&cell);
  const REFUSED_CHARACTER refused = result == CHECK_INVALID && cell_text
                                        ? cell_text->refused_character(text)
                                        : REFUSED_CHARACTER{};
  const int column = table.get_column_id(col);
  // The error goes under the column's field when a character was named and the column has a field;
  // otherwise it goes under the table's own id.
  report_field_error(result, refused.shown.empty() || column == NO_FIELD ? table.get_id() : column,
                     refused);
}

}  // namespace

// Own groups.

C_TBL_OWN_GROUP::C_TBL_OWN_GROUP(CODEPLUG_CONTEXT* owner, C_CODE_VALUE* row_count)
    : C_TBL_NUMERIC(owner, row_count, F_OWN_GROUP_NUMBERS, 25, 4) {
  // Rows exist from construction on, as many as the count item holds, up to 25.
  create_counted_rows(*this);
}

C_CP_TABLE::ROW C_TBL_OWN_GROUP::make_row(int) {
  ROW row;
  // The four cells use the bits 0x80 for the callable flag, 0x7F for the prefix (200..327), 0x1FFF
  // for the fleet (2001..6050) and 0xFF for the group.
  add_cell<C_CODE_BYTE>(row, owner, F_OWN_GROUP_CALLABLE, 0, 1, 1, 0x80u);
  add_cell<C_CODE_OFS200>(row, owner, F_OWN_GROUP_PREFIX, 200, 327, 1, 0x7Fu);
  add_cell<C_CODE_WORD>(row, owner, F_OWN_GROUP_FLEET, 2001, 6050, 1, 0x1FFFu);
  add_cell<C_CODE_GROUP_CELL>(row, owner, F_OWN_GROUP_GROUP, 0xFFu);
  return row;
}

// looking_up_ stops re-entry: if looking up the dialling plan comes back into this table, the
// inner call gets no view and uses the stored cells. The view is returned only while the plan's
// value is 4.
C_CODE* C_TBL_OWN_GROUP::active_view() const {
  if (!view_ || !owner || looking_up_) return nullptr;
  looking_up_ = true;
  C_CODE* plan = owner->trunked_item(F_NETWORK_DIALLING_PLAN);
  looking_up_ = false;
  return plan && plan->get_value() == ANN_DIALLING_PLAN ? view_ : nullptr;
}

// This override and the ones below ask active_view first, so the same call goes to the view while
// the plan is ANN and to the stored cells at any other time.
int C_TBL_OWN_GROUP::get_id() const {
  if (C_CODE* view = active_view()) return view->get_id();
  return C_TBL_NUMERIC::get_id();
}

long C_TBL_OWN_GROUP::get_cell_value(int row, int col) {
  if (C_CODE* view = active_view()) return view->get_cell_value(row, col);
  return C_TBL_NUMERIC::get_cell_value(row, col);
}

void C_TBL_OWN_GROUP::set_cell_value(long value, int row, int col) {
  if (C_CODE* view = active_view())
    view->set_cell_value(value, row, col);
  else
    C_TBL_NUMERIC::set_cell_value(value, row, col);
}

CHECK_RESULT C_TBL_OWN_GROUP::check_cell_value(long value, int row, int col, int report) {
  if (C_CODE* view = active_view()) return view->check_cell_value(value, row, col, report);
  return C_TBL_NUMERIC::check_cell_value(value, row, col, report);
}

void C_TBL_OWN_GROUP::get_cell_range(long& min, long& max, long& step, int row, int col,
                                     int report) {
  if (C_CODE* view = active_view())
    view->get_cell_range(min, max, step, row, col, report);
  else
    C_TBL_NUMERIC::get_cell_range(min, max, step, row, col, report);
}

int C_TBL_OWN_GROUP::get_column_id(int col) {
  if (C_CODE* view = active_view()) return view->get_column_id(col);
  return C_TBL_NUMERIC::get_column_id(col);
}

int C_TBL_OWN_GROUP::get_column_count() {
  if (C_CODE* view = active_view()) return view->get_column_count();
  return C_TBL_NUMERIC::get_column_count();
}

// Address book.

namespace {

constexpr int ABK_NUMBER = 0;
constexpr int ABK_NAME = 1;
constexpr int ABK_RING_TONE = 2;
constexpr int ABK_ROWS = 40;
constexpr int ABK_COLUMNS = 3;
constexpr int OLD_NUMBERS_ONLY = 0x87;

// A width item of the designated trunked personality; 14 without one.
int current_width(CODEPLUG_CONTEXT* owner, int field) {
  // The item is looked up on every call, so a row made later follows a width changed in the
  // meantime. Without an owner or such an item, OLD_WIDTH is used.
  C_CODE* item = owner ? owner->trunked_item(field) : nullptr;
  return item ? clamp_to_int(item->get_value()) : C_TBL_ADDRESS_BOOK::OLD_WIDTH;
}

}  // namespace

C_TBL_ADDRESS_BOOK::C_TBL_ADDRESS_BOOK(CODEPLUG_CONTEXT* owner, C_CODE_VALUE* row_count)
    : C_TBL_STRING(owner, row_count, F_ADDRESS_BOOK, ABK_ROWS, ABK_COLUMNS) {
  create_counted_rows(*this);
}

C_CP_TABLE::ROW C_TBL_ADDRESS_BOOK::make_row(int) {
  // During a read, the widths passed to read_with take precedence, so the cells match the bytes in
  // the image. At any other time, rows take the personality's current widths. value_or evaluates
  // both current_width calls even while a read is in progress.
  const auto [number_width, name_width] =
      reading_widths_.value_or(std::pair{current_width(owner, F_SHORTFORM_DIAL_STRING_SIZE),
                                         current_width(owner, F_SHORTFORM_ALPHNUM_NAME_SIZE)});
  ROW row;
  add_cell<C_CODE_FIXED_STRING>(row, owner, F_ABK_SHORTFORM_NUMBER, number_width,
                                CHARS_DIAL_UPPER);
  add_cell<C_CODE_FIXED_STRING>(row, owner, F_ABK_SHORTFORM_NAME, name_width, CHARS_ANY);
  // The ring tone is 0..3 on the bits 0x07.
  add_cell<C_CODE_BYTE>(row, owner, F_ABK_RING_TONE, 0, 3, 1, 0x07u);
  return row;
}

void C_TBL_ADDRESS_BOOK::read_with(C_IMAGE_CURSOR& cursor, int number_width, int name_width,
                                   int cells) {
  // Existing rows are dropped first, so a read replaces the table's contents rather than adding to
  // them.
  rows().clear();
  // A count the table cannot hold reads no row and becomes 0, as in read.
  if (C_CODE_VALUE* count = row_count_item()) {
    const long n = count->get_value();
    if (n < 0 || n > maximum_rows()) count->set_value(0);
  }
  // Set before create_row so that make_row picks up these widths, and reset after the loop so
  // later rows use the personality's widths again.
  reading_widths_ = std::pair{number_width, name_width};
  const int n = stored_count();
  // Reading stops at the first decode error, keeping the row in progress. Each row reads only its
  // first cells cells: an old 0x87 record reads only the number, and the name and ring tone keep
  // what make_row gave them.
  for (int r = 0; r < n && !get_decode_error(); ++r) {
    create_row(r);
    for (int c = 0; c < cells; ++c) rows().back()[static_cast<std::size_t>(c)]->read(cursor);
  }
  reading_widths_.reset();
}

void C_TBL_ADDRESS_BOOK::read(C_IMAGE_CURSOR& cursor) {
  // A read through the base interface uses the old layout: OLD_WIDTH for both texts and all three
  // columns.
  read_with(cursor, OLD_WIDTH, OLD_WIDTH, ABK_COLUMNS);
}

void C_TBL_ADDRESS_BOOK::read_rows(C_IMAGE_CURSOR& cursor, int number_width, int name_width) {
  read_with(cursor, number_width, name_width, ABK_COLUMNS);
}

void C_TBL_ADDRESS_BOOK::read_old_rows(C_IMAGE_CURSOR& cursor, int section_type) {
  // Type 0x87 rows hold only the number; any other type read here gives number and name.
  read_with(cursor, OLD_WIDTH, OLD_WIDTH, section_type == OLD_NUMBERS_ONLY ? 1 : 2);
}

C_CODE& C_TBL_ADDRESS_BOOK::checked_cell(int row, int col) {
  // A position outside the table goes to fatal_error instead of reaching a cell.
  if (!in_bounds(row, col)) fatal_error("C_CP_TBL", 20);
  return cell_in_bounds(row, col);
}

CHECK_RESULT C_TBL_ADDRESS_BOOK::check_cell_string(std::string_view text, int row, int col,
                                                   int report) {
  C_CODE& c = checked_cell(row, col);
  CHECK_RESULT result = CHECK_INVALID;
  const auto* cell_string = dynamic_cast<const C_CODE_STRING*>(&c);
  // A number is never cut to its width: dialling a part of it would reach someone else.
  const bool too_long = text.size() > LONGEST_TEXT ||
                        (col == ABK_NUMBER && cell_string &&
                         text.size() > static_cast<std::size_t>(cell_string->get_length()));
  if (!too_long) result = c.check_string(text, 0);
  if (report) report_cell_text(*this, result, c, text, col);
  return result;
}

CHECK_RESULT C_TBL_ADDRESS_BOOK::check_cell_value(long value, int row, int col, int report) {
  const CHECK_RESULT result = checked_cell(row, col).check_value(value, 0);
  // Value errors are reported under the table's id, never under the column's.
  if (report) report_field_error(result, get_id());
  return result;
}

bool C_TBL_ADDRESS_BOOK::validate_cell(int row, int col, int report) {
  // The ring tone is checked as a number; the number and name columns are checked as text.
  if (col == ABK_RING_TONE)
    return check_cell_value(get_cell_value(row, col), row, col, report) == CHECK_VALID;
  return check_cell_string(get_cell_string(row, col), row, col, report) == CHECK_VALID;
}

bool C_TBL_ADDRESS_BOOK::validate(int report) {
  bool valid = true;
  // Each cell is checked without a report, and the loop stops at the first invalid one; a single
  // report for the whole table follows if one was asked for.
  for (int r = 0; r < get_row_count() && valid; ++r)
    for (int c = 0; c < ABK_COLUMNS && valid; ++c) valid = validate_cell(r, c, 0);
  if (report) report_field_error(valid ? CHECK_VALID : CHECK_INVALID, get_id());
  return valid;
}

void C_TBL_ADDRESS_BOOK::set_row_default(int row) {
  // A row without a first cell is left unchanged.
  if (!cell(row, 0)) return;
  set_cell_string("", row, ABK_NUMBER);
  set_cell_string("", row, ABK_NAME);
  set_cell_default(row, ABK_RING_TONE);
}

void C_TBL_ADDRESS_BOOK::set_width(int col, int width) {
  // With no rows there is nothing to resize, and width_hook_ is not called.
  if (get_row_count() == 0) return;
  auto change = [this, col, width] {
    for (int r = 0; r < get_row_count(); ++r)
      if (auto* s = dynamic_cast<C_CODE_STRING*>(cell(r, col))) s->set_length(width);
  };
  // When width_hook_ is set, it receives the change and decides when to run it; otherwise the
  // lengths change at once. Only the string cells of that column are affected.
  if (width_hook_)
    width_hook_(change);
  else
    change();
}

void C_TBL_ADDRESS_BOOK::set_number_width(int width) { set_width(ABK_NUMBER, width); }
void C_TBL_ADDRESS_BOOK::set_name_width(int width) { set_width(ABK_NAME, width); }

// Status texts.

namespace {
constexpr int TEXT_ROWS = 32;
constexpr int TEXT_COLUMNS = 2;
}  // namespace

C_TBL_TEXT_STATUS::C_TBL_TEXT_STATUS(CODEPLUG_CONTEXT* owner, C_CODE_VALUE* row_count)
    : C_TBL_STRING(owner, row_count, F_TEXT_RELATED_STATUS, TEXT_ROWS, TEXT_COLUMNS) {
  create_counted_rows(*this);
}

// Both cells are texts of TEXT_WIDTH without a field number of their own.
C_CP_TABLE::ROW C_TBL_TEXT_STATUS::make_row(int) {
  ROW row;
  row.reserve(TEXT_COLUMNS);
  for (int c = 0; c < TEXT_COLUMNS; ++c)
    add_cell<C_CODE_FIXED_STRING>(row, owner, NO_FIELD, TEXT_WIDTH, CHARS_ANY);
  return row;
}

CHECK_RESULT C_TBL_TEXT_STATUS::check_cell_string(std::string_view text, int row, int col,
                                                  int report) {
  if (!in_bounds(row, col)) fatal_error("C_CP_TBL", 21);
  CHECK_RESULT result = CHECK_INVALID;
  C_CODE& cell = cell_in_bounds(row, col);
  // A text longer than TEXT_WIDTH fails without the cell being asked.
  if (text.size() <= static_cast<std::size_t>(TEXT_WIDTH)) result = cell.check_string(text, 0);
  if (report) report_cell_text(*this, result, cell, text, col);
  return result;
}

bool C_TBL_TEXT_STATUS::validate_cell(int row, int col, int report) {
  return check_cell_string(get_cell_string(row, col), row, col, report) == CHECK_VALID;
}

bool C_TBL_TEXT_STATUS::validate(int report) {
  bool valid = true;
  for (int r = 0; r < get_row_count() && valid; ++r)
    for (int c = 0; c < TEXT_COLUMNS && valid; ++c) valid = validate_cell(r, c, 0);
  if (report) report_field_error(valid ? CHECK_VALID : CHECK_INVALID, get_id());
  return valid;
}

// Conventional channels.

namespace {

constexpr int CONV_ROWS = 10;
constexpr int CONV_COLUMNS = 15;

// One cell of a conventional row: its class, field, limits and bits.
struct CONV_CELL {
  enum KIND { WORD, BYTE, INVERTED } kind;
  int field;
  int maximum;
  unsigned mask;
  int minimum = 0;
};

// Holds one entry per column, in column order; make_row builds column c of every row from entry c.
// minimum is 0 everywhere except the channel number, which starts at 1.
constexpr CONV_CELL CONV_ROW[CONV_COLUMNS] = {
    {CONV_CELL::WORD, F_CONV_PERS_CHANNEL_NUMBER, 99, 0xFFFF, 1},
    {CONV_CELL::WORD, F_CONV_PERS_RX, 0xFFFF, 0xFFFF},
    {CONV_CELL::WORD, F_CONV_PERS_TX, 0xFFFF, 0xFFFF},
    {CONV_CELL::BYTE, F_DCONV_PERS_DATA_CHANNEL, 1, 0x80},
    {CONV_CELL::INVERTED, F_DCONV_PERS_MONITOR, 1, 0x40},
    {CONV_CELL::BYTE, F_DCONV_PERS_TX_POWER, 1, 0x20},
    {CONV_CELL::BYTE, F_DCONV_PERS_PL_ENABLE, 1, 0x10},
    {CONV_CELL::BYTE, NO_FIELD, 3, 0x0C},
    {CONV_CELL::BYTE, NO_FIELD, 3, 0x03},
    {CONV_CELL::BYTE, NO_FIELD, 7, 0xE0},
    {CONV_CELL::BYTE, NO_FIELD, 3, 0x18},  // transmit spacing code
    {CONV_CELL::BYTE, NO_FIELD, 3, 0x06},  // receive spacing code
    {CONV_CELL::BYTE, F_DCONV_PERS_PL_LOCK, 1, 0x01},
    {CONV_CELL::BYTE, F_CONV_PERS_TX_PL, 42, 0xFF},
    {CONV_CELL::BYTE, F_CONV_PERS_RX_PL, 42, 0xFF},
};

}  // namespace

// raw_ gives the frequency items the stored cells through the qualified C_TBL_NUMERIC calls. This
// skips the overrides below, which would otherwise send the channel columns back to those same
// frequency items.
C_TBL_CONV_PERS::C_TBL_CONV_PERS(CODEPLUG_CONTEXT* owner, C_CODE_VALUE* row_count)
    : C_TBL_NUMERIC(owner, row_count, F_CONVENTIONAL_PERSONALITIES, CONV_ROWS, CONV_COLUMNS),
      raw_(*this),
      receive_(owner, F_DCONV_PERS_RX, 0, &raw_, RX_CHANNEL, RX_SPACING),
      transmit_(owner, F_DCONV_PERS_TX, 1, &raw_, TX_CHANNEL, TX_SPACING) {
  create_counted_rows(*this);
}

C_CP_TABLE::ROW C_TBL_CONV_PERS::make_row(int) {
  ROW row;
  row.reserve(std::size(CONV_ROW));
  for (const CONV_CELL& c : CONV_ROW) {
    switch (c.kind) {
      case CONV_CELL::WORD:
        add_cell<C_CODE_WORD>(row, owner, c.field, c.minimum, c.maximum, 1, c.mask);
        break;
      case CONV_CELL::BYTE:
        add_cell<C_CODE_BYTE>(row, owner, c.field, c.minimum, c.maximum, 1, c.mask);
        break;
      case CONV_CELL::INVERTED:
        add_cell<C_CODE_INVERTED>(row, owner, c.field, c.minimum, c.maximum, 1, c.mask);
        break;
    }
  }
  return row;
}

long C_TBL_CONV_PERS::RAW_CELLS::get_cell_value(int row, int col) {
  return table_.C_TBL_NUMERIC::get_cell_value(row, col);
}

void C_TBL_CONV_PERS::RAW_CELLS::set_cell_value(long value, int row, int col) {
  table_.C_TBL_NUMERIC::set_cell_value(value, row, col);
}

// Only the RX_CHANNEL and TX_CHANNEL columns have a frequency item; every other column gets null
// and uses the stored cells.
C_CODE_CHANNEL_FREQ* C_TBL_CONV_PERS::frequency(int col) {
  if (col == RX_CHANNEL) return &receive_;
  if (col == TX_CHANNEL) return &transmit_;
  return nullptr;
}

long C_TBL_CONV_PERS::get_cell_value(int row, int col) {
  // A row the table does not have has no frequency either.
  if (C_CODE_CHANNEL_FREQ* f = frequency(col); f && cell(row, col)) return f->get_frequency(row);
  return C_TBL_NUMERIC::get_cell_value(row, col);
}

void C_TBL_CONV_PERS::set_cell_value(long value, int row, int col) {
  if (C_CODE_CHANNEL_FREQ* f = frequency(col); f && cell(row, col))
    f->set_frequency(value, row);
  else
    C_TBL_NUMERIC::set_cell_value(value, row, col);
}

CHECK_RESULT C_TBL_CONV_PERS::check_cell_value(long value, int row, int col, int report) {
  // Checks and ranges require only a position within bounds, where get and set also need the cell
  // itself to exist.
  if (C_CODE_CHANNEL_FREQ* f = frequency(col); f && in_bounds(row, col))
    return f->check_cell_value(value, row, col, report);
  return C_TBL_NUMERIC::check_cell_value(value, row, col, report);
}

void C_TBL_CONV_PERS::get_cell_range(long& min, long& max, long& step, int row, int col,
                                     int report) {
  if (C_CODE_CHANNEL_FREQ* f = frequency(col); f && in_bounds(row, col))
    f->get_range(min, max, step, report);
  else
    C_TBL_NUMERIC::get_cell_range(min, max, step, row, col, report);
}

bool C_TBL_CONV_PERS::validate(int report) {
  bool valid = true;
  for (int r = 0; r < get_row_count(); ++r)
    for (int c = 0; c < columns(); ++c) valid = cell_in_bounds(r, c).validate(report) && valid;
  return valid;
}
