/*
 * Checks the image-backed value items: byte and word fields that read and write only their mask
 * bits in a shared byte or big-endian word, advancing the cursor only for mask bytes whose lowest
 * bit is set. It also covers range and step checks, the negated byte that shows minus its stored
 * value, and fixed-count arrays of byte elements. A shared decode flag ties the reads together:
 * once set, every reader leaves both item and cursor alone, and a read that would run past the
 * image sets it. `readers` and `contents` let one loop put each kind of item through the same
 * cases.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "codeplug/frequency_items.h"
#include "codeplug/string_items.h"
#include "codeplug/value_items.h"

namespace value_items_test {
namespace {

using BYTES = std::vector<std::uint8_t>;

class ValueItems : public ::testing::Test {
 protected:
  // The decode flag is shared across tests and reads, so it is cleared on entry and exit.
  void SetUp() override { clear_decode_error(); }
  void TearDown() override { clear_decode_error(); }
};

TEST_F(ValueItems, ByteFieldsShareTheirByteAndOnlyBitZeroAdvances) {
  BYTES image = {0xA5};
  C_IMAGE_CURSOR cursor(image);
  C_CODE_BYTE high(nullptr, NO_FIELD, 0, 15, 1, 0xF0);
  C_CODE_BYTE low(nullptr, NO_FIELD, 0, 15, 1, 0x0F);
  high.read(cursor);
  // Mask 0xF0 lacks bit 0, so the cursor stays on the byte for the next field.
  EXPECT_EQ(cursor.position(), 0u);
  low.read(cursor);
  // 0xA5 splits into high nibble 0xA = 10 and low nibble 5.
  EXPECT_EQ(high.get_value(), 10);
  EXPECT_EQ(low.get_value(), 5);
  EXPECT_EQ(cursor.position(), 1u);
  EXPECT_EQ(high.get_size(0) + low.get_size(0), 1);

  image = {0xFF};
  cursor = C_IMAGE_CURSOR(image);
  high.set_value(3);
  low.set_value(12);
  high.write(cursor);
  low.write(cursor);
  // Each write replaces only its mask bits of 0xFF: 3 into the high nibble and 12 into the low
  // gives 0x3C.
  EXPECT_EQ(image[0], 0x3C);
  EXPECT_EQ(cursor.position(), 1u);

  // A value wider than its field keeps to its bits.
  image = {0x00};
  cursor = C_IMAGE_CURSOR(image);
  C_CODE_BYTE middle(nullptr, NO_FIELD, 0, 3, 1, 0x18);
  middle.set_value(0xFF);
  middle.write(cursor);
  // 0xFF shifted under mask 0x18 keeps just those two bits.
  EXPECT_EQ(image[0], 0x18);
}

TEST_F(ValueItems, WordFieldsReadHighByteFirstAndAdvancePerMaskByte) {
  struct CASE {
    unsigned mask;
    int value;
    std::size_t advance;
  };
  // The value is `0xFABC & mask` shifted down to the mask's lowest bit. For example, 0x00F0 gives
  // 0xB0 >> 4 = 0xB. The advance counts mask bytes whose lowest bit (8 or 0) is set, so 0x0100
  // moves one and 0x8000 none.
  const CASE cases[] = {
      {0x0FFF, 0x0ABC, 2},
      {0xFFFF, 0xFABC, 2},
      {0xFF00, 0xFA, 1},  // the high byte alone moves one on
      {0x00F0, 0xB, 0},
      {0x0100, 0, 1},
      {0x8000, 1, 0},
  };
  for (const CASE& c : cases) {
    BYTES image = {0xFA, 0xBC};
    C_IMAGE_CURSOR cursor(image);
    C_CODE_WORD word(nullptr, NO_FIELD, 0, 0xFFFF, 1, c.mask);
    word.read(cursor);
    EXPECT_EQ(word.get_value(), c.value) << std::hex << c.mask;
    EXPECT_EQ(cursor.position(), c.advance) << std::hex << c.mask;
    EXPECT_EQ(word.get_size(0), static_cast<int>(c.advance)) << std::hex << c.mask;

    // Writing back the value read into zeroes gives just the masked bits.
    BYTES out = {0, 0};
    C_IMAGE_CURSOR back(out);
    word.write(back);
    // Zeroes in the output show that nothing outside the mask is written.
    EXPECT_EQ(out[0] << 8 | out[1], 0xFABC & static_cast<int>(c.mask)) << std::hex << c.mask;
    EXPECT_EQ(back.position(), c.advance) << std::hex << c.mask;
  }

  // Two fields sharing a word keep each other's bits.
  BYTES shared = {0xFF, 0xFF};
  C_IMAGE_CURSOR at(shared);
  C_CODE_WORD top(nullptr, NO_FIELD, 0, 0xF, 1, 0xF000);
  C_CODE_WORD rest(nullptr, NO_FIELD, 0, 0xFFF, 1, 0x0FFF);
  top.set_value(0x3);
  rest.set_value(0x456);
  top.write(at);
  // Mask 0xF000 lacks bit 8, so `top` does not advance and `rest` writes into the same word.
  EXPECT_EQ(shared, (BYTES{0x3F, 0xFF}));
  rest.write(at);
  EXPECT_EQ(shared, (BYTES{0x34, 0x56}));
  EXPECT_EQ(at.position(), 2u);

  // A field in the high byte alone needs no byte after it.
  BYTES last = {0xFA};
  C_IMAGE_CURSOR cursor(last);
  C_CODE_WORD high(nullptr, NO_FIELD, 0, 0xFF, 1, 0xFF00);
  high.read(cursor);
  EXPECT_EQ(high.get_value(), 0xFA);
  EXPECT_EQ(get_decode_error(), 0);
  high.set_value(0x12);
  cursor = C_IMAGE_CURSOR(last);
  high.write(cursor);
  // The write touches only the one byte that exists.
  EXPECT_EQ(last, BYTES{0x12});
  EXPECT_EQ(cursor.position(), 1u);
  EXPECT_EQ(get_decode_error(), 0);
}

TEST_F(ValueItems, CheckValueAgainstLimitsAndStep) {
  C_CODE_BYTE item(nullptr, NO_FIELD, 0, 255, 5, 0xFF);
  const std::pair<long, CHECK_RESULT> cases[] = {
      {7, CHECK_INVALID}, {10, CHECK_VALID}, {300, CHECK_INVALID},
      {0, CHECK_VALID},   {255, CHECK_VALID}, {-5, CHECK_INVALID},
  };
  // Step 5 rejects 7, and the limits 0..255 reject 300 and -5.
  for (const auto& [v, result] : cases) EXPECT_EQ(item.check_value(v, 0), result) << v;

  item.set_value(301);  // set_value never refuses; validate does
  EXPECT_EQ(item.get_value(), 301);
  EXPECT_FALSE(item.validate(0));
  item.set_default();
  EXPECT_EQ(item.get_value(), 0);
  EXPECT_TRUE(item.validate(0));
}

TEST_F(ValueItems, NegatedByteShowsMinusTheStoredValue) {
  // Limits -255..0 shown map to stored bytes 255..0.
  C_CODE_BYTE_NEG item(nullptr, NO_FIELD, -255, 0, 1, 0xFF);
  EXPECT_EQ(item.get_value(), -255);  // a new item shows its minimum
  EXPECT_EQ(item.raw_value(), 255);

  BYTES image = {40};
  C_IMAGE_CURSOR cursor(image);
  item.read(cursor);
  EXPECT_EQ(item.get_value(), -40);
  EXPECT_EQ(item.check_value(-40, 0), CHECK_VALID);
  EXPECT_EQ(item.check_value(40, 0), CHECK_INVALID);

  item.set_value(-17);
  cursor = C_IMAGE_CURSOR(image);
  item.write(cursor);
  // -17 shown is stored as 17.
  EXPECT_EQ(image[0], 17);
}

TEST_F(ValueItems, ArrayReadsWritesAndCopiesElementByElement) {
  // Field id 12, limits 0..99, step 1 and three elements, each carrying the array's id.
  C_CODE_ARRAY array(nullptr, 12, 0, 99, 1, 3);
  EXPECT_EQ(array.count(), 3);
  EXPECT_EQ(array.get_size(0), 3);
  EXPECT_EQ(array.element(-1), nullptr);
  EXPECT_EQ(array.element(3), nullptr);
  EXPECT_EQ(array.element(2)->get_id(), 12);

  BYTES image = {1, 2, 200, 9};
  C_IMAGE_CURSOR cursor(image);
  array.read(cursor);
  // Three elements consume three bytes and leave the 9 unread.
  EXPECT_EQ(cursor.position(), 3u);
  EXPECT_EQ(array.element(0)->get_value(), 1);
  EXPECT_EQ(array.element(2)->get_value(), 200);
  // The array's validate looks at its own value only, not at its elements.
  EXPECT_FALSE(array.element(2)->validate(0));
  EXPECT_TRUE(array.validate(0));
  array.set_value(256);
  EXPECT_FALSE(array.validate(0));

  C_CODE_ARRAY copy(nullptr, 12, 0, 99, 1, 3);
  copy.copy_from(array);
  copy.element(1)->set_value(77);
  BYTES out = {0, 0, 0, 0};
  C_IMAGE_CURSOR back(out);
  copy.write(back);
  // The fourth output byte stays 0 because the array writes only its three bytes.
  EXPECT_EQ(out, (BYTES{1, 77, 200, 0}));
  EXPECT_EQ(back.position(), 3u);
  EXPECT_EQ(array.element(1)->get_value(), 2);  // the copy has elements of its own

  C_CODE_ARRAY shorter(nullptr, 12, 0, 99, 1, 2);
  // Copying between sizes fills the shared leading elements and leaves any extra ones at 0.
  shorter.copy_from(array);  // a different size copies what both have
  EXPECT_EQ(shorter.element(1)->get_value(), 2);
  C_CODE_ARRAY longer(nullptr, 12, 0, 99, 1, 5);
  longer.copy_from(array);
  EXPECT_EQ(longer.element(2)->get_value(), 200);
  EXPECT_EQ(longer.element(3)->get_value(), 0);

  C_CODE_ARRAY none(nullptr, 12, 0, 99, 1, -4);
  // A negative count gives an empty array.
  EXPECT_EQ(none.count(), 0);
}

struct READER {
  const char* name;
  std::unique_ptr<C_CODE> item;
};

// One of each kind of item that reads from the image.
std::vector<READER> readers() {
  std::vector<READER> items;
  // The trailing 7 and the later "abc" give each item contents that differ from zeroes, so an
  // unchanged comparison can show something.
  items.push_back({"byte", std::make_unique<C_CODE_BYTE>(nullptr, NO_FIELD, 0, 255, 1, 0xFF, 7)});
  items.push_back(
      {"word", std::make_unique<C_CODE_WORD>(nullptr, NO_FIELD, 0, 0xFFFF, 1, 0xFFFF, 7)});
  items.push_back({"array", std::make_unique<C_CODE_ARRAY>(nullptr, NO_FIELD, 7, 7, 1, 3)});
  items.push_back(
      {"frequency", std::make_unique<C_CODE_FREQ>(nullptr, NO_FIELD, C_CODE_FREQ::RECEIVE)});
  items.push_back(
      {"text", std::make_unique<C_CODE_FIXED_STRING>(nullptr, NO_FIELD, 3, CHARS_ANY)});
  items.back().item->set_string("abc");
  return items;
}

std::vector<long> contents(C_CODE& item) {
  // Flattens each kind into numbers (array elements, string bytes or the single value), so one
  // comparison covers every reader.
  if (auto* array = dynamic_cast<C_CODE_ARRAY*>(&item)) {
    std::vector<long> v;
    for (int i = 0; i < array->count(); ++i) v.push_back(array->element(i)->get_value());
    return v;
  }
  if (auto* text = dynamic_cast<C_CODE_STRING*>(&item))
    return {text->bytes().begin(), text->bytes().end()};
  return {item.get_value()};
}

TEST_F(ValueItems, AfterADecodeErrorReadsTouchNeitherItemNorCursor) {
  for (auto& [name, item] : readers()) {
    const auto before = contents(*item);
    BYTES image(8, 0x55);
    // The cursor starts at 2, so an untouched cursor stays at 2.
    C_IMAGE_CURSOR cursor(image, 2);
    set_decode_error();
    item->read(cursor);
    EXPECT_EQ(cursor.position(), 2u) << name;
    EXPECT_EQ(contents(*item), before) << name;
    clear_decode_error();
  }
}

TEST_F(ValueItems, AReadRunningPastTheEndSetsTheFlagAndChangesNothing) {
  for (auto& [name, item] : readers()) {
    const auto before = contents(*item);
    BYTES image(5, 0x55);
    // One byte short of the item's run.
    const auto size = static_cast<std::size_t>(item->get_size(0));
    // The start is placed so the item's run ends one byte past the image. A one-byte item starts
    // at 5, the image's end; a three-byte array starts at 3.
    C_IMAGE_CURSOR cursor(image, image.size() - size + 1);
    const std::size_t start = cursor.position();
    item->read(cursor);
    EXPECT_EQ(get_decode_error(), 1) << name;
    EXPECT_EQ(cursor.position(), start) << name;
    EXPECT_EQ(contents(*item), before) << name;
    clear_decode_error();
  }
}

TEST(ValueItemsDeath, AValueWithoutAnImageFormHasNoSize) {
  // A plain C_CODE_VALUE has no stored form, so asking its size ends the process with code 255 and
  // the expected message.
  EXPECT_EXIT(C_CODE_VALUE(nullptr, NO_FIELD, 0, 1, 1, 0xFF).get_size(0),
              ::testing::ExitedWithCode(255), "c_code, 1220");
}

}  // namespace
}  // namespace value_items_test
