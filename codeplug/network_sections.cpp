/*
 * Lays out the trunked network's codeplug sections, each as a static ITEM_SPEC record with version
 * gates that describe turns into items. An offset entry's .sub indexes the subs array handed to
 * describe, so each array's order must match the record's .sub numbers. set_validate_order changes
 * the order in which validate and check visit the entries, mostly so that fields sharing a byte
 * are taken from the low bits up. after_read hooks adjust values that an older image does not
 * carry. seed_network_data copies the section-level network identity into row 0 of the network
 * data table.
 */
#include "codeplug/network_sections.h"

#include "codeplug/field_ids.h"
#include "codeplug/network_items.h"
#include "codeplug/numbering_items.h"

namespace {

using enum ITEM_CLASS;

// Each pair splits the versions at its number: BELOW_n covers versions under n and FROM_n covers n
// and up, as after_read's v >= 7 test for the FROM_7 items shows; ONLY_5 is version 5 alone.
constexpr VERSION_GATE BELOW_2{.below = 2}, FROM_2{.from = 2};
constexpr VERSION_GATE BELOW_5{.below = 5}, FROM_5{.from = 5}, ONLY_5{.from = 5, .below = 6};
constexpr VERSION_GATE BELOW_6{.below = 6}, FROM_6{.from = 6};
constexpr VERSION_GATE BELOW_7{.below = 7}, FROM_7{.from = 7};
// No bound at all, so every version passes. As .validated it makes an item checked at every
// version it is present.
constexpr VERSION_GATE ALWAYS{};

// A flag of one bit: every value of its range is accepted.
constexpr int ANY = -1;

}  // namespace

// 0x82

C_CP_SECTION_82::C_CP_SECTION_82(CODEPLUG_CONTEXT* owner)
    : C_CP_SECTION(owner, {.type = 0x82, .length_minimum = 9, .expected_length = 9}) {
  // The entries follow the record's byte order. Entry 5 holds byte 4's low two bits plus byte 5,
  // which is 10 bits, so its maximum is 2^10 - 1 = 1023.
  static constexpr ITEM_SPEC record[] = {
      {},
      {},
      // Byte 4 from its high bits down; the word takes its low two bits and byte 5.
      {.maximum = 1, .step = ANY, .mask = 0x80},
      {.maximum = 31, .mask = 0x40},  // one bit of the value is stored
      {.maximum = 11, .mask = 0x3C},
      {.cls = word, .maximum = 1023, .mask = 0x03FF},
      {.cls = word, .maximum = 511},
      {},
      {.maximum = 3},
  };
  // The record is static, so the items describe builds depend only on these constant entries.
  describe(record);
  // Validate and check take byte 4 from its low bits up.
  static constexpr int ORDER[] = {0, 1, 5, 4, 3, 2, 6, 7, 8};
  // Byte 4's entries 2 to 5 are visited as 5, 4, 3, 2, that is masks 0x03FF, 0x3C, 0x40, 0x80. The
  // other entries keep their places.
  set_validate_order(ORDER);
}

// The table sections

C_CP_NETWORK_TABLE::C_CP_NETWORK_TABLE(CODEPLUG_CONTEXT* owner, const NETWORK_TABLE_FORM& form,
                                       TABLE_MAKER make)
    : C_CP_SECTION(owner, {.type = form.type,
                           .length = form.length,
                           .expected_length = form.new_length,
                           .frame_checked = form.frame_checked}),
      record_{{{.minimum = form.count_minimum, .maximum = form.count_maximum},
               {.cls = ITEM_CLASS::table, .make_table = make, .rows = 0}}} {
  // record_ is a member rather than a static because its count limits and table maker come from
  // the form.
  describe(record_);
  // Entry 1 of record_ is the table entry, so item 1 is the table.
  table_ = item_at(1)->as_table();
  // A new section counts the rows its table was made with, not the count's
  // minimum, so that it never claims rows it does not carry.
  table_->set_row_count(table_->get_row_count());
}

// Checks every cell row by row with report 0, folding each result into the running one through
// fold_check, starting from CHECK_VALID. A table with no rows therefore yields CHECK_VALID. Going
// through the table's check_cell_value lets row-dependent cells judge by their own row.
CHECK_RESULT C_CP_NETWORK_TABLE::check_table(C_CP_TABLE& table) {
  CHECK_RESULT folded = CHECK_VALID;
  for (int row = 0; row < table.get_row_count(); ++row) {
    for (int col = 0; col < table.columns(); ++col) {
      folded = fold_check(folded,
                          table.check_cell_value(table.get_cell_value(row, col), row, col, 0));
    }
  }
  return folded;
}

// 0x95

C_CP_NETWORK_EXTRA::C_CP_NETWORK_EXTRA(CODEPLUG_CONTEXT* owner)
    : C_CP_SECTION(owner, {.type = 0x95, .length_minimum = 21, .expected_length = 23}) {
  // Pairs that share a byte are listed high nibble first (0xF0, then 0x0F). The two system channel
  // bounds take make_network_item's six-argument branch, so their 1..1023 range comes from these
  // entries.
  static constexpr ITEM_SPEC record[] = {
      {.cls = fpp_mep, .field = F_MEP, .maximum = 10, .mask = 0xF0, .validated = FROM_6},
      {.cls = fpp_mep, .field = F_FPP, .maximum = 10, .mask = 0x0F, .validated = FROM_6},
      {.cls = stepped, .field = F_RSSI_MARGIN_LEVEL_LM2, .maximum = 42, .step = 6, .mask = 0xF0},
      {.cls = stepped, .field = F_RSSI_MARGIN_LEVEL_LM1, .maximum = 42, .step = 6, .mask = 0x0F},
      {.cls = stepped, .field = F_RSSI_MARGIN_LEVEL_LM4, .maximum = 42, .step = 6, .mask = 0xF0},
      {.cls = stepped, .field = F_RSSI_MARGIN_LEVEL_LM3, .maximum = 42, .step = 6, .mask = 0x0F},
      {.field = F_NDD_SAMPLE_DURATION, .minimum = 1, .maximum = 100},
      {.cls = stepped, .field = F_TL, .minimum = 10, .maximum = 320, .step = 10},
      {.field = F_TH, .minimum = 1, .maximum = 100},
      {.cls = stepped, .field = F_LMVOTE, .maximum = 42, .step = 6, .mask = 0xF0,
       .validated = FROM_6},
      {.field = F_NS, .minimum = 1, .maximum = 10, .mask = 0x0F},
      {.field = F_NVOTE, .minimum = 1, .maximum = 16, .validated = FROM_6},
      {.field = F_TVOTE, .minimum = 1, .maximum = 16, .validated = FROM_6},
      {.cls = made, .field = F_LOWEST_SYSTEM_CHANNEL_NO, .minimum = 1, .maximum = 1023,
       .mask = 0xFFFF, .validated = FROM_6, .make = &make_network_item<C_CODE_SYS_CHANNEL_LOW>},
      {.cls = made, .field = F_HIGHEST_SYSTEM_CHANNEL_NO, .minimum = 1, .maximum = 1023,
       .mask = 0xFFFF, .validated = FROM_6, .make = &make_network_item<C_CODE_SYS_CHANNEL_HIGH>},
      // The option byte and the relinquish delay, from version 7 on.
      {.maximum = 3, .mask = 0xC0, .gate = FROM_7, .copy = COPY::none},
      {.field = F_CONTROL_CHAN_SIGNAL_LEVEL, .maximum = 1, .step = ANY, .mask = 0x20,
       .gate = FROM_7, .validated = ALWAYS},
      {.field = F_PRESERVE_VOTE_LIST, .maximum = 1, .step = ANY, .mask = 0x10, .gate = FROM_7,
       .validated = ALWAYS},
      {.field = F_RSSI_THRESHOLD_L0_MODE, .maximum = 1, .step = ANY, .mask = 0x08,
       .gate = FROM_7, .validated = ALWAYS},
      {.field = F_SUPPRESS_PABX_LEAD_DIGIT, .maximum = 1, .step = ANY, .mask = 0x04,
       .gate = FROM_7, .validated = ALWAYS},
      {.maximum = 1, .mask = 0x02, .gate = FROM_7, .copy = COPY::none},
      {.field = F_USER_ABSENT_MODE_ENABLE, .maximum = 1, .step = ANY, .mask = 0x01,
       .gate = FROM_7, .validated = ALWAYS},
      {.maximum = 15, .mask = 0xF0, .gate = FROM_7, .copy = COPY::none},
      {.field = F_CONTROL_CHAN_RELINQ_DELAY, .maximum = 15, .mask = 0x0F, .gate = FROM_7,
       .validated = ALWAYS},
      {},
      {},
      {.cls = skip, .gate = BELOW_7, .count = 7},
      {.field = F_RADIO_CONFIG_BYTE1_4A, .gate = FROM_7, .validated = ALWAYS},
      {.field = F_RADIO_CONFIG_BYTE2_4A, .gate = FROM_7, .validated = ALWAYS},
      {.field = F_RADIO_CONFIG_BYTE3_4A, .gate = FROM_7, .validated = ALWAYS},
      {.field = F_RADIO_CONFIG_BYTE4_4A, .gate = FROM_7, .validated = ALWAYS},
      {.field = F_RADIO_CONFIG_BYTE5_4A, .gate = FROM_7, .validated = ALWAYS},
  };
  // Below version 7 none of the FROM_7 entries is present and the skip of seven stands in their
  // place; from 7 it is the other way round.
  describe(record);
  // Shared bytes from their low bits up; the unnamed bits are left out.
  static constexpr int ORDER[] = {1,  0,  3,  2,  5,  4,  6,  7,  8,  10, 9,  11, 12, 13,
                                  14, 21, 19, 18, 17, 16, 23, 24, 25, 27, 28, 29, 30, 31};
  // The nibble pairs are swapped so the low nibble comes first, and NS (10) precedes LMVOTE (9).
  // The option byte runs from 0x01 up through entries 21, 19 to 16. Entries 15, 20 and 22 and the
  // skip (26) are left out, so 28 of the 32 entries are visited.
  set_validate_order(ORDER);
}

// The five radio configuration bytes are gated FROM_7. A read at a lower version therefore sets
// each of them to 0, and a read at version 7 or later keeps the values it read.
void C_CP_NETWORK_EXTRA::after_read(int v) {
  if (v >= 7) return;
  for (int field : {F_RADIO_CONFIG_BYTE1_4A, F_RADIO_CONFIG_BYTE2_4A, F_RADIO_CONFIG_BYTE3_4A,
                    F_RADIO_CONFIG_BYTE4_4A, F_RADIO_CONFIG_BYTE5_4A})
    find_item(field)->set_value(0);
}

// 0x83

C_CP_NETWORK::C_CP_NETWORK(CODEPLUG_CONTEXT* owner)
    : C_CP_SECTION(owner, {.type = 0x83,
                           .layout = LAYOUT::own_version,
                           .length_minimum = 57,
                           .expected_length = 57}),
      data(owner),
      extra(owner) {
  // The four identity items exist only below version 6; from 6 a required offset to sub 0 takes
  // their place. make_network_item picks the four-argument constructor for the operator and length
  // items and the six-argument one for NETWORK_TYPE and the channel bounds.
  static constexpr ITEM_SPEC record[] = {
      {.maximum = 99},
      // The identity up to version 5; from 6 the network data offset and two bytes.
      {.cls = made, .field = F_NETWORK_TYPE, .gate = BELOW_6,
       .make = &make_network_item<C_CODE_NETWORK_TYPE>},
      {.cls = made, .field = F_NETWORK_OPERATOR_ID_H, .gate = BELOW_6,
       .make = &make_network_item<C_CODE_OPERATOR_ID>},
      {.cls = made, .field = F_LENGTH_OF_AREA, .gate = BELOW_6,
       .make = &make_network_item<C_CODE_AREA_LENGTH>},
      {.cls = made, .field = F_LENGTH_OF_ZONE, .gate = BELOW_6,
       .make = &make_network_item<C_CODE_AREA_LENGTH>},
      {.cls = offset, .gate = FROM_6, .sub = 0, .absent = ABSENT::empty, .required = true,
       .inline_child = true},
      {.gate = FROM_6},
      {.gate = FROM_6},
      {.field = F_NC1_CONTINUOUS},
      {.field = F_NC1_TIME_SHARED},
      {.field = F_NC2_CONTINUOUS},
      {.field = F_NC2_TIME_SHARED},
      {.field = F_NV_CONTINUOUS, .minimum = 1, .maximum = 16},
      {.field = F_NV_TIME_SHARED, .minimum = 1, .maximum = 16},
      {.field = F_NX1_CONTINUOUS},
      {.field = F_NX1_TIME_SHARED},
      {.field = F_NX2_CONTINUOUS},
      {.field = F_NX2_TIME_SHARED},
      {.field = F_NZ1, .minimum = 1},
      {.field = F_NZ2, .minimum = 1},
      {.field = F_ND1, .maximum = 31},
      {.field = F_ND2, .maximum = 31},
      {.field = F_NE, .maximum = 31},
      {.field = F_NI, .maximum = 31},
      {.field = F_NR, .maximum = 31},
      {.cls = word, .field = F_NT, .minimum = 103, .maximum = 1236, .step = 103},
      {.field = F_NW, .maximum = 60},
      {.field = F_TA, .minimum = 10, .maximum = 120, .step = 10},
      {.field = F_TB, .maximum = 60},
      {.field = F_TC, .maximum = 120, .step = 10},
      {.field = F_TD, .maximum = 70, .step = 5},
      {.field = F_TI, .maximum = 60},
      {.field = F_TJ, .maximum = 60, .step = 10},
      {.field = F_TN, .maximum = 10},
      {.field = F_TP, .maximum = 60},
      {.field = F_TS, .maximum = 10},
      {.field = F_TT, .maximum = 60, .step = 10},
      {.field = F_TW, .minimum = 10, .maximum = 120, .step = 10},
      {.cls = made, .field = F_NETWORK_DIALLING_PLAN,
       .make = &make_numbering_item<C_CODE_DIALLING_PLAN>},
      {.cls = freq, .field = F_RX_BASE_FREQ, .copy = COPY::by_value, .direction = 0},
      {.cls = freq, .field = F_TX_BASE_FREQ, .copy = COPY::by_value, .direction = 1},
      {.cls = word, .field = F_CHANNEL_NO_OFFSET, .maximum = 1023},
      {.cls = made, .field = F_LOWEST_CHANNEL_NUMBER, .minimum = 1, .maximum = 1023,
       .mask = 0xFFFF, .make = &make_network_item<C_CODE_CHANNEL_LOW>},
      {.cls = made, .field = F_HIGHEST_CHANNEL_NUMBER, .minimum = 1, .maximum = 1023,
       .mask = 0xFFFF, .make = &make_network_item<C_CODE_CHANNEL_HIGH>},
      // Bytes 53 to 55 from their high bits down.
      {.field = F_ANN_EMERGENCY_SCHEME, .maximum = 1, .step = ANY, .mask = 0x80},
      {.field = F_IGNORE_LAB_SUBFIELD, .maximum = 1, .step = ANY, .mask = 0x40},
      {.field = F_AUDIO_PATH, .maximum = 1, .step = ANY, .mask = 0x38},
      {.field = F_SYNCH_PATTERN_TYPE, .maximum = 1, .step = ANY, .mask = 0x06},
      {.field = F_REGISTRATION_ON_POWERUP, .maximum = 1, .step = ANY, .mask = 0x01},
      {.maximum = 1, .step = ANY, .mask = 0xF0},
      {.field = F_FLEXIBLE_CHANNEL_PLAN, .maximum = 1, .step = ANY, .mask = 0x08},
      {.maximum = 3, .step = ANY, .mask = 0x06},
      {.field = F_SHORT_ADDRESSING_PABX_CALLS, .maximum = 1, .step = ANY, .mask = 0x01},
      {.maximum = 1, .step = ANY, .mask = 0x80},
      {.field = F_TSC_ABB_DIAL_LIMIT, .maximum = 49, .mask = 0x7E},
      {.maximum = 1, .step = ANY, .mask = 0x01},
      // Two bytes up to version 4; from 5 the extras offset, which only a
      // read or a copy changes.
      {.gate = BELOW_5},
      {.gate = BELOW_5},
      {.cls = offset, .gate = FROM_5, .sub = 1, .mark = MARK::keep, .inline_child = true,
       .cleared = false},
  };
  // The array order gives the .sub numbers: 0 is data, 1 is extra.
  C_CP_SECTION* subs[] = {&data, &extra};
  describe(record, subs);
  // extra is written before data, the reverse of their sub numbering.
  set_write_order({&extra, &data});
}

// Makes sure row 0 exists, then writes the four identity items into it. Rows already present are
// kept, but row 0's identity columns are overwritten.
void C_CP_NETWORK::seed_network_data() {
  C_TBL_NETWORK_DATA& table = data.table();
  // Because of the &&, add_row is tried only when the table is empty. Its refusal leads to the
  // direct construction below.
  if (table.get_row_count() == 0 && !table.add_row()) {
    // A first row the table's rules refuse still takes the identity.
    table.create_row(0);
    table.set_row_default(0);
    // The count is raised only after row 0 is created and defaulted, so it never covers a row that
    // is not yet made.
    table.set_row_count(1);
  }
  static constexpr int identity[] = {F_NETWORK_TYPE, F_NETWORK_OPERATOR_ID_H, F_LENGTH_OF_AREA,
                                     F_LENGTH_OF_ZONE};
  // Columns 0 to 3 are ND_TYPE_COLUMN, ND_OPERATOR_COLUMN, ND_LA_COLUMN and ND_LZ_COLUMN, so
  // identity[] must keep this order.
  for (int col = 0; col < 4; ++col)
    table.set_cell_value(find_item(identity[col])->get_value(), 0, col);
}

// 0x8F

C_CP_CHANNEL_LISTS::C_CP_CHANNEL_LISTS(CODEPLUG_CONTEXT* owner)
    : C_CP_SECTION(owner, {.type = 0x8F, .length_minimum = 10, .expected_length = 10}),
      control(owner),
      plan(owner) {
  // Only the offsets in entries 1 and 2 name a sub; entries 3 and 4 name none.
  static constexpr ITEM_SPEC record[] = {
      {},
      {.cls = offset, .sub = 0, .mark = MARK::rows, .absent = ABSENT::empty},
      {.cls = offset, .sub = 1, .mark = MARK::rows, .absent = ABSENT::empty},
      {.cls = offset},  // spares, never followed
      {.cls = offset},
  };
  // Sub 0 is the control list and sub 1 the plan, matching the offsets' .sub values.
  C_CP_SECTION* subs[] = {&control, &plan};
  describe(record, subs);
}

// 0x96

C_CP_SECTION_96::C_CP_SECTION_96(CODEPLUG_CONTEXT* owner)
    : C_CP_SECTION(owner, {.type = 0x96, .length_minimum = 9, .expected_length = 12}),
      dealer(owner),
      ndd(owner) {
  // The three FROM_7 bytes and the BELOW_7 skip of three exclude each other, so each version has
  // exactly one of them.
  static constexpr ITEM_SPEC record[] = {
      // Below version 6 there is no dealer programmer list.
      {.cls = offset, .sub = 0, .mark = MARK::rows, .followed = FROM_6, .absent = ABSENT::empty},
      {.gate = FROM_7, .validated = ALWAYS},
      {.gate = FROM_7, .validated = ALWAYS},
      {.gate = FROM_7, .validated = ALWAYS},
      {.cls = skip, .gate = BELOW_7, .count = 3},
      {},
      {},
      {},
      {},
      {.cls = offset, .sub = 1, .mark = MARK::rows, .absent = ABSENT::empty},
  };
  // Sub 0 is dealer and sub 1 is ndd.
  C_CP_SECTION* subs[] = {&dealer, &ndd};
  describe(record, subs);
}

// 0x88

C_CP_HUNT::C_CP_HUNT(CODEPLUG_CONTEXT* owner)
    : C_CP_SECTION(owner, {.type = 0x88,
                           .layout = LAYOUT::own_version,
                           .length_minimum = 11,
                           .expected_length = 11}),
      lists(owner),
      channels(owner),
      access(owner) {
  // Byte 2's top bits differ by version: mask 0xFE below 5, mask 0xF0 at 5, and HOME_NETWORK in
  // 0xF0 from 6. Below version 2, entry 13 (alias 12) leads straight to the control channels; from
  // 2, entry 12 leads to the whole channels section.
  static constexpr ITEM_SPEC record[] = {
      // Byte 2 from its high bits down, by version.
      {.maximum = 127, .step = ANY, .mask = 0xFE, .gate = BELOW_5},
      {.maximum = 63, .step = ANY, .mask = 0xF0, .gate = ONLY_5},
      {.cls = made, .field = F_HOME_NETWORK, .maximum = 11, .mask = 0xF0, .gate = FROM_6,
       .make = &make_network_item<C_CODE_NETWORK_NO>},
      {.cls = made, .field = F_PREFERENTIAL_HUNT, .maximum = 2, .step = ANY, .mask = 0x0C,
       .gate = FROM_5, .make = &make_network_item<C_CODE_PREFERENTIAL_HUNT>},
      {.field = F_BACKGROUND_HUNT, .maximum = 1, .step = ANY, .mask = 0x02, .gate = FROM_5},
      {.cls = inverted, .field = F_SUPPRESS_COMPREHENSIVE_HUNT, .maximum = 1, .step = ANY,
       .mask = 0x01},
      // Byte 3.
      {.field = F_CHANNEL_VOTING_TIMER, .maximum = 60, .mask = 0xFC, .gate = BELOW_6},
      {.field = F_CONTROL_CHANNEL_CATEGORY, .maximum = 3, .step = ANY, .mask = 0x03,
       .gate = BELOW_6},
      {.step = ANY, .gate = FROM_6},
      {.cls = word, .field = F_REGISTRATION_INFO, .maximum = 32767, .gate = BELOW_5},
      // Only a read or a copy changes this offset.
      {.cls = offset, .gate = FROM_5, .sub = 0, .mark = MARK::keep, .absent = ABSENT::empty},
      {.cls = made, .field = F_HOME_ZONE, .maximum = 511, .mask = 0xFFFF,
       .make = &make_network_item<C_CODE_HOME_ZONE>},
      {.cls = offset, .gate = FROM_2, .sub = 1, .absent = ABSENT::empty},
      {.gate = BELOW_2, .alias = 12, .sub = 2, .mark = MARK::rows, .absent = ABSENT::empty},
      {.cls = offset, .sub = 3, .mark = MARK::rows, .absent = ABSENT::empty},
  };
  // The sub numbers are 0 lists, 1 channels, 2 channels.control and 3 access. channels.control is
  // listed on its own so that the pre-version-2 offset can reach it directly.
  C_CP_SECTION* subs[] = {&lists, &channels, &channels.control, &access};
  describe(record, subs);
  // Validate and check take byte 2 from its low bits up, and byte 3 likewise.
  static constexpr int ORDER[] = {5, 0, 4, 3, 1, 2, 7, 6, 8, 9, 10, 11, 12, 13, 14};
  // Byte 2 is taken as 5, 0 below version 5; as 5, 4, 3, 1 at 5; and as 5, 4, 3, 2 from 6. Each
  // runs from mask 0x01 up. In byte 3, entry 7 (0x03) comes before entry 6 (0xFC).
  set_validate_order(ORDER);
}

// Below version 2 only the control list is read, so emptying the plan table leaves no plan rows
// from before the read.
void C_CP_HUNT::after_read(int v) {
  // The control channels alone: there is no frequency plan yet.
  if (v < 2) channels.plan.table().clear_rows();
}

// The base copy runs first. The extra step applies only when this section's version is under 2,
// the scope is part, and the source is also a C_CP_HUNT; in any other case the dynamic_cast or the
// scope test skips it.
void C_CP_HUNT::copy_content(const C_CP_SECTION& other, COPY_SCOPE scope) {
  C_CP_SECTION::copy_content(other, scope);
  // The channel lists are copied whole whatever the version's offset leads to
  // (a whole copy has taken them already).
  if (const auto* hunt = dynamic_cast<const C_CP_HUNT*>(&other); scope == COPY_SCOPE::part && hunt && version() < 2)
    channels.copy_content(hunt->channels, scope);
}
