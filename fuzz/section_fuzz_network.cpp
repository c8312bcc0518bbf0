// The network tables and the dependent network items, finding each other
// through the context as in a trunked personality.
#include "codeplug/network_items.h"
#include "codeplug/network_tables.h"
#include "section_fuzz.h"

namespace {

// Section 0x88 with a two-byte length, laid out by the record below, used to read and write the
// network tables and their dependent items.
struct NETWORK : C_CP_SECTION {
  explicit NETWORK(CODEPLUG_CONTEXT* o) : C_CP_SECTION(o, 0x88, LENGTH::word) {
    using C = ITEM_CLASS;
    // Each table's .rows gives the position of the entry just before it in this record. For
    // example, the control-channel table's 8 points at the entry bounded 1..48, and the
    // network-data table's 14 points at the one bounded 1..12. The entries at 16 and 18 carry no
    // bounds.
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
        {.cls = C::table, .make_table = &make_cp_table<C_TBL_CONTROL_CHANNEL>, .rows = 8},
        {.maximum = 48},
        {.cls = C::table, .make_table = &make_cp_table<C_TBL_ACCESS_AUTH>, .rows = 10},
        {.minimum = 1, .maximum = 32},
        {.cls = C::table, .make_table = &make_cp_table<C_TBL_FREQ_PLAN>, .rows = 12},
        {.minimum = 1, .maximum = 12},
        {.cls = C::table, .make_table = &make_cp_table<C_TBL_NETWORK_DATA>, .rows = 14},
        {},
        {.cls = C::table, .make_table = &make_cp_table<C_TBL_DEALER_PROG>, .rows = 16},
        {},
        {.cls = C::table, .make_table = &make_cp_table<C_TBL_NDD>, .rows = 18},
    };
    // Builds the section's items and tables from the record, so find_item can be used only after
    // this constructor returns.
    describe(record);
  }
};

void round_trip_network(TEST_CONTEXT& context, std::span<std::uint8_t> image) {
  NETWORK network(&context);
  // Registers the first section's items under their field ids in context.trunked, where the
  // dependent network items look their partners up. The copy is built afterwards on the same
  // context, so it finds the same entries.
  for (int field : {F_NETWORK_TYPE, F_NETWORK_OPERATOR_ID_H, F_LENGTH_OF_AREA, F_HOME_ZONE,
                    F_HOME_NETWORK, F_PREFERENTIAL_HUNT, F_LOWEST_SYSTEM_CHANNEL_NO,
                    F_HIGHEST_SYSTEM_CHANNEL_NO, F_CONTROL_CHANNEL_LIST, F_ACCESS_AUTHORISATION,
                    F_CHANNEL_FREQUENCY_PLAN, F_NETWORK_PROGRAMMER_DATA, F_PREFERENTIAL_NDD})
    context.trunked[field] = network.find_item(field);
  NETWORK copy(&context);
  // Decodes the input into one section and round-trips it through the copy.
  round_trip_section(network, copy, image);
}

const SECTION_FUZZ_REGISTRATION registered(&round_trip_network);

}  // namespace
