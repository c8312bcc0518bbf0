/*
 * Tests format_message, which fills printf-style conversions from a typed argument list and leaves
 * as written any conversion whose argument is missing, of the wrong kind, or of a form it does not
 * handle.
 */
#include <gtest/gtest.h>

#include <climits>

#include "services/format.h"

namespace format_test {
namespace {

struct CASE {
  const char* format;
  std::vector<FORMAT_ARG> args;
  const char* expected;
};

TEST(FormatMessage, FillsOnlyConversionsWithAnArgumentOfTheRightKind) {
  // %u of -1 gives 4294967295, its 32-bit unsigned value, and %.1f of 2.25 gives 2.2.
  const std::vector<CASE> cases = {
      {"%s, %d", {"C_CODE", 478}, "C_CODE, 478"},
      {"plain text", {}, "plain text"},
      {"100%% done", {}, "100% done"},
      {"%i|%ld|%u|%x|%X|%c", {-5, 70000L, 7u, 255, 255, 'A'}, "-5|70000|7|ff|FF|A"},
      {"%5d|%-4s|%03d|%.2f|%.1f", {42, "ab", 7, 3.14159, 2.25}, "   42|ab  |007|3.14|2.2"},
      {"%.3s", {"abcdef"}, "abc"},
      {"%u", {-1}, "4294967295"},
      {"%d", {LLONG_MAX}, "-1"},  // an int conversion takes the low 32 bits, as printf would
      // Missing, surplus and wrong-kind arguments leave the conversion as written.
      {"%s%s%s", {"a"}, "a%s%s"},
      {"%d and %d", {1}, "1 and %d"},
      {"%d", {"text"}, "%d"},
      {"%s", {12}, "%s"},
      {"%f", {3}, "%f"},
      {"no conversions", {1, 2, 3}, "no conversions"},
      // Conversions we never fill.
      {"%n%s", {"x"}, "%nx"},
      {"%p %hd %lld %*d %1$s", {1, 2}, "%p %hd %lld %*d %1$s"},
      {"%99999d", {1}, "%99999d"},
      {"%999.999f", {1.0}, "%999.999f"},
      {"end %", {1}, "end %"},
      {"end %5l", {1}, "end %5l"},
      {"%ls %lc %lf", {"a", 'b', 1.0}, "%ls %lc %lf"},
  };
  // Each failure names its format so the case can be found.
  for (const auto& c : cases)
    EXPECT_EQ(format_message(c.format, c.args), c.expected) << "format: " << c.format;
}

TEST(FormatMessage, TextArgumentsAreNeverReadAsFormats) {
  // An argument containing conversions is copied as plain text, not expanded.
  EXPECT_EQ(format_message("%s", {"%s%n%d"}), "%s%n%d");
  // A null text argument gives an empty result rather than a crash.
  EXPECT_EQ(format_message("%s", {static_cast<const char*>(nullptr)}), "");
  std::string with_nul("a\0b", 3);
  // Text stops at the embedded NUL, so "a\0b" shows as "a".
  EXPECT_EQ(format_message("[%s]", {with_nul}), "[a]");
}

}  // namespace
}  // namespace format_test
