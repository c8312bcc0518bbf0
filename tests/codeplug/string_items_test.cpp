/*
 * Tests the fixed-width string item and the character classes it judges texts by. The cases cover
 * which bytes each class admits, and how a text is checked up to the item's width. They follow how
 * the item lays its bytes into an image through a cursor and reads them back, how resizing and
 * defaulting change its buffer, and how the model-number item accepts only numbers the model table
 * holds.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "codeplug/model_table.h"
#include "codeplug/string_items.h"

namespace string_items_test {
namespace {

using namespace std::string_literals;
using BYTES = std::vector<std::uint8_t>;

TEST(CharacterClasses, WhichBytesEachClassAdmits) {
  struct CASE {
    int char_class;
    std::uint8_t c;
    bool admitted;
  };
  // Each class is probed on both sides of its edges; class numbers 5 and -1 lie outside the named
  // classes and admit nothing.
  const CASE cases[] = {
      {CHARS_PRINTABLE, 0x7F, true}, {CHARS_PRINTABLE, ' ', true},
      {CHARS_PRINTABLE, 0x80, false}, {CHARS_PRINTABLE, 0x1F, false},
      {CHARS_DIGITS, '0', true},     {CHARS_DIGITS, '9', true},
      {CHARS_DIGITS, ' ', false},    {CHARS_DIGITS, 'a', false},
      {CHARS_DIAL, '#', true},       {CHARS_DIAL, '*', true},
      {CHARS_DIAL, ' ', true},       {CHARS_DIAL, 'A', false},
      {CHARS_DIAL_UPPER, 'Z', true}, {CHARS_DIAL_UPPER, '*', true},
      {CHARS_DIAL_UPPER, 'a', false}, {CHARS_DIAL_UPPER, '-', false},
      {CHARS_ANY, 0xE9, true},       {CHARS_ANY, 0xFF, true},
      {CHARS_ANY, 0x01, false},      {CHARS_ANY, 0x1F, false},
      {5, 'A', false},               {-1, 'A', false},
  };
  for (const CASE& c : cases)
    EXPECT_EQ(char_in_class(c.char_class, c.c), c.admitted) << c.char_class << " " << int{c.c};
}

TEST(FixedString, ChecksTextsByClassUpToTheWidth) {
  C_CODE_FIXED_STRING item(nullptr, NO_FIELD, 8, CHARS_DIGITS);
  // The width is 8, so only the first 8 characters are judged: in "12345678x" the 'x' sits at
  // index 8 and is never looked at.
  const std::pair<std::string, CHECK_RESULT> cases[] = {
      {"1234", CHECK_VALID},
      {"12a4", CHECK_INVALID},
      {"", CHECK_VALID},
      {"12345678x", CHECK_VALID},  // judged by its first 8 characters
      {"1234\0abc"s, CHECK_VALID}, // a NUL ends the text
      {"12\x01", CHECK_INVALID},
  };
  for (const auto& [text, result] : cases) EXPECT_EQ(item.check_string(text, 0), result) << text;
  // A section checks its texts through their content, never through a value.
  item.set_string("12a4");
  // check_content judges the stored buffer, so the text must be set before each check.
  EXPECT_EQ(item.check_content(0), CHECK_INVALID);
  item.set_string("1234");
  EXPECT_EQ(item.check_content(0), CHECK_VALID);
}

TEST(FixedString, ImageFormIsExactlyTheWidthPaddedWithNuls) {
  clear_decode_error();
  C_CODE_FIXED_STRING item(nullptr, NO_FIELD, 8, CHARS_DIGITS);
  EXPECT_EQ(item.get_size(0), 8);
  item.set_string("1234");
  // One byte more than the width, filled with 0xEE, shows the write stops after 8 bytes: the ninth
  // keeps 0xEE and the cursor ends at 8.
  BYTES image(9, 0xEE);
  C_IMAGE_CURSOR cursor(image);
  item.write(cursor);
  EXPECT_EQ(image, (BYTES{'1', '2', '3', '4', 0, 0, 0, 0, 0xEE}));
  EXPECT_EQ(cursor.position(), 8u);

  item.set_string("ABCDEFGHIJ");  // cut to the width
  EXPECT_EQ(item.get_string(), "ABCDEFGH");
  item.set_string(std::string_view());  // no text at all keeps the buffer
  EXPECT_EQ(item.get_string(), "ABCDEFGH");
  item.set_string("");
  // Unlike the empty view above, an empty text clears all 8 bytes to NUL.
  EXPECT_EQ(item.bytes(), std::string(8, '\0'));
}

TEST(FixedString, ReadThenWriteGivesBackEveryByte) {
  clear_decode_error();
  // The bytes after the first NUL are held in the buffer, so get_string gives only "AB" while the
  // write gives back all eight.
  const BYTES image = {'A', 'B', 0, 'X', 0xE9, 0, 0x7F, 'Z'};
  BYTES source = image;
  C_IMAGE_CURSOR cursor(source);
  C_CODE_FIXED_STRING item(nullptr, NO_FIELD, 8, CHARS_ANY);
  item.read(cursor);
  EXPECT_EQ(cursor.position(), 8u);
  EXPECT_EQ(item.get_string(), "AB");
  EXPECT_TRUE(item.validate(0));

  C_CODE_FIXED_STRING copy(nullptr, NO_FIELD, 3, CHARS_ANY);
  copy.copy_from(item);  // takes the width as well
  EXPECT_EQ(copy.get_length(), 8);
  BYTES out(8);
  C_IMAGE_CURSOR back(out);
  copy.write(back);
  EXPECT_EQ(out, image);
}

TEST(FixedString, SetLengthKeepsTheTextCutToTheNewWidth) {
  C_CODE_FIXED_STRING item(nullptr, NO_FIELD, 6, CHARS_ANY);
  item.set_string("NAME12");
  item.set_length(4);
  EXPECT_EQ(item.get_string(), "NAME");
  EXPECT_EQ(item.get_size(0), 4);
  // Growing to 10 pads with six NULs rather than bringing back the "12" cut off at width 4.
  item.set_length(10);
  EXPECT_EQ(item.bytes(), "NAME"s + std::string(6, '\0'));
  item.set_string("0123456789ABC");
  EXPECT_EQ(item.get_string(), "0123456789");
  // A negative width is held as 0, which leaves an empty text.
  item.set_length(-3);
  EXPECT_EQ(item.get_length(), 0);
  EXPECT_EQ(item.get_string(), "");

  item.set_length(4);
  item.set_string("abcd");
  item.set_default();
  EXPECT_EQ(item.bytes(), std::string(4, '\0'));
}

TEST(ModelNumberItem, ValidOnlyWhenTheTableKnowsIt) {
  C_CODE_MODEL_NUMBER item(nullptr, 148, 10, CHARS_PRINTABLE);
  EXPECT_FALSE(item.validate(0));  // empty
  item.set_string(model_by_index(6)->model_number);
  EXPECT_TRUE(item.validate(0));
  // Every character of this text is printable, yet it is invalid because the model table does not
  // hold it.
  EXPECT_EQ(item.check_string("R99-Z00-00", 0), CHECK_INVALID);
  EXPECT_EQ(item.check_string(model_by_index(0)->model_number, 0), CHECK_VALID);
}

}  // namespace
}  // namespace string_items_test
