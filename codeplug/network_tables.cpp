/*
 * Gives each network table its row layout and the checks that span rows or reach into other
 * fields. make_row turns a row into cells, mostly from ITEM_SPEC arrays through plain_row, so a
 * column's index is its place in that list. check_cell_value judges one candidate before it is
 * stored, validate and validate_column judge what is stored, and validate_cell applies the
 * row-aware cell checks. delete_row refuses when another field would lose what it depends on.
 * Other fields are reached through the owning CODEPLUG_CONTEXT, and TRIAL_VALUE is set up around
 * checks that must see a candidate value in an item or a row count.
 */
#include "codeplug/network_tables.h"

#include <span>

#include "codeplug/codeplug_context.h"
#include "codeplug/depend_list.h"
#include "codeplug/frequency_items.h"
#include "codeplug/network_lookup.h"
#include "services/messages.h"

namespace {

// Message numbers for show_message in C_TBL_FREQ_PLAN::delete_row: the first when the plan is at
// its one-row minimum, the second when row 0 is asked for.
constexpr int MSG_TABLE_MINIMUM = 115;
constexpr int MSG_FIRST_ROW = 122;

// A row of cells that need nothing but their entry.
C_CP_TABLE::ROW plain_row(std::span<const ITEM_SPEC> columns, CODEPLUG_CONTEXT* owner) {
  C_CP_TABLE::ROW row;
  row.reserve(columns.size());
  // One cell per spec, in spec order, so column c of the table is built from columns[c].
  for (const ITEM_SPEC& spec : columns) row.push_back(make_item(spec, owner));
  return row;
}

// `valid_at`(row, column) over the rows in use, in one column or (-1) all.
// With report on every failing cell reports; silently the first failure decides.
template <class VALID_AT>
bool cells_valid(C_CP_TABLE& table, int only_col, int report, VALID_AT valid_at) {
  bool valid = true;
  // The loop conditions let a silent check stop at the first failure while a reporting one goes
  // on; valid_at is called before `&& valid`, so it still runs and reports after an earlier
  // failure. Example: with report on and cells (0,1) and (2,0) failing, both are reported and the
  // result is false; silently the loop ends after (0,1). An only_col past the last column checks
  // nothing and gives true.
  for (int r = 0; r < table.get_row_count() && (valid || report); ++r)
    for (int c = 0; c < table.columns() && (valid || report); ++c)
      if (only_col < 0 || c == only_col) valid = valid_at(r, c) && valid;
  return valid;
}

// Each cell's own validate: its own range only.
bool own_cells_valid(C_CP_TABLE& table, int only_col, int report) {
  // Used by the control channel and frequency plan tables, whose cells need no row context.
  return cells_valid(table, only_col, report,
                     [&](int r, int c) { return table.cell(r, c)->validate(report); });
}

// Without an owner the network number ranges are made as for version 7.
int version_of(CODEPLUG_CONTEXT* owner) { return owner ? owner->codeplug_version() : 7; }

}  // namespace

// Control channels.

C_CP_TABLE::ROW C_TBL_CONTROL_CHANNEL::make_row(int) {
  // All three cells share one 16-bit word and are told apart by mask; the channel cell keeps 0 out
  // through its minimum of 1.
  static constexpr ITEM_SPEC columns[] = {
      {.cls = ITEM_CLASS::word, .field = F_CONTROL_CHANNEL_SHARED, .maximum = 1, .mask = 0x8000},
      {.cls = ITEM_CLASS::word, .field = F_CONTROL_CHANNEL_HOME, .maximum = 1, .mask = 0x4000},
      {.cls = ITEM_CLASS::word,
       .field = F_CONTROL_CHANNEL_CONTROL,
       .minimum = 1,
       .maximum = 1023,
       .mask = 0x03FF},
  };
  return plain_row(columns, owner);
}

CHECK_RESULT C_TBL_CONTROL_CHANNEL::check_cell_value(long value, int row, int col, int report) {
  // The base numeric check comes first, so the rules below only see values within the cell's
  // range.
  CHECK_RESULT result = C_TBL_NUMERIC::check_cell_value(value, row, col, report);
  if (result != CHECK_VALID) return result;
  // Uniqueness binds only the channel column; the shared and home flags may repeat across rows.
  if (col == CC_CONTROL_COLUMN) {
    if (!is_unique(value, row, col)) result = CHECK_DUPLICATE;
  } else if (col == CC_HOME_COLUMN && field_value(owner, F_PREFERENTIAL_HUNT) == 1) {
    auto* home = static_cast<C_CODE_VALUE*>(&cell_in_bounds(row, col));  // made by make_row
    // With preferential hunt at 1 the candidate is tried in this row's home cell, and some row
    // must then still hold home 1. Example: setting the only home row to 0 leaves none, so
    // preferential hunt is noted and the result is CHECK_DEPENDENT_RANGE.
    TRIAL_VALUE trial(*home, value);
    if (!any_row_holds(this, CC_HOME_COLUMN, 1)) {
      note(F_PREFERENTIAL_HUNT, report);
      result = CHECK_DEPENDENT_RANGE;
    }
  }
  // Only a failing result goes through reported, and it is reported against this column's id.
  return result == CHECK_VALID ? result : reported(result, report, get_column_id(col));
}

bool C_TBL_CONTROL_CHANNEL::validate(int report) {
  // Cells' own ranges come before channel uniqueness, so a failing cell returns false without the
  // duplicate test.
  if (!own_cells_valid(*this, -1, report)) return false;
  if (is_unique_in_column(CC_CONTROL_COLUMN)) return true;
  reported(CHECK_DUPLICATE, report, get_column_id(CC_CONTROL_COLUMN));
  return false;
}

// Checks only each cell's own range; duplicate channels are caught by check_cell_value and
// validate.
bool C_TBL_CONTROL_CHANNEL::validate_column(int col, int report) {
  return own_cells_valid(*this, col, report);
}

bool C_TBL_CONTROL_CHANNEL::delete_row(int row) {
  // A row counts as the last home only when it lies in range, preferential hunt is 1 and no other
  // row holds home 1; every other deletion, out-of-range rows included, goes to the base table.
  const bool last_home = row >= 0 && row < get_row_count() &&
                         field_value(owner, F_PREFERENTIAL_HUNT) == 1 &&
                         !any_row_holds(this, CC_HOME_COLUMN, 1, row);
  if (!last_home) return C_TBL_NUMERIC::delete_row(row);
  // The refusal marks preferential hunt and reports against the home column, and the row stays.
  note(F_PREFERENTIAL_HUNT, 1);
  report_field_error(CHECK_DEPENDENT_RANGE, get_column_id(CC_HOME_COLUMN));
  return false;
}

// Access authorisations.

C_CP_TABLE::ROW C_TBL_ACCESS_AUTH::make_row(int) {
  ROW row;
  row.push_back(std::make_unique<C_CODE_AA_CLASS>(owner, F_ACCESS_AUTH_CLASS, 0xC0, this));
  // The network cell's maximum follows the codeplug version; the class and ident cells are given
  // the table so they can look at their row.
  row.push_back(std::make_unique<C_CODE_AA_NETWORK>(
      owner, F_ACCESS_AUTH_NETWORK, 0, network_no_maximum(version_of(owner)), 1, 0x3C));
  row.push_back(std::make_unique<C_CODE_AA_IDENT>(owner, F_ACCESS_AUTH_IDENT, 0x01FF, this));
  return row;
}

void C_TBL_ACCESS_AUTH::get_cell_range(long& min, long& max, long& step, int row, int col,
                                       int report) {
  C_CODE& c = cell_in_bounds(row, col);
  if (col == AA_IDENT_COLUMN)
    c.get_cell_range(min, max, step, row, col, report);
  else
    c.get_range(min, max, step, report);
}

CHECK_RESULT C_TBL_ACCESS_AUTH::check_cell_value(long value, int row, int col, int report) {
  // The cell's own check runs first; a duplicate row is reported on the table's id, since no
  // single cell is at fault.
  const CHECK_RESULT result = cell_in_bounds(row, col).check_cell_value(value, row, col, report);
  if (result != CHECK_VALID || row_differs(row, col, value)) return result;
  return reported(CHECK_DUPLICATE, report, get_id());
}

bool C_TBL_ACCESS_AUTH::row_differs(int row, int col, long value) {
  if (!invalid_field_list.is_enabled()) return true;
  // Each other row is compared cell by cell with row `row` as it would be with `value` in column
  // `col`, stopping at the first cell that differs. Example: rows (1, 2, 5) and (1, 2, 7); trying
  // 5 in row 1, column 2 makes row 1 equal row 0, so the answer is false.
  for (int r = 0; r < get_row_count(); ++r) {
    if (r == row) continue;
    bool same = true;
    for (int c = 0; c < columns() && same; ++c)
      same = get_cell_value(r, c) == (c == col ? value : get_cell_value(row, c));
    if (same) return false;
  }
  return true;
}

bool C_TBL_ACCESS_AUTH::rows_differ() {
  for (int r = 0; r < get_row_count(); ++r)
    if (!row_differs(r, 0, get_cell_value(r, 0))) return false;
  return true;
}

bool C_TBL_ACCESS_AUTH::rows_differ_reported(int report) {
  if (rows_differ()) return true;
  reported(CHECK_DUPLICATE, report, get_id());
  return false;
}

bool C_TBL_ACCESS_AUTH::validate(int report) {
  bool valid;
  {
    INVALID_LIST_OFF off;
    valid = cells_own_valid(-1, report);
  }
  return valid && rows_differ_reported(report);
}

bool C_TBL_ACCESS_AUTH::validate_column(int col, int report) {
  // Unlike validate, the cell checks here run without INVALID_LIST_OFF, and row uniqueness is
  // tested only once every checked cell passes.
  return cells_own_valid(col, report) && rows_differ_reported(report);
}

bool C_TBL_ACCESS_AUTH::cells_own_valid(int only_col, int report) {
  return cells_valid(*this, only_col, report, [&](int r, int c) {
    // Every column uses the row-aware validate_cell, class and network included.
    return cell_in_bounds(r, c).validate_cell(r, c, report);
  });
}

bool C_TBL_ACCESS_AUTH::validate_cell(int row, int col, int report) {
  // Whichever cell fails, the dependent-range error is reported against the ident column.
  if (!cell_in_bounds(row, col).validate_cell(row, col, report)) {
    reported(CHECK_DEPENDENT_RANGE, report, get_column_id(AA_IDENT_COLUMN));
    return false;
  }
  return rows_differ_reported(report);
}

// Channel frequency plan.

C_TBL_FREQ_PLAN::C_TBL_FREQ_PLAN(CODEPLUG_CONTEXT* owner, C_CODE_VALUE* row_count)
    : C_TBL_NUMERIC(owner, row_count, F_CHANNEL_FREQUENCY_PLAN, 32, 3) {
  // A new plan starts with one row, the minimum delete_row keeps.
  create_row(0);
  set_row_count(1);
}

C_CP_TABLE::ROW C_TBL_FREQ_PLAN::make_row(int) {
  // The channel is a word from 1 to 1023; the two frequency cells differ only in direction.
  static constexpr ITEM_SPEC columns[] = {
      {.cls = ITEM_CLASS::word, .field = F_CHANNEL_FREQ_CHANNEL, .minimum = 1, .maximum = 1023},
      {.cls = ITEM_CLASS::freq, .field = F_CHANNEL_FREQ_RX, .direction = C_CODE_FREQ::RECEIVE},
      {.cls = ITEM_CLASS::freq, .field = F_CHANNEL_FREQ_TX, .direction = C_CODE_FREQ::TRANSMIT},
  };
  return plain_row(columns, owner);
}

bool C_TBL_FREQ_PLAN::used_both_ways(long value, int col) {
  if (!invalid_field_list.is_enabled() || get_row_count() <= 1) return false;
  if (col != FREQ_RX_COLUMN && col != FREQ_TX_COLUMN) return false;
  // The other frequency column of every row is searched. Example: row 0 receives on X and row 1
  // transmits on X, so X in the receive column counts as used both ways.
  return any_row_holds(this, col == FREQ_RX_COLUMN ? FREQ_TX_COLUMN : FREQ_RX_COLUMN, value);
}

CHECK_RESULT C_TBL_FREQ_PLAN::check_cell_value(long value, int row, int col, int report) {
  const CHECK_RESULT result = C_TBL_NUMERIC::check_cell_value(value, row, col, report);
  if (result != CHECK_VALID) return result;
  // Column uniqueness is reported on the column, while the both-ways clash spans two columns and
  // is reported on the table id.
  if (!is_unique(value, row, col)) return reported(CHECK_DUPLICATE, report, get_column_id(col));
  if (used_both_ways(value, col)) return reported(CHECK_DUPLICATE, report, get_id());
  return result;
}

bool C_TBL_FREQ_PLAN::validate(int report) {
  // Own ranges first, then uniqueness in every column, channel included; the column loop does not
  // stop early, so each column holding a duplicate is reported before false is returned.
  if (!own_cells_valid(*this, -1, report)) return false;
  bool unique = true;
  for (int c = 0; c < columns(); ++c) {
    if (is_unique_in_column(c)) continue;
    reported(CHECK_DUPLICATE, report, get_column_id(c));
    unique = false;
  }
  if (!unique) return false;
  CHECK_RESULT result = CHECK_VALID;
  // The both-ways test stops at the first row found; its error goes on the table id.
  for (int r = 0; r < get_row_count() && result == CHECK_VALID; ++r)
    if (used_both_ways(get_cell_value(r, FREQ_RX_COLUMN), FREQ_RX_COLUMN) ||
        used_both_ways(get_cell_value(r, FREQ_TX_COLUMN), FREQ_TX_COLUMN))
      result = CHECK_DUPLICATE;
  return reported(result, report, get_id()) == CHECK_VALID;
}

bool C_TBL_FREQ_PLAN::validate_column(int col, int report) {
  if (!own_cells_valid(*this, col, report)) return false;
  // Here a duplicate in the column is reported on the table id, not on the column as validate
  // does.
  if (!is_unique_in_column(col)) return reported(CHECK_DUPLICATE, report, get_id()) == CHECK_VALID;
  for (int r = 0; r < get_row_count(); ++r)
    if (used_both_ways(get_cell_value(r, col), col))
      return reported(CHECK_DUPLICATE, report, get_id()) == CHECK_VALID;
  return true;
}

// The count test comes first: in the other order the first row would hide it.
bool C_TBL_FREQ_PLAN::delete_row(int row) {
  // Both refusals show a message and report no field error; row 0 never goes, whatever the row
  // count.
  if (get_row_count() <= 1) {
    show_message(MSG_TABLE_MINIMUM, 0);
    return false;
  }
  if (row == 0) {
    show_message(MSG_FIRST_ROW, 0);
    return false;
  }
  return C_TBL_NUMERIC::delete_row(row);
}

// Network programmer data.

C_CP_TABLE::ROW C_TBL_NETWORK_DATA::make_row(int) {
  ROW row;
  // Each cell fills one whole byte and is given the table, so its range and checks can look at its
  // row.
  row.push_back(std::make_unique<C_CODE_ND_TYPE>(owner, F_NETWORK_DATA_TYPE, 0xFF, this));
  row.push_back(std::make_unique<C_CODE_ND_OPERATOR>(owner, F_NETWORK_DATA_OPERATOR, 0xFF, this));
  row.push_back(std::make_unique<C_CODE_ND_LENGTH>(owner, F_NETWORK_DATA_LA, 0xFF, this));
  row.push_back(std::make_unique<C_CODE_ND_LENGTH>(owner, F_NETWORK_DATA_LZ, 0xFF, this));
  return row;
}

// Range, value check and cell validation all go to the cell itself, with its row and column.
void C_TBL_NETWORK_DATA::get_cell_range(long& min, long& max, long& step, int row, int col,
                                        int report) {
  cell_in_bounds(row, col).get_cell_range(min, max, step, row, col, report);
}

CHECK_RESULT C_TBL_NETWORK_DATA::check_cell_value(long value, int row, int col, int report) {
  return cell_in_bounds(row, col).check_cell_value(value, row, col, report);
}

bool C_TBL_NETWORK_DATA::validate_cell(int row, int col, int report) {
  return cell_in_bounds(row, col).validate_cell(row, col, report);
}

// A row whose number is still referred to may not go: network numbers are
// not renumbered, so the last number must stay free of references.
bool C_TBL_NETWORK_DATA::delete_row(int row) {
  // Example: with three rows (networks 0 to 2), deleting row 0 is refused while any access
  // authorisation or NDD row names network 2, whereas one naming network 1 does not block it.
  const long last = get_row_count() - 1;
  bool refused = false;
  struct REFERENCE {
    int table;
    int col;
  };
  for (const REFERENCE ref : {REFERENCE{F_ACCESS_AUTHORISATION, AA_NETWORK_COLUMN},
                              REFERENCE{F_PREFERENTIAL_NDD, NDD_NETWORK_COLUMN}}) {
    C_CP_TABLE* table = table_of(owner, ref.table);
    // The loop does not break, so every referring cell is noted before the refusal is reported.
    for (int r = 0; r < rows_of(table); ++r) {
      if (table->get_cell_value(r, ref.col) < last) continue;
      note_column(table, ref.col, 1);
      refused = true;
    }
  }
  // dynamic_cast leaves `home` null when there is no owner or the item is not a C_CODE_VALUE, and
  // both home checks are then skipped.
  auto* home = dynamic_cast<C_CODE_VALUE*>(owner ? owner->trunked_item(F_HOME_NETWORK) : nullptr);
  if (home && home->get_value() >= last) {
    note(F_HOME_NETWORK, 1);
    refused = true;
  }
  // The home zone is judged against the row that carries the home network's
  // number once this row is gone.
  if (!refused && home && home->get_value() >= row) {
    // The home network is below `last` here, so home + 1 is at most `last`, a row that exists.
    // Example: with home 1 and row 0 deleted, the row now at index 2 will carry number 1, so the
    // home zone is tried against it.
    TRIAL_VALUE trial(*home, home->get_value() + 1);
    refused = !item_valid(owner, F_HOME_ZONE, 1);
  }
  if (!refused) {
    if (C_TBL_NUMERIC::delete_row(row)) return true;
    // A refusal by the base table is marked on the access authorisation field before the error is
    // reported.
    note(F_ACCESS_AUTHORISATION, 1);
  }
  report_field_error(CHECK_DEPENDENT_RANGE, get_id());
  return false;
}

// Dealer programmer.

C_CP_TABLE::ROW C_TBL_DEALER_PROG::make_row(int) {
  // The table has no rules across rows, so only its layout is given; the first cell names no
  // field.
  static constexpr ITEM_SPEC columns[] = {
      {.field = NO_FIELD, .maximum = 64, .mask = 0xFC},
      {.field = F_CONTROL_CHANNEL_CATEGORY_4B, .maximum = 3, .mask = 0x03},
  };
  return plain_row(columns, owner);
}

// Preferential NDD.

C_CP_TABLE::ROW C_TBL_NDD::make_row(int) {
  ROW row;
  static constexpr ITEM_SPEC priority{.cls = ITEM_CLASS::eleven_minus,
                                      .field = F_NDD_PRIORITY,
                                      .minimum = 1,
                                      .maximum = 10,
                                      .mask = 0xF0};
  row.push_back(make_item(priority, owner));
  // The priority cell takes its default at once, so a new row starts at the default priority.
  row.back()->set_default();
  // The network cell's maximum follows the codeplug version, as in the access authorisation rows.
  row.push_back(std::make_unique<C_CODE_NETWORK_NO>(
      owner, F_NDD_NETWORK, 0, network_no_maximum(version_of(owner)), 1, 0x0F));
  // Push order puts the subfield at column 2 and its length at column 4, the two columns
  // row_dependent names.
  row.push_back(std::make_unique<C_CODE_NDD_SUBFIELD>(owner, F_NDD_SUBFIELD, 0xFF80, this));
  static constexpr ITEM_SPEC spare{.field = NO_FIELD, .maximum = 7, .mask = 0x70};
  row.push_back(make_item(spare, owner));
  row.push_back(std::make_unique<C_CODE_NDD_LENGTH>(owner, F_NDD_FIELD_LENGTH, 0x0F, this));
  return row;
}

namespace {
bool row_dependent(int col) { return col == NDD_SUBFIELD_COLUMN || col == NDD_LENGTH_COLUMN; }
}  // namespace

void C_TBL_NDD::get_cell_range(long& min, long& max, long& step, int row, int col, int report) {
  // Only the subfield's range needs its row here; the length column is row-dependent in checks but
  // keeps its own range.
  C_CODE& c = cell_in_bounds(row, col);
  if (col == NDD_SUBFIELD_COLUMN)
    c.get_cell_range(min, max, step, row, col, report);
  else
    c.get_range(min, max, step, report);
}

CHECK_RESULT C_TBL_NDD::check_cell_value(long value, int row, int col, int report) {
  C_CODE& c = cell_in_bounds(row, col);
  // The subfield and its length are checked with their row, the other three cells by value alone.
  return row_dependent(col) ? c.check_cell_value(value, row, col, report)
                            : c.check_value(value, report);
}

bool C_TBL_NDD::cell_valid(int row, int col, int report) {
  C_CODE& c = cell_in_bounds(row, col);
  return row_dependent(col) ? c.validate_cell(row, col, report) : c.validate(report);
}

bool C_TBL_NDD::validate(int report) { return cells_ok(-1, report); }

bool C_TBL_NDD::validate_column(int col, int report) { return cells_ok(col, report); }

bool C_TBL_NDD::cells_ok(int only_col, int report) {
  return cells_valid(*this, only_col, report,
                     [&](int r, int c) { return cell_valid(r, c, report); });
}

bool C_TBL_NDD::validate_cell(int row, int col, int report) {
  if (cell_valid(row, col, report)) return true;
  // Whichever cell fails, the dependent-range error is reported on the priority column.
  reported(CHECK_DEPENDENT_RANGE, report, get_column_id(NDD_PRIORITY_COLUMN));
  return false;
}

// The last row may not go while hunting prefers the NDD list.
bool C_TBL_NDD::delete_row(int row) {
  // Only removing the sole row can empty the list; without a row count item this test is skipped.
  if (get_row_count() == 1 && row == 0 && row_count_item()) {
    bool hunt_valid;
    {
      // Preferential hunt is judged with the row count tried at 0, inside braces that close before
      // the base delete runs.
      TRIAL_VALUE empty(*row_count_item(), 0);
      hunt_valid = item_valid(owner, F_PREFERENTIAL_HUNT, 1);
    }
    if (!hunt_valid) {
      report_field_error(CHECK_DEPENDENT_RANGE, get_id());
      return false;
    }
  }
  return C_TBL_NUMERIC::delete_row(row);
}
