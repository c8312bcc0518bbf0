// The texts and numbers of the bindings' fields: entries back to item units,
// bytes in their radix, printed and range texts.
#include "editor/field_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "codeplug/field_ids.h"

namespace field_text_test {
namespace {

// Checks the value conversions between what the user types and what is stored, in both directions.
// Entries are parsed into integer item units, and stored integers are turned into shown, printed
// and range texts. Parsers return UNTAKEN_ENTRY when the input cannot be kept: not a number,
// infinite, too large, not a whole number of steps, a digit outside the radix, or an empty text.
// Formatters that take a field id get their divisor, digit count or offset from that field's
// definition. Each table value is computed when the row is built, and the loop only compares,
// naming the failing case.
TEST(FieldText, EntriesInItemUnits) {
  struct CASE {
    const char* what;
    std::int64_t got;
    std::int64_t expected;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // Frequencies are stored in Hz: 410.0125004 MHz times 1e6 rounds to 410012500. Fixed-point
  // entries count steps: 2.25 with 4 steps per unit gives 9, but 2.3 gives 9.2 and is refused. 0.3
  // times 10 is not exactly 3 in a double, yet it is still taken as 3. Byte entries ignore
  // surrounding blanks and accept hex digits in either case.
  const CASE cases[] = {
      {"frequency rounded to Hz", frequency_entry(410.0125004), 410012500},
      {"frequency too large", frequency_entry(1e300), UNTAKEN_ENTRY},
      {"frequency not a number", frequency_entry(std::nan("")), UNTAKEN_ENTRY},
      {"a quarter", fixed_point_entry(2.25, 4), 9},
      {"not a quarter", fixed_point_entry(2.3, 4), UNTAKEN_ENTRY},
      {"a tenth, inexact in binary", fixed_point_entry(0.3, 10), 3},
      {"fixed point infinite", fixed_point_entry(inf, 4), UNTAKEN_ENTRY},
      {"fixed point too large", fixed_point_entry(1e12, 40), UNTAKEN_ENTRY},
      {"binary", byte_entry("0101", 2), 5},
      {"binary digit 2", byte_entry("2", 2), UNTAKEN_ENTRY},
      {"hex either case", byte_entry("1a", 16), 26},
      {"not a digit", byte_entry("x", 16), UNTAKEN_ENTRY},
      {"empty: no number", byte_entry("", 2), UNTAKEN_ENTRY},
      {"blanks around", byte_entry(" 1F ", 16), 31},
      {"more digits than 32 bits", byte_entry("FFFFFFFFFFFF", 16), UNTAKEN_ENTRY},
  };
  for (const CASE& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST(FieldText, ShownAndPrintedTexts) {
  struct CASE {
    std::string got;
    const char* expected;
  };
  // print_byte keeps only the low eight bits, so 0x1FF prints as 11111111. A byte_text width of 7
  // keeps the last seven binary digits of 0xFF. print_time shows 125 seconds as 2:05, while
  // range_time pads minutes to two digits, so 65 shows as 01:05. F_CALL_BUTTON_DELAY counts
  // quarters, so 9 prints as 2.25 and a range step of 1 as 0.25.
  const CASE cases[] = {
      {print_integer(F_TWO_THREE_DIGIT_GROUP_DIAL, 1), "3"},
      {print_integer(F_CALL_IN_ABSENCE_TIMER, 15), "15"},
      {byte_text(0x55, 2, byte_width(F_NETWORK_OPERATOR_ID_B, 2)), "1010101"},
      {byte_text(0xFF, 2, 7), "1111111"},  // its last seven digits
      {byte_text(0x0A, 16, byte_width(F_RADIO_CONFIG_BYTE1_4A, 16)), "0A"},
      {byte_text(3, 2, byte_width(F_RADIO_CONFIG_BYTE1_B_4A, 2)), "00000011"},
      {print_byte(0x0A, 16), "0A"},
      {print_byte(0x1FF, 2), "11111111"},
      {print_frequency(410012500), "410.01250 MHz"},
      {print_time(125), "2:05"},
      {print_fixed_point(F_CALL_BUTTON_DELAY, 9), "2.25"},
      {print_fixed_point(F_MINIMUM_DTMF_TONE_DURATION, 40), "1.0000"},
      {print_fixed_point(F_NDD_SAMPLE_DURATION, 25), "2.5"},
      {range_frequency(136000000), "136.000 MHz"},
      {range_frequency_step(12500), "12.500 kHz"},
      {range_time(65), "01:05"},
      {range_fixed_point(F_CALL_BUTTON_DELAY, 1), "0.25"},
      {range_fixed_point(F_MIN_DTMF_INTERTONE_DURATION, 1), "0.025"},
      {range_fixed_point(F_PIP_MIN_DTMF_TONE_DURATION, 1), "0.025000"},
      {range_fixed_point(F_NDD_SAMPLE_DURATION, 5), "0.5"},
      {range_fixed_point(F_NPD_TR, 5), "0.500000"},
  };
  for (const CASE& c : cases) EXPECT_EQ(c.got, c.expected);
  // A field with no fixed-point scaling has divisor 1 and offset 0, so the stored number is the
  // number shown.
  EXPECT_EQ(fixed_point_divisor(F_TALK_AROUND), 1);
  EXPECT_EQ(display_offset(F_TALK_AROUND), 0);
}

}  // namespace
}  // namespace field_text_test
