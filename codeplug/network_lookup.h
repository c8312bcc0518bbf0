#pragma once
// What the dependent items and tables look up in the trunked personality their
// codeplug designates, and how they note and try values. Absent items and
// tables read as 0 and as no rows.

#include "codeplug/c_code.h"
#include "codeplug/value_items.h"

class C_CP_TABLE;

long field_value(CODEPLUG_CONTEXT* owner, int field);
C_CP_TABLE* table_of(CODEPLUG_CONTEXT* owner, int field);
int rows_of(C_CP_TABLE* table);
bool any_row_holds(C_CP_TABLE* table, int col, long value, int except_row = -1);

// Notes a field in invalid_field_list (nothing when report is 0); a column
// only when its table has rows.
void note(int field, int report);
void note_column(C_CP_TABLE* table, int col, int report);

// The result, reported on `field` when report is on.
CHECK_RESULT reported(CHECK_RESULT result, int report, int field);

// Whether the item validates silently; noted when not. An absent item is valid.
bool item_valid(CODEPLUG_CONTEXT* owner, int field, int report);
// Whether a column of a table validates silently with the uniqueness rules
// off; noted when not. A table without rows is valid.
bool column_valid(CODEPLUG_CONTEXT* owner, int table_field, int col, int report);

// Puts a candidate into an item for as long as it lives, then its raw value back.
class TRIAL_VALUE {
 public:
  TRIAL_VALUE(C_CODE_VALUE& item, long candidate) : item_(item), raw_(item.raw_value()) {
    item.set_value(candidate);
  }
  ~TRIAL_VALUE() { item_.assign_value(raw_); }
  TRIAL_VALUE(const TRIAL_VALUE&) = delete;
  TRIAL_VALUE& operator=(const TRIAL_VALUE&) = delete;

 private:
  C_CODE_VALUE& item_;
  int raw_;
};
