/*
 * Tests how the numbering and power-level items of a codeplug show and store their values under
 * the chosen digit counts, which ranges the dialling plan and digit choices allow, and which field
 * a failed range check blames in its message. Every check goes through check_value. In these cases
 * a second argument of 1 shows or asks in a message box through the scripted port, and 0 stays
 * silent. The fixture registers each item in a test context so the items can reach one another. It
 * also labels every field by name, so messages compare as plain text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codeplug/depend_list.h"
#include "codeplug/field_def.h"
#include "codeplug/numbering_items.h"
#include "codeplug/unit_tables.h"
#include "services/messages.h"
#include "support/scripted_port.h"
#include "test_context.h"

namespace numbering_items_test {
namespace {

// The numbering fields of one trunked personality and the power levels of
// the radio options, reached through a test context as the real sections
// will be. Every field is labelled by its own name (no window), so a
// reported message lists the noted fields by name.
class Numbering : public ::testing::Test {
 protected:
  // Sets only messages 27 and 31 to 33, labels the fields, registers the items under their ids and
  // marks a personality loaded. The labels and message table live outside the fixture, so TearDown
  // must undo them.
  void SetUp() override {
    MESSAGE_TABLE table;
    table[27] = "m27";
    // Message 31 is the range report: its first three parts join into "\n\n\n", which listed()
    // searches for to find where the field names begin.
    table[31] = "%s%s%s%s%s";  // label, "\n", "\n\n", the listed fields, ""
    table[32] = "m32";
    table[33] = "m33";
    set_message_table(std::make_shared<const MESSAGE_TABLE>(table));
    for (const auto& [field, name] : NAMES) find_field_by_number(field)->label = name;
    for (C_CODE* item : trunked_items()) context.trunked[item->get_id()] = item;
    // The own-group table is registered too, so a group-digits change can reach its cells.
    context.trunked[F_OWN_GROUP_NUMBERS] = &groups;
    context.radio[F_LOW_POWER_LEVEL] = &low_power;
    context.radio[F_HIGH_POWER_LEVEL] = &high_power;
    context.state = &flags;
    // With a personality loaded the dialling plan checks its dependents; the plan test clears this
    // to see the check pass on its own.
    flags.personality_loaded = 1;
    invalid_field_list.clear();
  }
  // Clears the shared table, labels and noted fields so the next test starts without them.
  void TearDown() override {
    set_message_table(nullptr);
    free_field_labels();
    invalid_field_list.clear();
  }

  std::vector<C_CODE*> trunked_items() {
    return {&plan, &indiv, &group_digits, &own, &fleet_high, &callable_low, &callable_high,
            &highest_group};
  }
  std::vector<C_CODE_VALUE*> values() {
    return {&plan, &indiv, &group_digits, &own, &fleet_high, &callable_low, &callable_high,
            &highest_group, &low_power, &high_power};
  }
  // Every raw value of the fixture, the own-group cells included.
  std::vector<long> raw_values() {
    // Compared before and after a check to show that a refused or trial check stored nothing.
    std::vector<long> raw;
    for (C_CODE_VALUE* v : values()) raw.push_back(v->raw_value());
    for (int r = 0; r < groups.get_row_count(); ++r)
      for (int c = 0; c < groups.columns(); ++c) raw.push_back(groups.get_cell_value(r, c));
    return raw;
  }
  // The fields the last reported message listed, each followed by "\n".
  std::string listed() const {
    // Needs at least one box shown. It returns an empty string when the last text has no "\n\n\n",
    // as with the asking text checked in the first test.
    const std::string& text = port.boxes.back().text;
    const auto at = text.find("\n\n\n");
    return at == std::string::npos ? std::string() : text.substr(at + 3);
  }
  void set_units(long v) {
    // Gives the four unit numbers that an individual-digits change resets the same shown value.
    for (C_CODE_VALUE* u : {static_cast<C_CODE_VALUE*>(&own), static_cast<C_CODE_VALUE*>(&fleet_high),
                            static_cast<C_CODE_VALUE*>(&callable_low),
                            static_cast<C_CODE_VALUE*>(&callable_high)})
      u->set_value(v);
  }

  // Each field id with its label; SetUp writes these into the shared field definitions and
  // TearDown frees them.
  static inline const std::pair<int, const char*> NAMES[] = {
      {F_NETWORK_DIALLING_PLAN, "PLAN"},
      {F_TWO_THREE_DIGIT_INDIV_DIAL, "INDIV"},
      {F_TWO_THREE_DIGIT_GROUP_DIAL, "GROUPDIAL"},
      {F_OWN_UNIT_NUMBER, "OWN"},
      {F_HIGHEST_UNIT_NUMB_IN_FLEET, "FLEETHIGH"},
      {F_LOWEST_CALLABLE_UNIT_NUMBER, "LOW"},
      {F_HIGHEST_CALLABLE_UNIT_NUMB, "HIGH"},
      {F_HIGHEST_GROUP_NUMBER, "HGROUP"},
      {F_OWN_GROUP_NUMBERS, "GROUPS"},
      {F_OWN_GROUP_FLEET, "GFLEET"},
      {F_OWN_GROUP_GROUP, "GGROUP"},
      {F_LOW_POWER_LEVEL, "LOWPOWER"},
      {F_HIGH_POWER_LEVEL, "HIGHPOWER"},
  };

  SCRIPTED_PORT port;
  TEST_CONTEXT context;
  CODEPLUG_FLAGS flags;
  C_CODE_DIALLING_PLAN plan{&context};
  C_CODE_INDIV_DIGITS indiv{&context};
  C_CODE_GROUP_DIGITS group_digits{&context};
  C_CODE_UNIT_NO own{&context};
  C_CODE_FLEET_HIGH_UNIT fleet_high{&context};
  C_CODE_CALLABLE_LOW callable_low{&context};
  C_CODE_CALLABLE_HIGH callable_high{&context};
  C_CODE_GROUP_NO highest_group{&context};
  C_CODE_VALUE group_count{&context, NO_FIELD, 0, 25, -1, 0xFF};
  C_TBL_OWN_GROUP groups{&context, &group_count};
  C_CODE_POWER_LOW low_power{&context};
  C_CODE_POWER_HIGH high_power{&context};
};

TEST_F(Numbering, IndividualDigitsChangeAsksAndYesResetsTheFourUnitNumbers) {
  // Starting every unit at 50 makes the later reset to 200 a visible change.
  set_units(50);
  const auto before = raw_values();
  EXPECT_EQ(indiv.check_value(1, 0), CHECK_DEPENDENTS_INVALID);  // silent: nothing changes
  EXPECT_EQ(indiv.check_value(0, 1), CHECK_VALID);                // unchanged choice
  // The scripted port answers the ask with 0, taken as No, so the check refuses and every raw
  // value stays as it was.
  port.answers = {0};
  EXPECT_EQ(indiv.check_value(1, 1), CHECK_INVALID);  // No
  EXPECT_TRUE(port.boxes.back().ask);
  EXPECT_EQ(port.boxes.back().text, "m32\n\nOWN\nFLEETHIGH\nLOW\nHIGH\n\nm33\n");
  EXPECT_EQ(raw_values(), before);

  // Yes resets the four units to 200 at once, while the digits item itself keeps 0.
  port.answers = {BOX_ANSWER_OK};
  EXPECT_EQ(indiv.check_value(1, 1), CHECK_DEPENDENTS_INVALID);
  EXPECT_EQ(indiv.get_value(), 0);  // the caller stores the choice
  for (C_CODE_VALUE* u : {static_cast<C_CODE_VALUE*>(&own), static_cast<C_CODE_VALUE*>(&fleet_high),
                          static_cast<C_CODE_VALUE*>(&callable_low),
                          static_cast<C_CODE_VALUE*>(&callable_high)})
    EXPECT_EQ(u->get_value(), 200) << u->get_id();
  // 2 lies outside the item's own choices, so it is refused rather than reported against
  // dependents.
  EXPECT_EQ(indiv.check_value(2, 0), CHECK_INVALID);
}

TEST_F(Numbering, GroupDigitsYesResetsTheHighestGroupAndEveryOwnGroupCell) {
  // Row 0's group column is never set, so the check below shows that every row is reset, not only
  // filled ones.
  highest_group.set_value(95);
  groups.add_row();
  groups.add_row();
  groups.set_cell_value(97, 1, 3);
  port.answers = {BOX_ANSWER_OK};
  EXPECT_EQ(group_digits.check_value(1, 1), CHECK_DEPENDENTS_INVALID);
  EXPECT_EQ(port.boxes.back().text, "m32\n\nHGROUP\nGGROUP\n\nm33\n");
  EXPECT_EQ(group_digits.get_value(), 0);
  EXPECT_EQ(highest_group.raw_value(), 0);  // 900 under three digits
  // Only once the caller stores the three-digit choice do the reset raw zeros show as 900.
  group_digits.set_value(1);
  EXPECT_EQ(highest_group.get_value(), 900);
  for (int row = 0; row < 2; ++row) EXPECT_EQ(groups.get_cell_value(row, 3), 900) << row;
}

TEST_F(Numbering, GroupNumberEncodings) {
  // assign_value stores the raw byte. Under two group digits, raw 95 shows as 95. Under three
  // digits the same byte shows as 995, and 998 goes back as raw 98.
  highest_group.assign_value(95);
  EXPECT_EQ(highest_group.get_value(), 95);
  group_digits.set_value(1);
  EXPECT_EQ(highest_group.get_value(), 995);
  highest_group.set_value(998);
  EXPECT_EQ(highest_group.raw_value(), 98);

  // A cell needs no digits item. In these cases a raw byte with its top bit set shows as 900 plus
  // its low seven bits, e.g. 0xE3 gives 900 + 99 = 999, and each value round-trips.
  C_CODE_GROUP_CELL cell(&context);
  struct CASE {
    int raw;
    long shown;
  };
  for (const CASE& c : {CASE{0x85, 905}, CASE{95, 95}, CASE{0xE3, 999}, CASE{0x80, 900}}) {
    cell.assign_value(c.raw);
    EXPECT_EQ(cell.get_value(), c.shown) << c.raw;
    cell.set_value(c.shown);
    EXPECT_EQ(cell.raw_value(), c.raw) << c.raw;
  }
  // A negative shown value stores raw 0.
  cell.set_value(-1);
  EXPECT_EQ(cell.raw_value(), 0);
}

TEST_F(Numbering, GroupNumberRangesFollowDigitsAndPlan) {
  struct CASE {
    int digits;
    int plan;
    long v;
    CHECK_RESULT result;
    const char* blamed;
  };
  // Each case leaves digits and plan set for the next. The blamed field is the setting whose
  // change would admit the value, and 89 under three digits and plan 1 is refused with no field
  // named.
  const CASE cases[] = {
      {0, 0, 95, CHECK_VALID, ""},
      {0, 0, 995, CHECK_DEPENDENT_RANGE, "GROUPDIAL\n"},
      {1, 0, 95, CHECK_DEPENDENT_RANGE, "GROUPDIAL\n"},
      {1, 0, 999, CHECK_VALID, ""},
      {1, 1, 999, CHECK_DEPENDENT_RANGE, "PLAN\n"},
      {1, 2, 998, CHECK_VALID, ""},
      {1, 1, 89, CHECK_INVALID, ""},
  };
  for (const CASE& c : cases) {
    group_digits.set_value(c.digits);
    plan.set_value(c.plan);
    EXPECT_EQ(highest_group.check_value(c.v, 1), c.result) << c.v << " plan " << c.plan;
    // listed() reads the last box, so it is consulted only after a range report.
    if (c.result == CHECK_DEPENDENT_RANGE) {
      EXPECT_EQ(listed(), c.blamed) << c.v;
    }
  }
}

TEST_F(Numbering, UnitNumberRangesAndTheFieldToBlame) {
  struct CASE {
    C_CODE_VALUE* item;
    int digits;
    int plan;
    long v;
    CHECK_RESULT result;
    const char* blamed;
  };
  // Callable low 30 and high 60 bound the cases for the other limit: 61 for low passes high, and
  // 29 for high falls below low.
  callable_low.set_value(30);
  callable_high.set_value(60);
  const CASE cases[] = {
      {&own, 0, 0, 85, CHECK_DEPENDENT_RANGE, "PLAN\n"},
      {&own, 1, 0, 85, CHECK_DEPENDENT_RANGE, "INDIV\n"},
      {&own, 0, 1, 85, CHECK_VALID, ""},
      {&own, 1, 0, 850, CHECK_DEPENDENT_RANGE, "PLAN\n"},
      {&own, 0, 0, 100, CHECK_INVALID, ""},
      {&own, 1, 1, 899, CHECK_VALID, ""},
      {&fleet_high, 0, 0, 85, CHECK_DEPENDENT_RANGE, "PLAN\n"},
      {&fleet_high, 1, 0, 50, CHECK_DEPENDENT_RANGE, "HIGH\n"},  // below the minimum
      {&callable_low, 0, 0, 61, CHECK_DEPENDENT_RANGE, "HIGH\n"},
      {&callable_low, 0, 0, 60, CHECK_VALID, ""},
      {&callable_low, 1, 0, 61, CHECK_DEPENDENT_RANGE, "INDIV\n"},
      {&callable_high, 0, 0, 29, CHECK_DEPENDENT_RANGE, "LOW\n"},
      {&callable_high, 0, 0, 85, CHECK_DEPENDENT_RANGE, "FLEETHIGH\n"},
      {&callable_high, 1, 0, 29, CHECK_DEPENDENT_RANGE, "INDIV\n"},
  };
  for (const CASE& c : cases) {
    indiv.set_value(c.digits);
    plan.set_value(c.plan);
    EXPECT_EQ(c.item->check_value(c.v, 1), c.result) << c.item->get_id() << " " << c.v;
    if (c.result == CHECK_DEPENDENT_RANGE) {
      EXPECT_EQ(listed(), c.blamed) << c.item->get_id() << " " << c.v;
    }
  }
  // A callable limit outside the range in force does not bound the other.
  indiv.set_value(1);
  // get_range writes through its references; under three individual digits the high stays 799 even
  // though callable_high still holds 60.
  long lo = 0, hi = 0, step = 0;
  callable_low.get_range(lo, hi, step, 0);
  EXPECT_EQ(hi, 799);
  // Back at two individual digits the default own number is 20.
  indiv.set_value(0);
  own.set_default();
  EXPECT_EQ(own.get_value(), 20);
}

TEST_F(Numbering, DiallingPlanTrialNamesWhatTheNewPlanInvalidates) {
  // Own 85, fleet high 89, highest group 999 and a row's group 999 all fit plan 1, so trying other
  // plans has fields to name.
  groups.add_row();
  plan.set_value(1);
  own.set_value(85);
  fleet_high.set_value(89);
  group_digits.set_value(1);
  highest_group.set_value(999);
  groups.set_cell_value(999, 0, 3);
  const auto before = raw_values();

  // The expected strings fix the order in which the check notes fields: units for plan 0, group
  // fields for plan 2.
  EXPECT_EQ(plan.check_value(0, 1), CHECK_DEPENDENT_RANGE);
  EXPECT_EQ(listed(), "OWN\nLOW\nHIGH\nFLEETHIGH\n");
  EXPECT_EQ(plan.check_value(2, 1), CHECK_DEPENDENT_RANGE);
  EXPECT_EQ(listed(), "HGROUP\nGFLEET\n");
  EXPECT_EQ(plan.check_value(3, 0), CHECK_VALID);
  EXPECT_EQ(plan.check_value(256, 0), CHECK_INVALID);
  EXPECT_EQ(raw_values(), before);

  flags.personality_loaded = 0;  // nothing to keep valid yet
  EXPECT_EQ(plan.check_value(0, 0), CHECK_VALID);
}

TEST_F(Numbering, PowerLevelsBoundEachOther) {
  EXPECT_EQ(low_power.get_value(), 5);
  EXPECT_EQ(high_power.get_value(), 25);
  EXPECT_EQ(low_power.raw_value(), 45);
  EXPECT_EQ(high_power.raw_value(), 100);
  // 26 exceeds the high level's 25, so the high level is blamed; 25, equal to it, passes, and 31
  // is refused outright.
  EXPECT_EQ(low_power.check_value(26, 1), CHECK_DEPENDENT_RANGE);
  EXPECT_EQ(listed(), "HIGHPOWER\n");
  EXPECT_EQ(low_power.check_value(25, 0), CHECK_VALID);
  EXPECT_EQ(low_power.check_value(31, 0), CHECK_INVALID);

  // Crossing the levels with set_value makes each fail validate against the other.
  low_power.set_value(20);
  high_power.set_value(15);
  EXPECT_FALSE(low_power.validate(0));
  EXPECT_FALSE(high_power.validate(0));
  EXPECT_EQ(high_power.check_value(15, 1), CHECK_DEPENDENT_RANGE);
  EXPECT_EQ(listed(), "LOWPOWER\n");

  C_CODE_POWER_LOW alone(nullptr);  // no partner: its own range
  EXPECT_EQ(alone.check_value(30, 0), CHECK_VALID);
}

TEST(CallInAbsence, ChecksAsAPlainByte) {
  // With a null context, 1 is accepted and 2 refused.
  C_CODE_CALL_IN_ABSENCE item(nullptr);
  EXPECT_EQ(item.mask, 0x20u);
  EXPECT_EQ(item.check_value(1, 0), CHECK_VALID);
  EXPECT_EQ(item.check_value(2, 0), CHECK_INVALID);
}

}  // namespace
}  // namespace numbering_items_test
