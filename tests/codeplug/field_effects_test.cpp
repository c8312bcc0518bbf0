// What a change of one field does to other data: the address book's widths
// and the call-duration timer mode.
#include "codeplug/field_effects.h"

#include <gtest/gtest.h>

#include <string>

#include "codeplug/codeplug.h"
#include "codeplug/cp_table.h"
#include "codeplug/field_ids.h"
#include "section_images.h"

namespace field_effects_test {
namespace {

using section_images::BYTES;

class FieldEffects : public section_images::SECTION_TEST {
 protected:
  void SetUp() override {
    SECTION_TEST::SetUp();
    cp.add_trunked_personality(0);
    cp.select_personality(1);
  }
  C_CODE& item(int field) { return *cp.find_item(field); }
  C_CP_TABLE& book() { return *cp.trunked_table(F_ADDRESS_BOOK); }

  C_CODEPLUG cp;
};

// Narrower widths cut every entry, wider ones keep it; the image written
// with the new widths reads back the same entries and validates.
TEST_F(FieldEffects, AddressBookTakesTheWidthsOfItsSizeFields) {
  const std::string numbers[] = {"0123456789", "42"};
  for (int row = 0; row < 2; ++row) {
    ASSERT_TRUE(book().add_row());
    book().set_cell_string(numbers[row], row, 0);
    book().set_cell_string("NAME " + std::to_string(row) + " LONGER", row, 1);
  }
  item(F_SHORTFORM_DIAL_STRING_SIZE).set_value(4);
  EXPECT_TRUE(apply_field_effects(cp, F_SHORTFORM_DIAL_STRING_SIZE));
  item(F_SHORTFORM_ALPHNUM_NAME_SIZE).set_value(20);
  EXPECT_TRUE(apply_field_effects(cp, F_SHORTFORM_ALPHNUM_NAME_SIZE));

  BYTES image = section_images::encode(cp);
  C_CODEPLUG back(image);
  back.select_personality(1);
  C_CP_TABLE& read = *back.trunked_table(F_ADDRESS_BOOK);
  ASSERT_EQ(read.get_row_count(), 2);
  EXPECT_EQ(read.get_cell_string(0, 0), "0123");
  EXPECT_EQ(read.get_cell_string(1, 0), "42");
  EXPECT_EQ(read.get_cell_string(1, 1), "NAME 1 LONGER");
  EXPECT_TRUE(back.validate_personality_parts(nullptr));
}

TEST_F(FieldEffects, BothCallLimitsOffResetTheTimerMode) {
  item(F_CALL_DURATION_TIMER_MODE).set_value(1);
  item(F_CLIM_ENABLE).set_value(0);
  item(F_CLIME_ENABLE).set_value(30);
  EXPECT_FALSE(apply_field_effects(cp, F_CLIM_ENABLE));
  EXPECT_EQ(item(F_CALL_DURATION_TIMER_MODE).get_value(), 1);
  item(F_CLIME_ENABLE).set_value(0);
  EXPECT_TRUE(apply_field_effects(cp, F_CLIME_ENABLE));
  EXPECT_EQ(item(F_CALL_DURATION_TIMER_MODE).get_value(), 0);
  // A field without effects changes nothing.
  item(F_CALL_DURATION_TIMER_MODE).set_value(1);
  EXPECT_FALSE(apply_field_effects(cp, F_NC1_CONTINUOUS));
  EXPECT_EQ(item(F_CALL_DURATION_TIMER_MODE).get_value(), 1);
}

}  // namespace
}  // namespace field_effects_test
