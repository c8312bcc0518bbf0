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
  EXPECT_EQ(utf8.size(), 128u + 2 * 128u);
  const CODEPLUG_TEXT back = utf8_to_codeplug(utf8);
  EXPECT_EQ(back.bytes, all);
  EXPECT_FALSE(back.replaced);

  EXPECT_EQ(codeplug_to_utf8("Caf\xE9"), "Caf\u00e9");
  EXPECT_EQ(codeplug_to_utf8("\xFF"), "\u00ff");
}

TEST(TextCodec, CharactersWithoutAByteBecomeQuestionMarks) {
  struct CASE {
    const char* name;
    std::string utf8;
    std::string bytes;
    bool replaced;
  };
  const CASE cases[] = {
      {"plain", "AB 12#*", "AB 12#*", false},
      {"latin-1", "\u00e9t\u00e9", "\xE9t\xE9", false},
      {"euro sign", "5\u20ac", "5?", true},
      {"emoji", "a\U0001F600b", "a?b", true},
      {"lone continuation", "a\x80z", "a?z", true},
      {"truncated", "a\xC3", "a?", true},
      {"overlong", "\xC0\xAFx", "??x", true},
      {"overlong three", "\xE0\x80\xAF", "???", true},
      {"surrogate", "\xED\xA0\x80", "???", true},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", "????", true},
      {"nul kept", "a\0b"s, "a\0b"s, false},
  };
  for (const CASE& c : cases) {
    const CODEPLUG_TEXT text = utf8_to_codeplug(c.utf8);
    EXPECT_EQ(text.bytes, c.bytes) << c.name;
    EXPECT_EQ(text.replaced, c.replaced) << c.name;
  }
}

}  // namespace
}  // namespace text_codec_test
