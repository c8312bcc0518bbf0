/*
 * Tests the encoding items, which turn a shown value into a raw bit field and back. Each item is
 * built with a null owner and NO_FIELD, then minimum, maximum, step, mask and, for some kinds, an
 * initial value. The cases trace set_value to raw_value to get_value, read and write of one byte
 * through C_IMAGE_CURSOR, clear, default and copy, check_value results, and the version item's
 * offset of 7.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "codeplug/encoding_items.h"

namespace encoding_items_test {
namespace {

using BYTES = std::vector<std::uint8_t>;
using MAKE = std::function<std::unique_ptr<C_CODE_VALUE>()>;

template <class ITEM, class... ARGS>
MAKE make(ARGS... args) {
  // Returning a factory gives each case a fresh item; the arguments are captured by value.
  return [=] { return std::make_unique<ITEM>(nullptr, NO_FIELD, args...); };
}

// Value shown -> raw value stored -> value shown again.
TEST(EncodingItems, SetValueEncodesAndGetValueDecodes) {
  struct CASE {
    const char* name;
    MAKE item;
    long shown;
    int raw;
    long back;
  };
  // With step 10, 125 is stored as 12 and reads back as 120, and 320 is stored as 32; with step 6,
  // 42 is stored as 7.
  const auto tl = make<C_CODE_STEPPED>(10, 320, 10, 0xFFu);
  const auto margin = make<C_CODE_STEPPED>(0, 42, 6, 0xF0u);
  // Sign and magnitude: -5 is stored as 0x85 and -127 as 0xFF. LONG_MIN stores INT_MAX, which
  // reads back as -127.
  const auto offset = make<C_CODE_SIGNED>(-127, 127, 1, 0xFFu, 0);
  // Stores the shown value minus 200, so 327 becomes 127.
  const auto prefix = make<C_CODE_OFS200>(200, 327, 1, 0xFFu);
  const auto inverted = make<C_CODE_INVERTED>(0, 1, 1, 0x01u);
  // The stored code is not linear in the shown value: 5, 10, 25 and 30 give 45, 63, 100 and 110,
  // and values at or below 0 give 0.
  const auto power = make<C_CODE_POWER>(5, 30, 1, 0xFFu, 5);
  // Stores the shown value plus one, so 3 becomes 4; a stored 0 reads as -1.
  const auto count = make<C_CODE_LENGTH_COUNT>(0, 99, 1, 0xFFu);
  // Stores 11 minus the shown value, so 3 becomes 8; a stored 11 reads as 0.
  const auto eleven = make<C_CODE_ELEVEN_MINUS>(1, 10, 1, 0x0Fu);
  const CASE cases[] = {
      {"TL 125", tl, 125, 12, 120},
      {"TL 320", tl, 320, 32, 320},
      {"margin", margin, 42, 7, 42},
      {"signed 0", offset, 0, 0x00, 0},
      {"signed -5", offset, -5, 0x85, -5},
      {"signed 127", offset, 127, 0x7F, 127},
      {"signed -127", offset, -127, 0xFF, -127},
      {"signed LONG_MIN", offset, LONG_MIN, INT_MAX, -127},
      {"prefix 200", prefix, 200, 0, 200},
      {"prefix 327", prefix, 327, 127, 327},
      {"prefix LONG_MIN", prefix, LONG_MIN, -INT_MAX, -INT_MAX + 200L},
      {"inverted 1", inverted, 1, 0, 1},
      {"inverted 0", inverted, 0, 1, 0},
      {"power 5", power, 5, 45, 5},
      {"power 6", power, 6, 49, 6},
      {"power 7", power, 7, 53, 7},
      {"power 10", power, 10, 63, 10},
      {"power 25", power, 25, 100, 25},
      {"power 30", power, 30, 110, 30},
      {"power 0", power, 0, 0, 0},
      {"power -4", power, -4, 0, 0},
      {"power LONG_MAX", power, LONG_MAX, 1'000'000'000, 2'500'000'000'000'000},
      {"count 0", count, 0, 1, 0},
      {"count 3", count, 3, 4, 3},
      {"count LONG_MAX", count, LONG_MAX, INT_MAX, INT_MAX - 1L},
      {"eleven 3", eleven, 3, 8, 3},
      {"eleven 10", eleven, 10, 1, 10},
      {"eleven LONG_MIN", eleven, LONG_MIN, INT_MAX, 11L - INT_MAX},
  };
  for (const CASE& c : cases) {
    auto item = c.item();
    item->set_value(c.shown);
    EXPECT_EQ(item->raw_value(), c.raw) << c.name;
    EXPECT_EQ(item->get_value(), c.back) << c.name;
  }
}

// Reading applies the mask first: margin takes the high nibble 3 of 0x3A, times step 6, to show
// 18. Signed 0x80 reads as 0, and the prefix masks 0xFF to 127 and adds 200 to show 327.
TEST(EncodingItems, ReadDecodesTheRawBitField) {
  struct CASE {
    const char* name;
    MAKE item;
    std::uint8_t byte;
    long shown;
  };
  const CASE cases[] = {
      {"signed 0x80", make<C_CODE_SIGNED>(-127, 127, 1, 0xFFu, 0), 0x80, 0},
      {"signed 0x85", make<C_CODE_SIGNED>(-127, 127, 1, 0xFFu, 0), 0x85, -5},
      {"group prefix", make<C_CODE_OFS200>(200, 327, 1, 0x7Fu), 0xFF, 327},
      {"monitor bit 6", make<C_CODE_INVERTED>(0, 1, 1, 0x40u), 0x40, 0},
      {"margin high nibble", make<C_CODE_STEPPED>(0, 42, 6, 0xF0u), 0x3A, 18},
      {"power", make<C_CODE_POWER>(5, 30, 1, 0xFFu, 5), 100, 25},
      {"length byte", make<C_CODE_LENGTH_COUNT>(0, 99, 1, 0xFFu), 0, -1},
      {"eleven minus", make<C_CODE_ELEVEN_MINUS>(1, 10, 1, 0xFFu), 11, 0},
  };
  for (const CASE& c : cases) {
    auto item = c.item();
    BYTES image = {c.byte};
    C_IMAGE_CURSOR cursor(image);
    item->read(cursor);
    EXPECT_EQ(item->get_value(), c.shown) << c.name;
    // Written back into a clean byte, only the item's own bits come out.
    BYTES out = {0};
    C_IMAGE_CURSOR back(out);
    item->write(back);
    EXPECT_EQ(out[0], c.byte & item->mask) << c.name;
  }
}

// A new prefix item holds raw 0, which shows as its minimum 200, and clear returns it there; a
// cleared inverted item shows 1.
TEST(EncodingItems, NewClearedAndDefaultValues) {
  C_CODE_OFS200 prefix(nullptr, NO_FIELD, 200, 327, 1, 0xFF);
  EXPECT_EQ(prefix.get_value(), 200);
  EXPECT_EQ(prefix.raw_value(), 0);
  prefix.set_value(250);
  prefix.clear();
  EXPECT_EQ(prefix.get_value(), 200);

  C_CODE_INVERTED inverted(nullptr, NO_FIELD, 0, 1, 1, 0x01);
  inverted.clear();
  EXPECT_EQ(inverted.get_value(), 1);

  // An initial value of 25 is encoded to raw 100; INITIAL_MINIMUM starts the item at its minimum,
  // 5.
  C_CODE_POWER high(nullptr, NO_FIELD, 5, 30, 1, 0xFF, 25);
  EXPECT_EQ(high.raw_value(), 100);
  C_CODE_POWER low(nullptr, NO_FIELD, 5, 30, 1, 0xFF, INITIAL_MINIMUM);
  EXPECT_EQ(low.get_value(), 5);

  // The default goes through the encoding; copying takes the raw value.
  C_CODE_STEPPED tl(nullptr, NO_FIELD, 10, 320, 10, 0xFF);
  tl.set_value(200);
  // The default is the minimum 10, encoded as raw 1, while copy_from takes the raw 30 held for
  // 300.
  tl.set_default();
  EXPECT_EQ(tl.raw_value(), 1);
  EXPECT_EQ(tl.get_value(), 10);
  C_CODE_STEPPED copy(nullptr, NO_FIELD, 10, 320, 10, 0xFF);
  tl.set_value(300);
  copy.copy_from(tl);
  EXPECT_EQ(copy.raw_value(), 30);

  // A zero step cannot divide.
  C_CODE_STEPPED flat(nullptr, NO_FIELD, 0, 10, 0, 0xFF);
  flat.set_value(7);
  EXPECT_EQ(flat.raw_value(), 7);
}

// 125 is off the step and -128 is below the range, so both are rejected.
TEST(EncodingItems, ChecksOnShownValuesAndTheirExceptions) {
  C_CODE_STEPPED tl(nullptr, NO_FIELD, 10, 320, 10, 0xFF);
  EXPECT_EQ(tl.check_value(125, 0), CHECK_INVALID);
  EXPECT_EQ(tl.check_value(120, 0), CHECK_VALID);

  C_CODE_SIGNED offset(nullptr, NO_FIELD, -127, 127, 1, 0xFF, 0);
  EXPECT_EQ(offset.check_value(-127, 0), CHECK_VALID);
  EXPECT_EQ(offset.check_value(-128, 0), CHECK_INVALID);

  // The signed code is checked in stored terms, unsigned.
  C_CODE_SIGNED_CODE code(nullptr, NO_FIELD, 0, 255, 1, 0xFF, 0);
  for (long v = -127; v <= 127; ++v) ASSERT_EQ(code.check_value(v, 0), CHECK_VALID) << v;
  EXPECT_EQ(code.check_value(256, 0), CHECK_DEPENDENT_RANGE);
  C_CODE_SIGNED_CODE upper(nullptr, NO_FIELD, 0x80, 0xFF, 2, 0xFF, 0);
  EXPECT_EQ(upper.check_value(5, 0), CHECK_DEPENDENT_RANGE);  // code 0x05
  EXPECT_EQ(upper.check_value(-2, 0), CHECK_VALID);           // code 0x82
  EXPECT_EQ(upper.check_value(-3, 0), CHECK_INVALID);         // code 0x83, off the step
  EXPECT_EQ(upper.check_value(LONG_MIN, 0), CHECK_DEPENDENT_RANGE);

  // Even with a range of 0 to 0, check_value accepts -1000 and validate(1) succeeds.
  C_CODE_VERSION version(nullptr, NO_FIELD, 0, 0, 1, 0xFF, 0);
  EXPECT_EQ(version.check_value(-1000, 0), CHECK_VALID);
  EXPECT_TRUE(version.validate(1));
}

// get_version adds 7 to the raw value, so raw 2 gives 9 and set_version(7) stores 0.
TEST(EncodingItems, VersionIsStoredAsVersionMinusSeven) {
  C_CODE_VERSION version(nullptr, NO_FIELD, 0, 255, 1, 0xFF, 0);
  BYTES image = {2};
  C_IMAGE_CURSOR cursor(image);
  version.read(cursor);
  EXPECT_EQ(version.get_value(), 2);
  EXPECT_EQ(version.get_version(), 9);
  version.set_version(7);
  EXPECT_EQ(version.raw_value(), 0);
  version.set_version(INT_MIN);
  EXPECT_EQ(version.get_version(), INT_MIN + 8);  // clamped, never wrapped
}

}  // namespace
}  // namespace encoding_items_test
