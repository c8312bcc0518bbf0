#include <gtest/gtest.h>

#include <map>
#include <set>

#include "codeplug/window_table.h"
#include "kit_stub.h"

namespace {

TEST(DealerWindowTable, HoldsItsRecordsInOrderThenTheZeroRecord) {
  const auto table = window_table();
  ASSERT_EQ(table.size(), 64u);
  EXPECT_EQ(table[0].name, "W_PRINT_START");
  EXPECT_EQ(table[3].id, 30030);
  EXPECT_EQ(table[28].kind, WINDOW_KIND_DETAILS);
  EXPECT_EQ(table[60].name, "W_DATA_WINDOW");
  EXPECT_EQ(table[60].kind, WINDOW_KIND_LABELS);
  EXPECT_EQ(table[62].name, "W_PRINT_SOFTPOT");
  EXPECT_EQ(table[63].name, "");
  EXPECT_EQ(table[63].id, 0);
  std::map<WINDOW_KIND, int> kinds;
  for (const auto& w : table.first(63)) ++kinds[w.kind];
  EXPECT_EQ(kinds, (std::map<WINDOW_KIND, int>{{WINDOW_KIND_NETWORK, 12},
                                               {WINDOW_KIND_PERSONALITY, 16},
                                               {WINDOW_KIND_DETAILS, 1},
                                               {WINDOW_KIND_DIALOG, 19},
                                               {WINDOW_KIND_TUNING, 12},
                                               {WINDOW_KIND_LABELS, 1},
                                               {WINDOW_KIND_PRINT, 2}}));
}

TEST(DealerWindowTable, LookupsByIdNameAndObject) {
  const auto table = window_table();
  EXPECT_EQ(find_window_by_id(20104), &table[13]);
  EXPECT_EQ(find_window_by_id(20103), &table[16]);
  EXPECT_EQ(find_window_by_id(20100), &table[10]);   // the first of the three read records
  EXPECT_EQ(find_window_by_id(20005 + 65536), &table[0]);
  EXPECT_EQ(find_window_by_id(22000), &table[63]);   // behind the first id 0
  EXPECT_EQ(find_window_by_id(0), &table[63]);
  int index = -1;
  EXPECT_EQ(find_window_by_name("W_PRINT_SOFTPOT", &index), &table[62]);
  EXPECT_EQ(index, 62);
  EXPECT_EQ(find_window_by_name("W_RADIO_WRITE", &index), &table[13]);
  EXPECT_EQ(find_window_by_name("w_print_softpot"), &table[63]);

  kit::WindowObject* open = kit_stub_object();
  table[41].open_window = open;
  EXPECT_EQ(find_window_by_object(open), &table[41]);
  table[62].open_window = open;  // behind the search limit: never found this way
  table[41].open_window = nullptr;
  EXPECT_EQ(find_window_by_object(open), &table[63]);
  EXPECT_EQ(find_window_by_object(nullptr), &table[63]);
  table[62].open_window = nullptr;
}

TEST(DealerWindowTable, IterationGivesEveryRecordThenTheZeroRecord) {
  const auto table = window_table();
  EXPECT_EQ(first_window(), &table[0]);
  for (int i = 1; i <= 62; ++i) EXPECT_EQ(next_window(), &table[static_cast<std::size_t>(i)]);
  EXPECT_EQ(next_window(), &table[63]);
  EXPECT_EQ(next_window(), &table[63]);
  EXPECT_EQ(next_window(), &table[63]);
  EXPECT_EQ(first_window(), &table[0]);
}

TEST(DealerWindowTable, TitlesAreFreed) {
  find_window_by_name("W_TIMERS")->title = "Timers";
  free_window_titles();
  EXPECT_EQ(find_window_by_name("W_TIMERS")->title, "");
}

}  // namespace
