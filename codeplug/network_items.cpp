/*
 * Checks and range rules for trunked-network items whose limits depend on other items and tables
 * of the codeplug. Each check first runs the item's fixed test. If that passes, it holds the
 * candidate value under a TRIAL_VALUE and revalidates the items or table columns that depend on
 * it. Fields to blame are noted in invalid_field_list, and the result becomes
 * CHECK_DEPENDENT_RANGE when any of them fails. Up to codeplug version 5 the limits come from
 * single fields; from version 6 on they come from the row of the network programmer data table.
 */
#include "codeplug/network_items.h"

#include <algorithm>

#include "codeplug/codeplug_context.h"
#include "codeplug/cp_table.h"
#include "codeplug/depend_list.h"
#include "codeplug/network_lookup.h"

// The one place that decides by a network type. Type 1 selects the first
// ranges and widths (operator 0..3, lengths 0..9, home zone 0..511, idents of
// 9 bits); every other value, a damaged one included, those of type 0
// (operator 0..127, lengths 0..4, home zone 0..15, idents of 4 bits).
bool type_one_network(long type) { return type == 1; }

// Version 5 and below allow up to 15; from version 6 on, up to 11.
int network_no_maximum(int version) { return version < 6 ? 15 : 11; }

// A missing owner or item reads as 0, which type_one_network counts as a type-0 network.
long field_value(CODEPLUG_CONTEXT* owner, int field) {
  C_CODE* item = owner ? owner->trunked_item(field) : nullptr;
  return item ? item->get_value() : 0;
}

C_CP_TABLE* table_of(CODEPLUG_CONTEXT* owner, int field) {
  return owner ? owner->trunked_table(field) : nullptr;
}

// A missing table counts as zero rows, so every helper below accepts nullptr.
int rows_of(C_CP_TABLE* table) { return table ? table->get_row_count() : 0; }

// The row numbered except_row is skipped; all other rows are compared in column col.
bool any_row_holds(C_CP_TABLE* table, int col, long value, int except_row) {
  for (int r = 0; r < rows_of(table); ++r)
    if (r != except_row && table->get_cell_value(r, col) == value) return true;
  return false;
}

// Every note is listed as (field, report, -1, -1).
void note(int field, int report) { invalid_field_list.add(field, report, -1, -1); }

void note_column(C_CP_TABLE* table, int col, int report) {
  // A table with no rows is not noted, since its column id is only asked for when rows exist.
  if (rows_of(table) > 0) note(table->get_column_id(col), report);
}

// A missing item counts as valid. validate(0) runs the item silently, and the failure is listed
// once here under the caller's report.
bool item_valid(CODEPLUG_CONTEXT* owner, int field, int report) {
  C_CODE* item = owner ? owner->trunked_item(field) : nullptr;
  if (!item || item->validate(0)) return true;
  note(field, report);
  return false;
}

bool column_valid(CODEPLUG_CONTEXT* owner, int table_field, int col, int report) {
  C_CP_TABLE* table = table_of(owner, table_field);
  // A missing or empty table passes. Otherwise the column is validated inside an INVALID_LIST_OFF
  // scope, and a failure is noted once as the column's id.
  if (rows_of(table) == 0) return true;
  bool valid;
  {
    INVALID_LIST_OFF off;
    valid = table->validate_column(col, 0);
  }
  if (!valid) note_column(table, col, report);
  return valid;
}

// A non-zero report also reports the result against the given field.
CHECK_RESULT reported(CHECK_RESULT result, int report, int field) {
  if (report) report_field_error(result, field);
  return result;
}

namespace {

// The fixed-range part of a check: 0 outside the item's limits, 4 off its
// step, else 1.
CHECK_RESULT fixed_check(const C_CODE_VALUE& item, long v) {
  if (v < item.minimum || v > item.maximum) return CHECK_INVALID;
  // Example with minimum 0 and step 5: v = 7 leaves 7 % 5 = 2, so the result is 4.
  if (item.step > 0 && (v - item.minimum) % item.step != 0) return CHECK_DEPENDENT_RANGE;
  return CHECK_VALID;
}

// 0 outside the fixed ranges, 4 outside [lo, hi] or off the grid, else 1.
template <class ITEM>
CHECK_RESULT range_check(const ITEM& item, long v, long lo, long hi, long grid) {
  // in_any tests the item's fixed ranges. A grid of 0 or less skips the step test.
  if (!item.in_any(v)) return CHECK_INVALID;
  const bool on_grid = grid <= 0 || (v - lo) % grid == 0;
  return v >= lo && v <= hi && on_grid ? CHECK_VALID : CHECK_DEPENDENT_RANGE;
}

}  // namespace

CHECK_RESULT C_CODE_NETWORK_TYPE::check_value(long v, int report) {
  CHECK_RESULT result = C_CODE_BYTE::check_value(v, 0);
  if (result == CHECK_VALID) {
    TRIAL_VALUE trial(*this, v);
    bool valid = true;
    for (int field : {F_HOME_ZONE, F_NETWORK_OPERATOR_ID_H, F_LENGTH_OF_AREA, F_LENGTH_OF_ZONE})
      valid = item_valid(owner, field, report) && valid;
    valid = column_valid(owner, F_ACCESS_AUTHORISATION, AA_IDENT_COLUMN, report) && valid;
    if (!valid) result = CHECK_DEPENDENT_RANGE;
  }
  return reported(result, report, get_id());
}

C_CODE_NETWORK_RANGES::C_CODE_NETWORK_RANGES(CODEPLUG_CONTEXT* owner, int id, VALUE_RANGE wide,
                                             VALUE_RANGE narrow, int step, unsigned mask,
                                             C_CP_TABLE* table, bool sets_widths)
    : C_CODE_CELL(owner, id, wide.minimum, wide.maximum, narrow.minimum, narrow.maximum, step,
                  mask),
      table_(table),
      sets_widths_(sets_widths) {}

VALUE_RANGE C_CODE_NETWORK_RANGES::range_for(int row) {
  const long type =
      table_ ? table_->get_cell_value(row, ND_TYPE_COLUMN) : field_value(owner, F_NETWORK_TYPE);
  // With a table, the type cell of the given row decides; otherwise the network-type field does.
  // Type 1 takes ranges[0], any other type ranges[1].
  return ranges[type_one_network(type) ? 0 : 1];
}

void C_CODE_NETWORK_RANGES::get_range(long& min, long& max, long& grid, int) {
  const VALUE_RANGE r = range_for(-1);
  min = r.minimum;
  max = r.maximum;
  grid = step;
}

void C_CODE_NETWORK_RANGES::get_cell_range(long& min, long& max, long& grid, int row, int, int) {
  const VALUE_RANGE r = range_for(row);
  min = r.minimum;
  max = r.maximum;
  grid = step;
}

CHECK_RESULT C_CODE_NETWORK_RANGES::check_in_row(long v, int row, int report) {
  const VALUE_RANGE r = range_for(row);
  CHECK_RESULT result = range_check(*this, v, r.minimum, r.maximum, step);
  // A failure of the dependent range is blamed on the network type, either the table's type column
  // or the type field.
  if (result == CHECK_DEPENDENT_RANGE) {
    if (table_)
      note_column(table_, ND_TYPE_COLUMN, report);
    else
      note(F_NETWORK_TYPE, report);
  } else if (result == CHECK_VALID && sets_widths_) {
    TRIAL_VALUE trial(*this, v);
    if (!column_valid(owner, F_ACCESS_AUTHORISATION, AA_IDENT_COLUMN, report))
      result = CHECK_DEPENDENT_RANGE;
  }
  return reported(result, report, get_id());
}

void C_CODE_HOME_ZONE::get_range(long& min, long& max, long& grid, int report) {
  // When a version-6 or later codeplug has an empty programmer-data table, or its home network
  // names no row, this default of 1 stays and the type-1 ranges apply.
  long type = 1;
  if (owner && owner->codeplug_version() <= 5) {
    type = field_value(owner, F_NETWORK_TYPE);
    // The range lookup also notes the fields it depends on, under the caller's report.
    note(F_NETWORK_TYPE, report);
  } else {
    note(F_HOME_NETWORK, report);
    C_CP_TABLE* data = table_of(owner, F_NETWORK_PROGRAMMER_DATA);
    if (rows_of(data) > 0) {
      note_column(data, ND_TYPE_COLUMN, report);
      // A home network without its row counts as an empty table.
      const long home = field_value(owner, F_HOME_NETWORK);
      if (home >= 0 && home < rows_of(data))
        type = data->get_cell_value(static_cast<int>(home), ND_TYPE_COLUMN);
    }
  }
  const VALUE_RANGE r = ranges[type_one_network(type) ? 0 : 1];
  min = r.minimum;
  max = r.maximum;
  grid = step;
}

void C_CODE_NETWORK_NO::get_range(long& min, long& max, long& grid, int report) {
  min = minimum;
  max = maximum;
  grid = step;
  if (!owner || owner->codeplug_version() < 6) return;
  // From version 6 on, the maximum is the last row of the programmer-data table. For example, 4
  // rows give 0..3, and an empty table gives 0..0.
  max = std::max(rows_of(table_of(owner, F_NETWORK_PROGRAMMER_DATA)) - 1, 0);
  note(F_NETWORK_PROGRAMMER_DATA, report);
}

namespace {

// How wide an access authorisation ident may be, and the field that says so.
struct IDENT_WIDTH {
  int bits;
  int blame;  // NO_FIELD: nothing to note
};

// For class 0 the width is the area length and for class 2 the zone length. Any other class gets 9
// bits on a type-1 network and 4 bits otherwise. Before version 6 these come from fields; later
// they come from the network's row of the programmer-data table. A network that names no row keeps
// MAX_WIDTH_BITS, and the column is blamed only when the table has rows.
IDENT_WIDTH ident_width(CODEPLUG_CONTEXT* owner, long cls, long network) {
  IDENT_WIDTH w{MAX_WIDTH_BITS, NO_FIELD};
  long bits = MAX_WIDTH_BITS;
  if (owner && owner->codeplug_version() <= 5) {
    if (cls == 0 || cls == 2) {
      w.blame = cls == 0 ? F_LENGTH_OF_AREA : F_LENGTH_OF_ZONE;
      bits = field_value(owner, w.blame);
    } else {
      w.blame = F_NETWORK_TYPE;
      bits = type_one_network(field_value(owner, F_NETWORK_TYPE)) ? 9 : 4;
    }
  } else {
    C_CP_TABLE* data = table_of(owner, F_NETWORK_PROGRAMMER_DATA);
    const int col = cls == 0 ? ND_LA_COLUMN : cls == 2 ? ND_LZ_COLUMN : ND_TYPE_COLUMN;
    if (rows_of(data) > 0) w.blame = data->get_column_id(col);
    if (network >= 0 && network < rows_of(data)) {
      const long cell = data->get_cell_value(static_cast<int>(network), col);
      bits = col == ND_TYPE_COLUMN ? (type_one_network(cell) ? 9 : 4) : cell;
    }
  }
  // Image bytes: a width outside 0..9 must not reach the shift.
  w.bits = static_cast<int>(std::clamp(bits, 0L, static_cast<long>(MAX_WIDTH_BITS)));
  return w;
}

}  // namespace

CHECK_RESULT C_CODE_AA_CLASS::check_cell_value(long v, int row, int, int report) {
  CHECK_RESULT result = C_CODE_BYTE::check_value(v, 0);
  if (result == CHECK_VALID) {
    TRIAL_VALUE trial(*this, v);
    long lo = 0, hi = 0, grid = 1;
    // The ident's range is asked for while the trial class is in place, because the class decides
    // the ident's width.
    table_->get_cell_range(lo, hi, grid, row, AA_IDENT_COLUMN, 0);
    const long ident = table_->get_cell_value(row, AA_IDENT_COLUMN);
    if (ident < lo || ident > hi) {
      const IDENT_WIDTH w = ident_width(owner, v, table_->get_cell_value(row, AA_NETWORK_COLUMN));
      note(w.blame, report);
      note_column(table_, AA_IDENT_COLUMN, report);
      result = CHECK_DEPENDENT_RANGE;
    }
  }
  return reported(result, report, get_id());
}

void C_CODE_WIDTH_CELL::get_cell_range(long& min, long& max, long& grid, int row, int, int) {
  min = 0;
  // Example: width 4 gives 0..15, width 9 gives 0..511, and width 0 allows only 0.
  max = (1L << width(row)) - 1;
  grid = step;
}

CHECK_RESULT C_CODE_WIDTH_CELL::check_cell_value(long v, int row, int col, int report) {
  CHECK_RESULT result = CHECK_INVALID;
  // A value outside the fixed limits returns CHECK_INVALID without noting any width source.
  if (v >= minimum && v <= maximum) {
    long lo = 0, hi = 0, grid = 1;
    get_cell_range(lo, hi, grid, row, col, 0);
    const bool on_grid = grid <= 0 || (v - lo) % grid == 0;
    result = v >= lo && v <= hi && on_grid ? CHECK_VALID : CHECK_DEPENDENT_RANGE;
    if (result != CHECK_VALID) note_width(row, report);
  }
  return reported(result, report, get_id());
}

int C_CODE_AA_IDENT::width(int row) {
  // The width follows the row's class and network cells, worked out as in ident_width.
  return ident_width(owner, table->get_cell_value(row, AA_CLASS_COLUMN),
                     table->get_cell_value(row, AA_NETWORK_COLUMN))
      .bits;
}

void C_CODE_AA_IDENT::note_width(int row, int report) {
  note(ident_width(owner, table->get_cell_value(row, AA_CLASS_COLUMN),
                   table->get_cell_value(row, AA_NETWORK_COLUMN))
           .blame,
       report);
  note_column(table, AA_CLASS_COLUMN, report);
}

int C_CODE_NDD_SUBFIELD::width(int row) {
  const long bits = table->get_cell_value(row, NDD_LENGTH_COLUMN);
  // The width is the row's length cell, clamped to 0..MAX_WIDTH_BITS before it reaches the shift.
  return static_cast<int>(std::clamp(bits, 0L, static_cast<long>(MAX_WIDTH_BITS)));
}

void C_CODE_NDD_SUBFIELD::note_width(int, int report) {
  note_column(table, NDD_LENGTH_COLUMN, report);
}

CHECK_RESULT C_CODE_NDD_LENGTH::check_cell_value(long v, int row, int, int report) {
  CHECK_RESULT result = C_CODE_BYTE::check_value(v, 0);
  if (result == CHECK_VALID) {
    // The subfield column is noted whenever the byte test passes, before the subfield cell is
    // revalidated under the trial length.
    note_column(table_, NDD_SUBFIELD_COLUMN, report);
    TRIAL_VALUE trial(*this, v);
    if (!table_->validate_cell(row, NDD_SUBFIELD_COLUMN, 0)) result = CHECK_DEPENDENT_RANGE;
  }
  return reported(result, report, get_id());
}

CHECK_RESULT C_CODE_ND_TYPE::check_cell_value(long v, int row, int, int report) {
  CHECK_RESULT result = fixed_check(*this, v);
  if (result == CHECK_VALID) {
    TRIAL_VALUE trial(*this, v);
    bool valid = true;
    // The row's operator, area-length and zone-length cells are revalidated under the trial type,
    // and each failing column is noted.
    for (int col : {ND_OPERATOR_COLUMN, ND_LA_COLUMN, ND_LZ_COLUMN}) {
      if (table_->validate_cell(row, col, 0)) continue;
      note_column(table_, col, report);
      valid = false;
    }
    valid = item_valid(owner, F_HOME_ZONE, report) && valid;
    valid = column_valid(owner, F_ACCESS_AUTHORISATION, AA_IDENT_COLUMN, report) && valid;
    if (!valid) result = CHECK_DEPENDENT_RANGE;
  }
  return reported(result, report, get_id());
}

void C_CODE_SYS_CHANNEL::get_range(long& min, long& max, long& grid, int) {
  C_CODE* other = owner ? owner->trunked_item(partner) : nullptr;
  min = minimum;
  max = maximum;
  grid = step;
  if (!other) return;
  (low ? max : min) = other->get_value();
}

CHECK_RESULT C_CODE_SYS_CHANNEL::check_value(long v, int report) {
  CHECK_RESULT result = CHECK_INVALID;
  if (v >= minimum && v <= maximum) {
    long lo = 0, hi = 0, grid = 1;
    get_range(lo, hi, grid, 0);
    result = CHECK_VALID;
    if (v < lo || v > hi) {
      // Past the own limits the fixed test failed already: the partner is to blame.
      note(partner, report);
      result = CHECK_DEPENDENT_RANGE;
    }
    // The control-channel column is revalidated even when the partner bound has already failed, so
    // both get noted.
    TRIAL_VALUE trial(*this, v);
    if (!column_valid(owner, F_CONTROL_CHANNEL_LIST, CC_CONTROL_COLUMN, report))
      result = CHECK_DEPENDENT_RANGE;
  }
  return reported(result, report, get_id());
}

CHECK_RESULT C_CODE_PREFERENTIAL_HUNT::check_value(long v, int report) {
  CHECK_RESULT result = CHECK_INVALID;
  // 0 always passes. 1 needs some control-channel row whose home cell is 1. 2 needs a preferential
  // NDD table with at least one row. Any other value stays CHECK_INVALID.
  if (v == 0) {
    result = CHECK_VALID;
  } else if (v == 1) {
    C_CP_TABLE* channels = table_of(owner, F_CONTROL_CHANNEL_LIST);
    result = any_row_holds(channels, CC_HOME_COLUMN, 1) ? CHECK_VALID : CHECK_DEPENDENT_RANGE;
    if (result != CHECK_VALID) note_column(channels, CC_HOME_COLUMN, report);
  } else if (v == 2) {
    result = rows_of(table_of(owner, F_PREFERENTIAL_NDD)) > 0 ? CHECK_VALID : CHECK_DEPENDENT_RANGE;
    if (result != CHECK_VALID) note(F_PREFERENTIAL_NDD, report);
  }
  return reported(result, report, get_id());
}
