// The network tables: their rows in the image, the rules across rows, and
// deletions they refuse.
#include <cstdint>

#include "codeplug/image_cursor.h"
#include "codeplug/network_fixture.h"
#include "section_images.h"

namespace network_tables_test {
namespace {

using BYTES = std::vector<std::uint8_t>;
using NAMES = std::vector<std::string>;

// Tests for the network tables: how each table lays a row out in the image, the rules that tie
// cells and rows together, and the deletions it refuses. Each test loads rows into the fixture's
// tables with fill, then checks encoding, check_cell_value, validate or delete_row. The fixture's
// port records message boxes, so tests clear port.boxes before a call whose box they inspect.
// raws() is taken before a refused deletion and compared after it, to show the refusal left every
// table unchanged.
BYTES encode(C_CP_TABLE& table) { return section_images::encode_table(table); }

TEST_F(NetworkTest, RowsLieInTheImageAsTheRadioKeepsThem) {
  // The dealer table is built here over its own count byte; every other table in the cases comes
  // from the fixture.
  C_CODE_BYTE dealer_count{&context, NO_FIELD, 0, 255, 1, 0xFF};
  C_TBL_DEALER_PROG dealer{&context, &dealer_count};
  struct CASE {
    C_CP_TABLE* table;
    std::vector<long> row;
    BYTES bytes;
  };
  const CASE cases[] = {
      {&channels, {1, 0, 1023}, {0x83, 0xFF}},
      {&access, {2, 5, 300}, {0x95, 0x2C}},
      {&ndd, {1, 3, 0x155, 5, 9}, {0xA3, 0xAA, 0xD9}},  // priority 1 stored as 10
      {&data, {1, 3, 9, 4}, {0x01, 0x03, 0x09, 0x04}},
      {&dealer, {21, 2}, {0x56}},
      {&plan,
       {0x102, 403'000'000, 410'012'500},
       {0x01, 0x02, 0x18, 0x05, 0x4A, 0xC0, 0x18, 0x70, 0x4B, 0x54}},
  };
  for (const CASE& c : cases) {
    C_CP_TABLE& t = *c.table;
    fill(t, {c.row});
    const BYTES bytes = encode(t);
    EXPECT_EQ(bytes, c.bytes) << t.get_id();
    EXPECT_EQ(t.get_size(0), static_cast<int>(c.bytes.size())) << t.get_id();

    BYTES image = bytes;
    image.push_back(0x77);  // the byte after the row stays unread
    C_IMAGE_CURSOR cursor(image);
    clear_decode_error();
    // The count is set to 1 before the read, and the cursor must then stop right after the one
    // row's bytes, leaving the trailing 0x77 unread.
    t.set_row_count(1);
    t.read(cursor);
    EXPECT_EQ(cursor.position(), bytes.size()) << t.get_id();
    for (int col = 0; col < t.columns(); ++col)
      EXPECT_EQ(t.get_cell_value(0, col), c.row[static_cast<std::size_t>(col)]) << t.get_id();
  }
}

TEST_F(NetworkTest, ControlChannelsAreUniqueAndAHomeChannelStaysWhileHuntingPrefersOne) {
  fill(channels, {{0, 1, 5}, {0, 0, 6}});
  // Moving row 0's control channel to row 1's 6 is a duplicate, and the box names the control
  // column.
  EXPECT_EQ(channels.check_cell_value(6, 0, CC_CONTROL_COLUMN, 1), CHECK_DUPLICATE);
  EXPECT_EQ(boxed_field(), "CONTROL_CHANNEL_CONTROL");
  EXPECT_EQ(channels.check_cell_value(7, 0, CC_CONTROL_COLUMN, 0), CHECK_VALID);
  // A control channel of 0 is out of range, but a home flag of 0 is allowed while hunting has no
  // preference.
  EXPECT_EQ(channels.check_cell_value(0, 0, CC_CONTROL_COLUMN, 0), CHECK_INVALID);
  EXPECT_EQ(channels.check_cell_value(0, 0, CC_HOME_COLUMN, 0), CHECK_VALID);

  // With hunting set to prefer, clearing the only home flag (row 0) is a dependent-range failure
  // that names PREFERENTIAL_HUNT.
  hunt.set_value(1);
  const std::vector<int> before = raws();
  EXPECT_EQ(channels.check_cell_value(0, 0, CC_HOME_COLUMN, 1), CHECK_DEPENDENT_RANGE);
  EXPECT_EQ(boxed_field(), "CONTROL_CHANNEL_HOME");
  EXPECT_EQ(listed(), NAMES{"PREFERENTIAL_HUNT"});
  port.boxes.clear();
  // Row 0 holds the only home channel, so deleting it is refused for the same reason, and raws()
  // shows nothing moved; row 1 can still be deleted.
  EXPECT_FALSE(channels.delete_row(0));
  EXPECT_EQ(boxed_field(), "CONTROL_CHANNEL_HOME");
  EXPECT_EQ(listed(), NAMES{"PREFERENTIAL_HUNT"});
  EXPECT_EQ(raws(), before);
  EXPECT_TRUE(channels.delete_row(1));
  EXPECT_EQ(channels.get_row_count(), 1);

  // A copied row doubles its channel, which only validation with the list on finds.
  EXPECT_TRUE(channels.add_row());
  EXPECT_EQ(channels.get_cell_value(1, CC_CONTROL_COLUMN), 5);
  EXPECT_FALSE(channels.validate(0));
  invalid_field_list.set_enabled(0);
  EXPECT_TRUE(channels.validate(0));
}

TEST_F(NetworkTest, AccessAuthorisationsDifferInAtLeastOneCell) {
  fill(access, {{0, 0, 5}, {1, 0, 5}});
  EXPECT_TRUE(access.validate(0));  // only the class differs
  // Setting row 1's class to 0 would make it identical to row 0.
  EXPECT_EQ(access.check_cell_value(1, 0, AA_CLASS_COLUMN, 1), CHECK_DUPLICATE);
  EXPECT_EQ(boxed_field(), "ACCESS_AUTHORISATION");
  EXPECT_EQ(access.check_cell_value(6, 0, AA_IDENT_COLUMN, 0), CHECK_VALID);
  // Row 0 now matches row 1 in every cell, so both the whole-table check and the ident column's
  // check fail.
  access.set_cell_value(1, 0, AA_CLASS_COLUMN);
  EXPECT_FALSE(access.validate(0));
  EXPECT_FALSE(access.validate_column(AA_IDENT_COLUMN, 0));
  invalid_field_list.set_enabled(0);
  EXPECT_TRUE(access.validate(0));
}

TEST_F(NetworkTest, AFrequencyIsUsedOnceAndOneWay) {
  fill(plan, {{1, 403'000'000, 410'000'000}, {2, 404'000'000, 411'000'000}});
  EXPECT_TRUE(plan.validate(0));
  // Row 1 may not receive on 410 MHz because row 0 already transmits on it.
  EXPECT_EQ(plan.check_cell_value(410'000'000, 1, FREQ_RX_COLUMN, 1), CHECK_DUPLICATE);
  EXPECT_EQ(boxed_field(), "CHANNEL_FREQUENCY_PLAN");  // used as the other row's transmit
  // Row 0 already receives on 403 MHz, and channel 1 is row 0's number, so both of these are
  // duplicates.
  EXPECT_EQ(plan.check_cell_value(403'000'000, 1, FREQ_RX_COLUMN, 1), CHECK_DUPLICATE);
  EXPECT_EQ(boxed_field(), "CHANNEL_FREQ_RX");
  EXPECT_EQ(plan.check_cell_value(1, 1, FREQ_CHANNEL_COLUMN, 0), CHECK_DUPLICATE);
  EXPECT_EQ(plan.check_cell_value(405'000'000, 1, FREQ_RX_COLUMN, 0), CHECK_VALID);
  plan.set_cell_value(410'000'000, 1, FREQ_RX_COLUMN);
  EXPECT_FALSE(plan.validate(0));
  EXPECT_FALSE(plan.validate_column(FREQ_RX_COLUMN, 0));

  // A plan of one row may use one frequency both ways.
  fill(plan, {{1, 403'000'000, 403'000'000}});
  // With one row there is no other row to clash with, so the same frequency can be used both ways.
  EXPECT_TRUE(plan.validate(0));
  EXPECT_EQ(plan.check_cell_value(403'000'000, 0, FREQ_TX_COLUMN, 0), CHECK_VALID);
}

TEST_F(NetworkTest, TheFrequencyPlanKeepsItsFirstRowAndOneRowAtLeast) {
  EXPECT_EQ(plan.get_row_count(), 1);  // a new plan has its first row
  fill(plan, {{1, 403'000'000, 410'000'000}, {2, 404'000'000, 411'000'000}});
  struct CASE {
    int row;
    bool deleted;
    int message;
  };
  // Row 0 is refused twice, with different message numbers: first while two rows remain, then once
  // it is the only row. In between, row 1 is deleted.
  const CASE cases[] = {{0, false, 122}, {1, true, 0}, {0, false, 115}};
  for (const CASE& c : cases) {
    port.boxes.clear();
    EXPECT_EQ(plan.delete_row(c.row), c.deleted) << c.row;
    // A 0 here means no box was shown.
    EXPECT_EQ(port.boxes.empty() ? 0 : port.boxes.back().text_number, c.message) << c.row;
  }
  EXPECT_EQ(plan.get_row_count(), 1);
}

TEST_F(NetworkTest, ANetworkDataRowThatIsReferredToIsNotDeleted) {
  struct CASE {
    const char* what;
    long home;
    long access_network;
    long ndd_network;
    int row;
    NAMES listed;
  };
  const CASE cases[] = {
      {"home network on the last row", 2, 0, 0, 1, {"HOME_NETWORK"}},
      {"authorisation on the last row", 0, 2, 0, 1, {"ACCESS_AUTH_NETWORK"}},
      {"NDD on the last row", 0, 0, 2, 0, {"NDD_NETWORK"}},
      // Row 0 gone, home network 1 would name today's type-0 row 2.
      {"home zone of the row that moves up", 1, 0, 0, 0, {"HOME_ZONE"}},
  };
  home_zone.set_value(200);
  for (const CASE& c : cases) {
    // All tables are refilled for every case, so each case sees only the single reference it sets
    // up.
    fill(data, {{1, 0, 9, 9}, {1, 0, 9, 9}, {0, 0, 4, 4}});
    fill(access, {{0, c.access_network, 5}});
    fill(ndd, {{1, c.ndd_network, 0, 0, 0}});
    home_network.set_value(c.home);
    port.boxes.clear();
    const std::vector<int> before = raws();
    // Each refusal boxes the network data field, lists the field that refers to the row, and
    // leaves the tables unchanged.
    EXPECT_FALSE(data.delete_row(c.row)) << c.what;
    EXPECT_EQ(boxed_field(), "NETWORK_PROGRAMMER_DATA") << c.what;
    EXPECT_EQ(listed(), c.listed) << c.what;
    EXPECT_EQ(raws(), before) << c.what;
  }
  home_network.set_value(0);
  // With the home network cleared, deleting row 2 goes through and two rows remain.
  EXPECT_TRUE(data.delete_row(2));
  EXPECT_EQ(data.get_row_count(), 2);
}

TEST_F(NetworkTest, TheLastNddRowStaysWhileHuntingPrefersTheList) {
  fill(ndd, {{1, 0, 0, 0, 0}});
  // Hunting value 2 makes the NDD list required, so its last row cannot be deleted.
  hunt.set_value(2);
  EXPECT_FALSE(ndd.delete_row(0));
  EXPECT_EQ(boxed_field(), "PREFERENTIAL_NDD");
  EXPECT_EQ(listed(), NAMES{"PREFERENTIAL_HUNT"});
  EXPECT_EQ(ndd.get_row_count(), 1);
  // The refused deletion also leaves the count byte at 1.
  EXPECT_EQ(ndd_count.raw_value(), 1);
  hunt.set_value(0);
  EXPECT_TRUE(ndd.delete_row(0));
  EXPECT_EQ(ndd.get_row_count(), 0);
}

TEST_F(NetworkTest, NddCellsAreCheckedByTheirRowAndReportedOnThePriority) {
  fill(ndd, {{1, 0, 100, 0, 7}});
  EXPECT_TRUE(ndd.validate(0));
  ndd.set_cell_value(6, 0, NDD_LENGTH_COLUMN);
  EXPECT_FALSE(ndd.validate(0));
  EXPECT_FALSE(ndd.validate_column(NDD_SUBFIELD_COLUMN, 0));
  EXPECT_FALSE(ndd.validate_column(NDD_LENGTH_COLUMN, 0));  // it tries the subfield
  EXPECT_TRUE(ndd.validate_column(NDD_PRIORITY_COLUMN, 0));
  port.boxes.clear();
  // A subfield failure is boxed under the priority field.
  EXPECT_FALSE(ndd.validate_cell(0, NDD_SUBFIELD_COLUMN, 1));
  EXPECT_EQ(boxed_field(), "NDD_PRIORITY");
  EXPECT_EQ(ndd.check_cell_value(11, 0, NDD_PRIORITY_COLUMN, 0), CHECK_INVALID);
  long lo = -1, hi = -1, step = -1;
  // With the length at 6, the subfield's upper bound is 63. Row 0's subfield of 100 exceeds it,
  // which is why the row failed.
  ndd.get_cell_range(lo, hi, step, 0, NDD_SUBFIELD_COLUMN, 0);
  EXPECT_EQ(hi, 63);
}

}  // namespace
}  // namespace network_tables_test
