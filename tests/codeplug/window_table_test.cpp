/*
 * Checks the per-edition window tables, each an array of window records that ends in a zero record
 * with id 0 and an empty name. Every lookup by id, name or open object, and the first/next cursor,
 * answers that zero record when nothing matches. window_table() gives a view onto the selected
 * edition's own records, so changes made through it are seen by the lookups and last until undone;
 * each test therefore clears what it sets. The dealer and network editions are checked for their
 * sizes, record order and kind counts, and for keeping their state apart, and the empty EDITION is
 * shown to hold only the zero record.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "codeplug/edition.h"
#include "codeplug/field_def.h"
#include "codeplug/window_table.h"
#include "kit_stub.h"

namespace window_table_test {
namespace {

// Both editions run in this one binary; each test picks its own.
template <const EDITION& (*EDITION_OF)()>
class EditionTest : public ::testing::Test {
 protected:
  // The edition is global program state, so it is chosen before each test through the function the
  // fixture is instantiated with.
  void SetUp() override { set_edition(EDITION_OF()); }
  // Selecting an empty edition leaves a one-record table behind, so no test inherits another
  // test's edition.
  void TearDown() override { set_edition(EDITION{}); }
};
using DealerWindowTable = EditionTest<dealer_edition>;
using NetworkWindowTable = EditionTest<network_edition>;

TEST_F(DealerWindowTable, HoldsItsRecordsInOrderThenTheZeroRecord) {
  // A view onto the edition's records rather than a copy: the writes to open_window further down
  // change the very records the lookups search.
  const auto table = window_table();
  // 63 records plus the closing zero record.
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
  // Only the 63 real records are counted; the seven counts below add up to 63 (12+16+1+19+12+1+2).
  for (const auto& w : table.first(63)) ++kinds[w.kind];
  EXPECT_EQ(kinds, (std::map<WINDOW_KIND, int>{{WINDOW_KIND_NETWORK, 12},
                                               {WINDOW_KIND_PERSONALITY, 16},
                                               {WINDOW_KIND_DETAILS, 1},
                                               {WINDOW_KIND_DIALOG, 19},
                                               {WINDOW_KIND_TUNING, 12},
                                               {WINDOW_KIND_LABELS, 1},
                                               {WINDOW_KIND_PRINT, 2}}));
}

TEST_F(DealerWindowTable, LookupsByIdNameAndObject) {
  const auto table = window_table();
  EXPECT_EQ(find_window_by_id(20104), &table[13]);
  // Ids are not in numeric order: 20104 sits at 13 before 20103 at 16, so the search goes in table
  // order rather than by value.
  EXPECT_EQ(find_window_by_id(20103), &table[16]);
  EXPECT_EQ(find_window_by_id(20100), &table[10]);   // the first of the three read records
  // Record 0 must also answer to 20005 + 65536, a value past the 16-bit range, so the search does
  // not compare the whole int.
  EXPECT_EQ(find_window_by_id(20005 + 65536), &table[0]);
  EXPECT_EQ(find_window_by_id(22000), &table[63]);   // behind the first id 0
  // Searching for 0 finds the zero record itself, which is also what a miss returns.
  EXPECT_EQ(find_window_by_id(0), &table[63]);
  int index = -1;
  // The optional index out-parameter receives the position of the match.
  EXPECT_EQ(find_window_by_name("W_PRINT_SOFTPOT", &index), &table[62]);
  EXPECT_EQ(index, 62);
  EXPECT_EQ(find_window_by_name("W_RADIO_WRITE", &index), &table[13]);
  // Names match case-sensitively: the lower-case spelling misses and gets the zero record.
  EXPECT_EQ(find_window_by_name("w_print_softpot"), &table[63]);

  kit::WindowObject* open = kit_stub_object();
  table[41].open_window = open;
  EXPECT_EQ(find_window_by_object(open), &table[41]);
  table[62].open_window = open;  // behind the search limit: never found this way
  table[41].open_window = nullptr;
  // With record 41 cleared, the object is set nowhere the search reaches, so the zero record comes
  // back.
  EXPECT_EQ(find_window_by_object(open), &table[63]);
  // Null matches none of the records ahead of the zero record, so it too gets the zero record.
  EXPECT_EQ(find_window_by_object(nullptr), &table[63]);
  // The table is shared state: left set, this pointer would reach later tests.
  table[62].open_window = nullptr;
}

TEST_F(DealerWindowTable, IterationGivesEveryRecordThenTheZeroRecord) {
  const auto table = window_table();
  // first_window() resets a shared cursor to record 0; next_window() then advances it one record
  // per call.
  EXPECT_EQ(first_window(), &table[0]);
  for (int i = 1; i <= 62; ++i) EXPECT_EQ(next_window(), &table[static_cast<std::size_t>(i)]);
  // Past record 62 the cursor stops on the zero record and stays there however often next_window()
  // is called.
  EXPECT_EQ(next_window(), &table[63]);
  EXPECT_EQ(next_window(), &table[63]);
  EXPECT_EQ(next_window(), &table[63]);
  // Calling first_window() again restarts the walk from record 0.
  EXPECT_EQ(first_window(), &table[0]);
}

TEST_F(DealerWindowTable, TitlesAreFreed) {
  find_window_by_name("W_TIMERS")->title = "Timers";
  // Every record's title is emptied, so a title set by name no longer shows.
  free_window_titles();
  EXPECT_EQ(find_window_by_name("W_TIMERS")->title, "");
}

TEST_F(NetworkWindowTable, HoldsItsOwnWindowsThenTheZeroRecord) {
  const auto table = window_table();
  // 21 windows plus the zero record.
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
  // Id 20022 exists in both editions, but here it is at position 15.
  EXPECT_EQ(find_window_by_id(20022), &table[15]);
}

TEST(Editions, EachRecordHoldsWhatItsProgramDiffersIn) {
  struct CASE {
    const EDITION& edition;
    std::size_t windows;
    std::uint32_t mask;
    WINDOW_KIND view_only;
    std::string_view main_window, configure_window, help_file, manual_file, kit_number;
  };
  // The values each edition must carry; the dealer edition makes network windows view-only, the
  // network edition personality windows.
  const CASE cases[] = {
      {dealer_edition(), 64, EDITION_DEALER, WINDOW_KIND_NETWORK, "W_MAIN_DEALER", "W_CONFIGURE",
       "qpahlp_d.", "qpaumd.", "TXKR5083A"},
      {network_edition(), 22, EDITION_NETWORK, WINDOW_KIND_PERSONALITY, "W_MAIN_NETWORK_EDITOR",
       "W_CONFIGURE_NETWORK", "qpahlp_n.", "qpaumn.", "TXKR5084A"},
  };
  for (const auto& c : cases) {
    set_edition(c.edition);
    const EDITION& e = program_edition();
    SCOPED_TRACE(e.main_window);
    EXPECT_EQ(window_table().size(), c.windows);
    // The table served is the edition's own storage, not a copy of it.
    EXPECT_EQ(window_table().data(), c.edition.windows.data());
    EXPECT_EQ(e.edition_mask, c.mask);
    EXPECT_EQ(e.view_only_kind, c.view_only);
    EXPECT_EQ(e.main_window, c.main_window);
    EXPECT_EQ(e.configure_window, c.configure_window);
    EXPECT_EQ(e.help_file, c.help_file);
    EXPECT_EQ(e.manual_file, c.manual_file);
    EXPECT_EQ(e.kit_number, c.kit_number);
  }
  // A plain TEST has no fixture teardown, so the empty edition is restored by hand.
  set_edition(EDITION{});
}

TEST(Editions, EachKeepsTheStateOfItsOwnTable) {
  kit::WindowObject* open = kit_stub_object();
  set_edition(dealer_edition());
  // The same id exists in both editions, but each edition has its own record for it.
  find_window_by_id(20022)->title = "Timers";
  find_window_by_id(20022)->open_window = open;
  set_edition(network_edition());
  // Under the network edition neither the title nor the open object set in the dealer table shows.
  EXPECT_EQ(find_window_by_id(20022)->title, "");
  EXPECT_EQ(find_window_by_object(open)->id, 0);
  set_edition(dealer_edition());
  // Back in the dealer edition, the object still leads to the record that kept its title.
  EXPECT_EQ(find_window_by_object(open)->title, "Timers");
  find_window_by_id(20022)->open_window = nullptr;
  free_window_titles();
  set_edition(EDITION{});
}

// Before a program sets its edition every lookup answers the zero record.
TEST(Editions, WithoutOneEveryLookupGivesTheZeroRecord) {
  set_edition(EDITION{});
  // The empty edition holds only the zero record.
  EXPECT_EQ(window_table().size(), 1u);
  EXPECT_EQ(program_edition().edition_mask, 0u);
  EXPECT_EQ(find_window_by_id(20005)->id, 0);
  EXPECT_EQ(find_window_by_name("W_PRINT_START")->name, "");
  EXPECT_EQ(find_window_by_object(kit_stub_object())->id, 0);
  // Both cursor calls stay on that single record.
  EXPECT_EQ(first_window(), window_table().data());
  EXPECT_EQ(next_window(), window_table().data());
}

}  // namespace
}  // namespace window_table_test
