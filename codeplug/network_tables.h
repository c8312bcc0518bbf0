#pragma once
// The six lists of a trunked personality's network part, each a numeric table
// of its own section: control channels, access authorisations, the channel
// frequency plan, the per-network programmer data, the dealer programmer
// entries and the preferential NDD. Each says how its row lies in the image
// and the rules that span its rows.

#include <memory>

#include "codeplug/cp_table.h"
#include "codeplug/network_items.h"

// One 16-bit word a row: shared (bit 15), home (bit 14), channel (bits 9..0).
// Channels are unique; a home channel must stay while hunting prefers one.
class C_TBL_CONTROL_CHANNEL : public C_TBL_NUMERIC {
 public:
  C_TBL_CONTROL_CHANNEL(CODEPLUG_CONTEXT* owner, C_CODE_VALUE* row_count)
      : C_TBL_NUMERIC(owner, row_count, F_CONTROL_CHANNEL_LIST, 48, 3) {}
  CHECK_RESULT check_cell_value(long value, int row, int col, int report) override;
  bool validate(int report) override;
  bool validate_column(int col, int report) override;
  bool delete_row(int row) override;

 protected:
  ROW make_row(int row) override;
};

// Two bytes a row: class (byte 0 bits 7..6), network (bits 5..2), ident
// (bits 8..0 of the word). Rows must differ in at least one cell.
class C_TBL_ACCESS_AUTH : public C_TBL_NUMERIC {
 public:
  C_TBL_ACCESS_AUTH(CODEPLUG_CONTEXT* owner, C_CODE_VALUE* row_count)
      : C_TBL_NUMERIC(owner, row_count, F_ACCESS_AUTHORISATION, 48, 3) {}
  void get_cell_range(long& min, long& max, long& step, int row, int col, int report) override;
  CHECK_RESULT check_cell_value(long value, int row, int col, int report) override;
  bool validate(int report) override;
  bool validate_column(int col, int report) override;
  bool validate_cell(int row, int col, int report) override;

 protected:
  ROW make_row(int row) override;

 private:
  // Whether row `row`, with `value` in column `col`, differs from every other
  // row; always true while the invalid-field list is off.
  bool row_differs(int row, int col, long value);
  bool rows_differ();
  // Each cell's own cell validation, in one column or (-1) all.
  bool cells_own_valid(int only_col, int report);
  // rows_differ, reporting 5 on the table when not.
  bool rows_differ_reported(int report);
};

// Ten bytes a row: channel, receive and transmit frequency. Frequencies are
// unique in their column, and none is used both ways (but in a plan of one
// row). The plan keeps at least one row, and always its first.
class C_TBL_FREQ_PLAN : public C_TBL_NUMERIC {
 public:
  C_TBL_FREQ_PLAN(CODEPLUG_CONTEXT* owner, C_CODE_VALUE* row_count);
  CHECK_RESULT check_cell_value(long value, int row, int col, int report) override;
  bool validate(int report) override;
  bool validate_column(int col, int report) override;
  bool delete_row(int row) override;

 protected:
  ROW make_row(int row) override;

 private:
  // Whether a frequency of column `col` also stands in the other frequency
  // column; never while the invalid-field list is off or with one row.
  bool used_both_ways(long value, int col);
  bool cells_valid(int col, int report);
};

// One whole byte a cell: type, operator, area length, zone length. A row's
// number is the network number others refer to, so rows referred to stay.
class C_TBL_NETWORK_DATA : public C_TBL_NUMERIC {
 public:
  C_TBL_NETWORK_DATA(CODEPLUG_CONTEXT* owner, C_CODE_VALUE* row_count)
      : C_TBL_NUMERIC(owner, row_count, F_NETWORK_PROGRAMMER_DATA, 12, 4) {}
  void get_cell_range(long& min, long& max, long& step, int row, int col, int report) override;
  CHECK_RESULT check_cell_value(long value, int row, int col, int report) override;
  bool validate_cell(int row, int col, int report) override;
  bool delete_row(int row) override;

 protected:
  ROW make_row(int row) override;
};

// One byte a row: an unnamed value (bits 7..2) and the control channel
// category (bits 1..0). Its row count follows the network data's, kept so by
// the personality read and the imports.
class C_TBL_DEALER_PROG : public C_TBL_NUMERIC {
 public:
  C_TBL_DEALER_PROG(CODEPLUG_CONTEXT* owner, C_CODE_VALUE* row_count)
      : C_TBL_NUMERIC(owner, row_count, F_DEALER_PROGRAMMER, 12, 2) {}

 protected:
  ROW make_row(int row) override;
};

// Three bytes a row: priority (byte 0 high nibble, stored 11 - priority),
// network (low nibble), subfield (bits 15..7 of bytes 1-2), a spare (byte 2
// bits 6..4) and the subfield's length (bits 3..0).
class C_TBL_NDD : public C_TBL_NUMERIC {
 public:
  C_TBL_NDD(CODEPLUG_CONTEXT* owner, C_CODE_VALUE* row_count)
      : C_TBL_NUMERIC(owner, row_count, F_PREFERENTIAL_NDD, 36, 5) {}
  void get_cell_range(long& min, long& max, long& step, int row, int col, int report) override;
  CHECK_RESULT check_cell_value(long value, int row, int col, int report) override;
  bool validate(int report) override;
  bool validate_column(int col, int report) override;
  bool validate_cell(int row, int col, int report) override;
  bool delete_row(int row) override;

 protected:
  ROW make_row(int row) override;

 private:
  // Columns 2 and 4 by their row, the others by their own range.
  bool cell_valid(int row, int col, int report);
  // cell_valid in one column or (-1) all.
  bool cells_ok(int only_col, int report);
};
