/*
 * Describes the radio-wide sections 0x8D, 0x9E, 0x81, 0x92, 0x93 and 0x99. Each constructor hands
 * describe a static array of item specs and, where an offset entry leads to a child section, the
 * array of children that the entry's `sub` index picks from. Version gates decide which entries a
 * given image holds. Radio-write resets run down from 0x92 through 0x93 to 0x99, each step only
 * when the child is present, and reading 0x8D below version 7 keeps the offset of an old
 * conventional personality for the personality list to fill afterwards.
 */
#include "codeplug/radio_sections.h"

#include "codeplug/cp_table.h"
#include "codeplug/field_ids.h"
#include "codeplug/numbering_items.h"
#include "codeplug/radio_tables.h"
#include "codeplug/unit_tables.h"

namespace {

using enum ITEM_CLASS;

// Paired gates: an entry gated FROM_7 exists in records of version 7 on, one gated BELOW_7 only
// below, so a BELOW_7 skip can stand where older images hold bytes that have no item.
constexpr VERSION_GATE FROM_7{.from = 7};
constexpr VERSION_GATE BELOW_7{.below = 7};

// Record entries by the index item_at gives them (skips are not counted).
constexpr std::size_t INDEX_81 = 2;
// In 0x8D the gated entry 0, the maximum-47 field, the two switches and the FROM_7 offset come
// before the BELOW_7 offset, which therefore has index 5.
constexpr std::size_t OLD_CONVENTIONAL_8D = 5;
// Two head bytes and the offset to 0x99 precede the table, giving index 3.
constexpr std::size_t TABLE_93 = 3;
// Only the two head bytes precede 0x99's table.
constexpr std::size_t TABLE_99 = 2;

// 0x93 and 0x99 begin with two bytes that a radio write resets, and end with
// a fixed table whose columns from `first_column` on it resets too.
void reset_head_and_columns(C_CP_SECTION& section, std::size_t table_at, int first_column) {
  // Items 0 and 1 must be the two head bytes; a failing dynamic_cast of a reference throws
  // std::bad_cast rather than returning null.
  section.item_at(0)->set_default();
  section.item_at(1)->set_default();
  auto& table = dynamic_cast<C_CP_TABLE&>(*section.item_at(table_at));
  // For 0x93, first_column 1 resets columns 1 to 4 of its five and keeps column 0.
  for (int col = first_column; col < table.columns(); ++col) table.set_column_default(col);
}

}  // namespace

// The order of two head entries then the table is what TABLE_99 and reset_for_radio_write rely on.
C_CP_SECTION_99::C_CP_SECTION_99(CODEPLUG_CONTEXT* owner)
    : C_CP_SECTION(owner, {.type = 0x99, .expected_length = 227}) {
  static constexpr ITEM_SPEC record[] = {
      {},
      {},
      {.cls = table, .make_table = &make_cp_table<C_TBL_SECTION_99>},
  };
  describe(record);
}

// first_column 0: the single text column is reset as well as the head bytes.
void C_CP_SECTION_99::reset_for_radio_write() { reset_head_and_columns(*this, TABLE_99, 0); }

C_CP_SECTION_93::C_CP_SECTION_93(CODEPLUG_CONTEXT* owner)
    : C_CP_SECTION(owner, {.type = 0x93, .expected_length = 53}), section_99(owner) {
  static constexpr ITEM_SPEC record[] = {
      {},
      {},
      {.cls = offset, .sub = 0},
      {.cls = table, .make_table = &make_cp_table<C_TBL_SECTION_93>},
  };
  // The offset's .sub = 0 names section_99, the only child here.
  C_CP_SECTION* subs[] = {&section_99};
  describe(record, subs);
}

void C_CP_SECTION_93::reset_for_radio_write() {
  reset_head_and_columns(*this, TABLE_93, 1);
  // An absent 0x99 is left alone.
  if (child_present(section_99)) section_99.reset_for_radio_write();
}

C_CP_SECTION_92::C_CP_SECTION_92(CODEPLUG_CONTEXT* owner)
    : C_CP_SECTION(owner, {.type = 0x92, .expected_length = 9}), section_93(owner) {
  static constexpr ITEM_SPEC record[] = {
      {},
      {},
      {.gate = FROM_7},
      {.cls = skip, .gate = BELOW_7, .count = 1},
      {.maximum = 64, .step = -1, .mask = 0xFC},
      {.maximum = 1, .step = -1, .mask = 0x02, .gate = FROM_7},
      {.field = F_DISABLE_SHORT_DATA_DISPLAY, .maximum = 1, .step = -1, .mask = 0x01},
      {.cls = skip, .gate = BELOW_7, .count = 2},
      {.maximum = 15, .step = -1, .mask = 0xF0, .gate = FROM_7},
      {.maximum = 15, .step = -1, .mask = 0x0F, .gate = FROM_7},
      {.gate = FROM_7},
      // 0x93 and 0x99 are written only from version 6 on.
      {.cls = offset, .sub = 0, .marked = {.from = 6}},
  };
  C_CP_SECTION* subs[] = {&section_93};
  describe(record, subs);
}

// 0x92 resets nothing of its own, only the chain below it.
void C_CP_SECTION_92::reset_for_radio_write() {
  if (child_present(section_93)) section_93.reset_for_radio_write();
}

C_CP_SECTION_81::C_CP_SECTION_81(CODEPLUG_CONTEXT* owner)
    : C_CP_SECTION(owner, {.type = 0x81, .length = LENGTH::word_from_7, .expected_length = 12}) {
  // The three words and the entry before them exist only from version 7.
  static constexpr ITEM_SPEC record[] = {
      {},
      {},
      {},  // the current personality
      {},  // the number of texts
      {.gate = FROM_7},
      {.cls = word, .maximum = 0xFFFF, .gate = FROM_7},
      {.cls = word, .maximum = 0xFFFF, .gate = FROM_7},
      {.cls = word, .maximum = 0xFFFF, .gate = FROM_7},
      {.cls = table, .make_table = &make_cp_table<C_TBL_SECTION_81>, .rows = 3},
  };
  describe(record);
}

// Index 2 is the entry marked as the current personality; the two unnamed entries precede it.
C_CODE& C_CP_SECTION_81::current_index() { return *item_at(INDEX_81); }

int C_CP_SECTION_81::settle_current_index(int count) {
  C_CODE& index = current_index();
  const long held = index.get_value();
  // Example: count 3 keeps a held 2, turns 0 or 5 into 1; count 0 gives 0 whatever is held.
  const long settled = count < 1 ? 0 : held >= 1 && held <= count ? held : 1;
  index.set_value(settled);
  return static_cast<int>(settled);
}

void C_CP_SECTION_81::after_read(int version) {
  // Must run once per read: images below 7 count from 0, so a held 0 becomes 1; a second call
  // would shift it again.
  if (version < 7) current_index().set_value(current_index().get_value() + 1);
}

C_CP_AUDIO_POWER::C_CP_AUDIO_POWER(CODEPLUG_CONTEXT* owner)
    : C_CP_SECTION(owner, {.type = 0x9E, .expected_length = 10}) {
  // The levels bound each other; the section checks them without a message.
  static constexpr ITEM_SPEC record[] = {
      {.field = F_MINIMUM_AUDIO_VOLUME},
      {.cls = made,
       .field = F_LOW_POWER_LEVEL,
       .reported = false,
       .make = &make_numbering_item<C_CODE_POWER_LOW>},
      {.cls = made,
       .field = F_HIGH_POWER_LEVEL,
       .reported = false,
       .make = &make_numbering_item<C_CODE_POWER_HIGH>},
      {.copy = COPY::none},
      {.copy = COPY::none},
      {.copy = COPY::none},
      {.copy = COPY::none},
      {.copy = COPY::none},
      {.copy = COPY::none},
  };
  describe(record);
}

C_CP_RADIO_OPTIONS::C_CP_RADIO_OPTIONS(CODEPLUG_CONTEXT* owner)
    : C_CP_SECTION(owner, {.type = 0x8D, .expected_length = 13}),
      section_81(owner),
      section_92(owner),
      audio_power(owner) {
  // The carried fields are neither validated nor copied.
  static constexpr ITEM_SPEC record[] = {
      {.gate = FROM_7, .validated = NEVER, .copy = COPY::none},
      {.cls = skip, .gate = BELOW_7, .count = 1},
      {.maximum = 47, .step = -1, .mask = 0xFC, .validated = NEVER, .copy = COPY::none},
      {.field = F_INHIBIT_SPEAKER_AUDIO_OFF_H, .maximum = 1, .step = -1, .mask = 0x02},
      {.field = F_TALK_AROUND, .maximum = 1, .step = -1, .mask = 0x01},
      {.cls = offset, .gate = FROM_7, .sub = 0},
      // Versions 2 to 6: the old conventional personality, never followed here.
      {.cls = offset, .gate = BELOW_7, .copy = COPY::none},
      {.cls = offset, .sub = 1},
      {.cls = offset, .sub = 2},
      {.cls = word, .maximum = 0xFFFF, .gate = FROM_7, .validated = NEVER, .copy = COPY::none},
      {.gate = FROM_7, .validated = NEVER, .copy = COPY::none},
      {.gate = FROM_7, .validated = NEVER, .copy = COPY::none},
      {.cls = skip, .gate = BELOW_7, .count = 4},
  };
  // Sub 0 is 0x9E, reached only through the FROM_7 offset; the BELOW_7 offset in the same place
  // has no sub and is not followed.
  C_CP_SECTION* subs[] = {&audio_power, &section_81, &section_92};
  describe(record, subs);
}

void C_CP_RADIO_OPTIONS::read(C_IMAGE_CURSOR& cursor) {
  // Cleared first so a failed read, or one of version 7 on, keeps no offset from an earlier read.
  old_conventional_.reset();
  C_CP_SECTION::read(cursor);
}

void C_CP_RADIO_OPTIONS::after_read(int version) {
  // Only versions 2 to 6 hold the conventional offset in entry 5.
  if (version >= 2 && version < 7)
    old_conventional_ = static_cast<std::size_t>(item_at(OLD_CONVENTIONAL_8D)->get_value());
}

bool C_CP_RADIO_OPTIONS::fill_old_conventional(C_CP_SECTION& conventional,
                                               const C_IMAGE_CURSOR& image) const {
  // Returns before touching `conventional` when no read kept an offset.
  if (!old_conventional_) return false;
  // Emptied first so rows the list gave the appended entry do not stay behind the read ones.
  if (auto* channels =
          dynamic_cast<C_CP_TABLE*>(conventional.find_item(F_CONVENTIONAL_PERSONALITIES)))
    channels->clear_rows();
  // An offset of 0 leaves the personality with its table emptied and nothing read.
  if (*old_conventional_ != 0) {
    C_IMAGE_CURSOR at = image.at(*old_conventional_);
    conventional.read(at);
  }
  return true;
}
