/*
 * Checks behaviour that field items share: plain items report no column id, and an item made with
 * NO_FIELD reports no number. Checks open a report box only when asked to report and only when a
 * value fails. Operations an item does not offer end the program with exit code 255 and a place
 * text. SCRIPTED_PORT collects the boxes that are shown.
 */
#include <gtest/gtest.h>

#include "codeplug/depend_list.h"
#include "codeplug/value_items.h"
#include "support/scripted_port.h"

namespace c_code_test {
namespace {

TEST(FieldItem, PlainItemsHaveNoColumnsAndUnnamedOnesNoNumber) {
  C_CODE_BYTE named(nullptr, 43, 0, 50, 1, 0xFF);
  C_CODE_BYTE unnamed(nullptr, NO_FIELD, 0, 255, 1, 0xFF);
  EXPECT_EQ(named.get_column_id(0), NO_FIELD);
  EXPECT_EQ(named.get_id(), 43);
  EXPECT_EQ(unnamed.get_id(), NO_FIELD);
}

TEST(FieldItem, ChecksReportOnlyWhenAskedAndOnlyFailures) {
  SCRIPTED_PORT port;
  // The range is 0 to 50 in steps of 5, so 7 is off the step and 55 is above the top.
  C_CODE_BYTE item(nullptr, 43, 0, 50, 5, 0xFF);
  EXPECT_EQ(item.check_value(7, 0), CHECK_INVALID);
  EXPECT_EQ(item.check_value(10, 1), CHECK_VALID);
  EXPECT_TRUE(port.boxes.empty());
  EXPECT_EQ(item.check_value(55, 1), CHECK_INVALID);
  EXPECT_EQ(port.boxes.size(), 1u);
}

using FieldItemDeathTest = ::testing::Test;

TEST(FieldItemDeathTest, AnUnsupportedOperationEndsTheProgramWithItsPlace) {
  SCRIPTED_PORT port;
  C_CODE_BYTE item(nullptr, 43, 0, 50, 1, 0xFF);
  EXPECT_EXIT(item.get_string(), ::testing::ExitedWithCode(255), "c_code, 1146");
  EXPECT_EXIT(item.set_cell_value(1, 0, 0), ::testing::ExitedWithCode(255), "c_code, 1149");
  // A last constructor argument of 0 ends the program while the item is still being built.
  EXPECT_EXIT(C_CODE_BYTE(nullptr, 43, 0, 50, 1, 0), ::testing::ExitedWithCode(255), "C_CODE, 478");
}

}  // namespace
}  // namespace c_code_test
