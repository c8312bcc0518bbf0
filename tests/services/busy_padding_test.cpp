/*
 * Tests the nesting busy counter, which drives the port's wait cursor, and append_padded, which
 * pads a text out to a column.
 */
#include <gtest/gtest.h>

#include "services/busy.h"
#include "services/padding.h"
#include "support/scripted_port.h"

namespace busy_padding_test {
namespace {

TEST(Busy, NestsAndNeverGoesBelowZero) {
  SCRIPTED_PORT port;
  // Starts from depth 0 whatever earlier tests left.
  busy_reset();
  busy_begin();
  busy_begin();
  // One level is still open, so the cursor stays a wait cursor.
  busy_end();
  EXPECT_TRUE(port.wait_cursor);
  EXPECT_EQ(busy_count(), 1);
  busy_end();
  EXPECT_FALSE(port.wait_cursor);
  // An extra end keeps the count at 0 instead of going negative.
  busy_end();
  EXPECT_EQ(busy_count(), 0);
  EXPECT_FALSE(port.wait_cursor);
  busy_begin();
  EXPECT_TRUE(port.wait_cursor);
  // Reset clears any depth at once, not just one level.
  busy_reset();
  EXPECT_EQ(busy_count(), 0);
  EXPECT_FALSE(port.wait_cursor);
}

TEST(AppendPadded, PadsTheTextToTheColumnWithAtLeastOneBlank) {
  struct CASE {
    std::string buffer;
    std::string text;
    int column;
    std::string expected;
  };
  const std::string long45(45, 'x');
  // The text is padded to column characters, but a text that already reaches or passes the column
  // gets one blank, so 40 or 45 characters at column 40 gain one; a column of 0 or below also
  // gives one blank, and "Größe" counts as 5 characters, gaining 3 blanks to reach 8.
  for (const auto& c : std::vector<CASE>{
           {"", "ABC", 40, "ABC" + std::string(37, ' ')},
           {"", long45, 40, long45 + " "},
           {"", std::string(40, 'y'), 40, std::string(40, 'y') + " "},
           {"", std::string(39, 'y'), 40, std::string(39, 'y') + " "},
           {"", "", 3, "   "},
           {"", "A", 0, "A "},
           {"", "A", -5, "A "},
           // Only the text counts, not what the buffer already holds.
           {"Label: ", "AB", 4, "Label: AB  "},
           // Characters count, not the bytes of their UTF-8.
           {"", "Gr\u00f6\u00dfe", 8, "Gr\u00f6\u00dfe   "},
       }) {
    std::string buffer = c.buffer;
    append_padded(buffer, c.text, c.column);
    EXPECT_EQ(buffer, c.expected) << "text '" << c.text << "' column " << c.column;
  }
}

}  // namespace
}  // namespace busy_padding_test
