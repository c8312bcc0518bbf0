#include <gtest/gtest.h>

#include <vector>

#include "codeplug/codeplug_context.h"
#include "codeplug/depend_list.h"
#include "codeplug/item_spec.h"
#include "codeplug/section.h"
#include "test_context.h"

namespace {

using BYTES = std::vector<std::uint8_t>;

// Four 16-bit words, as in an 8-bit record with four offsets.
struct WORDS : C_CP_SECTION {
  explicit WORDS(CODEPLUG_CONTEXT* o) : C_CP_SECTION(o, 0x80) {
    static constexpr ITEM_SPEC record[] = {
        {.cls = ITEM_CLASS::word, .maximum = 0xFFFF, .mask = 0xFFFF},
        {.cls = ITEM_CLASS::word, .maximum = 0xFFFF, .mask = 0xFFFF},
        {.cls = ITEM_CLASS::word, .maximum = 0xFFFF, .mask = 0xFFFF},
        {.cls = ITEM_CLASS::word, .maximum = 0xFFFF, .mask = 0xFFFF},
    };
    describe(record);
  }
};

struct WIDE : C_CP_SECTION {
  explicit WIDE(CODEPLUG_CONTEXT* o) : C_CP_SECTION(o, 0x86, LENGTH::word) {
    static constexpr ITEM_SPEC record[] = {{}, {}, {}, {}};
    describe(record);
  }
};

// A leaf with one named byte (field 43, limits 0..50) and, from version 5 on, a second one.
struct LEAF : C_CP_SECTION {
  LEAF(CODEPLUG_CONTEXT* o, std::uint8_t type) : C_CP_SECTION(o, type) {
    static constexpr ITEM_SPEC record[] = {
        {.field = 43, .maximum = 50},
        {.field = 113, .maximum = 1, .gate = {.from = 5}},
        {.cls = ITEM_CLASS::skip, .gate = {.below = 5}, .count = 2},
    };
    describe(record);
  }
};

// Stands for a section that exists only to hold a table of `rows` rows.
struct TABLE_HOLDER : LEAF {
  using LEAF::LEAF;
  int rows = 0;
  int mark_value() override { return rows; }
};

// Two nibbles sharing a byte, a word, and two sub-sections written in reverse order.
struct ROOT : C_CP_SECTION {
  LEAF a;
  TABLE_HOLDER b;
  explicit ROOT(CODEPLUG_CONTEXT* o) : C_CP_SECTION(o, 0x30), a(o, 0x31), b(o, 0x32) {
    static constexpr ITEM_SPEC record[] = {
        {.field = 10, .maximum = 15, .mask = 0xF0},
        {.field = 11, .maximum = 15, .mask = 0x0F},
        {.cls = ITEM_CLASS::offset, .sub = 0},
        {.cls = ITEM_CLASS::word, .field = 12, .maximum = 4095, .mask = 0x0FFF, .copied = false},
        {.cls = ITEM_CLASS::offset, .sub = 1},
    };
    C_CP_SECTION* subs[] = {&a, &b};
    describe(record, subs);
    set_write_order({&b, &a});
  }
};

long value_of(C_CP_SECTION& s, int field) { return s.find_item(field)->get_value(); }

BYTES encode(C_CP_SECTION& s, std::size_t room = 256) {
  BYTES image(room, 0);
  C_IMAGE_CURSOR cursor(image);
  s.mark();
  s.write(cursor);
  image.resize(cursor.position());
  return image;
}

class Sections : public ::testing::Test {
 protected:
  void SetUp() override { clear_decode_error(); }
  void TearDown() override { clear_decode_error(); }
  TEST_CONTEXT context;
};

TEST_F(Sections, RecordsCarryLengthTypeAndChecksum) {
  WORDS words(&context);
  const long values[] = {0x0290, 0x02A0, 0x0300, 0x0400};
  for (std::size_t i = 0; i < 4; ++i) words.item_at(i)->set_value(values[i]);
  EXPECT_EQ(encode(words), (BYTES{0x09, 0x80, 0x02, 0x90, 0x02, 0xA0, 0x03, 0x00, 0x04, 0x00, 0x6F}));
  EXPECT_EQ(words.size(1), words.size(0) + 2);

  WIDE wide(&context);
  for (std::size_t i = 0; i < 4; ++i) wide.item_at(i)->set_value(static_cast<long>(i + 1));
  EXPECT_EQ(encode(wide), (BYTES{0x00, 0x05, 0x86, 0x01, 0x02, 0x03, 0x04, 0xAB, 0x40}));
  EXPECT_EQ(wide.size(1), wide.size(0) + 4);
}

TEST_F(Sections, ATreeReadsItsOwnWriteBackByteForByte) {
  ROOT root(&context);
  root.find_item(10)->set_value(0xA);
  root.find_item(11)->set_value(0x5);
  root.find_item(12)->set_value(0xABC);
  root.a.find_item(43)->set_value(17);
  root.a.find_item(113)->set_value(1);
  root.b.rows = 3;
  root.b.find_item(43)->set_value(42);
  const BYTES image = encode(root);
  // Root record, then b (written first), then a; offsets point at each.
  ASSERT_EQ(image.size(), std::size_t(10 + 5 + 5));
  EXPECT_EQ(image[2], 0xA5);
  EXPECT_EQ(image[4], 10 + 5);  // a's offset, low byte
  EXPECT_EQ(image[8], 10);      // b's offset, low byte
  EXPECT_EQ(image[11], 0x32);
  EXPECT_EQ(root.size(1), 20);

  ROOT copy(&context);
  BYTES again = image;
  C_IMAGE_CURSOR cursor(again);
  copy.read(cursor);
  EXPECT_EQ(get_decode_error(), 0);
  EXPECT_EQ(cursor.position(), 10u);  // the parent's cursor stays behind its K
  EXPECT_EQ(value_of(copy, 10), 0xA);
  EXPECT_EQ(value_of(copy, 11), 0x5);
  EXPECT_EQ(value_of(copy, 12), 0xABC);
  EXPECT_EQ(value_of(copy.a, 43), 17);
  EXPECT_EQ(value_of(copy.b, 43), 42);
  EXPECT_TRUE(copy.validate(0, nullptr));
  copy.b.rows = 3;
  EXPECT_EQ(encode(copy), image);
}

TEST_F(Sections, ASubSectionWithAnEmptyTableIsNotWritten) {
  ROOT root(&context);
  root.b.rows = 0;
  const BYTES image = encode(root);
  EXPECT_EQ(image.size(), std::size_t(10 + 5));
  EXPECT_EQ(image[7], 0);  // b's offset
  EXPECT_EQ(image[8], 0);
  EXPECT_EQ(root.size(1), 15);
}

TEST_F(Sections, OldVersionsReadTheirOwnLayout) {
  // Version 4: the leaf holds field 43 and two bytes since dropped.
  context.version = 4;
  LEAF leaf(&context, 0x31);
  BYTES image = {0x04, 0x31, 0x07, 0xEE, 0xEE, 0x00};
  image[5] = static_cast<std::uint8_t>(0x04 + 0x31 + 0x07 + 0xEE + 0xEE - 0x55);
  C_IMAGE_CURSOR cursor(image);
  leaf.read(cursor);
  EXPECT_EQ(cursor.position(), 6u);
  EXPECT_EQ(value_of(leaf, 43), 7);
  EXPECT_TRUE(leaf.validate(0, nullptr));
  // Written back in the current layout.
  EXPECT_EQ(encode(leaf), (BYTES{0x03, 0x31, 0x07, 0x00, 0xE6}));
}

TEST_F(Sections, AWrongTypeByteStopsDecodingAtOnce) {
  ROOT source(&context);
  source.b.rows = 1;
  source.find_item(12)->set_value(99);
  source.b.find_item(43)->set_value(42);
  BYTES image = encode(source);
  image[1] = 0x8E;  // the root's own type byte
  ROOT root(&context);
  C_IMAGE_CURSOR cursor(image);
  root.read(cursor);
  EXPECT_EQ(get_decode_error(), 1);
  EXPECT_EQ(cursor.position(), 2u);
  EXPECT_EQ(value_of(root, 12), 0);

  clear_decode_error();
  image = encode(source);
  image[16] = 0x99;  // a's type byte; a is read first (record order), b after it
  ROOT partly(&context);
  partly.b.find_item(43)->set_value(33);
  C_IMAGE_CURSOR again(image);
  partly.read(again);
  EXPECT_EQ(get_decode_error(), 1);
  EXPECT_EQ(value_of(partly, 12), 99);     // the root itself was read
  EXPECT_EQ(value_of(partly.b, 43), 33);   // everything after the bad record was not
}

TEST_F(Sections, ABadChecksumReadsWholeButFailsValidationWithoutAnEntry) {
  LEAF source(&context, 0x31);
  source.find_item(43)->set_value(9);
  BYTES image = encode(source);
  image.back() ^= 0xFF;
  LEAF leaf(&context, 0x31);
  C_IMAGE_CURSOR cursor(image);
  leaf.read(cursor);
  EXPECT_EQ(get_decode_error(), 0);
  EXPECT_EQ(value_of(leaf, 43), 9);
  C_DEPEND_LIST list;
  EXPECT_FALSE(leaf.validate(0, &list));
  EXPECT_EQ(list.count(), 0);
}

TEST_F(Sections, ValidateListsFailingFieldsAndCheckCombinesResults) {
  ROOT root(&context);
  root.b.rows = 1;
  root.mark();
  root.a.find_item(43)->set_value(51);  // above its maximum
  C_DEPEND_LIST list;
  EXPECT_FALSE(root.validate(0, &list));
  ASSERT_EQ(list.count(), 1);
  EXPECT_EQ(list.first()->field, 43);
  EXPECT_EQ(root.check(0), CHECK_INVALID);
  invalid_field_list.clear();
}

TEST_F(Sections, ClearCopyAndFind) {
  ROOT source(&context);
  source.b.rows = 2;
  source.mark();
  source.find_item(10)->set_value(3);
  source.find_item(12)->set_value(77);
  source.a.find_item(43)->set_value(5);
  ROOT copy(&context);
  copy.copy_from(source);
  EXPECT_EQ(value_of(copy, 10), 3);
  EXPECT_EQ(value_of(copy, 12), 0);  // left out of copies
  EXPECT_EQ(value_of(copy.a, 43), 5);
  EXPECT_EQ(copy.find_item(43), copy.a.find_item(43));
  EXPECT_EQ(copy.find_item(NO_FIELD), nullptr);
  EXPECT_EQ(copy.find_item(999), nullptr);

  source.clear();
  EXPECT_EQ(value_of(source, 10), 3);  // values stay; offsets go
  EXPECT_EQ(source.size(1), source.size(0) + 2);
}

// Every truncation and every corruption of a good image decodes without
// reading outside it (the sanitizer build watches), and short ones say so.
TEST_F(Sections, DamagedImagesNeverReachOutsideTheBuffer) {
  ROOT source(&context);
  source.b.rows = 1;
  source.a.find_item(43)->set_value(7);
  const BYTES good = encode(source);
  for (std::size_t length = 0; length < good.size(); ++length) {
    clear_decode_error();
    BYTES cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
    ROOT root(&context);
    C_IMAGE_CURSOR cursor(cut);
    root.read(cursor);
    EXPECT_EQ(get_decode_error(), 1) << "length " << length;
    EXPECT_LE(cursor.position(), cut.size());
  }
  for (std::size_t at = 0; at < good.size(); ++at) {
    for (std::uint8_t value : {0x00, 0x7F, 0xFF}) {
      clear_decode_error();
      BYTES bad = good;
      bad[at] = value;
      ROOT root(&context);
      C_IMAGE_CURSOR cursor(bad);
      root.read(cursor);
      EXPECT_LE(cursor.position(), bad.size());
    }
  }
}

TEST_F(Sections, WritingIntoTooSmallABufferStopsAtItsEnd) {
  ROOT root(&context);
  root.b.rows = 1;
  BYTES image(12, 0xCC);
  C_IMAGE_CURSOR cursor(image);
  root.mark();
  root.write(cursor);
  EXPECT_EQ(get_decode_error(), 1);
  EXPECT_LE(cursor.position(), image.size());
}

TEST_F(Sections, UngatedEntriesAreReadWhateverTheVersion) {
  LEAF source(&context, 0x31);
  source.find_item(43)->set_value(9);
  source.find_item(113)->set_value(1);
  BYTES image = encode(source);
  for (int version : {5, 7, 8, 200}) {
    clear_decode_error();
    context.version = version;
    LEAF leaf(&context, 0x31);
    BYTES copy = image;
    C_IMAGE_CURSOR cursor(copy);
    leaf.read(cursor);
    EXPECT_EQ(cursor.position(), image.size()) << version;
    EXPECT_EQ(value_of(leaf, 43), 9) << version;
    EXPECT_TRUE(leaf.validate(0, nullptr)) << version;
  }
}

// L and K of one byte below version 7, of two bytes from 7 on.
struct WIDENING : C_CP_SECTION {
  explicit WIDENING(CODEPLUG_CONTEXT* o) : C_CP_SECTION(o, 0x81, LENGTH::word_from_7) {
    static constexpr ITEM_SPEC record[] = {{.field = 43, .maximum = 50}};
    describe(record);
  }
};

TEST_F(Sections, RecordWidthCanDependOnTheVersion) {
  context.version = 6;
  WIDENING old(&context);
  BYTES image = {0x02, 0x81, 0x05, 0x00};
  image[3] = static_cast<std::uint8_t>(0x02 + 0x81 + 0x05 - 0x55);
  C_IMAGE_CURSOR cursor(image);
  old.read(cursor);
  EXPECT_EQ(cursor.position(), 4u);
  EXPECT_EQ(value_of(old, 43), 5);
  EXPECT_TRUE(old.validate(0, nullptr));
  const BYTES written = encode(old);  // always the version-7 layout
  const unsigned k = 0x00 + 0x02 + 0x81 + 0x05 - 0x5555u;
  EXPECT_EQ(written, (BYTES{0x00, 0x02, 0x81, 0x05, static_cast<std::uint8_t>((k >> 8) & 0xFF),
                            static_cast<std::uint8_t>(k & 0xFF)}));
  context.version = 7;
  WIDENING now(&context);
  BYTES again = written;
  C_IMAGE_CURSOR at(again);
  now.read(at);
  EXPECT_EQ(value_of(now, 43), 5);
  EXPECT_TRUE(now.validate(0, nullptr));
}

// A sub-section that exists only from version 5 on, holding one of its own.
struct MIDDLE : C_CP_SECTION {
  LEAF leaf;
  explicit MIDDLE(CODEPLUG_CONTEXT* o) : C_CP_SECTION(o, 0x40), leaf(o, 0x41) {
    static constexpr ITEM_SPEC record[] = {
        {.field = 20, .maximum = 9},
        {.cls = ITEM_CLASS::offset, .gate = {.from = 5}, .sub = 0},
    };
    C_CP_SECTION* subs[] = {&leaf};
    describe(record, subs);
  }
  // Copies everything but its own byte.
  void copy_from(const C_CP_SECTION& other) override {
    const long kept = find_item(20)->get_value();
    C_CP_SECTION::copy_from(other);
    find_item(20)->set_value(kept);
  }
};

struct OUTER : C_CP_SECTION {
  MIDDLE middle;
  explicit OUTER(CODEPLUG_CONTEXT* o) : C_CP_SECTION(o, 0x50), middle(o) {
    static constexpr ITEM_SPEC record[] = {{.cls = ITEM_CLASS::offset, .sub = 0}};
    C_CP_SECTION* subs[] = {&middle};
    describe(record, subs);
  }
};

TEST_F(Sections, AGatedOffsetIsNotFollowedInOlderVersions) {
  // Version 4: the middle record has no offset; the new object's offset
  // (0xFFFF, present) must not be followed.
  context.version = 4;
  MIDDLE middle(&context);
  BYTES image = {0x02, 0x40, 0x03, 0x00};
  image[3] = static_cast<std::uint8_t>(0x02 + 0x40 + 0x03 - 0x55);
  C_IMAGE_CURSOR cursor(image);
  middle.read(cursor);
  EXPECT_EQ(get_decode_error(), 0);
  EXPECT_EQ(value_of(middle, 20), 3);
}

TEST_F(Sections, ClearAndCopyReachIntoSubSections) {
  OUTER source(&context);
  source.middle.find_item(20)->set_value(4);
  source.middle.leaf.find_item(43)->set_value(8);
  source.mark();
  OUTER copy(&context);
  copy.middle.find_item(20)->set_value(6);
  copy.copy_from(source);
  EXPECT_EQ(value_of(copy.middle.leaf, 43), 8);
  EXPECT_EQ(value_of(copy.middle, 20), 6);  // the sub-section's own copy rule holds

  const int whole = source.size(1);
  source.clear();
  EXPECT_EQ(source.middle.size(1), source.middle.size(0) + 2);  // its offset went too
  EXPECT_LT(source.size(1), whole);
}

// An item whose check gives whatever the test says.
struct CHECKED : C_CODE {
  explicit CHECKED(int id) : C_CODE(id) {}
  CHECK_RESULT result = CHECK_VALID;
  CHECK_RESULT check_content(int) override { return result; }
  bool validate(int) override { return result == CHECK_VALID; }
};

struct TWO_CHECKS : C_CP_SECTION {
  CHECKED first{50}, second{51};
  explicit TWO_CHECKS(CODEPLUG_CONTEXT* o) : C_CP_SECTION(o, 0x60) {
    add(first);
    add(second);
  }
};

TEST_F(Sections, CheckGivesInvalidBeforeDependentRangeBeforeValid) {
  struct CASE {
    CHECK_RESULT a, b, whole;
  };
  for (CASE c : {CASE{CHECK_VALID, CHECK_VALID, CHECK_VALID},
                 CASE{CHECK_VALID, CHECK_DEPENDENT_RANGE, CHECK_DEPENDENT_RANGE},
                 CASE{CHECK_DEPENDENT_RANGE, CHECK_INVALID, CHECK_INVALID},
                 CASE{CHECK_INVALID, CHECK_DEPENDENT_RANGE, CHECK_INVALID},
                 CASE{CHECK_OFF_GRID, CHECK_VALID, CHECK_INVALID},
                 CASE{CHECK_DUPLICATE, CHECK_DEPENDENT_RANGE, CHECK_INVALID},
                 CASE{CHECK_DEPENDENTS_INVALID, CHECK_VALID, CHECK_INVALID},
                 CASE{static_cast<CHECK_RESULT>(3), CHECK_VALID, CHECK_INVALID}}) {
    TWO_CHECKS section(&context);
    section.first.result = c.a;
    section.second.result = c.b;
    EXPECT_EQ(section.check(0), c.whole) << c.a << " " << c.b;
  }
}

TEST_F(Sections, AnImageTooLargeForItsOffsetsIsRefused) {
  OUTER outer(&context);
  outer.mark();
  BYTES image(0x10010, 0);
  C_IMAGE_CURSOR cursor(image, 0xFFFC);
  outer.write(cursor);
  EXPECT_EQ(get_decode_error(), 1);
}

struct BAD_SKIP : C_CP_SECTION {
  explicit BAD_SKIP(CODEPLUG_CONTEXT* o) : C_CP_SECTION(o, 0x70) {
    static constexpr ITEM_SPEC record[] = {{.cls = ITEM_CLASS::skip, .count = 2}};
    describe(record);
  }
};

TEST(SectionsDeathTest, ASkipInTheWrittenLayoutIsAFaultOfTheDescription) {
  EXPECT_EXIT(BAD_SKIP(nullptr), ::testing::ExitedWithCode(255), "C_CP_BLK, 3");
}

// One entry of every item class a record can hold.
struct EVERY_CLASS : C_CP_SECTION {
  explicit EVERY_CLASS(CODEPLUG_CONTEXT* o) : C_CP_SECTION(o, 0x95, LENGTH::word) {
    using enum ITEM_CLASS;
    static constexpr ITEM_SPEC record[] = {
        {.cls = byte, .field = 1, .maximum = 7, .mask = 0xE0},
        {.cls = byte_neg, .field = 2, .minimum = -15, .maximum = 0, .mask = 0x1E},
        {.cls = inverted, .field = 3, .maximum = 1, .mask = 0x01},
        {.cls = word, .field = 4, .maximum = 0xFFFF, .mask = 0xFFFF},
        {.cls = array, .field = 5, .count = 3},
        {.cls = freq, .field = 6, .direction = 1},
        {.cls = fixed_string, .field = 7, .count = 6, .text_class = 1},
        {.cls = model_number, .field = 148, .count = 16},
        {.cls = eleven_minus, .field = 8, .maximum = 11},
        {.cls = fpp_mep, .field = 101, .maximum = 10, .mask = 0xF0},
        {.cls = fpp_mep, .field = 142, .maximum = 10, .mask = 0x0F},
        {.cls = stepped, .field = 9, .minimum = 10, .maximum = 320, .step = 10},
        {.cls = signed_byte, .field = 10, .minimum = -127, .maximum = 127, .initial = 0},
        {.cls = signed_code, .field = 11},
        {.cls = ofs200, .field = 12, .minimum = 200, .maximum = 327},
        {.cls = power, .field = 13, .minimum = 5, .maximum = 30, .initial = 25},
        {.cls = length_count, .field = 14, .maximum = 254},
        {.cls = version, .field = 15},
        {.cls = range2, .field = 16, .maximum = 10, .ranges = {20, 30}},
        {.cls = range2_word, .field = 17, .maximum = 10, .mask = 0xFFFF, .ranges = {20, 30}},
        {.cls = range3, .field = 18, .maximum = 10, .ranges = {20, 30, 40, 50}},
        {.cls = range4, .field = 19, .maximum = 10, .mask = 0xFFFF, .ranges = {20, 30, 40, 50, 60, 70}},
        {.cls = skip, .gate = {.below = 3}, .count = 4},
    };
    describe(record);
  }
};

TEST_F(Sections, EveryItemClassReadsBackWhatItWrote) {
  EVERY_CLASS source(&context);
  const std::vector<std::pair<int, long>> values = {
      {1, 5},      {2, -9},   {3, 0},  {4, 0xBEEF}, {6, 403'012'500}, {8, 4},  {101, 6},
      {142, 3},    {9, 120},  {10, -5}, {11, -100},  {12, 255},        {13, 7}, {14, 9},
      {15, 0},     {16, 25},  {17, 22}, {18, 45},    {19, 65},
  };
  for (const auto& [field, v] : values) source.find_item(field)->set_value(v);
  source.find_item(7)->set_string("12345");
  source.find_item(148)->set_string("R01-V25-00");
  const BYTES image = encode(source);
  EXPECT_EQ(static_cast<int>(image.size()), source.size(1));
  EXPECT_EQ(image[0] << 8 | image[1], source.size(0));

  EVERY_CLASS copy(&context);
  BYTES again = image;
  C_IMAGE_CURSOR cursor(again);
  copy.read(cursor);
  EXPECT_EQ(get_decode_error(), 0);
  EXPECT_EQ(cursor.position(), image.size());
  for (const auto& [field, v] : values) EXPECT_EQ(copy.find_item(field)->get_value(), v) << field;
  EXPECT_EQ(copy.find_item(7)->get_string(), "12345");
  EXPECT_EQ(copy.find_item(148)->get_string(), "R01-V25-00");
  EXPECT_EQ(encode(copy), image);
}

}  // namespace
