// The unit, conventional and radio-wide tables and the numbering items,
// which find each other through the context as in a trunked personality.
#include "codeplug/numbering_items.h"
#include "codeplug/radio_tables.h"
#include "codeplug/unit_tables.h"
#include "section_fuzz.h"

namespace {

// Unlike the numbering factory, builds T from the owner and the spec's field alone.
template <class T>
std::unique_ptr<C_CODE> make_power(const ITEM_SPEC& spec, CODEPLUG_CONTEXT* owner) {
  return std::make_unique<T>(owner, spec.field);
}

// Section 0x84 with a two-byte length, joining the numbering items, the power levels and every
// table of the unit, conventional and radio-wide parts.
struct LISTS : C_CP_SECTION {
  explicit LISTS(CODEPLUG_CONTEXT* o) : C_CP_SECTION(o, 0x84, LENGTH::word) {
    using enum ITEM_CLASS;
    // The index comments name positions that later tables point at through .rows. The six tables
    // at 21..26 all point at the unbounded entry 20. The 0x93 and 0x99 tables point at none.
    static constexpr ITEM_SPEC record[] = {
        {.cls = made, .field = F_NETWORK_DIALLING_PLAN, .make = &make_numbering_item<C_CODE_DIALLING_PLAN>},
        {.cls = made, .field = F_CALL_IN_ABSENCE_ENABLE, .make = &make_numbering_item<C_CODE_CALL_IN_ABSENCE>},
        {.cls = made, .field = F_TWO_THREE_DIGIT_GROUP_DIAL, .make = &make_numbering_item<C_CODE_GROUP_DIGITS>},
        {.cls = made, .field = F_TWO_THREE_DIGIT_INDIV_DIAL, .make = &make_numbering_item<C_CODE_INDIV_DIGITS>},
        {.maximum = 1, .mask = 0x01},
        {.cls = made, .field = F_OWN_UNIT_NUMBER, .make = &make_numbering_item<C_CODE_UNIT_NO>},
        {.cls = made, .field = F_HIGHEST_UNIT_NUMB_IN_FLEET, .make = &make_numbering_item<C_CODE_FLEET_HIGH_UNIT>},
        {.cls = made, .field = F_LOWEST_CALLABLE_UNIT_NUMBER, .make = &make_numbering_item<C_CODE_CALLABLE_LOW>},
        {.cls = made, .field = F_HIGHEST_CALLABLE_UNIT_NUMB, .make = &make_numbering_item<C_CODE_CALLABLE_HIGH>},
        {.cls = made, .field = F_HIGHEST_GROUP_NUMBER, .make = &make_numbering_item<C_CODE_GROUP_NO>},
        {.cls = made, .field = F_LOW_POWER_LEVEL, .make = &make_power<C_CODE_POWER_LOW>},
        {.cls = made, .field = F_HIGH_POWER_LEVEL, .make = &make_power<C_CODE_POWER_HIGH>},
        {.field = F_SHORTFORM_DIAL_STRING_SIZE},   // 12: any width a byte holds
        {.field = F_SHORTFORM_ALPHNUM_NAME_SIZE},
        {.maximum = 25},  // 14
        {.cls = table, .make_table = &make_cp_table<C_TBL_OWN_GROUP>, .rows = 14},
        {.maximum = 40},  // 16
        {.cls = table, .make_table = &make_cp_table<C_TBL_ADDRESS_BOOK>, .rows = 16},
        {.minimum = 1, .maximum = 32},  // 18
        {.cls = table, .make_table = &make_cp_table<C_TBL_TEXT_STATUS>, .rows = 18},
        {},  // 20
        {.cls = table, .make_table = &make_cp_table<C_TBL_CONV_PERS>, .rows = 20},
        {.cls = table, .make_table = &make_cp_table<C_TBL_PERSONALITY_OFFSETS>, .rows = 20},
        {.cls = table, .make_table = &make_cp_table<C_TBL_SECTION_81>, .rows = 20},
        {.cls = table, .make_table = &make_cp_table<C_TBL_SECTION_7F>, .rows = 20},
        {.cls = table, .make_table = &make_cp_table<C_TBL_SOFTPOT_OFFSETS>, .rows = 20},
        {.cls = table, .make_table = &make_cp_table<C_TBL_SECTION_35>, .rows = 20},
        {.cls = table, .make_table = &make_cp_table<C_TBL_SECTION_93>},
        {.cls = table, .make_table = &make_cp_table<C_TBL_SECTION_99>},
    };
    describe(record);
  }
};

void round_trip_lists(TEST_CONTEXT& context, std::span<std::uint8_t> image) {
  LISTS lists(&context);
  // Positions 0..13 hold every made item and the two shortform size fields. The null test skips
  // any position that has no item, and each found item is keyed by its own id rather than its
  // position.
  for (std::size_t i = 0; i < 14; ++i)
    if (C_CODE* item = lists.item_at(i)) context.trunked[item->get_id()] = item;
  // Gives the radio-wide lookups the same entries, so the power levels and sizes resolve under
  // either map.
  context.radio = context.trunked;
  // Added after the radio map was copied, so only the trunked lookups see the own-group table.
  context.trunked[F_OWN_GROUP_NUMBERS] = lists.find_item(F_OWN_GROUP_NUMBERS);
  LISTS copy(&context);
  // The copy shares the context, whose maps still point at the first section's items.
  round_trip_section(lists, copy, image);
}

const SECTION_FUZZ_REGISTRATION registered(&round_trip_lists);

}  // namespace
