#include "codeplug/unit_section.h"

#include "codeplug/codeplug_context.h"
#include "codeplug/field_ids.h"
#include "codeplug/numbering_items.h"
#include "codeplug/string_items.h"

namespace {

using enum ITEM_CLASS;

constexpr long ANN_DIALLING_PLAN = 4;

// From version 6 a network with the ANN dialling plan validates the unit's
// numbering through its ANN items instead of the stored fields.
bool ann_numbering(CODEPLUG_CONTEXT* owner, int v) {
  C_CODE* plan = owner ? owner->trunked_item(F_NETWORK_DIALLING_PLAN) : nullptr;
  return v >= 6 && plan && plan->get_value() == ANN_DIALLING_PLAN;
}
bool mpt_numbering(CODEPLUG_CONTEXT* owner, int v) { return !ann_numbering(owner, v); }

// A flag sharing its byte: 0..1, any value of the range accepted.
constexpr ITEM_SPEC flag(int field, unsigned mask, int initial = 0) {
  return {.field = field, .maximum = 1, .step = -1, .mask = mask, .initial = initial};
}

// A numbering item of its own class on `mask` of its bytes.
template <class T>
constexpr ITEM_SPEC numbering(int field, unsigned mask, ENTRY_CONDITION when = nullptr) {
  return {.cls = made,
          .field = field,
          .mask = mask,
          .make = &make_numbering_item<T>,
          .validated_if = when};
}

template <class T>
constexpr ITEM_SPEC ann(int field) {
  return {.cls = made,
          .field = field,
          .gate = NEVER,
          .validated = VERSION_GATE{},
          .copy = COPY::none,
          .make = &make_ann_item<T>,
          .validated_if = &ann_numbering};
}

constexpr ITEM_SPEC fleet_number(int field) {
  return {.cls = word,
          .field = field,
          .minimum = 2001,
          .maximum = 6050,
          .mask = 0xFFFF,
          .validated_if = &mpt_numbering};
}

constexpr ITEM_SPEC dial_string(int field) {
  return {.cls = fixed_string, .field = field, .count = 14, .text_class = CHARS_DIAL};
}

// The sub-sections in describe's order.
enum { USER_OPTIONS, OWN_GROUPS, TEXT_STATUS, ADDRESS_BOOK };

constexpr ITEM_SPEC UNIT_RECORD[] = {
    {.cls = fixed_string,
     .field = F_INITIAL_TEXT_STRING,
     .text = "MPT",
     .count = 10,
     .text_class = CHARS_ANY},  // 0
    {.field = F_RADIO_PROMPT_LANGUAGE, .maximum = 8},
    // The MPT1327 numbering, entries 2 to 9.
    {.cls = ofs200,
     .field = F_OWN_PREFIX,
     .minimum = 200,
     .maximum = 327,
     .validated_if = &mpt_numbering},
    fleet_number(F_OWN_FLEET_INDIVIDUAL_NUMBER),
    numbering<C_CODE_UNIT_NO>(F_OWN_UNIT_NUMBER, 0xFFFF, &mpt_numbering),
    numbering<C_CODE_FLEET_HIGH_UNIT>(F_HIGHEST_UNIT_NUMB_IN_FLEET, 0xFFFF, &mpt_numbering),
    numbering<C_CODE_CALLABLE_LOW>(F_LOWEST_CALLABLE_UNIT_NUMBER, 0xFFFF, &mpt_numbering),
    numbering<C_CODE_CALLABLE_HIGH>(F_HIGHEST_CALLABLE_UNIT_NUMB, 0xFFFF, &mpt_numbering),
    fleet_number(F_OWN_FLEET_GROUP_NUMBER),
    numbering<C_CODE_GROUP_NO>(F_HIGHEST_GROUP_NUMBER, 0xFF, &mpt_numbering),
    // The same numbering as ANN items, entries 10 to 16 (lowest before highest).
    ann<C_ANN_OWN_NO_PREFIX>(F_ANN_OWN_NO_PREFIX),
    ann<C_ANN_FLEET_TYPE>(F_ANN_FLEET_TYPE),
    ann<C_ANN_OWN_FLEET_NUMBER>(F_ANN_OWN_FLEET_NUMBER),
    ann<C_ANN_MINI_FLEET_NUMBER>(F_ANN_MINI_FLEET_NUMBER),
    ann<C_ANN_UNIT_NUMBER>(F_ANN_OWN_INDV_UNIT_NUMBER),
    ann<C_ANN_UNIT_NUMBER>(F_ANN_LOWEST_CALLABLE_UNIT),
    ann<C_ANN_UNIT_NUMBER>(F_ANN_HIGHEST_CALLABLE_UNIT),
    // Byte 27, entries 17 to 24.
    flag(F_EMERGENCY_CALLS_ENABLED, 0x80),
    flag(F_BROADCAST_CALLS_ENABLED, 0x40),
    flag(F_INTER_PREFIX_CALLS_ENABLED, 0x20),
    flag(F_INTER_FLEET_CALLS_ENABLED, 0x10),
    flag(F_STATUS_CALLS_ENABLED, 0x08),
    flag(F_GROUP_CALLS_ENABLED, 0x04),
    flag(F_PSTN_CALLS_ENABLED, 0x02),
    flag(F_PABX_CALLS_ENABLED, 0x01),
    // Byte 28, entries 25 to 32.
    flag(F_EXT_EMERGENCY_LINE, 0x80),
    flag(F_EMERGENCY_CALL_BUT_ENABLE, 0x40),
    numbering<C_CODE_CALL_IN_ABSENCE>(F_CALL_IN_ABSENCE_ENABLE, 0x20),
    flag(F_SHORTFORM_DIALLING_ENABLED, 0x10),
    flag(F_STATUS_RELATED_TEXT, 0x08),
    numbering<C_CODE_GROUP_DIGITS>(F_TWO_THREE_DIGIT_GROUP_DIAL, 0x04),
    numbering<C_CODE_INDIV_DIGITS>(F_TWO_THREE_DIGIT_INDIV_DIAL, 0x02),
    flag(F_PRIORITY_CALLS_ENABLED, 0x01),
    // Byte 29, entries 33 to 39.
    flag(F_LOW_POWER_DISPATCHER, 0x80, 1),
    flag(F_INTER_FLEET_GRP_CALL_ENABLE, 0x40),
    {.field = F_OACSU_IMITATE_ENABLE, .maximum = 3, .step = -1, .mask = 0x30, .initial = 0},
    flag(F_EXTERNAL_ALARM_ENABLE, 0x08),
    flag(F_KEYPAD_LOCK, 0x04),
    flag(F_ACOUSTIC_FEEDBACK, 0x02),
    flag(F_CALL_BUTTON_ENABLE, 0x01),
    {.field = F_MINIMUM_ALERT_TONE_LEVEL},  // 40
    // Byte 31, entries 41 to 46: from version 7 the ring tone and a flag,
    // before it one legacy value that is read and never used.
    {.field = F_TELEPHONE_RING_TONE,
     .maximum = 7,
     .mask = 0xE0,
     .gate = {.from = 7},
     .validated = VERSION_GATE{}},
    {.maximum = 1,
     .step = -1,
     .mask = 0x10,
     .initial = 0,
     .gate = {.from = 7},
     .validated = VERSION_GATE{}},
    {.maximum = 15,
     .step = -1,
     .mask = 0xF0,
     .gate = {.below = 7},
     .validated = NEVER,
     .checked = false,
     .copy = COPY::none},
    // 44: EXTERNAL_ALARM_MODE, an item that carries no field number.
    {.maximum = 1, .step = -1, .mask = 0x08, .validated = VERSION_GATE{.from = 6}},
    flag(F_SHORTFORM_ENHANCED_ENABLED, 0x04, 1),
    {.field = F_DISPLAY_BACKLIGHT_MODE, .maximum = 2, .step = -1, .mask = 0x03, .initial = 0},
    {.field = F_EMERGENCY_CALL_BUTTON_DELAY, .maximum = 20},  // 47
    dial_string(F_EMERGENCY_CALL_BUTTON_NO),
    {.field = F_CALL_BUTTON_DELAY, .maximum = 20},
    dial_string(F_CALL_BUTTON_NO),
    // The first offset leads to the user options, below version 2 (in every
    // operation, writing too) straight to the own groups.
    {.cls = offset,
     .gate = {.from = 2},
     .validated = VERSION_GATE{},
     .sub = USER_OPTIONS,
     .descended = VERSION_GATE{},
     .written_by_version = true},  // 51
    {.gate = {.below = 2},
     .validated = NEVER,
     .alias = 51,
     .sub = OWN_GROUPS,
     .descended = NEVER,
     .written_by_version = true},
    // Status texts and address book: there while they have rows.
    {.cls = offset, .sub = TEXT_STATUS, .mark = MARK::rows},
    {.cls = offset, .sub = ADDRESS_BOOK, .mark = MARK::rows},
};
constexpr int UNIT_LENGTH = 67;
constexpr std::size_t ALARM_MODE = 44;

}  // namespace

C_CP_UNIT::C_CP_UNIT(CODEPLUG_CONTEXT* owner)
    : C_CP_SECTION(owner,
                   {.type = 0x84, .length_minimum = UNIT_LENGTH, .expected_length = UNIT_LENGTH}),
      user_options(owner),
      text_status(owner),
      address_book(owner),
      ann_own_groups_(owner, user_options.own_groups.table()) {
  C_CP_SECTION* subs[] = {&user_options, &user_options.own_groups, &text_status, &address_book};
  describe(UNIT_RECORD, subs);
  // L, T, the numbering (MPT1327 or ANN, by the plan), the flags of bytes 27
  // to 31 in the order they were always checked, then the rest and the offsets.
  static constexpr int ORDER[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                  14, 15, 16, 24, 23, 22, 21, 20, 19, 18, 17, 32, 31, 30,
                                  29, 28, 27, 26, 25, 39, 38, 37, 36, 35, 34, 33, 40, 46,
                                  45, 44, 42, 41, 47, 48, 49, 50, 51, 52, 53, 54};
  set_validate_order(ORDER);
  user_options.own_groups.table().set_view(&ann_own_groups_);
}

C_CODE& C_CP_UNIT::external_alarm_mode() { return *item_at(ALARM_MODE); }

void C_CP_UNIT::copy_content(const C_CP_SECTION& other, COPY_SCOPE scope) {
  C_CP_SECTION::copy_content(other, scope);
  // Below version 2 the first offset leads to the own groups alone; the
  // user options are copied all the same (a whole copy has taken them already).
  const auto* unit = dynamic_cast<const C_CP_UNIT*>(&other);
  if (scope == COPY_SCOPE::part && unit && unit != this && version() < 2)
    user_options.copy_content(unit->user_options, scope);
}
