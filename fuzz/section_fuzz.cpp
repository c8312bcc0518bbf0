// Random images through the section engine: nested sections, shared bytes,
// words, gated and aliased entries, inline children, tables and offsets;
// decoding must stay inside the image, and a decoded tree must encode again
// into exactly size(1) bytes without touching the decode error flag. The
// model's own sections come from the section_fuzz_*.cpp files.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "codeplug/field_ids.h"
#include "codeplug/item_spec.h"
#include "section_fuzz.h"
#include "codeplug/test_table.h"

namespace {

struct LEAF : C_CP_SECTION {
  LEAF(CODEPLUG_CONTEXT* o, std::uint8_t type, LENGTH length) : C_CP_SECTION(o, type, length) {
    static constexpr ITEM_SPEC record[] = {
        {.field = F_CALL_IN_ABSENCE_TIMER, .maximum = 50},
        {.cls = ITEM_CLASS::word, .field = F_ALERT_TONE_ENABLE, .maximum = 4095, .mask = 0x0FFF},
        {.field = F_INDICATE_TRAFFIC_CHANNEL, .maximum = 1, .gate = {.from = 5}},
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
        {.field = F_ALERT_TONES_IN_NPD_CALLS, .maximum = 15, .mask = 0xF0},
        {.field = F_ALERT_TONES_IN_SHORT_DATA, .maximum = 15, .mask = 0x0F},
        {.cls = ITEM_CLASS::offset,
         .gate = {.from = 2},
         .sub = 1,
         .mark = MARK::rows,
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
        {.cls = ITEM_CLASS::word, .field = F_ANN_MINI_FLEET_NUMBER, .maximum = 0xFFFF},
        {.cls = ITEM_CLASS::offset, .gate = {.from = 3}, .sub = 1, .required = true},
    };
    C_CP_SECTION* subs[] = {&middle, &leaf, &middle.list};
    describe(record, subs);
  }
};

std::vector<SECTION_ROUND_TRIP>& round_trips() {
  static std::vector<SECTION_ROUND_TRIP> all;
  return all;
}

}  // namespace

SECTION_FUZZ_REGISTRATION::SECTION_FUZZ_REGISTRATION(SECTION_ROUND_TRIP round_trip) {
  round_trips().push_back(round_trip);
}

void round_trip_section(C_CP_SECTION& section, C_CP_SECTION& copy, std::span<std::uint8_t> image) {
  clear_decode_error();
  C_IMAGE_CURSOR cursor(image);
  section.read(cursor);
  section.validate(0, nullptr);
  copy.copy_from(section);
  encode_whole(section);
}

void encode_whole(C_CP_SECTION& section) {
  clear_decode_error();
  section.mark();
  std::vector<std::uint8_t> out(static_cast<std::size_t>(section.size(1)), 0xA5);
  C_IMAGE_CURSOR writer(out);
  if (!section.write(writer) || writer.position() != out.size() || get_decode_error()) std::abort();
}

// The first byte picks the codeplug version; the rest is the image.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  TEST_CONTEXT context;
  context.version = data[0] % 9;
  std::vector<std::uint8_t> image(data + 1, data + size);
  ROOT root(&context);
  ROOT copy(&context);
  round_trip_section(root, copy, image);
  for (SECTION_ROUND_TRIP round_trip : round_trips()) {
    context.trunked.clear();
    context.radio.clear();
    round_trip(context, image);
  }
  return 0;
}
