#pragma once
// The sections below a trunked personality's unit section: the user options
// (0x91) with the own groups (0x85) behind them, the status texts (0x86) and
// the short-form address book (0x9D; 0x87 and 0x8C in images below version 7).

#include <cstdint>

#include "codeplug/section.h"
#include "codeplug/unit_tables.h"

// OWN_GROUP_NUMBERS: [L][T][row count][four bytes a row][K].
class C_CP_OWN_GROUPS : public C_CP_SECTION {
 public:
  explicit C_CP_OWN_GROUPS(CODEPLUG_CONTEXT* owner);
  // Only the cells, silently: the record items are not checked.
  CHECK_RESULT check(int reserved) override;
  C_TBL_OWN_GROUP& table() { return *table_; }

 protected:
  void read_entries(C_IMAGE_CURSOR& cursor, int v) override;

 private:
  C_CODE* count_;
  C_TBL_OWN_GROUP* table_;
};

// The call, data and MAP27 options; the own groups hang behind its first
// offset, the other two offsets lead nowhere and are carried as they are.
class C_CP_USER_OPTIONS : public C_CP_SECTION {
 public:
  explicit C_CP_USER_OPTIONS(CODEPLUG_CONTEXT* owner);
  // The own groups are written only while they have rows, marked or not.
  bool write(C_IMAGE_CURSOR& cursor) override;

  C_CP_OWN_GROUPS own_groups;

 protected:
  // Older radios had these options always on.
  void after_read(int v) override;
};

// TEXT_RELATED_STATUS: [L L][T][row count][28 bytes a row][K K]. A fresh one
// has one empty row, as its count may not go below 1.
class C_CP_TEXT_STATUS : public C_CP_SECTION {
 public:
  explicit C_CP_TEXT_STATUS(CODEPLUG_CONTEXT* owner);
  // 1 when the table validates silently, else 0.
  CHECK_RESULT check(int reserved) override;
  C_TBL_TEXT_STATUS& table() { return *table_; }

 protected:
  // A record without a row (a count of 0, or above what the table holds)
  // takes the one empty row of a fresh one: written back, a table without
  // rows would leave the record out, and reading that gives a fresh one.
  void after_read(int v) override;

 private:
  C_CODE* count_;
  C_TBL_TEXT_STATUS* table_;
};

// ADDRESS_BOOK: [L L][T][row count][number width][name width][rows][K K].
// Below version 7 the record has no widths and its type says what a row
// holds: 0x87 numbers, 0x8C numbers and names (14 characters each); another
// type there is passed over without an error. Always written as 0x9D.
class C_CP_ADDRESS_BOOK : public C_CP_SECTION {
 public:
  explicit C_CP_ADDRESS_BOOK(CODEPLUG_CONTEXT* owner);
  // The items with report and the table silently; 0 or 1, never 4.
  CHECK_RESULT check(int reserved) override;
  C_TBL_ADDRESS_BOOK& table() { return *table_; }

  static constexpr std::uint8_t OLD_NUMBERS = 0x87;
  static constexpr std::uint8_t OLD_NAMES = 0x8C;

 protected:
  bool read_head(C_IMAGE_CURSOR& cursor, int v) override;
  void read_entries(C_IMAGE_CURSOR& cursor, int v) override;

 private:
  C_CODE* count_;
  C_CODE* number_width_;
  C_CODE* name_width_;
  C_TBL_ADDRESS_BOOK* table_;
  std::uint8_t old_type_ = 0;  // the type of the record being read below version 7
};
