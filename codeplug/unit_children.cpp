/*
 * Describes the records below a trunked unit section: the own groups, the user options, the status
 * texts and the address book. Each constructor passes an ITEM_SPEC array to describe, then picks
 * its count and table items by their position in that array, so the array order and those indices
 * must change together. Images below version 7 take other read paths: the own groups read old
 * rows, the address book reads an old head and old rows, and the user options force some flags on
 * afterwards. Before a write, the user options store the own groups' row count in their offset
 * item.
 */
#include "codeplug/unit_children.h"

#include <cstddef>

#include "codeplug/field_ids.h"
#include "services/fatal_error.h"

namespace {

using enum ITEM_CLASS;

// Flags that share a byte: 0..1, any value of the range accepted.
constexpr ITEM_SPEC flag(int field, unsigned mask) {
  // Only the bits in mask belong to the item; an initial value of 0 leaves the flag off in a fresh
  // record.
  return {.field = field, .maximum = 1, .step = -1, .mask = mask, .initial = 0};
}

// Every use in this file passes 0 rows; only the own groups set cells_listed.
constexpr ITEM_SPEC counted_by(TABLE_MAKER make, int rows, bool cells_listed) {
  return {.cls = table, .cells_listed = cells_listed, .make_table = make, .rows = rows};
}

template <class T>
T& typed(C_CODE* item) {
  // A table item of another class means the record and this cast disagree; fatal_error is called
  // instead of handing back a reference of the wrong type.
  auto* typed = dynamic_cast<T*>(item);
  if (!typed) fatal_error("C_CP_BLK", 7);
  return *typed;
}

}  // namespace

// Own groups.

C_CP_OWN_GROUPS::C_CP_OWN_GROUPS(CODEPLUG_CONTEXT* owner)
    : C_CP_SECTION(owner, {.type = 0x85, .expected_length = 2}) {
  // Entry 0 is the row count, up to 25, and entry 1 is the table; the item_at calls below rely on
  // these positions.
  static constexpr ITEM_SPEC record[] = {
      {.maximum = 25, .step = -1},
      counted_by(&make_cp_table<C_TBL_OWN_GROUP>, 0, true),
  };
  describe(record);
  count_ = item_at(0);
  table_ = &typed<C_TBL_OWN_GROUP>(item_at(1));
}

void C_CP_OWN_GROUPS::read_entries(C_IMAGE_CURSOR& cursor, int v) {
  // From version 7 the record reads like any other section. Before that, the count and then the
  // old-layout rows are read one after the other.
  if (v >= 7) {
    C_CP_SECTION::read_entries(cursor, v);
    return;
  }
  count_->read(cursor);
  table_->read_old_rows(cursor);
}

// Every cell is checked with report 0, so nothing is shown, and the results are folded into one
// through fold_check.
CHECK_RESULT C_CP_OWN_GROUPS::check(int) {
  CHECK_RESULT result = CHECK_VALID;
  for (int row = 0; row < table_->get_row_count(); ++row)
    for (int col = 0; col < table_->columns(); ++col)
      result = fold_check(result,
                          table_->check_cell_value(table_->get_cell_value(row, col), row, col, 0));
  return result;
}

// User options.

namespace {

// Record entries of 0x91 (item n of the record is entry n - 3).
constexpr int OWN_GROUPS_OFFSET = 39;
// Indices as item_at takes them: entry 19 is ALERT_TONE_ENABLE, and entries 33 to 37 are the five
// byte-25 flags from OVERWRITE_CIA_STACK to OPEN_CHANNEL_CLEARDOWN_MODE, including the unnamed
// 0x10 bit.
constexpr int ALWAYS_ON_BEFORE_7[] = {19, 33, 34, 35, 36, 37};

constexpr VERSION_GATE FROM_4{.from = 4};

}  // namespace

C_CP_USER_OPTIONS::C_CP_USER_OPTIONS(CODEPLUG_CONTEXT* owner)
    : C_CP_SECTION(owner, {.type = 0x91, .length_minimum = 31, .expected_length = 31,
                           .checksum_checked = false}),
      own_groups(owner) {
  // Entries stay in record order. after_read, write and ORDER all use their indices (0 is the 0x70
  // value of byte 2, 39 the own groups offset), so inserting an entry shifts every one of them.
  static constexpr ITEM_SPEC record[] = {
      // Byte 2; INDICATE_TRAFFIC_CHANNEL is taken from images of version 7 on only.
      {.maximum = 15, .step = -1, .mask = 0x70, .initial = 0},
      flag(F_PTT_INIT_CALLS, 0x08),
      flag(F_CALL_DURATION_TIMER_MODE, 0x04),
      {.field = F_INDICATE_TRAFFIC_CHANNEL, .maximum = 1, .step = -1, .mask = 0x80, .initial = 0,
       .gate = {.from = 7}, .validated = VERSION_GATE{}},
      flag(F_DTMF_OVERDIALING, 0x02),
      flag(F_CALL_DIVERSION, 0x01),
      // Bytes 3 and 4, carried only.
      {.validated = NEVER, .checked = false},
      {.validated = NEVER, .checked = false},
      {.field = F_TGI, .minimum = 1, .maximum = 15, .initial = 5},
      {.field = F_TGG, .minimum = 1, .maximum = 30, .initial = 10},
      {.field = F_SHORT_DATA_DISPLAY_MODE, .maximum = 4},
      {.field = F_CALL_IN_ABSENCE_TIMER, .minimum = 5, .maximum = 60},
      {.cls = signed_byte, .field = F_ALERT_TONE_VOLUME_OFFSET, .minimum = -127, .maximum = 127,
       .initial = 0},
      {.field = F_MIN_IN_CALL_ALERT_TONE, .initial = 96},
      {.cls = signed_byte, .field = F_IN_CALL_ALERT_TONE_OFFSET, .minimum = -127, .maximum = 127,
       .initial = 0, .checked = false},
      {.field = F_MINIMUM_DTMF_TONE_DURATION},
      {.field = F_MIN_DTMF_INTERTONE_DURATION},
      // The call-length limits, each with a check box on its item.
      {.cls = word, .field = F_CLIM, .maximum = 780},
      {.cls = word, .field = F_CLIME, .maximum = 780},
      // Byte 18.
      flag(F_ALERT_TONE_ENABLE, 0x80),
      flag(F_MAINT_TELEGRAMS_NPD_CALLS, 0x40),
      flag(F_ALERT_TONES_IN_SHORT_DATA, 0x20),
      flag(F_ALERT_TONES_IN_NPD_CALLS, 0x10),
      flag(F_MAP_27_INTERFACE_ENABLED, 0x08),
      flag(F_NPD_TU_ENABLED, 0x04),
      flag(F_SHORT_DATA_CALLS, 0x02),
      flag(F_NPD_CALLS, 0x01),
      // Bytes 19 to 24: validated from version 4 on, checked in every version.
      {.field = F_NPD_TU, .minimum = 30, .maximum = 180, .step = 30, .initial = 30,
       .validated = FROM_4, .checked_at = VERSION_GATE{}},
      {.field = F_NPD_TR, .maximum = 10, .initial = 5, .validated = FROM_4,
       .checked_at = VERSION_GATE{}},
      {.field = F_LINK_ESTABLISH_TIMER, .minimum = 1, .maximum = 150, .initial = 1,
       .validated = FROM_4, .checked_at = VERSION_GATE{}},
      {.field = F_MAP27_LINK_ACTIVITY_TIMER, .minimum = 1, .maximum = 15, .initial = 8,
       .validated = FROM_4, .checked_at = VERSION_GATE{}},
      {.field = F_MAP27_MAX_RETRIES, .maximum = 20, .initial = 3, .validated = FROM_4,
       .checked_at = VERSION_GATE{}},
      {.field = F_MAP27_LINK_ACTIVITY_COUNT, .minimum = 1, .maximum = 255, .initial = 3,
       .validated = FROM_4, .checked_at = VERSION_GATE{}},
      // Byte 25; bit 2 belongs to no item.
      flag(F_OVERWRITE_CIA_STACK, 0x08),
      flag(NO_FIELD, 0x10),
      flag(F_OVERWRITE_DATA_STACK, 0x20),
      flag(F_OPEN_CHANNEL_MODE, 0x40),
      flag(F_OPEN_CHANNEL_CLEARDOWN_MODE, 0x80),
      {.field = F_MAP27_BAUD_RATE, .maximum = 1, .mask = 0x03, .initial = 1, .validated = FROM_4,
       .checked_at = VERSION_GATE{}},
      // The own groups: present while they have rows; validated and checked on their own.
      {.cls = offset, .sub = 0, .mark = MARK::rows, .descended = NEVER},
      {.cls = offset},
      {.cls = offset},
  };
  // Sub-section 0 is the one the first offset names with .sub = 0.
  C_CP_SECTION* subs[] = {&own_groups};
  describe(record, subs);
  // Items 1, 2, 8, 7, 5, 4, 3, 6, 11 to 21, 29 down to 22, 30 to 35, 41,
  // 36 to 40 and the offsets; bytes 3 and 4 are never looked at.
  static constexpr int ORDER[] = {5,  4,  2,  1,  0,  3,  8,  9,  10, 11, 12, 13, 14, 15,
                                  16, 17, 18, 26, 25, 24, 23, 22, 21, 20, 19, 27, 28, 29,
                                  30, 31, 32, 38, 33, 34, 35, 36, 37, 39, 40, 41};
  set_validate_order(ORDER);
}

bool C_CP_USER_OPTIONS::write(C_IMAGE_CURSOR& cursor) {
  // The offset item takes the table's row count just before the base write. With MARK::rows on
  // that entry, the rows then decide whether the own groups are written.
  item_at(OWN_GROUPS_OFFSET)->set_value(own_groups.table_rows());
  return C_CP_SECTION::write(cursor);
}

void C_CP_USER_OPTIONS::after_read(int v) {
  // From version 7 the values read from the image stand. Below it, entries 19 and 33 to 37 are set
  // to 1, whatever the image held.
  if (v >= 7) return;
  for (int entry : ALWAYS_ON_BEFORE_7) item_at(static_cast<std::size_t>(entry))->set_value(1);
}

// Status texts.

C_CP_TEXT_STATUS::C_CP_TEXT_STATUS(CODEPLUG_CONTEXT* owner)
    : C_CP_SECTION(owner, {.type = 0x86, .length = LENGTH::word, .expected_length = 30}) {
  // Entry 0 is the count (1 to 32) and entry 1 is the table of status rows.
  static constexpr ITEM_SPEC record[] = {
      {.minimum = 1, .maximum = 32, .step = -1},
      counted_by(&make_cp_table<C_TBL_TEXT_STATUS>, 0, false),
  };
  describe(record);
  count_ = item_at(0);
  table_ = &typed<C_TBL_TEXT_STATUS>(item_at(1));
}

void C_CP_TEXT_STATUS::after_read(int) {
  // A record with any row read stays as read. Only an empty table gets a count of 1, and
  // create_counted_rows then makes row 0.
  if (table_->get_row_count() > 0) return;
  count_->set_value(1);
  create_counted_rows(*table_);
}

CHECK_RESULT C_CP_TEXT_STATUS::check(int) {
  // validate(0) reports nothing, and its bool becomes CHECK_VALID or CHECK_INVALID. The record
  // items themselves are not checked here.
  return table_->validate(0) ? CHECK_VALID : CHECK_INVALID;
}

// Address book.

C_CP_ADDRESS_BOOK::C_CP_ADDRESS_BOOK(CODEPLUG_CONTEXT* owner)
    : C_CP_SECTION(owner, {.type = 0x9D, .length = LENGTH::word, .expected_length = 4}) {
  // Entry 0 is the count (up to 40). Entries 1 and 2 are the number and name widths (0 to 20,
  // initially 14), read only from version 7. Entry 3 is the table.
  static constexpr ITEM_SPEC record[] = {
      {.maximum = 40, .step = -1},
      {.field = F_SHORTFORM_DIAL_STRING_SIZE, .maximum = 20, .initial = 14, .gate = {.from = 7},
       .validated = VERSION_GATE{}},
      {.field = F_SHORTFORM_ALPHNUM_NAME_SIZE, .maximum = 20, .initial = 14, .gate = {.from = 7},
       .validated = VERSION_GATE{}},
      counted_by(&make_cp_table<C_TBL_ADDRESS_BOOK>, 0, false),
  };
  describe(record);
  count_ = item_at(0);
  number_width_ = item_at(1);
  name_width_ = item_at(2);
  table_ = &typed<C_TBL_ADDRESS_BOOK>(item_at(3));
}

bool C_CP_ADDRESS_BOOK::read_head(C_IMAGE_CURSOR& cursor, int v) {
  // Below version 7 the head is the length followed by a type byte. A missing byte or a decode
  // error returns false. Any type other than the two old ones also returns false, and old_type_ is
  // kept for read_entries.
  if (v >= 7) return C_CP_SECTION::read_head(cursor, v);
  length_item(v).read(cursor);
  const auto type = cursor.read_byte();
  if (!type || get_decode_error()) return false;
  old_type_ = *type;
  return old_type_ == OLD_NUMBERS || old_type_ == OLD_NAMES;
}

void C_CP_ADDRESS_BOOK::read_entries(C_IMAGE_CURSOR& cursor, int v) {
  // Both layouts begin with the count. Below version 7 the rows are read according to old_type_,
  // which read_head has just set.
  count_->read(cursor);
  if (v < 7) {
    table_->read_old_rows(cursor, old_type_);
    return;
  }
  // Both widths are read before the rows because the cells of each row are made as wide as these
  // widths.
  number_width_->read(cursor);
  name_width_->read(cursor);
  // Whatever the image says: the cells are as wide as the widths, and every
  // byte of them goes through the cursor.
  table_->read_rows(cursor, clamp_to_int(number_width_->get_value()),
                    clamp_to_int(name_width_->get_value()));
}

CHECK_RESULT C_CP_ADDRESS_BOOK::check(int reserved) {
  // Only CHECK_INVALID passes through; every other result from the base check is turned into
  // CHECK_VALID.
  const CHECK_RESULT result = C_CP_SECTION::check(reserved);
  return result == CHECK_INVALID ? CHECK_INVALID : CHECK_VALID;
}
