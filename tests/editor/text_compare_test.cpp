/*
 * Checks compare_no_case on a table of string pairs: only ASCII letters fold case, other bytes
 * keep their raw order, and a shorter prefix sorts first. Each pair is checked in both orders.
 */
#include "editor/text_compare.h"

#include <gtest/gtest.h>

#include <string_view>

namespace text_compare_test {
namespace {

struct CompareCase {
  std::string_view a;
  std::string_view b;
  int expected;
};

TEST(TextCompare, FoldsOnlyAToZAndSortsAPrefixFirst) {
  const CompareCase cases[] = {
      {"Radio", "radio", 0},         {"RA", "radio", -1},          {"radio", "ra", 1},
      {"", "", 0},                   {"", "a", -1},                {"Zone", "apple", 1},
      {"a_b", "A[B", 1},             // '_' (0x5F) above '[' (0x5B); 'Z' folds, '[' does not
      {"\xC3\x84", "\xC3\xA4", -1},  // bytes beyond ASCII keep their order
      {"Own group", "Own Group numbers", -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(compare_no_case(c.a, c.b), c.expected) << '"' << c.a << "\" vs \"" << c.b << '"';
    // Because the result is compared for equality, compare_no_case must return exactly -1, 0 or 1,
    // and swapping the arguments must negate it.
    EXPECT_EQ(compare_no_case(c.b, c.a), -c.expected) << '"' << c.b << "\" vs \"" << c.a << '"';
  }
}

}  // namespace
}  // namespace text_compare_test
