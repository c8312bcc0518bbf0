/*
 * Builds the item layouts of the conventional options (0x9C) and the conventional personality
 * (0x8E) from static spec records handed to describe. The personality also registers its options
 * as a sub-section, finds its channel table by entry position and, given an image cursor, reads
 * itself at once. Its check adds a silent check of each row's first column to the section's own
 * check.
 */
#include "codeplug/conventional_sections.h"

#include "codeplug/field_ids.h"
#include "services/fatal_error.h"

namespace {

using enum ITEM_CLASS;

// Items carrying this gate are read and written only from codeplug version 7 on.
constexpr VERSION_GATE FROM_7{.from = 7};
// Without the skip: entries 0-3 are byte 2's items, 4 the options offset, 5 and 6 the DTMF
// timings, 7 the row count and 8 the table.
constexpr std::size_t TABLE_ITEM = 8;  // counting the entries but the skip

}  // namespace

C_CP_CONV_OPTIONS::C_CP_CONV_OPTIONS(CODEPLUG_CONTEXT* owner)
    : C_CP_SECTION(owner, {.type = 0x9C, .expected_length = 18}) {
  static constexpr ITEM_SPEC record[] = {
      {.cls = fixed_string, .field = F_INITIAL_CONV_TEXT_STRING, .text = "CONV", .count = 10,
       .text_class = 4},
      {.field = F_TRANSMIT_TIMEOUT_TIMER, .initial = 60},
      {.cls = signed_byte, .field = F_CONV_ALERT_TONE_OFFSET, .minimum = -127, .maximum = 127,
       .initial = 0},
      {.field = F_CONV_MIN_ALERT_TONE_OFFSET, .initial = 96},
      // Byte 15; bits 7-5 are carried only.
      {.maximum = 7, .mask = 0xE0, .initial = 0},
      {.field = F_CONV_MAP27_LINK_ACTIVITY, .minimum = 1, .maximum = 15, .mask = 0x1E, .initial = 8},
      {.field = F_CONV_INTERFACE_ENABLED, .maximum = 1, .mask = 0x01, .initial = 0},
      // Byte 16.
      {.field = F_CONV_MAP27_BAUD_RATE, .maximum = 7, .mask = 0xE0, .initial = 1},
      {.field = F_CONV_MAP27_MAX_RETRIES, .maximum = 20, .mask = 0x1F, .initial = 3},
      {.field = F_CONV_LINK_ESTABLISH_TIMER, .minimum = 1, .maximum = 150, .initial = 1},
      {.field = F_CONV_MAP27_LINK_COUNT, .minimum = 1, .maximum = 255, .initial = 3},
  };
  describe(record);
}

C_CP_CONV_PERS::C_CP_CONV_PERS(CODEPLUG_CONTEXT* owner, const C_IMAGE_CURSOR* image)
    : C_CP_PERSONALITY(owner, {.type = 0x8E, .expected_length = 7}, 1), options(owner) {
  static constexpr ITEM_SPEC record[] = {
      // Byte 2: below version 7 only its last bit is read, the rest keeps its values.
      {.maximum = 1, .step = -1, .mask = 0xF0, .initial = 0, .gate = FROM_7, .validated = NEVER,
       .checked = false},
      {.field = F_CONV_ACOUSTIC_FEEDBACK, .maximum = 1, .mask = 0x08, .initial = 0, .gate = FROM_7,
       .validated = VERSION_GATE{}},
      {.field = F_CONV_DISPLAY_BACKLIGHT_MODE, .maximum = 2, .mask = 0x06, .initial = 0,
       .gate = FROM_7, .validated = VERSION_GATE{}},
      {.field = F_PIP_DTMF_OVERDIALING, .mask = 0x01, .initial = 0},
      // The options: their bytes are skipped below version 7, but options a
      // personality holds are validated and checked in every version.
      {.cls = offset, .gate = FROM_7, .validated = VERSION_GATE{}, .checked = false, .sub = 0,
       .descended = VERSION_GATE{}},
      {.cls = skip, .gate = {.below = 7}, .count = 2},
      {.field = F_PIP_MIN_DTMF_TONE_DURATION, .initial = 3},
      {.field = F_PIP_DTMF_INTERTONE_DURATION, .initial = 3},
      {},  // the row count (entry 8); the table holds at most 10
      {.cls = ITEM_CLASS::table, .checked = false, .cells_listed = false,
       .make_table = &make_cp_table<C_TBL_CONV_PERS>, .rows = 8},
  };
  C_CP_SECTION* subs[] = {&options};
  describe(record, subs);
  // If that entry is not a C_TBL_CONV_PERS, construction ends in fatal_error, so check and table()
  // dereference table_ without testing it.
  table_ = dynamic_cast<C_TBL_CONV_PERS*>(item_at(TABLE_ITEM));
  if (!table_) fatal_error("C_CP_BLK", 7);
  // Reading goes through a copy, so the caller's cursor keeps its position.
  if (image) {
    C_IMAGE_CURSOR cursor = *image;
    read(cursor);
  }
}

CHECK_RESULT C_CP_CONV_PERS::check(int reserved) {
  CHECK_RESULT result = C_CP_SECTION::check(reserved);
  // Each row's column 0 value is checked against its own cell with report 0, and fold_check merges
  // that answer into the running result.
  for (int row = 0; row < table_->get_row_count(); ++row)
    result = fold_check(result, table_->check_cell_value(table_->get_cell_value(row, 0), row, 0, 0));
  return result;
}
