#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "codeplug/fpp_mep_item.h"
#include "codeplug/range_items.h"
#include "codeplug/test_context.h"

namespace range_items_test {
namespace {

using BYTES = std::vector<std::uint8_t>;

// As the dependent items do: choose the second range instead of the first.
class SECOND_RANGE : public C_CODE_2RANGE {
 public:
  using C_CODE_2RANGE::C_CODE_2RANGE;
  void get_range(long& min, long& max, long& step, int) override {
    min = ranges[1].minimum;
    max = ranges[1].maximum;
    step = this->step;
  }
};

TEST(MultiRange, NoRangeIsZeroOutsideTheRangeInForceOrOffItsStepIsFour) {
  C_CODE_2RANGE first(nullptr, NO_FIELD, 0, 10, 20, 30, 2, 0xFF);
  SECOND_RANGE second(nullptr, NO_FIELD, 0, 10, 20, 30, 2, 0xFF);
  struct CASE {
    long v;
    CHECK_RESULT first;
    CHECK_RESULT second;
  };
  const CASE cases[] = {
      {4, CHECK_VALID, CHECK_DEPENDENT_RANGE},
      {5, CHECK_DEPENDENT_RANGE, CHECK_DEPENDENT_RANGE},  // off the step: 4, not 0
      {24, CHECK_DEPENDENT_RANGE, CHECK_VALID},
      {25, CHECK_DEPENDENT_RANGE, CHECK_DEPENDENT_RANGE},
      {15, CHECK_INVALID, CHECK_INVALID},
      {31, CHECK_INVALID, CHECK_INVALID},
      {-1, CHECK_INVALID, CHECK_INVALID},
  };
  for (const CASE& c : cases) {
    EXPECT_EQ(first.check_value(c.v, 0), c.first) << c.v;
    EXPECT_EQ(second.check_value(c.v, 0), c.second) << c.v;
  }
  EXPECT_EQ(first.get_value(), 0);  // starts at the first range's minimum
  second.set_default();
  EXPECT_EQ(second.get_value(), 20);
}

TEST(MultiRange, EveryRangeCountsAndWordFormsReadWords) {
  C_CODE_3RANGE three(nullptr, NO_FIELD, 1, 1, 5, 5, 9, 9, 1, 0x0F);
  for (long v : {1, 5, 9}) EXPECT_EQ(three.check_value(v, 0), v == 1 ? CHECK_VALID : CHECK_DEPENDENT_RANGE) << v;
  EXPECT_EQ(three.check_value(3, 0), CHECK_INVALID);

  C_CODE_4RANGE four(nullptr, NO_FIELD, 0, 0, 100, 199, 1000, 1099, 40000, 40010, 1, 0xFFFF);
  for (long v : {150, 1050, 40005}) EXPECT_EQ(four.check_value(v, 0), CHECK_DEPENDENT_RANGE) << v;
  EXPECT_EQ(four.check_value(40011, 0), CHECK_INVALID);

  clear_decode_error();
  BYTES image = {0x9C, 0x45};
  C_IMAGE_CURSOR cursor(image);
  four.read(cursor);
  EXPECT_EQ(four.get_value(), 40005);
  EXPECT_EQ(cursor.position(), 2u);
  C_CODE_2RANGE_WORD word(nullptr, NO_FIELD, 0, 10, 300, 400, 1, 0x0FFF);
  cursor = C_IMAGE_CURSOR(image);
  word.read(cursor);
  EXPECT_EQ(word.get_value(), 0xC45);
}

class FppMep : public ::testing::Test {
 protected:
  void SetUp() override {
    context.trunked[F_FPP] = &fpp;
    context.trunked[F_MEP] = &mep;
  }
  TEST_CONTEXT context;
  C_CODE_FPP_MEP fpp{&context, F_FPP, 0xF0};
  C_CODE_FPP_MEP mep{&context, F_MEP, 0x0F};
};

TEST_F(FppMep, TheSumWithThePartnerMayNotExceedTen) {
  struct CASE {
    long partner;
    long v;
    CHECK_RESULT result;
    long limit;
  };
  const CASE cases[] = {
      {0, 10, CHECK_VALID, 10},
      {4, 6, CHECK_VALID, 6},
      {4, 7, CHECK_DEPENDENT_RANGE, 6},
      {10, 0, CHECK_VALID, 0},
      {15, 0, CHECK_DEPENDENT_RANGE, -5},  // a damaged partner nibble
      {0, 11, CHECK_INVALID, -1},          // refused before the partner is looked at
      {0, -1, CHECK_INVALID, -1},
  };
  for (const CASE& c : cases) {
    mep.set_value(c.partner);
    fpp.partner_limit = -1;
    EXPECT_EQ(fpp.check_value(c.v, 0), c.result) << c.partner << " + " << c.v;
    EXPECT_EQ(fpp.partner_limit, c.limit) << c.partner << " + " << c.v;
  }
  // Symmetric, and the limit is the range's maximum.
  fpp.set_value(3);
  EXPECT_EQ(mep.check_value(8, 0), CHECK_DEPENDENT_RANGE);
  long lo = -1, hi = -1, step = -1;
  mep.get_range(lo, hi, step, 0);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 7);
  EXPECT_EQ(step, 1);

  // Without the partner in the personality it counts as 0.
  context.trunked.clear();
  EXPECT_EQ(mep.check_value(10, 0), CHECK_VALID);
}

TEST_F(FppMep, OnlyTheTwoFieldsMayUseIt) {
  C_CODE_FPP_MEP other(&context, 12, 0x0F);
  long lo, hi, step;
  EXPECT_EXIT(other.get_range(lo, hi, step, 0), ::testing::ExitedWithCode(255), "C_CODE, 917");
  EXPECT_EXIT(other.check_value(1, 0), ::testing::ExitedWithCode(255), "C_CODE, 950");
}

}  // namespace
}  // namespace range_items_test
