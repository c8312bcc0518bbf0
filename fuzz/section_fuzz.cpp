// Random images through the section engine: nested sections, shared bytes,
// words, gated and aliased entries, inline children, tables and offsets,
// then through the internal part; decoding must stay inside the image, and
// a decoded tree must encode again into exactly size(1) bytes without
// touching the decode error flag.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "codeplug/field_def.h"
#include "codeplug/internal_sections.h"
#include "codeplug/item_spec.h"
#include "codeplug/numbering_items.h"
#include "codeplug/radio_tables.h"
#include "codeplug/section.h"
#include "codeplug/unit_tables.h"
#include "codeplug/test_context.h"
#include "codeplug/test_table.h"
#include "services/c_error.h"

namespace {

struct LEAF : C_CP_SECTION {
  LEAF(CODEPLUG_CONTEXT* o, std::uint8_t type, LENGTH length) : C_CP_SECTION(o, type, length) {
    static constexpr ITEM_SPEC record[] = {
        {.field = 43, .maximum = 50},
        {.cls = ITEM_CLASS::word, .field = 12, .maximum = 4095, .mask = 0x0FFF},
        {.field = 113, .maximum = 1, .gate = {.from = 5}},
        {.cls = ITEM_CLASS::skip, .gate = {.below = 5}, .count = 3},
    };
    describe(record);
  }
};

struct LIST : C_CP_SECTION {
  explicit LIST(CODEPLUG_CONTEXT* o) : C_CP_SECTION(o, 0x89) {
    static constexpr ITEM_SPEC record[] = {
        {.maximum = 40},
        {.cls = ITEM_CLASS::table, .make_table = &make_test_table<40, 2, 0xFFFF>, .rows = 0},
    };
    describe(record);
  }
};

struct MIDDLE : C_CP_SECTION {
  LEAF leaf;
  LIST list;
  explicit MIDDLE(CODEPLUG_CONTEXT* o)
      : C_CP_SECTION(o, 0x86, LENGTH::word), leaf(o, 0x33, LENGTH::word_from_7), list(o) {
    static constexpr ITEM_SPEC record[] = {
        {.cls = ITEM_CLASS::offset, .sub = 0, .inline_child = true},
        {.field = 10, .maximum = 15, .mask = 0xF0},
        {.field = 11, .maximum = 15, .mask = 0x0F},
        {.cls = ITEM_CLASS::offset, .gate = {.from = 2}, .sub = 1, .mark = MARK::rows,
         .absent = ABSENT::empty},
    };
    C_CP_SECTION* subs[] = {&leaf, &list};
    describe(record, subs);
  }
};

struct ROOT : C_CP_SECTION {
  MIDDLE middle;
  LEAF leaf;
  explicit ROOT(CODEPLUG_CONTEXT* o)
      : C_CP_SECTION(o, {.type = 0x30, .layout = LAYOUT::own_version}),
        middle(o),
        leaf(o, 0x31, LENGTH::word) {
    static constexpr ITEM_SPEC record[] = {
        {.cls = ITEM_CLASS::offset, .gate = {.from = 2}, .sub = 0},
        {.gate = {.below = 2}, .alias = 0, .sub = 2, .mark = MARK::rows},
        {.cls = ITEM_CLASS::word, .field = 20, .maximum = 0xFFFF},
        {.cls = ITEM_CLASS::offset, .gate = {.from = 3}, .sub = 1, .required = true},
    };
    C_CP_SECTION* subs[] = {&middle, &leaf, &middle.list};
    describe(record, subs);
  }
};

// Every unit, conventional and radio-wide table and the numbering items,
// which find each other through the context as in a trunked personality.
template <class T>
std::unique_ptr<C_CODE> make_power(const ITEM_SPEC& spec, CODEPLUG_CONTEXT* owner) {
  return std::make_unique<T>(owner, spec.field);
}

struct LISTS : C_CP_SECTION {
  explicit LISTS(CODEPLUG_CONTEXT* o) : C_CP_SECTION(o, 0x84, LENGTH::word) {
    using enum ITEM_CLASS;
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

void round_trip_lists(TEST_CONTEXT& context, std::vector<std::uint8_t>& image) {
  clear_decode_error();
  LISTS lists(&context);
  for (std::size_t i = 0; i < 14; ++i)
    if (C_CODE* item = lists.item_at(i)) context.trunked[item->get_id()] = item;
  context.radio = context.trunked;
  context.trunked[F_OWN_GROUP_NUMBERS] = lists.find_item(F_OWN_GROUP_NUMBERS);
  C_IMAGE_CURSOR cursor(image);
  lists.read(cursor);
  lists.validate(0, nullptr);
  LISTS copy(&context);
  copy.copy_from(lists);
  clear_decode_error();
  std::vector<std::uint8_t> out(static_cast<std::size_t>(lists.size(1)), 0xA5);
  C_IMAGE_CURSOR writer(out);
  if (!lists.write(writer) || writer.position() != out.size() || get_decode_error()) std::abort();
  context.trunked.clear();
  context.radio.clear();
}

// The internal part, at the program-wide version: a write either fills
// exactly size(1) bytes of its room or says why it could not.
void round_trip_internal_part(TEST_CONTEXT& context, std::vector<std::uint8_t>& image) {
  set_codeplug_version_source([v = context.version] { return v; });
  clear_decode_error();
  C_CP_INTERNAL internal(&context);
  C_IMAGE_CURSOR cursor(image);
  internal.read(cursor);
  internal.validate(0, nullptr);
  C_CP_INTERNAL copy(&context);
  copy.copy_from(internal);
  clear_decode_error();
  last_error.set(0, 0);
  internal.mark();
  const auto whole = static_cast<std::size_t>(internal.size(1));
  std::vector<std::uint8_t> out(INTERNAL_PART_BYTES + 16, 0xA5);
  C_IMAGE_CURSOR writer(out);
  const bool written = internal.write(writer);
  if (written ? writer.position() != whole : last_error.code != INTERNAL_PART_TOO_LARGE)
    std::abort();
  if (get_decode_error() || out[INTERNAL_PART_BYTES] != 0xA5) std::abort();
}

}  // namespace

// The first byte picks the codeplug version; the rest is the image.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  TEST_CONTEXT context;
  context.version = data[0] % 9;
  std::vector<std::uint8_t> image(data + 1, data + size);
  clear_decode_error();
  ROOT root(&context);
  C_IMAGE_CURSOR cursor(image);
  root.read(cursor);
  root.validate(0, nullptr);
  ROOT copy(&context);
  copy.copy_from(root);
  clear_decode_error();
  root.mark();
  std::vector<std::uint8_t> out(static_cast<std::size_t>(root.size(1)), 0xA5);
  C_IMAGE_CURSOR writer(out);
  if (!root.write(writer) || writer.position() != out.size() || get_decode_error()) std::abort();
  round_trip_lists(context, image);
  round_trip_internal_part(context, image);
  return 0;
}
