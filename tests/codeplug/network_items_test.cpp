// The dependent network items: ranges chosen by other fields, trials that
// put everything back, and the fields each failure lists.
#include "codeplug/network_fixture.h"

namespace network_items_test {
namespace {

using NAMES = std::vector<std::string>;

// Up to codeplug version 5 the network section holds the network type and
// the lengths; the network data table comes with version 6.
class OldNetwork : public NetworkTest {
 protected:
  void SetUp() override {
    NetworkTest::SetUp();
    // The version is set after the base SetUp, and checks read it when they run, so every test
    // here sees the rules of version 5.
    context.version = 5;
  }
};

// Each case sets a network type, tries one item's value, then demands every raw value be as
// before, and for a failure compares the box's list. Type 1 takes area length 7 and home zone 200
// but refuses operator 100, while type 0 reverses this.
TEST_F(OldNetwork, TheNetworkTypeChoosesRangesAndRefusesToStrandItsDependants) {
  struct CASE {
    const char* what;
    long type;
    C_CODE_VALUE* item;
    long value;
    CHECK_RESULT result;
    NAMES listed;
  };
  const CASE cases[] = {
      {"area 7 in a type-1 network", 1, &area, 7, CHECK_VALID, {}},
      {"area 7 in a type-0 network", 0, &area, 7, CHECK_DEPENDENT_RANGE, {"NETWORK_TYPE"}},
      {"area beyond any range", 1, &area, 10, CHECK_INVALID, {}},
      {"home zone 200, type 1", 1, &home_zone, 200, CHECK_VALID, {"NETWORK_TYPE"}},
      {"home zone 200, type 0", 0, &home_zone, 200, CHECK_DEPENDENT_RANGE, {"NETWORK_TYPE"}},
      {"operator 3, type 1", 1, &operator_id, 3, CHECK_VALID, {}},
      {"operator 100, type 1", 1, &operator_id, 100, CHECK_DEPENDENT_RANGE, {"NETWORK_TYPE"}},
      {"operator 100, type 0", 0, &operator_id, 100, CHECK_VALID, {}},
      // Any type but 1 follows the type-0 rules.
      {"area 7, damaged type", 7, &area, 7, CHECK_DEPENDENT_RANGE, {"NETWORK_TYPE"}},
      {"home zone 200, damaged type",
       200,
       &home_zone,
       200,
       CHECK_DEPENDENT_RANGE,
       {"NETWORK_TYPE"}},
      {"operator 100, damaged type", 2, &operator_id, 100, CHECK_VALID, {}},
  };
  for (const CASE& c : cases) {
    type.set_value(c.type);
    // Boxes from the last case are dropped, so listed() reads only this check's box, or gives an
    // empty list if none came.
    port.boxes.clear();
    const std::vector<int> before = raws();
    EXPECT_EQ(c.item->check_value(c.value, 1), c.result) << c.what;
    // raws() covers items, row counts and every cell, so any value a trial set and left behind
    // would show here.
    EXPECT_EQ(raws(), before) << c.what;
    if (c.result != CHECK_VALID) {
      EXPECT_EQ(listed(), c.listed) << c.what;
    }
  }

  // Switching a type-1 network with area length 7 to type 0 strands it.
  type.set_value(1);
  area.set_value(7);
  home_zone.set_value(15);
  const std::vector<int> before = raws();
  // Keeping type 1 passes. Type 0 fails on the stored area length 7, and only the area length is
  // listed, so home zone 15 fits type 0 where 200 did not.
  EXPECT_EQ(type.check_value(1, 0), CHECK_VALID);
  EXPECT_EQ(type.check_value(0, 1), CHECK_DEPENDENT_RANGE);
  EXPECT_EQ(boxed_field(), "NETWORK_TYPE");
  EXPECT_EQ(listed(), NAMES{"LENGTH_OF_AREA"});
  EXPECT_EQ(type.check_value(256, 0), CHECK_INVALID);
  EXPECT_EQ(raws(), before);
}

// One access row is made; each case sets its class, the area length and the type, then tries an
// ident. Class 0 takes the area length as its width: 5 bits hold 20 (up to 31), but 4 bits hold
// only 15. Class 1 gets 9 bits in a type-1 network, but types 0 and 5 refuse even 16. 512 is past
// 9 bits, so it fails outright.
TEST_F(OldNetwork, IdentWidthsFollowTheClassAndNeverShiftPastNineBits) {
  fill(access, {{0, 0, 20}});
  struct CASE {
    long cls;
    long area_bits;
    long type;
    long ident;
    CHECK_RESULT result;
    NAMES listed;
  };
  const CASE cases[] = {
      {0, 5, 1, 20, CHECK_VALID, {}},
      {0, 4, 1, 20, CHECK_DEPENDENT_RANGE, {"LENGTH_OF_AREA", "ACCESS_AUTH_CLASS"}},
      {1, 0, 1, 511, CHECK_VALID, {}},  // other classes: 9 bits in a type-1 network
      {1, 0, 0, 16, CHECK_DEPENDENT_RANGE, {"NETWORK_TYPE", "ACCESS_AUTH_CLASS"}},
      {1, 0, 5, 16, CHECK_DEPENDENT_RANGE, {"NETWORK_TYPE", "ACCESS_AUTH_CLASS"}},
      {0, 200, 1, 511, CHECK_VALID, {}},  // a damaged length counts as 9 bits
      {0, 5, 1, 512, CHECK_INVALID, {}},
  };
  for (const CASE& c : cases) {
    access.set_cell_value(c.cls, 0, AA_CLASS_COLUMN);
    area.assign_value(static_cast<int>(c.area_bits));
    type.set_value(c.type);
    port.boxes.clear();
    EXPECT_EQ(access.check_cell_value(c.ident, 0, AA_IDENT_COLUMN, 1), c.result)
        << c.cls << "/" << c.area_bits << "/" << c.ident;
    if (c.result == CHECK_DEPENDENT_RANGE) {
      EXPECT_EQ(listed(), c.listed) << c.ident;
    }
  }
}

TEST_F(OldNetwork, ClassAndLengthChangesMustKeepEveryIdentInWidth) {
  type.set_value(1);
  area.set_value(5);
  zone.set_value(3);
  fill(access, {{1, 0, 20}});
  const std::vector<int> before = raws();

  // Class 0 takes the area length (5 bits: 20 fits), class 2 the zone length (3 bits).
  EXPECT_EQ(access.check_cell_value(0, 0, AA_CLASS_COLUMN, 0), CHECK_VALID);
  // Class 2 would bound ident 20 by the 3-bit zone length, which holds at most 7, so the box lists
  // the zone length and the ident.
  EXPECT_EQ(access.check_cell_value(2, 0, AA_CLASS_COLUMN, 1), CHECK_DEPENDENT_RANGE);
  EXPECT_EQ(boxed_field(), "ACCESS_AUTH_CLASS");
  EXPECT_EQ(listed(), (NAMES{"LENGTH_OF_ZONE", "ACCESS_AUTH_IDENT"}));
  EXPECT_EQ(access.check_cell_value(3, 0, AA_CLASS_COLUMN, 0), CHECK_INVALID);

  EXPECT_EQ(raws(), before);

  // The lengths may not shrink below an ident of a row of their class.
  access.set_cell_value(0, 0, AA_CLASS_COLUMN);
  const std::vector<int> class_0 = raws();
  // At class 0, area length 4 caps idents at 15 and ident 20 blocks it. 6 bits still hold 20, and
  // the zone length may drop to 0, as no class-2 row uses it.
  EXPECT_EQ(area.check_value(4, 1), CHECK_DEPENDENT_RANGE);
  EXPECT_EQ(listed(), NAMES{"ACCESS_AUTH_IDENT"});
  EXPECT_EQ(area.check_value(6, 0), CHECK_VALID);
  EXPECT_EQ(zone.check_value(0, 0), CHECK_VALID);
  EXPECT_EQ(raws(), class_0);

  // Other classes take the network type's width: type 0 gives 4 bits. The
  // lengths then fail too, as their own check tries the idents.
  access.set_cell_value(1, 0, AA_CLASS_COLUMN);
  const std::vector<int> class_1 = raws();
  // Type 0 gives the class-1 row 4 bits, at most 15, below ident 20.
  EXPECT_EQ(type.check_value(0, 1), CHECK_DEPENDENT_RANGE);
  EXPECT_EQ(listed(), (NAMES{"LENGTH_OF_AREA", "LENGTH_OF_ZONE", "ACCESS_AUTH_IDENT"}));
  EXPECT_EQ(raws(), class_1);
}

// Three network data rows make 0, 1 and 2 valid home network numbers. Values 3 to 11 name no row,
// and 12 fails outright.
TEST_F(NetworkTest, NetworkNumbersNameARowOfTheNetworkData) {
  fill(data, {{1, 0, 9, 9}, {1, 0, 9, 9}, {0, 0, 4, 4}});
  for (long v = 0; v <= 11; ++v)
    EXPECT_EQ(home_network.check_value(v, 0), v <= 2 ? CHECK_VALID : CHECK_DEPENDENT_RANGE) << v;
  // Only the list of the box for the missing row 3 is checked here; it names the network data
  // table.
  home_network.check_value(3, 1);
  EXPECT_EQ(listed(), NAMES{"NETWORK_PROGRAMMER_DATA"});
  EXPECT_EQ(home_network.check_value(12, 0), CHECK_INVALID);

  data.clear_rows();
  EXPECT_EQ(home_network.check_value(0, 0), CHECK_VALID);
  EXPECT_EQ(home_network.check_value(1, 0), CHECK_DEPENDENT_RANGE);

  // Before version 6 the own range holds, and cells made then take 0..15.
  context.version = 5;
  EXPECT_EQ(home_network.check_value(11, 0), CHECK_VALID);
  fill(access, {{0, 0, 0}});
  EXPECT_EQ(access.check_cell_value(15, 0, AA_NETWORK_COLUMN, 0), CHECK_VALID);
  context.version = 7;
  // fill makes the row anew so its cell takes the version-7 range; 12 fails there, though 15
  // passed at version 5.
  fill(access, {{0, 0, 0}});
  EXPECT_EQ(access.check_cell_value(12, 0, AA_NETWORK_COLUMN, 0), CHECK_INVALID);
}

// Row 0 is a type-1 network and row 1 a type-0 one. The home zone is judged by the type in the row
// the home network names, so 200 passes for network 0 but not for network 1, where 15 fits.
TEST_F(NetworkTest, TheHomeZoneFollowsTheHomeNetworksRow) {
  fill(data, {{1, 0, 9, 9}, {0, 0, 4, 4}});
  struct CASE {
    long home;
    long zone_value;
    CHECK_RESULT result;
  };
  const CASE cases[] = {
      {0, 200, CHECK_VALID},
      {1, 200, CHECK_DEPENDENT_RANGE},
      {1, 15, CHECK_VALID},
      {9, 200, CHECK_VALID},  // no such row: as without rows
  };
  for (const CASE& c : cases) {
    home_network.set_value(c.home);
    EXPECT_EQ(home_zone.check_value(c.zone_value, 0), c.result) << c.home << "/" << c.zone_value;
  }
  home_network.set_value(1);
  home_zone.check_value(200, 1);
  EXPECT_EQ(listed(), (NAMES{"HOME_NETWORK", "NETWORK_DATA_TYPE"}));
  data.clear_rows();
  // With no rows the zone meets no row's type, and 511 passes.
  EXPECT_EQ(home_zone.check_value(511, 0), CHECK_VALID);
}

// Row 0 is type 1 with operator 3 and 7-bit lengths; row 1 is type 0 with operator 100 and 4-bit
// lengths. Type 1 refuses operator 4, while type 0 takes up to 127. Row 1 refuses an area length
// of 5. Row 0's area length cannot drop to 6, as 6 bits hold only 63 and class-0 ident 100 needs
// 7.
TEST_F(NetworkTest, NetworkDataCellsAreJudgedByTheirRowsType) {
  fill(data, {{1, 3, 7, 7}, {0, 100, 4, 4}});
  // Class 0 takes network 0's 7 area bits; class 1 its type's 9 bits.
  fill(access, {{0, 0, 100}, {1, 0, 100}});
  // Home network 0 with zone 200 ties the home zone to row 0, so retyping that row must also list
  // HOME_ZONE.
  home_network.set_value(0);
  home_zone.set_value(200);
  struct CASE {
    int row;
    int col;
    long value;
    CHECK_RESULT result;
    NAMES listed;
  };
  // Type 255 on row 0 fails like type 0: both 7-bit lengths, zone 200 and the class-1 ident 100 no
  // longer fit. Type 1 on row 1 fails on its operator 100.
  const CASE cases[] = {
      {0, ND_OPERATOR_COLUMN, 3, CHECK_VALID, {}},
      {0, ND_OPERATOR_COLUMN, 4, CHECK_DEPENDENT_RANGE, {"NETWORK_DATA_TYPE"}},
      {1, ND_OPERATOR_COLUMN, 127, CHECK_VALID, {}},
      {1, ND_OPERATOR_COLUMN, 128, CHECK_INVALID, {}},
      {1, ND_LA_COLUMN, 5, CHECK_DEPENDENT_RANGE, {"NETWORK_DATA_TYPE"}},
      {0, ND_LA_COLUMN, 6, CHECK_DEPENDENT_RANGE, {"ACCESS_AUTH_IDENT"}},  // ident 100 needs 7
      {0,
       ND_TYPE_COLUMN,
       255,
       CHECK_DEPENDENT_RANGE,
       {"NETWORK_DATA_LA", "NETWORK_DATA_LZ", "HOME_ZONE", "ACCESS_AUTH_IDENT"}},
      {0, ND_TYPE_COLUMN, 256, CHECK_INVALID, {}},  // a whole byte
      {1, ND_TYPE_COLUMN, 1, CHECK_DEPENDENT_RANGE, {"NETWORK_DATA_OPERATOR"}},
  };
  for (const CASE& c : cases) {
    port.boxes.clear();
    const std::vector<int> before = raws();
    EXPECT_EQ(data.check_cell_value(c.value, c.row, c.col, 1), c.result)
        << c.row << "/" << c.col << "/" << c.value;
    EXPECT_EQ(raws(), before);
    if (c.result == CHECK_DEPENDENT_RANGE) {
      EXPECT_EQ(listed(), c.listed) << c.value;
    }
  }
}

// With a 7-bit length, 127 fits and 128 does not, while 512 is beyond any length. The length may
// rise to 9 but not 10. It cannot drop to 6, which holds only 63 of the stored 100.
TEST_F(NetworkTest, AnNddSubfieldFitsItsLengthAndTheLengthKeepsIt) {
  fill(ndd, {{1, 0, 100, 0, 7}});
  const std::vector<int> before = raws();
  EXPECT_EQ(ndd.check_cell_value(127, 0, NDD_SUBFIELD_COLUMN, 0), CHECK_VALID);
  EXPECT_EQ(ndd.check_cell_value(128, 0, NDD_SUBFIELD_COLUMN, 1), CHECK_DEPENDENT_RANGE);
  EXPECT_EQ(listed(), NAMES{"NDD_FIELD_LENGTH"});
  EXPECT_EQ(ndd.check_cell_value(512, 0, NDD_SUBFIELD_COLUMN, 0), CHECK_INVALID);
  EXPECT_EQ(ndd.check_cell_value(6, 0, NDD_LENGTH_COLUMN, 1), CHECK_DEPENDENT_RANGE);
  EXPECT_EQ(listed(), NAMES{"NDD_SUBFIELD"});
  EXPECT_EQ(ndd.check_cell_value(9, 0, NDD_LENGTH_COLUMN, 0), CHECK_VALID);
  EXPECT_EQ(ndd.check_cell_value(10, 0, NDD_LENGTH_COLUMN, 0), CHECK_INVALID);
  EXPECT_EQ(raws(), before);

  // A damaged length byte (15) counts as 9 bits.
  dynamic_cast<C_CODE_VALUE*>(ndd.cell(0, NDD_LENGTH_COLUMN))->assign_value(15);
  EXPECT_EQ(ndd.check_cell_value(511, 0, NDD_SUBFIELD_COLUMN, 0), CHECK_VALID);
}

// Each channel bound may meet its partner but not cross it, and it lists the partner when it
// would. 0 and 1024 fail outright, while 1023 passes.
TEST_F(NetworkTest, ChannelBoundsMeetTheirPartnerAndListIt) {
  sys_low.set_value(100);
  sys_high.set_value(200);
  low.set_value(10);
  high.set_value(20);
  struct CASE {
    C_CODE_VALUE* item;
    long value;
    CHECK_RESULT result;
    NAMES listed;
  };
  const CASE cases[] = {
      {&sys_low, 200, CHECK_VALID, {}},
      {&sys_low, 201, CHECK_DEPENDENT_RANGE, {"HIGHEST_SYSTEM_CHANNEL_NO"}},
      {&sys_high, 99, CHECK_DEPENDENT_RANGE, {"LOWEST_SYSTEM_CHANNEL_NO"}},
      {&sys_high, 1023, CHECK_VALID, {}},
      {&sys_high, 1024, CHECK_INVALID, {}},
      {&low, 0, CHECK_INVALID, {}},
      {&low, 21, CHECK_DEPENDENT_RANGE, {"HIGHEST_CHANNEL_NUMBER"}},
      {&high, 9, CHECK_DEPENDENT_RANGE, {"LOWEST_CHANNEL_NUMBER"}},
  };
  for (const CASE& c : cases) {
    port.boxes.clear();
    EXPECT_EQ(c.item->check_value(c.value, 1), c.result) << c.item->get_id() << "=" << c.value;
    if (c.result == CHECK_DEPENDENT_RANGE) {
      EXPECT_EQ(listed(), c.listed) << c.value;
    }
  }
}

// Value 1 needs a control-channel row marked home, and value 2 needs an NDD row. 0 needs neither,
// and 3 fails outright. A home row alone does not satisfy 2.
TEST_F(NetworkTest, PreferentialHuntingNeedsWhatItPrefers) {
  struct CASE {
    long value;
    bool home_row;
    bool ndd_row;
    CHECK_RESULT result;
  };
  const CASE cases[] = {
      {0, false, false, CHECK_VALID}, {1, false, false, CHECK_DEPENDENT_RANGE},
      {1, true, false, CHECK_VALID},  {2, true, false, CHECK_DEPENDENT_RANGE},
      {2, false, true, CHECK_VALID},  {3, true, true, CHECK_INVALID},
  };
  for (const CASE& c : cases) {
    fill(channels, {{0, 0, 5}, {0, c.home_row ? 1 : 0, 6}});
    if (c.ndd_row)
      fill(ndd, {{1, 0, 0, 0, 0}});
    else
      ndd.clear_rows();
    EXPECT_EQ(hunt.check_value(c.value, 0), c.result) << c.value;
  }
  ndd.clear_rows();
  // Each box names what the value lacks: the NDD entry for 2, and the home control channel for 1
  // once only an unmarked row is left.
  hunt.check_value(2, 1);
  EXPECT_EQ(listed(), NAMES{"PREFERENTIAL_NDD"});
  fill(channels, {{0, 0, 5}});
  hunt.check_value(1, 1);
  EXPECT_EQ(listed(), NAMES{"CONTROL_CHANNEL_HOME"});
}

// Each made-class spec gets its dependent class through its make entry. The zone item, made with a
// 16-bit mask, reports a size of 2, and the hunting item keeps its mask.
TEST(NetworkItemMakers, SectionEntriesMakeTheDependentClasses) {
  TEST_CONTEXT context;
  static constexpr ITEM_SPEC zone{.cls = ITEM_CLASS::made,
                                  .field = F_HOME_ZONE,
                                  .mask = 0xFFFF,
                                  .make = &make_network_item<C_CODE_HOME_ZONE>};
  static constexpr ITEM_SPEC hunting{.cls = ITEM_CLASS::made,
                                     .field = F_PREFERENTIAL_HUNT,
                                     .maximum = 2,
                                     .mask = 0x0C,
                                     .make = &make_network_item<C_CODE_PREFERENTIAL_HUNT>};
  const auto made_zone = make_item(zone, &context);
  const auto made_hunt = make_item(hunting, &context);
  ASSERT_NE(dynamic_cast<C_CODE_HOME_ZONE*>(made_zone.get()), nullptr);
  ASSERT_NE(dynamic_cast<C_CODE_PREFERENTIAL_HUNT*>(made_hunt.get()), nullptr);
  EXPECT_EQ(made_zone->get_size(0), 2);
  EXPECT_EQ(dynamic_cast<C_CODE_VALUE*>(made_hunt.get())->mask, 0x0Cu);
}

}  // namespace
}  // namespace network_items_test
