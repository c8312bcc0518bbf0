// Random images through the section engine: nested sections, shared bytes,
// words, gated and aliased entries, inline children, tables and offsets;
// decoding must stay inside the image, and a decoded tree must encode again
// into exactly size(1) bytes without touching the decode error flag.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "codeplug/item_spec.h"
#include "codeplug/network_tables.h"
#include "codeplug/section.h"
#include "codeplug/test_context.h"
#include "codeplug/test_table.h"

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
        {.cls = ITEM_CLASS::word, .field = 20, .maximum = 0xFFFF},
        {.cls = ITEM_CLASS::offset, .gate = {.from = 3}, .sub = 1, .required = true},
    };
    C_CP_SECTION* subs[] = {&middle, &leaf, &middle.list};
    describe(record, subs);
  }
};

// The network tables and the dependent items, finding each other through the
// context as in a trunked personality.
struct NETWORK : C_CP_SECTION {
  explicit NETWORK(CODEPLUG_CONTEXT* o) : C_CP_SECTION(o, 0x88, LENGTH::word) {
    using C = ITEM_CLASS;
    static constexpr ITEM_SPEC record[] = {
        {.cls = C::made, .field = F_NETWORK_TYPE, .make = &make_network_item<C_CODE_NETWORK_TYPE>},
        {.cls = C::made,
         .field = F_NETWORK_OPERATOR_ID_H,
         .make = &make_network_item<C_CODE_OPERATOR_ID>},
        {.cls = C::made, .field = F_LENGTH_OF_AREA, .make = &make_network_item<C_CODE_AREA_LENGTH>},
        {.cls = C::made,
         .field = F_HOME_ZONE,
         .mask = 0xFFFF,
         .make = &make_network_item<C_CODE_HOME_ZONE>},
        {.cls = C::made,
         .field = F_HOME_NETWORK,
         .maximum = 11,
         .make = &make_network_item<C_CODE_NETWORK_NO>},
        {.cls = C::made,
         .field = F_PREFERENTIAL_HUNT,
         .maximum = 2,
         .make = &make_network_item<C_CODE_PREFERENTIAL_HUNT>},
        {.cls = C::made,
         .field = F_LOWEST_SYSTEM_CHANNEL_NO,
         .minimum = 1,
         .maximum = 1023,
         .mask = 0xFFFF,
         .make = &make_network_item<C_CODE_SYS_CHANNEL_LOW>},
        {.cls = C::made,
         .field = F_HIGHEST_SYSTEM_CHANNEL_NO,
         .minimum = 1,
         .maximum = 1023,
         .mask = 0xFFFF,
         .make = &make_network_item<C_CODE_SYS_CHANNEL_HIGH>},
        {.minimum = 1, .maximum = 48},
        {.cls = C::table, .make_table = &make_network_table<C_TBL_CONTROL_CHANNEL>, .rows = 8},
        {.maximum = 48},
        {.cls = C::table, .make_table = &make_network_table<C_TBL_ACCESS_AUTH>, .rows = 10},
        {.minimum = 1, .maximum = 32},
        {.cls = C::table, .make_table = &make_network_table<C_TBL_FREQ_PLAN>, .rows = 12},
        {.minimum = 1, .maximum = 12},
        {.cls = C::table, .make_table = &make_network_table<C_TBL_NETWORK_DATA>, .rows = 14},
        {},
        {.cls = C::table, .make_table = &make_network_table<C_TBL_DEALER_PROG>, .rows = 16},
        {},
        {.cls = C::table, .make_table = &make_network_table<C_TBL_NDD>, .rows = 18},
    };
    describe(record);
  }
};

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

  // The network part from the same bytes: every rule looks its partners up.
  clear_decode_error();
  NETWORK network(&context);
  for (int field : {F_NETWORK_TYPE, F_NETWORK_OPERATOR_ID_H, F_LENGTH_OF_AREA, F_HOME_ZONE,
                    F_HOME_NETWORK, F_PREFERENTIAL_HUNT, F_LOWEST_SYSTEM_CHANNEL_NO,
                    F_HIGHEST_SYSTEM_CHANNEL_NO, F_CONTROL_CHANNEL_LIST, F_ACCESS_AUTHORISATION,
                    F_CHANNEL_FREQUENCY_PLAN, F_NETWORK_PROGRAMMER_DATA, F_PREFERENTIAL_NDD})
    context.trunked[field] = network.find_item(field);
  C_IMAGE_CURSOR at_start(image);
  network.read(at_start);
  network.validate(0, nullptr);
  clear_decode_error();
  std::vector<std::uint8_t> net_out(static_cast<std::size_t>(network.size(1)), 0xA5);
  C_IMAGE_CURSOR net_writer(net_out);
  if (!network.write(net_writer) || net_writer.position() != net_out.size()) std::abort();
  return 0;
}
