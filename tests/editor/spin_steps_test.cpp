// The values a spin field's arrows step through.
#include "editor/spin_steps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "codeplug/field_ids.h"

namespace spin_steps_test {
namespace {

// From `start`, the values of successive steps one way.
std::vector<std::int64_t> walk(std::int64_t start, int steps, bool up, auto step) {
  std::vector<std::int64_t> seen;
  for (std::int64_t v = start; steps-- > 0;) seen.push_back(v = step(v, up));
  return seen;
}

TEST(SpinSteps, IntegersStepOnTheGridAndWrap) {
  auto by_3 = [](std::int64_t v, bool up) { return spin_int_step(v, 0, 10, 3, up); };
  EXPECT_EQ(walk(0, 5, true, by_3), (std::vector<std::int64_t>{3, 6, 9, 0, 3}));
  EXPECT_EQ(walk(0, 3, false, by_3), (std::vector<std::int64_t>{10, 9, 6}));
  EXPECT_EQ(by_3(7, true), 9);  // off the grid
  EXPECT_EQ(by_3(7, false), 6);
  // Any value (-1) or no step counts as 1; a minimum above 0 is the grid's origin.
  EXPECT_EQ(spin_int_step(5, 1, 9, -1, true), 6);
  EXPECT_EQ(spin_int_step(1, 1, 9, 0, false), 9);
  EXPECT_EQ(spin_int_step(12, 2, 50, 5, true), 17);
  // Far outside the range, and at the edges of 32 bits, nothing overflows.
  EXPECT_EQ(spin_int_step(2147483647, 0, 2147483647, 1, true), 0);
  EXPECT_EQ(spin_int_step(-2147483647 - 1, -2147483647 - 1, 0, 7, false), 0);
}

TEST(SpinSteps, CallLimitsSkipToWholeMinutes) {
  auto clim = [](std::int64_t v, bool up) { return spin_time_step(F_CLIM, v, 0, 780, 1, up); };
  EXPECT_EQ(clim(300, false), 254);
  EXPECT_EQ(clim(254, true), 300);
  EXPECT_EQ(clim(360, true), 420);
  EXPECT_EQ(clim(360, false), 300);
  EXPECT_EQ(clim(330, true), 360);  // off the minute: to the next one
  EXPECT_EQ(clim(330, false), 300);
  EXPECT_EQ(clim(1, false), 780);   // the minimum counts as 1
  EXPECT_EQ(clim(780, true), 1);
  // Other time fields step as integers.
  EXPECT_EQ(spin_time_step(F_CALL_IN_ABSENCE_TIMER, 300, 5, 600, 5, false), 295);
  EXPECT_EQ(spin_time_step(F_CALL_IN_ABSENCE_TIMER, 600, 5, 600, 5, true), 5);
}

TEST(SpinSteps, FixedPointCountsInItsDivisor) {
  EXPECT_EQ(fixed_point_units(2.25, 4), 9);
  EXPECT_EQ(spin_int_step(fixed_point_units(2.25, 4), 0, 100, 1, true), 10);  // 2.5
  EXPECT_EQ(fixed_point_units(0.1 * 3, 10), 3);  // not 2.999...
  for (double bad : {std::numeric_limits<double>::infinity(), std::nan(""), 1e12, -1e12})
    EXPECT_EQ(fixed_point_units(bad, 4), UNTAKEN_ENTRY) << bad;
}

}  // namespace
}  // namespace spin_steps_test
