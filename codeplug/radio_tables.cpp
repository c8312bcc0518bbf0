/*
 * Defines the tables of the radio-wide sections: each constructor builds its rows at once, counted
 * tables through create_counted_rows and fixed ones through make_all_rows, and make_row answers
 * one row of cells. Counted tables take up to 255 rows; texts are 14 characters wide, dial
 * characters in 0x81 and printable ones in 0x99.
 */
#include "codeplug/radio_tables.h"

#include <memory>

#include "codeplug/field_ids.h"
#include "codeplug/string_items.h"
#include "codeplug/unit_tables.h"

namespace {

constexpr int LIST_ROWS = 255;
constexpr int TEXT_WIDTH = 14;

// Built with push_back because an initializer list holds const elements and cannot move a
// unique_ptr.
C_CP_TABLE::ROW one_cell(std::unique_ptr<C_CODE> cell) {
  C_CP_TABLE::ROW row;
  row.push_back(std::move(cell));
  return row;
}

}  // namespace

C_TBL_PERSONALITY_OFFSETS::C_TBL_PERSONALITY_OFFSETS(CODEPLUG_CONTEXT* owner,
                                                     C_CODE_VALUE* row_count)
    : C_TBL_NUMERIC(owner, row_count, F_MPTCONVENTIONAL_PERSONALITY, LIST_ROWS, 1) {
  create_counted_rows(*this);
}

C_CP_TABLE::ROW C_TBL_PERSONALITY_OFFSETS::make_row(int) {
  return one_cell(std::make_unique<C_CODE_OFFSET>(owner));
}

C_TBL_SECTION_81::C_TBL_SECTION_81(CODEPLUG_CONTEXT* owner, C_CODE_VALUE* row_count)
    : C_TBL_STRING(owner, row_count, NO_FIELD, LIST_ROWS, 1) {
  create_counted_rows(*this);
}

C_CP_TABLE::ROW C_TBL_SECTION_81::make_row(int) {
  return one_cell(std::make_unique<C_CODE_FIXED_STRING>(owner, NO_FIELD, TEXT_WIDTH, CHARS_DIAL));
}

C_TBL_SECTION_7F::C_TBL_SECTION_7F(CODEPLUG_CONTEXT* owner, C_CODE_VALUE* row_count)
    : C_TBL_NUMERIC(owner, row_count, NO_FIELD, LIST_ROWS, 1) {
  create_counted_rows(*this);
}

C_CP_TABLE::ROW C_TBL_SECTION_7F::make_row(int) {
  // One full byte per row, 0 to 255.
  return one_cell(std::make_unique<C_CODE_BYTE>(owner, NO_FIELD, 0, 255, 1, 0xFFu));
}

C_TBL_SOFTPOT_OFFSETS::C_TBL_SOFTPOT_OFFSETS(CODEPLUG_CONTEXT* owner, C_CODE_VALUE* row_count)
    : C_TBL_NUMERIC(owner, row_count, NO_FIELD, LIST_ROWS, 1) {
  create_counted_rows(*this);
}

C_CP_TABLE::ROW C_TBL_SOFTPOT_OFFSETS::make_row(int) {
  return one_cell(std::make_unique<C_CODE_OFFSET>(owner));
}

C_TBL_SECTION_35::C_TBL_SECTION_35(CODEPLUG_CONTEXT* owner, C_CODE_VALUE* row_count)
    : C_TBL_FIXED(owner, row_count, NO_FIELD, ROWS, 1) {
  make_all_rows();
}

C_CP_TABLE::ROW C_TBL_SECTION_35::make_row(int) {
  // Each row is one cell holding an array of three bytes.
  return one_cell(std::make_unique<C_CODE_ARRAY>(owner, NO_FIELD, 0, 255, 1, 3));
}

// The row-count item goes unused: sixteen fixed rows of five columns.
C_TBL_SECTION_93::C_TBL_SECTION_93(CODEPLUG_CONTEXT* owner, C_CODE_VALUE*)
    : C_TBL_SIXTEEN(owner, 5) {
  make_all_rows();
}

C_CP_TABLE::ROW C_TBL_SECTION_93::make_row(int) {
  struct BITS {
    int maximum;
    unsigned mask;
  };
  // Byte 0: bit 7 and bits 6..0; byte 1: bits 7..6 and bit 5; then 13 bits
  // of the word of bytes 1..2.
  static constexpr BITS byte_cells[] = {{1, 0x80}, {127, 0x7F}, {1, 0xC0}, {1, 0x20}};
  ROW row;
  for (const BITS& b : byte_cells)
    row.push_back(std::make_unique<C_CODE_BYTE>(owner, NO_FIELD, 0, b.maximum, 1, b.mask));
  // 13 bits under 0x1FFF give 0 to 8191.
  row.push_back(std::make_unique<C_CODE_WORD>(owner, NO_FIELD, 0, 8191, 1, 0x1FFFu));
  return row;
}

C_TBL_SECTION_99::C_TBL_SECTION_99(CODEPLUG_CONTEXT* owner, C_CODE_VALUE*)
    : C_TBL_SIXTEEN(owner, 1) {
  make_all_rows();
}

C_CP_TABLE::ROW C_TBL_SECTION_99::make_row(int) {
  return one_cell(
      std::make_unique<C_CODE_FIXED_STRING>(owner, NO_FIELD, TEXT_WIDTH, CHARS_PRINTABLE));
}

bool C_TBL_SECTION_99::validate(int report) {
  bool valid = true;
  // validate is called before `&& valid`, so every row is checked and reported even after an
  // earlier failure.
  for (int r = 0; r < ROWS; ++r) valid = cell_in_bounds(r, 0).validate(report) && valid;
  return valid;
}
