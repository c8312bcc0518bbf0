// Which fields are shown and editable: the lock rule of the edition mask,
// and the version and personality-kind rules.
#include "editor/field_state.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "codeplug/codeplug.h"
#include "codeplug/edition.h"
#include "codeplug/field_def.h"
#include "codeplug/field_ids.h"
#include "codeplug/model_table.h"

namespace field_state_test {
namespace {

// Checks which field records the editor treats as locked, as visible for the codeplug's version,
// and as visible for the selected personality kind. These checks read three globals: the edition,
// the edition mask and the current codeplug. Each lock case sets the edition first, then resets
// the mask, then optionally sets the mask from a model record, because the mask depends on both
// the edition and the model. Records made by with_flags carry only flag bits, so the flags alone
// vary between cases. TearDown puts back the dealer edition, a reset mask, no personalities and
// version 7, so no test sees another test's state.
class FieldState : public ::testing::Test {
 protected:
  void SetUp() override { install_codeplug_hooks(); }
  void TearDown() override {
    set_edition(dealer_edition());
    reset_edition_mask();
    current_codeplug().clear_personalities();
    current_codeplug().set_version(7);
  }
  static FIELD_DEF with_flags(std::uint32_t flags) {
    FIELD_DEF record;
    record.flags = flags;
    return record;
  }
};

TEST_F(FieldState, EditionMaskLocksByProgramAndModel) {
  // The OPTION cases use this copy, which differs from the not-found model record only in having
  // variant1 set to 1. The PLAIN cases use the record unchanged.
  MODEL_RECORD option = *model_not_found();
  option.variant1 = 1;
  enum MODEL { NONE, PLAIN, OPTION };
  struct CASE {
    bool network;
    MODEL model;
    std::uint32_t flags;
    bool locked;
  };
  // Each row gives the edition, the model that sets the mask (if any), the flags and the expected
  // lock. In the first row, the EDITION_DEALER flag locks in the dealer edition but not in the
  // network edition. EDITION_NETWORK does the reverse. Combining a model bit with EDITION_DEALER
  // still locks in the dealer edition.
  const CASE cases[] = {
      {false, NONE, EDITION_DEALER, true},
      {true, NONE, EDITION_DEALER, false},
      {true, NONE, EDITION_NETWORK, true},
      {false, NONE, EDITION_NETWORK, false},
      {false, NONE, EDITION_NEVER_LOCKED, false},
      {true, OPTION, EDITION_NEVER_LOCKED, false},
      // Model bits: locked until a model is set, the option bit until it has its option.
      {false, NONE, EDITION_MODEL_SELECTED, true},
      {false, PLAIN, EDITION_MODEL_SELECTED, false},
      {true, PLAIN, EDITION_MODEL_SELECTED, false},
      {false, PLAIN, EDITION_MODEL_OPTION, true},
      {false, OPTION, EDITION_MODEL_OPTION, false},
      {false, PLAIN, EDITION_MODEL_OPTION | EDITION_MODEL_SELECTED, false},
      {false, OPTION, EDITION_MODEL_SELECTED | EDITION_DEALER, true},
      {false, NONE, 0, false},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(testing::Message() << "network " << c.network << " model " << c.model
                                    << " flags " << std::hex << c.flags);
    set_edition(c.network ? network_edition() : dealer_edition());
    // Without this reset, the mask from the previous row's model would carry into a NONE row.
    reset_edition_mask();
    if (c.model != NONE) set_edition_mask(c.model == OPTION ? option : *model_not_found());
    EXPECT_EQ(field_locked(with_flags(c.flags)), c.locked);
  }
  set_edition(network_edition());
  set_edition_mask(option);
  // The mask derived from each edition and model pair is compared as an exact value.
  EXPECT_EQ(edition_mask(), 0x32000000u);
  set_edition(dealer_edition());
  set_edition_mask(*model_not_found());
  EXPECT_EQ(edition_mask(), 0x90000000u);
  // A real record: the external alarm needs a model set.
  reset_edition_mask();
  EXPECT_TRUE(field_locked(*find_field_by_number(F_EXTERNAL_ALARM_ENABLE)));
  set_edition_mask(*model_not_found());
  EXPECT_FALSE(field_locked(*find_field_by_number(F_EXTERNAL_ALARM_ENABLE)));
}

TEST_F(FieldState, VersionAndPersonalityKindDecideWhatIsShown) {
  const FIELD_DEF& from_6 = *find_field_by_number(F_EXTERNAL_ALARM_ENABLE);  // trunked, from 6
  // Only the codeplug version changes between these two checks, so the same record goes from
  // hidden to shown.
  current_codeplug().set_version(5);
  EXPECT_FALSE(field_version_visible(from_6));
  current_codeplug().set_version(7);
  EXPECT_TRUE(field_version_visible(from_6));

  C_CODEPLUG& cp = current_codeplug();
  // Personalities are numbered from 1 in the order they are added: 1 is trunked and 2 is
  // conventional. The trunked-only record is shown for 1 but not for 2.
  cp.add_trunked_personality(0);
  cp.add_conventional_personality(0);
  cp.select_personality(1);
  EXPECT_TRUE(field_mode_visible(from_6));
  cp.select_personality(2);
  EXPECT_FALSE(field_mode_visible(from_6));
  EXPECT_TRUE(field_mode_visible(*find_field_by_number(F_TALK_AROUND)));  // every kind
}

}  // namespace
}  // namespace field_state_test
