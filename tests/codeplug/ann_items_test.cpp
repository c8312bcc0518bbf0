/*
 * Checks the ANN items, which read and write a unit's stored numbering fields in another form. The
 * tests cover the class and fleet arithmetic, class-change questions, unit-number ranges, copying
 * between units, and the own-group table's ANN view. Each UNIT_NUMBERING registers every item in
 * its TEST_CONTEXT by field id, so the items reach one another through that context. Ann's SetUp
 * installs the message table and field labels that the expected box texts are built from.
 * SCRIPTED_PORT records each box shown and supplies scripted answers. TearDown clears the
 * program-wide table, labels and invalid-field list so nothing carries into the next test.
 */
#include "codeplug/ann_items.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "codeplug/depend_list.h"
#include "codeplug/encoding_items.h"
#include "codeplug/field_def.h"
#include "codeplug/numbering_items.h"
#include "codeplug/unit_tables.h"
#include "services/messages.h"
#include "fleet_numbers.h"
#include "support/scripted_port.h"
#include "test_context.h"

namespace ann_items_test {
namespace {

// The numbering of one unit as its sections hold it, the network's FPP (4)
// and MEP (2), the seven ANN items and an own-group table with its ANN view,
// all reached through one test context.
struct UNIT_NUMBERING {
  UNIT_NUMBERING() {
    // Registering by id is what lets an ANN item find and change the stored items; for example,
    // ann_own.set_value writes through to own.
    for (C_CODE* item : items()) context.trunked[item->get_id()] = item;
    context.trunked[F_OWN_GROUP_NUMBERS] = &groups;
    // The view is attached here so that a later switch of the plan to 4 makes the table answer
    // with ANN ids and columns.
    groups.set_view(&view);
    // FPP 4 and MEP 2 are the values the class table in ArithmeticWithFppFourAndMepTwo is written
    // for.
    fpp.set_value(4);
    mep.set_value(2);
  }
  // The order matters: the copy test treats indices 13 and up, from ann_prefix onward, as the ANN
  // items.
  std::vector<C_CODE*> items() {
    return {&plan,         &fpp,      &mep,           &prefix,     &indiv_number,
            &group_number, &indiv,    &group_digits,  &own,        &fleet_high,
            &low,          &high,     &highest_group, &ann_prefix, &ann_type,
            &ann_fleet,    &ann_mini, &ann_own,       &ann_low,    &ann_high};
  }
  // Every stored value, the own-group cells included.
  std::vector<int> stored() {
    std::vector<int> raw;
    // Only stored numbering fields are gathered, so a comparison sees what the ANN items did to
    // storage rather than what they display.
    for (C_CODE_VALUE* v : std::initializer_list<C_CODE_VALUE*>{
             &prefix, &indiv_number, &group_number, &indiv, &group_digits, &own, &fleet_high, &low,
             &high, &highest_group})
      raw.push_back(v->raw_value());
    for (int r = 0; r < groups.get_row_count(); ++r)
      for (int c = 0; c < groups.columns(); ++c)
        raw.push_back(dynamic_cast<C_CODE_VALUE*>(groups.cell(r, c))->raw_value());
    return raw;
  }
  // One call puts a unit into a chosen fleet type, as a row of NUMBERS_OF_FLEET_TYPE does; both
  // digit counts take the same value.
  void set_numbers(long f, long g, long highest_unit, long highest_grp, long digits) {
    indiv.set_value(digits);
    group_digits.set_value(digits);
    indiv_number.set_value(f);
    group_number.set_value(g);
    fleet_high.set_value(highest_unit);
    highest_group.set_value(highest_grp);
  }

  TEST_CONTEXT context;
  C_CODE_DIALLING_PLAN plan{&context};
  C_CODE_BYTE fpp{&context, F_FPP, 0, 10, 1, 0xF0};
  C_CODE_BYTE mep{&context, F_MEP, 0, 10, 1, 0x0F};
  C_CODE_OFS200 prefix{&context, F_OWN_PREFIX, 200, 327, 1, 0xFF};
  C_CODE_WORD indiv_number{&context, F_OWN_FLEET_INDIVIDUAL_NUMBER, 2001, 6050, 1, 0xFFFF};
  C_CODE_WORD group_number{&context, F_OWN_FLEET_GROUP_NUMBER, 2001, 6050, 1, 0xFFFF};
  C_CODE_INDIV_DIGITS indiv{&context};
  C_CODE_GROUP_DIGITS group_digits{&context};
  C_CODE_UNIT_NO own{&context};
  C_CODE_FLEET_HIGH_UNIT fleet_high{&context};
  C_CODE_CALLABLE_LOW low{&context};
  C_CODE_CALLABLE_HIGH high{&context};
  C_CODE_GROUP_NO highest_group{&context};
  C_ANN_OWN_NO_PREFIX ann_prefix{&context};
  C_ANN_FLEET_TYPE ann_type{&context};
  C_ANN_OWN_FLEET_NUMBER ann_fleet{&context};
  C_ANN_MINI_FLEET_NUMBER ann_mini{&context};
  C_ANN_UNIT_NUMBER ann_own{&context, F_ANN_OWN_INDV_UNIT_NUMBER};
  C_ANN_UNIT_NUMBER ann_low{&context, F_ANN_LOWEST_CALLABLE_UNIT};
  C_ANN_UNIT_NUMBER ann_high{&context, F_ANN_HIGHEST_CALLABLE_UNIT};
  // Holds the own-group table's row count and has no field id of its own.
  C_CODE_VALUE group_count{&context, NO_FIELD, 0, 25, -1, 0xFF};
  C_TBL_OWN_GROUP groups{&context, &group_count};
  // Declared after groups because it is built from that table.
  C_ANN_OWN_GROUPS view{&context, groups};
};

class Ann : public ::testing::Test {
 protected:
  void SetUp() override {
    MESSAGE_TABLE table;
    // The expected box texts come from these entries: m32 and m33 enclose the list of field
    // labels, with blank lines between.
    table[27] = "m27";
    table[31] = "%s%s%s%s%s";
    table[32] = "m32";
    table[33] = "m33";
    set_message_table(std::make_shared<const MESSAGE_TABLE>(table));
    // These labels are what the boxes list, so expected texts read AOWN, LOW, GGROUP and so on.
    for (const auto& [field, name] : NAMES) find_field_by_number(field)->label = name;
    // The invalid-field list is program-wide, so it is cleared on both sides of each test.
    invalid_field_list.clear();
  }
  void TearDown() override {
    set_message_table(nullptr);
    free_field_labels();
    invalid_field_list.clear();
  }

  static inline const std::pair<int, const char*> NAMES[] = {
      {F_ANN_OWN_INDV_UNIT_NUMBER, "AOWN"},   {F_ANN_LOWEST_CALLABLE_UNIT, "ALOW"},
      {F_ANN_HIGHEST_CALLABLE_UNIT, "AHIGH"}, {F_ANN_OWN_FLEET_NUMBER, "AFLEET"},
      {F_LOWEST_CALLABLE_UNIT_NUMBER, "LOW"}, {F_HIGHEST_CALLABLE_UNIT_NUMB, "HIGH"},
      {F_ANN_OWN_GROUP_GROUP_NO, "GGROUP"},   {F_ANN_OWN_GROUP_MINI, "GMINI"},
      {F_ANN_OWN_GROUP_FLEET, "GFLEET"},
  };

  SCRIPTED_PORT port;
  UNIT_NUMBERING unit;
};

TEST_F(Ann, ArithmeticWithFppFourAndMepTwo) {
  struct CLASS_CASE {
    long from, to;
    int number_class;
  };
  // With FPP 4 and MEP 2, numbers 0 to 3 are class 3, 40 to 79 class 2 and 80 to 99 class 1; 4 to
  // 39 and 100 are class 0.
  for (const CLASS_CASE& c :
       {CLASS_CASE{0, 3, 3}, {4, 39, 0}, {40, 79, 2}, {80, 99, 1}, {100, 100, 0}})
    for (long n = c.from; n <= c.to; ++n)
      EXPECT_EQ(ann_number_class(&unit.context, n), c.number_class) << n;

  // Fleet, mini-fleet to set first (on a unit of fleet type 1), and what is stored.
  struct FLEET_CASE {
    long fleet, mini;
    long f, g, highest_unit, highest_group, digits;
    int type;
  };
  // Mini-fleet is set before fleet on each row. Fleet 2 (class 3) also switches both digit counts
  // to 1 and raises the highest unit to 899.
  for (const FLEET_CASE& c : {FLEET_CASE{85, 8, 5412, 5437, 41, 93, 0, 1},
                              {50, 7, 4001, 4036, 89, 99, 0, 2},
                              {2, 7, 2801, 3151, 899, 998, 1, 3}}) {
    SCOPED_TRACE(c.fleet);
    // Each pass resets to the type-1 numbers so every case starts from the same unit.
    unit.set_numbers(2001, 2001, 41, 93, 0);
    unit.ann_mini.set_value(c.mini);
    unit.ann_fleet.set_value(c.fleet);
    EXPECT_EQ(unit.indiv_number.get_value(), c.f);
    EXPECT_EQ(unit.group_number.get_value(), c.g);
    EXPECT_EQ(unit.fleet_high.get_value(), c.highest_unit);
    EXPECT_EQ(unit.highest_group.get_value(), c.highest_group);
    EXPECT_EQ(unit.indiv.get_value(), c.digits);
    EXPECT_EQ(unit.group_digits.get_value(), c.digits);
    EXPECT_EQ(unit.ann_type.get_value(), c.type);
    EXPECT_EQ(unit.ann_fleet.get_value(), c.fleet);
    EXPECT_EQ(unit.ann_mini.get_value(), c.mini);
  }

  struct SPLIT_CASE {
    long stored;
    ANN_GROUP_FLEET split;
  };
  // Stored 5436 splits to fleet 0 and mini-fleet 0; only the cases with a nonzero mini-fleet are
  // joined back and must give the stored number.
  for (const SPLIT_CASE& c :
       {SPLIT_CASE{4036, {50, 7}}, {5437, {85, 8}}, {5436, {0, 0}}, {3151, {2, 7}}}) {
    EXPECT_EQ(ann_split_group_fleet(&unit.context, c.stored), c.split) << c.stored;
    if (c.split.mini != 0) {
      EXPECT_EQ(ann_join_group_fleet(&unit.context, c.split.fleet, c.split.mini), c.stored);
    }
  }
  // A unit of no fleet type reads as fleet 0, mini-fleet 7, and fails its fleet type.
  unit.set_numbers(2001, 2001, 42, 93, 0);
  // A highest unit of 42 matches no fleet type, yet fleet and mini-fleet still read back.
  EXPECT_EQ(unit.ann_fleet.get_value(), 0);
  EXPECT_EQ(unit.ann_mini.get_value(), 7);
  EXPECT_FALSE(unit.ann_type.validate(1));
  EXPECT_TRUE(port.boxes.empty());  // never reported
}

TEST_F(Ann, AClassChangeThatMovesTheUnitNumbersAsksAndYesSetsThemToTheirMinimum) {
  unit.ann_fleet.set_value(50);  // class 2
  unit.own.set_value(60);
  unit.low.set_value(30);
  unit.high.set_value(70);
  const auto before = unit.stored();
  // Without a report, the move from class 2 to class 1 only flags the dependents. With a report
  // and answer 0, it refuses, lists the three unit numbers and leaves every stored value
  // unchanged.
  EXPECT_EQ(unit.ann_fleet.check_value(85, 0), CHECK_DEPENDENTS_INVALID);
  port.answers = {0};
  EXPECT_EQ(unit.ann_fleet.check_value(85, 1), CHECK_INVALID);
  EXPECT_EQ(port.boxes.back().text, "m32\n\nAOWN\nALOW\nAHIGH\n\nm33\n");
  EXPECT_EQ(unit.stored(), before);

  port.answers = {BOX_ANSWER_OK};
  // With OK, the fleet is taken and the three unit numbers drop to 20, the bottom of the class-1
  // range.
  EXPECT_EQ(unit.ann_fleet.check_value(85, 1), CHECK_DEPENDENTS_INVALID);
  EXPECT_EQ(unit.ann_fleet.get_value(), 85);
  for (C_CODE* u : {&unit.ann_own, &unit.ann_low, &unit.ann_high})
    EXPECT_EQ(u->get_value(), 20) << u->get_id();

  // From class 1 to class 2 the unit numbers stay in range.
  EXPECT_EQ(unit.ann_fleet.check_value(50, 0), CHECK_VALID);
  EXPECT_EQ(unit.ann_fleet.check_value(10, 0), CHECK_INVALID);  // no class
}

TEST_F(Ann, UnitNumbersFollowTheFleetTypeAndBlameTheStoredLimits) {
  unit.ann_fleet.set_value(85);  // type 1: 20..41
  unit.low.set_value(25);
  unit.high.set_value(35);
  // ann_high runs from the stored low (25) to the type's top (41), and ann_low runs from 20 to the
  // stored high (35); the stored limits narrow the type's range.
  long min = 0, max = 0, step = 0;
  unit.ann_high.get_range(min, max, step, 0);
  EXPECT_EQ(std::tuple(min, max, step), std::tuple(25L, 41L, -1L));
  unit.ann_low.get_range(min, max, step, 0);
  EXPECT_EQ(std::tuple(min, max), std::tuple(20L, 35L));

  struct CASE {
    C_CODE* item;
    long value;
    CHECK_RESULT result;
    const char* listed;
  };
  // A value out of range because of another field gives CHECK_DEPENDENT_RANGE, and the box names
  // the limiting field: LOW for 24, AFLEET for 42 and HIGH for 36. Values below the type's bottom
  // or far above it are plainly invalid.
  for (const CASE& c : {CASE{&unit.ann_high, 24, CHECK_DEPENDENT_RANGE, "LOW\n"},
                        {&unit.ann_high, 42, CHECK_DEPENDENT_RANGE, "AFLEET\n"},
                        {&unit.ann_low, 36, CHECK_DEPENDENT_RANGE, "HIGH\n"},
                        {&unit.ann_low, 19, CHECK_INVALID, ""},
                        {&unit.ann_own, 41, CHECK_VALID, ""},
                        {&unit.ann_own, 900, CHECK_INVALID, ""}}) {
    SCOPED_TRACE(c.value);
    // An unrelated entry sits in the invalid-field list during each check, and the results must
    // not change because of it.
    invalid_field_list.add(F_ANN_OWN_GROUP_MINI, 0, -1, -1);
    EXPECT_EQ(c.item->check_value(c.value, 0), c.result);
    // Checking with a report must give the same result; only a box is added.
    EXPECT_EQ(c.item->check_value(c.value, 1), c.result);
    if (c.result == CHECK_DEPENDENT_RANGE) {
      EXPECT_NE(port.boxes.back().text.find(c.listed), std::string::npos);
    }
  }
  unit.ann_own.set_value(33);
  EXPECT_EQ(unit.own.get_value(), 33);

  // The ANN prefix lands unchanged in prefix's raw byte, and 128 is above its range.
  unit.ann_prefix.set_value(127);
  EXPECT_EQ(unit.prefix.raw_value(), 127);
  EXPECT_EQ(unit.ann_prefix.get_value(), 127);
  EXPECT_EQ(unit.ann_prefix.check_value(128, 0), CHECK_INVALID);
}

// The window's OK then Cancel: a working copy takes the ANN items of a unit
// (they carry every stored numbering field) and gives all items back, in any
// order; no stored value changes, whatever the fleet type.
TEST_F(Ann, CopyingThroughTheItemsKeepsEveryStoredValue) {
  // A fixed seed makes the shuffles, and so any failure, repeat from run to run.
  std::mt19937 random(13);
  for (int type = 0; type < 4; ++type) {
    SCOPED_TRACE(type);
    const FLEET_NUMBERS& n = NUMBERS_OF_FLEET_TYPE[type];
    UNIT_NUMBERING source, working;
    source.set_numbers(n.f, n.g, n.highest_unit, n.highest_group, n.digits);
    source.prefix.set_value(213);
    // own, low and high sit at or just under the type's highest unit so each is within range.
    source.own.set_value(n.highest_unit - 1);
    source.low.set_value(n.highest_unit - 2);
    source.high.set_value(n.highest_unit);
    // Guards that this row of numbers really gives this fleet type before the copies are compared.
    ASSERT_EQ(source.ann_type.get_value(), type);
    const auto before = source.stored();

    std::vector<std::size_t> order(source.items().size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), random);
    for (std::size_t i : order)
      if (i >= 13) working.items()[i]->copy_from(*source.items()[i]);  // the ANN items
    EXPECT_EQ(working.stored(), before);

    std::shuffle(order.begin(), order.end(), random);
    // Copying all items back, stored ones included, in a new order must leave the source as it
    // was.
    for (std::size_t i : order) source.items()[i]->copy_from(*working.items()[i]);
    EXPECT_EQ(source.stored(), before);
  }
}

TEST_F(Ann, TheOwnGroupViewShowsAnnColumnsWhileThePlanIsFour) {
  UNIT_NUMBERING& u = unit;
  u.groups.add_row();
  u.groups.set_cell_value(1, 0, 0);
  u.groups.set_cell_value(213, 0, 1);
  u.groups.set_cell_value(4036, 0, 2);
  u.groups.set_cell_value(95, 0, 3);
  EXPECT_EQ(u.groups.get_id(), F_OWN_GROUP_NUMBERS);
  EXPECT_EQ(u.groups.get_cell_value(0, 2), 4036);

  // Plan 4 switches the table's id and columns: stored prefix 213 shows as 13, and stored 4036
  // shows as fleet 50 with mini-fleet 7, the same split tested earlier.
  u.plan.set_value(4);
  EXPECT_EQ(u.groups.get_id(), F_ANN_OWN_GROUP_NUMBERS);
  const long shown[] = {1, 13, 50, 95, 7, 2};
  for (int col = 0; col < 6; ++col) EXPECT_EQ(u.groups.get_cell_value(0, col), shown[col]) << col;
  const int ids[] = {F_ANN_OWN_GROUP_NUMBERS, F_ANN_OWN_GROUP_PREFIX, F_ANN_OWN_GROUP_FLEET,
                     F_ANN_OWN_GROUP_GROUP_NO, F_ANN_OWN_GROUP_MINI};
  for (int col = 0; col < 5; ++col) EXPECT_EQ(u.groups.get_column_id(col), ids[col]) << col;

  // Column, value, result of the check without report.
  struct CASE {
    int col;
    long value;
    CHECK_RESULT result;
  };
  // Fleets 85 and 2 leave class 2, so they flag the row's dependents; fleet 20 has no class.
  for (const CASE& c : {CASE{1, 127, CHECK_VALID},
                        {1, 128, CHECK_INVALID},
                        {2, 60, CHECK_VALID},
                        {2, 85, CHECK_DEPENDENTS_INVALID},
                        {2, 2, CHECK_DEPENDENTS_INVALID},
                        {2, 20, CHECK_INVALID},
                        {3, 99, CHECK_VALID},
                        {3, 900, CHECK_INVALID},
                        {3, 89, CHECK_INVALID},
                        {4, 9, CHECK_VALID},
                        {4, 6, CHECK_INVALID}})
    EXPECT_EQ(u.groups.check_cell_value(c.value, 0, c.col, 0), c.result) << c.col << " " << c.value;

  u.groups.set_cell_value(14, 0, 1);
  EXPECT_EQ(u.prefix.raw_value(), 0);  // the cell, not the unit's prefix
  EXPECT_EQ(u.groups.get_cell_value(0, 1), 14);
  u.groups.set_cell_value(60, 0, 2);
  EXPECT_EQ(u.groups.get_cell_value(0, 2), 60);

  // A class change asks; yes gives fleet 85, mini-fleet 7 and the lowest group number.
  port.answers = {0};
  // Answer 0 refuses the change, and the box lists the row's group and mini-fleet columns.
  EXPECT_EQ(u.groups.check_cell_value(85, 0, 2, 1), CHECK_INVALID);
  EXPECT_EQ(port.boxes.back().text, "m32\n\nGGROUP\nGMINI\n\nm33\n");
  port.answers = {BOX_ANSWER_OK};
  // With OK, the fleet is taken, the mini-fleet becomes 7 and the group drops to 90, the lowest
  // group number of the new class.
  EXPECT_EQ(u.groups.check_cell_value(85, 0, 2, 1), CHECK_DEPENDENTS_INVALID);
  EXPECT_EQ(u.groups.get_cell_value(0, 2), 85);
  EXPECT_EQ(u.groups.get_cell_value(0, 4), 7);
  EXPECT_EQ(u.groups.get_cell_value(0, 3), 90);
  // Changing the mini-fleet leaves the fleet as it was.
  u.groups.set_cell_value(9, 0, 4);
  EXPECT_EQ(u.groups.get_cell_value(0, 4), 9);
  EXPECT_EQ(u.groups.get_cell_value(0, 2), 85);

  // The stored bytes are the MPT1327 form throughout.
  u.plan.set_value(0);
  // Back on plan 0 the cells show the stored form again: the join of fleet 85 and mini-fleet 9,
  // and the prefix 14 set through the view reads as 214.
  EXPECT_EQ(u.groups.get_cell_value(0, 2), ann_join_group_fleet(&u.context, 85, 9));
  EXPECT_EQ(u.groups.get_cell_value(0, 1), 214);
}

using AnnDeathTest = Ann;

TEST_F(AnnDeathTest, SlotsTheItemsDoNotOfferEndTheProgramWithTheirPlace) {
  // Each call below reaches a slot the item does not offer; the program must exit with code 255
  // and print the expected place text.
  const auto fault = ::testing::ExitedWithCode(255);
  EXPECT_EXIT(unit.ann_type.set_value(1), fault, "c_code, 1871");
  EXPECT_EXIT(unit.ann_fleet.set_value(20), fault, "CP_ANN, 369");  // a fleet of no class
  // A unit-number item built with the fleet's field id ends the program as soon as it is read.
  C_ANN_UNIT_NUMBER stray(&unit.context, F_ANN_OWN_FLEET_NUMBER);
  EXPECT_EXIT(stray.get_value(), fault, "CP_ANN, 513");
  unit.plan.set_value(4);
  EXPECT_EXIT(unit.groups.get_column_id(5), fault, "CP_ANN, 1000");
}

}  // namespace
}  // namespace ann_items_test
