/*
 * Checks that the network window table holds 22 records, with network windows at 6 to 17 and a
 * zero-id record at the end, and that looking up an id or name not in the table returns that last
 * record.
 */
#include <gtest/gtest.h>

#include "codeplug/window_table.h"

namespace {

TEST(NetworkWindowTable, HoldsItsOwnWindowsThenTheZeroRecord) {
  const auto table = window_table();
  ASSERT_EQ(table.size(), 22u);
  EXPECT_EQ(table[1].name, "W_CONFIGURE_NETWORK");
  EXPECT_EQ(table[1].id, 20034);
  EXPECT_EQ(table[6].name, "W_MPT_NETWORK_SPECIFIC");
  EXPECT_EQ(table[17].name, "W_NETWORK_PROGRAMMER_DATA");
  for (std::size_t i = 6; i < 18; ++i) EXPECT_EQ(table[i].kind, WINDOW_KIND_NETWORK) << i;
  EXPECT_EQ(table[20].name, "W_PRINT_SOFTPOT");
  EXPECT_EQ(table[21].id, 0);
  // The dealer-only windows are not there.
  EXPECT_EQ(find_window_by_id(20104), &table[21]);
  EXPECT_EQ(find_window_by_name("W_RADIO_INFO"), &table[21]);
  EXPECT_EQ(find_window_by_id(20022), &table[15]);
}

}  // namespace
