/*
 * Tests the conversion between codeplug bytes and UTF-8: each byte maps to the code point of the
 * same value, and UTF-8 maps back byte for byte. Characters with no byte are replaced, and the
 * first of them is reported.
 */
#include <gtest/gtest.h>

#include <string>

#include "codeplug/text_codec.h"

namespace text_codec_test {
namespace {

using namespace std::string_literals;

TEST(TextCodec, EveryByteRoundTripsThroughUtf8) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::string utf8 = codeplug_to_utf8(all);
  // Bytes below 0x80 take one UTF-8 byte and the other 128 take two each, so the 256 bytes become
  // 384.
  EXPECT_EQ(utf8.size(), 128u + 2 * 128u);
  const CODEPLUG_TEXT back = utf8_to_codeplug(utf8);
  EXPECT_EQ(back.bytes, all);
  EXPECT_FALSE(back.replaced);

  EXPECT_EQ(codeplug_to_utf8("Caf\xE9"), "Caf\u00e9");
  EXPECT_EQ(codeplug_to_utf8("\xFF"), "\u00ff");
}

// Each character without a byte becomes a question mark; the first one is
// kept as it was given, U+FFFD standing for malformed UTF-8.
TEST(TextCodec, CharactersWithoutAByteBecomeQuestionMarks) {
  struct CASE {
    const char* name;
    std::string utf8;
    std::string bytes;
    std::string first_replaced;  // empty: nothing replaced
  };
  const std::string malformed = "\uFFFD";
  const CASE cases[] = {
      {"plain", "AB 12#*", "AB 12#*", ""},
      {"latin-1", "\u00e9t\u00e9", "\xE9t\xE9", ""},
      {"euro sign", "5\u20ac", "5?", "\u20ac"},
      {"emoji", "a\U0001F600b", "a?b", "\U0001F600"},
      {"the first of two", "\u00fc\u20ac\U0001F600", "\xFC??", "\u20ac"},
      {"lone continuation", "a\x80z", "a?z", malformed},
      {"truncated", "a\xC3", "a?", malformed},
      {"overlong", "\xC0\xAFx", "??x", malformed},
      {"overlong three", "\xE0\x80\xAF", "???", malformed},
      {"surrogate", "\xED\xA0\x80", "???", malformed},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", "????", malformed},
      {"nul kept", "a\0b"s, "a\0b"s, ""},
  };
  for (const CASE& c : cases) {
    const CODEPLUG_TEXT text = utf8_to_codeplug(c.utf8);
    EXPECT_EQ(text.bytes, c.bytes) << c.name;
    EXPECT_EQ(text.replaced, !c.first_replaced.empty()) << c.name;
    EXPECT_EQ(text.first_replaced, c.first_replaced) << c.name;
  }
}

}  // namespace
}  // namespace text_codec_test
