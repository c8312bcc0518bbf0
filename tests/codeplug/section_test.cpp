#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "codeplug/codeplug_context.h"
#include "codeplug/conventional_sections.h"
#include "codeplug/depend_list.h"
#include "codeplug/external_sections.h"
#include "codeplug/field_def.h"
#include "codeplug/field_ids.h"
#include "codeplug/internal_sections.h"
#include "codeplug/item_spec.h"
#include "codeplug/network_sections.h"
#include "codeplug/radio_sections.h"
#include "codeplug/section.h"
#include "codeplug/trunked_personality.h"
#include "codeplug/unit_children.h"
#include "codeplug/unit_section.h"
#include "section_images.h"
#include "test_context.h"
#include "test_table.h"

namespace section_test {
namespace {

using enum ITEM_CLASS;
using section_images::BYTES;

std::uint8_t sum8(const BYTES& bytes) {
  unsigned s = 0;
  for (auto b : bytes) s += b;
  return static_cast<std::uint8_t>(s - 0x55);
}

// Four 16-bit words, as in an 8-bit record with four offsets; a word
// without a mask is a whole word.
struct WORDS : C_CP_SECTION {
  explicit WORDS(CODEPLUG_CONTEXT* o) : C_CP_SECTION(o, {.type = 0x80, .expected_length = 9}) {
    static constexpr ITEM_SPEC record[] = {
        {.cls = word, .maximum = 0xFFFF},
        {.cls = word, .maximum = 0xFFFF},
        {.cls = word, .maximum = 0xFFFF},
        {.cls = word, .maximum = 0xFFFF},
    };
    describe(record);
  }
};

struct WIDE : C_CP_SECTION {
  explicit WIDE(CODEPLUG_CONTEXT* o)
      : C_CP_SECTION(o, {.type = 0x86, .length = LENGTH::word, .expected_length = 5}) {
    static constexpr ITEM_SPEC record[] = {{}, {}, {}, {}};
    describe(record);
  }
};

// A leaf with one named byte (field 43, limits 0..50) and, from version 5 on, a second one.
struct LEAF : C_CP_SECTION {
  LEAF(CODEPLUG_CONTEXT* o, std::uint8_t type)
      : C_CP_SECTION(o, {.type = type, .expected_length = 3}) {
    static constexpr ITEM_SPEC record[] = {
        {.field = F_CALL_IN_ABSENCE_TIMER, .maximum = 50},
        {.field = F_INDICATE_TRAFFIC_CHANNEL, .maximum = 1, .gate = {.from = 5}},
        {.cls = skip, .gate = {.below = 5}, .count = 2},
    };
    describe(record);
  }
};

// A table section: [L][T][row count][rows][K], one byte per row (limits 0..200).
struct LIST : C_CP_SECTION {
  LIST(CODEPLUG_CONTEXT* o, std::uint8_t type)
      : C_CP_SECTION(o, {.type = type, .expected_length = 2}) {
    static constexpr ITEM_SPEC record[] = {
        {.maximum = 40},
        {.cls = table, .make_table = &make_test_table<40, 1, 200>, .rows = 0},
    };
    describe(record);
  }
  TEST_TABLE& rows() { return dynamic_cast<TEST_TABLE&>(*item_at(1)); }
};

// Two nibbles sharing a byte, a word, and two sub-sections written in reverse
// order; the list is there only while it has rows.
struct ROOT : C_CP_SECTION {
  LEAF a;
  LIST b;
  explicit ROOT(CODEPLUG_CONTEXT* o)
      : C_CP_SECTION(o, {.type = 0x30, .expected_length = 8}), a(o, 0x31), b(o, 0x32) {
    static constexpr ITEM_SPEC record[] = {
        {.field = F_ALERT_TONES_IN_NPD_CALLS, .maximum = 15, .mask = 0xF0},
        {.field = F_ALERT_TONES_IN_SHORT_DATA, .maximum = 15, .mask = 0x0F},
        {.cls = offset, .sub = 0},
        {.cls = word, .field = F_ALERT_TONE_ENABLE, .maximum = 4095, .mask = 0x0FFF, .copy = COPY::none},
        {.cls = offset, .sub = 1, .mark = MARK::rows},
    };
    C_CP_SECTION* subs[] = {&a, &b};
    describe(record, subs);
    set_write_order({&b, &a});
  }
};

long value_of(C_CP_SECTION& s, int field) { return s.find_item(field)->get_value(); }

using section_images::decode;
using section_images::encode;

class Sections : public section_images::SECTION_TEST {};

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
  for (long v : {42, 43, 44}) root.b.rows().add_row(v);
  const BYTES image = encode(root);
  // Root record, then b (written first), then a; offsets point at each.
  ASSERT_EQ(image.size(), std::size_t(10 + 7 + 5));
  EXPECT_EQ(image[2], 0xA5);
  EXPECT_EQ(image[4], 10 + 7);  // a's offset, low byte
  EXPECT_EQ(image[8], 10);      // b's offset, low byte
  EXPECT_EQ(image[11], 0x32);
  EXPECT_EQ(image[12], 3);  // b's row count
  EXPECT_EQ(root.size(1), 22);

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
  EXPECT_EQ(copy.b.rows().get_cell_value(2, 0), 44);
  EXPECT_TRUE(copy.validate(0, nullptr));
  EXPECT_EQ(encode(copy), image);
}

TEST_F(Sections, ASubSectionWithAnEmptyTableIsNotWritten) {
  ROOT root(&context);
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
  BYTES image = {0x04, 0x31, 0x07, 0xEE, 0xEE};
  image.push_back(sum8(image));
  C_IMAGE_CURSOR cursor(image);
  leaf.read(cursor);
  EXPECT_EQ(cursor.position(), 6u);
  EXPECT_EQ(value_of(leaf, 43), 7);
  EXPECT_TRUE(leaf.validate(0, nullptr));
  // Written back in the current layout.
  EXPECT_EQ(encode(leaf), (BYTES{0x03, 0x31, 0x07, 0x00, 0xE6}));
}

TEST_F(Sections, AWrongTypeByteStopsDecodingAtOnceAndIsNeverKept) {
  ROOT source(&context);
  source.b.rows().add_row(42);
  source.find_item(12)->set_value(99);
  BYTES image = encode(source);
  image[1] = 0x8E;  // the root's own type byte
  ROOT root(&context);
  C_IMAGE_CURSOR cursor(image);
  root.read(cursor);
  EXPECT_EQ(get_decode_error(), 1);
  EXPECT_EQ(cursor.position(), 2u);
  EXPECT_EQ(value_of(root, 12), 0);
  // T still holds the root's type: validating raises no flag, writing writes it.
  clear_decode_error();
  root.validate(0, nullptr);
  EXPECT_EQ(get_decode_error(), 0);
  EXPECT_EQ(encode(root)[1], 0x30);

  image = encode(source);
  image[16] = 0x99;  // a's type byte; a is read first (record order), b after it
  ROOT partly(&context);
  partly.b.rows().add_row(33);
  decode(partly, image);
  EXPECT_EQ(get_decode_error(), 1);
  EXPECT_EQ(value_of(partly, 12), 99);                 // the root itself was read
  EXPECT_EQ(partly.b.rows().get_cell_value(0, 0), 33);  // everything after the bad record was not
}

TEST_F(Sections, ABadChecksumReadsWholeButFailsValidationWithoutAnEntry) {
  LEAF source(&context, 0x31);
  source.find_item(43)->set_value(9);
  BYTES image = encode(source);
  image.back() ^= 0xFF;
  LEAF leaf(&context, 0x31);
  decode(leaf, image);
  EXPECT_EQ(get_decode_error(), 0);
  EXPECT_EQ(value_of(leaf, 43), 9);
  C_DEPEND_LIST list;
  EXPECT_FALSE(leaf.validate(0, &list));
  EXPECT_EQ(list.count(), 0);
}

// A table that no field names, of one-byte cells 0..9.
struct UNNAMED_TABLE : C_TBL_NUMERIC {
  UNNAMED_TABLE(CODEPLUG_CONTEXT* owner, C_CODE_VALUE* count)
      : C_TBL_NUMERIC(owner, count, NO_FIELD, 4, 1) {}
  ROW make_row(int) override {
    ROW row;
    row.push_back(std::make_unique<C_CODE_BYTE>(owner, NO_FIELD, 0, 9, 1, 0xFFu, 0));
    return row;
  }
};

std::unique_ptr<C_CP_TABLE> make_unnamed_table(CODEPLUG_CONTEXT* owner, C_CODE_VALUE* count) {
  return std::make_unique<UNNAMED_TABLE>(owner, count);
}

// A failure no field can be named for is noted as its section's fault: the
// first one in validation order, kept through a copy and forgotten by clear.
TEST_F(Sections, AFailureWithoutAFieldIsNotedAsItsSectionsFault) {
  // [L][T][field 43 (0..50)][a byte no field names (0..9)][word][row count][rows 0..9][K]
  struct PLAIN : C_CP_SECTION {
    explicit PLAIN(CODEPLUG_CONTEXT* o) : C_CP_SECTION(o, {.type = 0x86, .expected_length = 6}) {
      static constexpr ITEM_SPEC record[] = {
          {.field = F_CALL_IN_ABSENCE_TIMER, .maximum = 50},
          {.maximum = 9},
          {.cls = word, .maximum = 0xFFFF},
          {.maximum = 4},
          {.cls = table, .make_table = &make_unnamed_table, .rows = 3},
      };
      describe(record);
    }
  };
  const BYTES good = section_images::record(0x86, {0x05, 0x03, 0x12, 0x34, 0x01, 0x02}, false);
  using enum SECTION_FAULT_KIND;
  struct CASE {
    const char* what;
    std::size_t at;
    std::uint8_t value;
    bool resealed;
    SECTION_FAULT_KIND kind;
    int detail;
    int fields;  // entries in the list
  };
  const CASE cases[] = {
      {"K changed", 8, 0x00, false, checksum, 0, 0},
      {"L one too large", 0, 0x06, false, length, 0, 0},
      {"L one too small", 0, 0x04, false, length, 0, 0},
      {"a field's byte changed within its limits", 2, 0x06, false, checksum, 0, 0},
      {"a field's byte beyond its limits", 2, 0x40, false, checksum, 0, 1},
      {"an unnamed byte beyond its limits, K right", 3, 0x0A, true, unnamed_entry, 1, 0},
      {"an unnamed byte beyond its limits, K wrong", 3, 0x0A, false, unnamed_entry, 1, 0},
      {"the word changed", 5, 0x35, false, checksum, 0, 0},
      {"an unnamed table's cell beyond its limits, K right", 7, 0x0A, true, unnamed_entry, 4, 0},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    BYTES image = good;
    image[c.at] = c.value;
    if (c.resealed) section_images::reseal(image, 0, image.size(), false);
    PLAIN read(&context);
    decode(read, image);
    ASSERT_EQ(get_decode_error(), 0);
    PLAIN copy(&context);
    copy.copy_from(read);
    for (PLAIN* s : {&read, &copy}) {
      C_DEPEND_LIST list;
      EXPECT_FALSE(s->validate(0, &list));
      EXPECT_EQ(list.count(), c.fields);
      ASSERT_TRUE(list.first_fault());
      EXPECT_EQ(list.first_fault()->section, 0x86);
      EXPECT_EQ(list.first_fault()->kind, c.kind);
      EXPECT_EQ(list.first_fault()->detail, c.detail);
      list.clear();
      EXPECT_FALSE(list.first_fault());
    }
  }
  PLAIN read(&context);
  decode(read, good);
  C_DEPEND_LIST list;
  EXPECT_TRUE(read.validate(0, &list));
  EXPECT_FALSE(list.first_fault());

  // Two damaged sub-sections: the one validated first (a, by record order;
  // b was written first) is noted. A write puts L and K right.
  ROOT root(&context);
  root.b.rows().add_row(1);
  BYTES tree = encode(root);
  ASSERT_EQ(tree.size(), std::size_t(10 + 5 + 5));
  ++tree[14];  // b's K
  ++tree[15];  // a's L
  ROOT back(&context);
  decode(back, tree);
  EXPECT_FALSE(back.validate(0, &list));
  ASSERT_TRUE(list.first_fault());
  EXPECT_EQ(list.first_fault()->section, 0x31);
  EXPECT_EQ(list.first_fault()->kind, length);
  list.clear();
  encode(back);
  EXPECT_TRUE(back.validate(0, &list));
  EXPECT_FALSE(list.first_fault());
}

TEST_F(Sections, ValidateListsFailingFieldsAndCheckCombinesResults) {
  ROOT root(&context);
  root.b.rows().add_row(1);
  root.mark();
  root.a.find_item(43)->set_value(51);  // above its maximum
  C_DEPEND_LIST list;
  EXPECT_FALSE(root.validate(0, &list));
  ASSERT_EQ(list.count(), 1);
  EXPECT_EQ(list.first()->field, 43);
  EXPECT_EQ(root.check(0), CHECK_INVALID);
}

TEST_F(Sections, ClearCopyAndFind) {
  ROOT source(&context);
  source.b.rows().add_row(7);
  source.mark();
  source.find_item(10)->set_value(3);
  source.find_item(12)->set_value(77);
  source.a.find_item(43)->set_value(5);
  ROOT copy(&context);
  copy.copy_from(source);
  EXPECT_EQ(value_of(copy, 10), 3);
  EXPECT_EQ(value_of(copy, 12), 0);  // left out of copies
  EXPECT_EQ(value_of(copy.a, 43), 5);
  EXPECT_EQ(copy.b.table_rows(), 1);
  EXPECT_EQ(copy.find_item(43), copy.a.find_item(43));
  for (int field : {NO_FIELD, 999, -1, TUNING_FIELD_FIRST})
    EXPECT_EQ(copy.find_item(field), nullptr);

  source.clear();
  EXPECT_EQ(value_of(source, 10), 3);  // values stay; offsets and rows go
  EXPECT_EQ(source.b.table_rows(), 0);
  EXPECT_EQ(source.size(1), source.size(0) + 2);
}

// Every truncation and every corruption of a good image decodes without
// reading outside it (the sanitizer build watches), and short ones say so.
TEST_F(Sections, DamagedImagesNeverReachOutsideTheBuffer) {
  ROOT source(&context);
  source.b.rows().add_row(1);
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

// Encoding says itself whether it wrote everything; the decode error flag
// means only that the last decode failed.
TEST_F(Sections, AWriteThatDoesNotFitFailsWithoutTheDecodeFlag) {
  ROOT root(&context);
  root.b.rows().add_row(1);
  root.mark();
  for (std::size_t room : {0, 5, 12, 18}) {
    BYTES image(room + 4, 0xCC);
    C_IMAGE_CURSOR cursor{std::span<std::uint8_t>(image).first(room)};
    EXPECT_FALSE(root.write(cursor)) << room;
    EXPECT_EQ(get_decode_error(), 0) << room;
    EXPECT_EQ(BYTES(image.end() - 4, image.end()), BYTES(4, 0xCC)) << room;
  }
}

TEST_F(Sections, AnImageTooLargeForItsOffsetsIsRefused) {
  ROOT root(&context);
  root.mark();
  BYTES image(0x10010, 0);
  C_IMAGE_CURSOR cursor(image, 0xFFFC);
  EXPECT_FALSE(root.write(cursor));
  EXPECT_EQ(get_decode_error(), 0);
}

// A one-byte L cannot hold a record of more than 255 bytes: the write fails
// rather than storing its low byte.
TEST_F(Sections, ALengthTooWideForItsFieldFailsTheWrite) {
  struct BIG_LIST : C_CP_SECTION {
    explicit BIG_LIST(CODEPLUG_CONTEXT* o, LENGTH length)
        : C_CP_SECTION(o, {.type = 0x08, .length = length}) {
      static constexpr ITEM_SPEC record[] = {
          {},
          {.cls = table, .make_table = &make_test_table<255, 2, 0xFFFF>, .rows = 0},
      };
      describe(record);
    }
  };
  for (auto [length, rows, fits] : {std::tuple{LENGTH::byte, 126, true},
                                    std::tuple{LENGTH::byte, 127, false},
                                    std::tuple{LENGTH::word, 200, true}}) {
    BIG_LIST list(&context, length);
    for (int r = 0; r < rows; ++r) dynamic_cast<TEST_TABLE&>(*list.item_at(1)).add_row(r);
    BYTES image(1024, 0);
    C_IMAGE_CURSOR cursor(image);
    EXPECT_EQ(list.write(cursor), fits) << rows;
    EXPECT_EQ(list.size(0), 2 + 2 * rows);
  }
}

TEST_F(Sections, BitsOfASharedByteThatNoItemOwnsAreWrittenZero) {
  struct HALF : C_CP_SECTION {
    explicit HALF(CODEPLUG_CONTEXT* o) : C_CP_SECTION(o, 0x07) {
      // Bit 7 of the byte is neither read nor written; bits 6-0 are the field.
      static constexpr ITEM_SPEC record[] = {
          {.maximum = 1, .mask = 0x80, .gate = NEVER, .validated = VERSION_GATE{}},
          {.field = F_CALL_IN_ABSENCE_TIMER, .maximum = 127, .mask = 0x7F},
      };
      describe(record);
    }
  };
  HALF half(&context);
  decode(half, {0x02, 0x07, 0xC5, 0x00});
  EXPECT_EQ(value_of(half, 43), 0x45);
  BYTES image(8, 0xFF);
  C_IMAGE_CURSOR cursor(image);
  ASSERT_TRUE(half.write(cursor));
  EXPECT_EQ(image[2], 0x45);
  EXPECT_EQ(image[4], 0xFF);  // nothing beyond the record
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

// L and K of one byte below version 7, of two bytes from 7 on; below 7 the
// index byte counts from 0 (a step of its own after reading).
struct WIDENING : C_CP_SECTION {
  explicit WIDENING(CODEPLUG_CONTEXT* o)
      : C_CP_SECTION(o, {.type = 0x81, .length = LENGTH::word_from_7, .expected_length = 2}) {
    static constexpr ITEM_SPEC record[] = {{.field = F_CALL_IN_ABSENCE_TIMER, .maximum = 50}};
    describe(record);
  }
  void after_read(int v) override {
    if (v < 7) find_item(43)->set_value(find_item(43)->get_value() + 1);
  }
};

TEST_F(Sections, RecordWidthCanDependOnTheVersion) {
  context.version = 6;
  WIDENING old(&context);
  BYTES image = {0x02, 0x81, 0x04};
  image.push_back(sum8(image));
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
  decode(now, written);
  EXPECT_EQ(value_of(now, 43), 5);
  EXPECT_TRUE(now.validate(0, nullptr));
}

// A version-6 record promoted to 7 keeps the checksum it was read with:
// validate judges the record that was read, at either version.
TEST_F(Sections, AWideningRecordKeepsItsChecksumThroughAPromotion) {
  for (bool good : {true, false}) {
    context.version = 7;
    WIDENING section(&context);
    decode(section, encode(section));  // the wide frame holds a good pair first
    context.version = 6;
    BYTES image = {0x02, 0x81, 0x04};
    image.push_back(static_cast<std::uint8_t>(sum8(image) + (good ? 0 : 1)));
    decode(section, image);
    EXPECT_EQ(section.validate(0, nullptr), good) << good;
    context.version = 7;  // the codeplug is promoted
    EXPECT_EQ(section.validate(0, nullptr), good) << good;
    WIDENING copy(&context);
    copy.copy_from(section);
    EXPECT_EQ(copy.validate(0, nullptr), good) << good;
  }
}

// A sub-section that exists only from version 5 on, holding one of its own.
struct MIDDLE : C_CP_SECTION {
  LEAF leaf;
  explicit MIDDLE(CODEPLUG_CONTEXT* o)
      : C_CP_SECTION(o, {.type = 0x40, .expected_length = 4}), leaf(o, 0x41) {
    static constexpr ITEM_SPEC record[] = {
        {.field = F_ANN_MINI_FLEET_NUMBER, .maximum = 9},
        {.cls = offset, .gate = {.from = 5}, .sub = 0},
    };
    C_CP_SECTION* subs[] = {&leaf};
    describe(record, subs);
  }
  // Copies everything but its own byte.
  void copy_content(const C_CP_SECTION& other, COPY_SCOPE scope) override {
    const long kept = find_item(20)->get_value();
    C_CP_SECTION::copy_content(other, scope);
    find_item(20)->set_value(kept);
  }
};

struct OUTER : C_CP_SECTION {
  MIDDLE middle;
  explicit OUTER(CODEPLUG_CONTEXT* o)
      : C_CP_SECTION(o, {.type = 0x50, .expected_length = 3}), middle(o) {
    static constexpr ITEM_SPEC record[] = {{.cls = offset, .sub = 0}};
    C_CP_SECTION* subs[] = {&middle};
    describe(record, subs);
  }
};

TEST_F(Sections, AGatedOffsetIsNotFollowedInOlderVersions) {
  // Version 4: the middle record has no offset; the new object's offset
  // (0xFFFF, present) must not be followed.
  context.version = 4;
  MIDDLE middle(&context);
  BYTES image = {0x02, 0x40, 0x03};
  image.push_back(sum8(image));
  decode(middle, image);
  EXPECT_EQ(get_decode_error(), 0);
  EXPECT_EQ(value_of(middle, 20), 3);
}

// An offset that an older record does not hold, and that such a record's
// read does not follow, becomes 0: its child is absent.
TEST_F(Sections, AnOffsetAnOlderRecordLacksCanMakeItsChildAbsent) {
  struct NEWER : C_CP_SECTION {
    LEAF leaf;
    explicit NEWER(CODEPLUG_CONTEXT* o) : C_CP_SECTION(o, 0x40), leaf(o, 0x41) {
      static constexpr ITEM_SPEC record[] = {
          {.field = F_ANN_MINI_FLEET_NUMBER, .maximum = 9},
          {.cls = offset, .gate = {.from = 5}, .sub = 0, .followed = {.from = 5}},
      };
      C_CP_SECTION* subs[] = {&leaf};
      describe(record, subs);
    }
  };
  context.version = 4;
  NEWER newer(&context);  // a new offset: 0xFFFF
  BYTES image = {0x02, 0x40, 0x03};
  image.push_back(sum8(image));
  decode(newer, image);
  EXPECT_EQ(get_decode_error(), 0);
  EXPECT_EQ(newer.item_at(1)->get_value(), 0);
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

struct BAD_SKIP : C_CP_SECTION {
  explicit BAD_SKIP(CODEPLUG_CONTEXT* o) : C_CP_SECTION(o, 0x70) {
    static constexpr ITEM_SPEC record[] = {{.cls = skip, .count = 2}};
    describe(record);
  }
};

TEST(SectionsDeathTest, ASkipInTheWrittenLayoutIsAFaultOfTheDescription) {
  EXPECT_EXIT(BAD_SKIP(nullptr), ::testing::ExitedWithCode(255), "C_CP_BLK, 3");
}

// One entry of every item class a record can hold.
struct EVERY_CLASS : C_CP_SECTION {
  explicit EVERY_CLASS(CODEPLUG_CONTEXT* o)
      : C_CP_SECTION(o, {.type = 0x95, .length = LENGTH::word, .expected_length = 48}) {
    static constexpr ITEM_SPEC record[] = {
        {.cls = byte, .field = F_ABK_SHORTFORM_NAME, .maximum = 7, .mask = 0xE0},
        {.cls = byte_neg, .field = F_ABK_SHORTFORM_NUMBER, .minimum = -15, .maximum = 0, .mask = 0x1E},
        {.cls = inverted, .field = F_ACCESS_AUTHORISATION, .maximum = 1, .mask = 0x01},
        {.cls = word, .field = F_ACCESS_AUTH_BIN, .maximum = 0xFFFF},
        {.cls = array, .field = F_ACCESS_AUTH_CLASS, .count = 3},
        {.cls = freq, .field = F_ACCESS_AUTH_IDENT, .direction = 1},
        {.cls = fixed_string, .field = F_ACCESS_AUTH_NETWORK, .count = 6, .text_class = 1},
        {.cls = model_number, .field = F_MODEL_NUMBER_IDENTIFIER, .count = 16},
        {.cls = eleven_minus, .field = F_ACOUSTIC_FEEDBACK, .maximum = 11},
        {.cls = fpp_mep, .field = F_FPP, .maximum = 10, .mask = 0xF0},
        {.cls = fpp_mep, .field = F_MEP, .maximum = 10, .mask = 0x0F},
        {.cls = stepped, .field = F_ADDRESS_BOOK, .minimum = 10, .maximum = 320, .step = 10},
        {.cls = signed_byte, .field = F_ALERT_TONES_IN_NPD_CALLS, .minimum = -127, .maximum = 127, .initial = 0},
        {.cls = signed_code, .field = F_ALERT_TONES_IN_SHORT_DATA},
        {.cls = ofs200, .field = F_ALERT_TONE_ENABLE, .minimum = 200, .maximum = 327},
        {.cls = power, .field = F_ALERT_TONE_VOLUME_OFFSET, .minimum = 5, .maximum = 30, .initial = 25},
        {.cls = length_count, .field = F_ANN_EMERGENCY_SCHEME, .maximum = 254},
        {.cls = ITEM_CLASS::version, .field = F_ANN_FLEET_TYPE},
        {.cls = range2, .field = F_ANN_GROUP_IDENT, .maximum = 10, .ranges = {20, 30}},
        {.cls = range2_word, .field = F_ANN_GROUP_PREFIX, .maximum = 10, .ranges = {20, 30}},
        {.cls = range3, .field = F_ANN_HIGHEST_CALLABLE_UNIT, .maximum = 10, .ranges = {20, 30, 40, 50}},
        {.cls = range4, .field = F_ANN_LOWEST_CALLABLE_UNIT, .maximum = 10, .ranges = {20, 30, 40, 50, 60, 70}},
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

// One offset that leads, below version 2, straight to the list its newer
// child holds: 0x88 bytes 8-9 in small.
struct CHANNELS : C_CP_SECTION {
  LIST list;
  explicit CHANNELS(CODEPLUG_CONTEXT* o)
      : C_CP_SECTION(o, {.type = 0x8F, .expected_length = 3}), list(o, 0x89) {
    static constexpr ITEM_SPEC record[] = {{.cls = offset, .sub = 0, .mark = MARK::rows}};
    C_CP_SECTION* subs[] = {&list};
    describe(record, subs);
  }
};

struct HUNT : C_CP_SECTION {
  CHANNELS channels;
  explicit HUNT(CODEPLUG_CONTEXT* o)
      : C_CP_SECTION(o, {.type = 0x88, .layout = LAYOUT::own_version, .expected_length = 4}),
        channels(o) {
    static constexpr ITEM_SPEC record[] = {
        {.field = F_CALL_IN_ABSENCE_TIMER, .maximum = 50},
        {.cls = offset, .gate = {.from = 2}, .sub = 0},
        {.gate = {.below = 2}, .alias = 1, .sub = 1, .mark = MARK::rows},
    };
    C_CP_SECTION* subs[] = {&channels, &channels.list};
    describe(record, subs);
  }
  C_CODE& offset_item() { return *item_at(1); }
};

TEST_F(Sections, AnAliasedOffsetLeadsWhereItsVersionSays) {
  for (int version : {1, 7}) {
    SCOPED_TRACE(version);
    context.version = version;
    HUNT hunt(&context);
    hunt.mark();  // an empty list: absent below 2, and the newer child is there
    EXPECT_EQ(hunt.offset_item().get_value(), version < 2 ? 0 : 1);

    hunt.channels.list.rows().add_row(9);
    const BYTES image = encode(hunt);
    EXPECT_EQ(image[image[4] + 1], version < 2 ? 0x89 : 0x8F);  // what the offset leads to

    HUNT back(&context);
    decode(back, image);
    EXPECT_EQ(get_decode_error(), 0);
    EXPECT_EQ(back.channels.list.rows().get_cell_value(0, 0), 9);
    EXPECT_EQ(encode(back), image);

    HUNT copy(&context);
    copy.copy_from(back);
    EXPECT_EQ(encode(copy), image);
  }
}

// A table is reached only through validate, clear_rows and its rows: its
// value, check and clear are not its own (the test table ends the program).
TEST_F(Sections, TablesAreCheckedThroughValidateAndClearedThroughClearRows) {
  LIST list(&context, 0x89);
  list.rows().add_row(5);
  list.rows().add_row(201);  // above the cells' limit
  EXPECT_EQ(list.check(0), CHECK_INVALID);
  C_DEPEND_LIST found;
  EXPECT_FALSE(list.validate(0, &found));
  ASSERT_EQ(found.count(), 1);
  EXPECT_EQ(found.first()->field, 90);
  EXPECT_EQ(found.first()->row, 1);
  EXPECT_EQ(found.first()->column, 0);

  list.rows().set_cell_value(200, 1, 0);
  EXPECT_EQ(list.check(0), CHECK_VALID);
  list.clear();
  EXPECT_EQ(list.table_rows(), 0);
}

// A child read right after its offset, in the middle of the record.
struct INLINE : C_CP_SECTION {
  LEAF leaf;
  explicit INLINE(CODEPLUG_CONTEXT* o)
      : C_CP_SECTION(o, {.type = 0x83, .expected_length = 4}), leaf(o, 0x95) {
    static constexpr ITEM_SPEC record[] = {
        {.cls = offset, .sub = 0, .inline_child = true},
        {.field = F_ANN_MINI_FLEET_NUMBER, .maximum = 9},
    };
    C_CP_SECTION* subs[] = {&leaf};
    describe(record, subs);
  }
};

TEST_F(Sections, AnInlineChildIsReadBeforeTheRestOfItsParent) {
  INLINE source(&context);
  source.find_item(20)->set_value(6);
  source.leaf.find_item(43)->set_value(8);
  const BYTES image = encode(source);
  INLINE back(&context);
  decode(back, image);
  EXPECT_EQ(value_of(back, 20), 6);
  EXPECT_EQ(value_of(back.leaf, 43), 8);

  BYTES bad = image;
  bad[image[3] + 1] = 0x99;  // the child's type byte
  INLINE partly(&context);
  partly.find_item(20)->set_value(2);
  decode(partly, bad);
  EXPECT_EQ(get_decode_error(), 1);
  EXPECT_EQ(value_of(partly, 20), 2);  // behind the offset: never read
  EXPECT_EQ(partly.checksum().stored, 0);
}

TEST_F(Sections, ARequiredChildThatIsAbsentFailsValidateAndCheckWithoutAnEntry) {
  struct NEEDS : C_CP_SECTION {
    LIST list;
    explicit NEEDS(CODEPLUG_CONTEXT* o) : C_CP_SECTION(o, 0x83), list(o, 0x94) {
      static constexpr ITEM_SPEC record[] = {
          {.cls = offset, .sub = 0, .absent = ABSENT::empty, .required = true}};
      C_CP_SECTION* subs[] = {&list};
      describe(record, subs);
    }
  };
  NEEDS source(&context);
  const BYTES image = encode(source);  // marked 1: written with no rows
  EXPECT_TRUE(source.validate(0, nullptr));
  BYTES absent = image;
  absent[2] = absent[3] = 0;
  absent[4] = sum8(BYTES(absent.begin(), absent.begin() + 4));
  NEEDS back(&context);
  back.list.rows().add_row(3);
  decode(back, absent);
  EXPECT_EQ(back.list.table_rows(), 0);  // an absent child empties its table
  C_DEPEND_LIST list;
  EXPECT_FALSE(back.validate(0, &list));
  EXPECT_EQ(list.count(), 0);
  ASSERT_TRUE(list.first_fault());
  EXPECT_EQ(list.first_fault()->section, 0x83);
  EXPECT_EQ(list.first_fault()->kind, SECTION_FAULT_KIND::missing_sub_section);
  EXPECT_EQ(list.first_fault()->detail, 0x94);
  EXPECT_EQ(back.check(0), CHECK_INVALID);
}

// Written and sized by the codeplug's own version, with a skip that the
// older layout holds (written as zeros) and a field that moved.
TEST_F(Sections, ASectionCanWriteTheLayoutOfItsOwnVersion) {
  struct OWN : C_CP_SECTION {
    explicit OWN(CODEPLUG_CONTEXT* o)
        : C_CP_SECTION(o, {.type = 0x83, .layout = LAYOUT::own_version, .expected_length = 4}) {
      static constexpr ITEM_SPEC record[] = {
          {.field = F_ANN_MINI_FLEET_NUMBER, .maximum = 9, .gate = {.below = 6}},
          {.cls = skip, .gate = {.below = 6}, .count = 1},
          {.field = F_ANN_OWN_FLEET_NUMBER, .maximum = 9, .gate = {.from = 6}, .copy = COPY::by_value},
          {.gate = {.from = 6}, .alias = 0},
          {.field = F_ANN_OWN_GROUP_FLEET, .maximum = 9},
      };
      describe(record);
    }
  };
  context.version = 5;
  OWN old(&context);
  old.find_item(20)->set_value(4);
  old.find_item(21)->set_value(5);
  old.find_item(22)->set_value(6);
  EXPECT_EQ(encode(old), (BYTES{0x04, 0x83, 0x04, 0x00, 0x06, sum8({0x04, 0x83, 0x04, 0x00, 0x06})}));
  OWN copy(&context);
  copy.copy_from(old);
  EXPECT_EQ(value_of(copy, 20), 4);
  EXPECT_EQ(value_of(copy, 21), 0);  // not in this version's layout: not copied
  context.version = 7;
  EXPECT_EQ(old.size(0), 4);
  EXPECT_EQ(encode(old),
            (BYTES{0x04, 0x83, 0x05, 0x04, 0x06, sum8({0x04, 0x83, 0x05, 0x04, 0x06})}));
}

// L below what the section demands makes it invalid; a write puts it right.
TEST_F(Sections, ALengthBelowItsMinimumIsInvalid) {
  struct FIXED : C_CP_SECTION {
    explicit FIXED(CODEPLUG_CONTEXT* o)
        : C_CP_SECTION(o, {.type = 0x96, .length_minimum = 3, .expected_length = 3}) {
      static constexpr ITEM_SPEC record[] = {{.cls = word, .maximum = 0xFFFF}};
      describe(record);
    }
  };
  FIXED fixed(&context);
  BYTES image = {0x02, 0x96, 0x00, 0x01};
  image.push_back(sum8(image));
  decode(fixed, image);
  C_DEPEND_LIST list;
  EXPECT_FALSE(fixed.validate(0, &list));
  ASSERT_TRUE(list.first_fault());
  EXPECT_EQ(list.first_fault()->kind, SECTION_FAULT_KIND::length);
  EXPECT_EQ(encode(fixed)[0], 3);
  EXPECT_TRUE(fixed.validate(0, nullptr));
}

// What each entry's rules change: validate and check gates, copy rules,
// initial texts, made items, mark rules and offsets a version does not follow.
TEST_F(Sections, EntryRulesSayWhatEachOperationDoesWithAnEntry) {
  static int made = 0;
  struct RULES : C_CP_SECTION {
    LIST kept, zeroed, unfollowed;
    explicit RULES(CODEPLUG_CONTEXT* o)
        : C_CP_SECTION(o, {.type = 0x84, .expected_length = 19}),
          kept(o, 0x97),
          zeroed(o, 0x98),
          unfollowed(o, 0x99) {
      static constexpr ITEM_SPEC record[] = {
          {.field = F_ANN_OWN_NO_PREFIX, .maximum = 9, .validated = VERSION_GATE{.from = 6}},
          {.field = F_ANN_OWN_PREFIX, .maximum = 9, .checked = false},
          {.field = F_AUDIO_PATH, .maximum = 99, .copy = COPY::none},
          {.cls = freq, .field = F_BACKGROUND_HUNT, .copy = COPY::by_value},
          {.cls = fixed_string, .field = F_BALANCE_ATTENUATOR, .text = "MPT", .count = 4},
          {.cls = ITEM_CLASS::made, .field = F_BAUD1200FFSKTXDEVLIMATTEN, .make = [](const ITEM_SPEC& s, CODEPLUG_CONTEXT* owner) {
             ++made;
             return std::unique_ptr<C_CODE>(std::make_unique<C_CODE_BYTE>(owner, s.field, 0, 3, 1, 0xFFu, 2));
           }},
          {.cls = offset, .validated = NEVER, .sub = 0, .mark = MARK::keep},
          {.cls = offset, .sub = 1, .marked = {.from = 6}},
          {.cls = offset, .sub = 2, .followed = {.from = 6}, .absent = ABSENT::empty},
      };
      C_CP_SECTION* subs[] = {&kept, &zeroed, &unfollowed};
      describe(record, subs);
    }
  };
  context.version = 5;
  RULES rules(&context);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(rules.find_item(34)->get_string(), "MPT");
  EXPECT_EQ(value_of(rules, 35), 2);

  rules.find_item(30)->set_value(10);  // invalid, but validated only from version 6
  rules.find_item(31)->set_value(10);  // invalid, validated but never checked
  EXPECT_EQ(rules.check(0), CHECK_VALID);
  EXPECT_FALSE(rules.validate(0, nullptr));
  context.version = 6;
  EXPECT_EQ(rules.check(0), CHECK_INVALID);
  rules.find_item(31)->set_value(1);
  rules.find_item(30)->set_value(1);
  // An offset left out of validation still has its child validated.
  rules.kept.rows().add_row(201);
  EXPECT_FALSE(rules.validate(0, nullptr));
  EXPECT_EQ(rules.check(0), CHECK_INVALID);
  rules.kept.rows().clear_rows();
  EXPECT_TRUE(rules.validate(0, nullptr));

  context.version = 5;
  rules.item_at(6)->set_value(0);
  rules.mark();
  EXPECT_EQ(rules.item_at(6)->get_value(), 0);  // kept as it was
  EXPECT_EQ(rules.item_at(7)->get_value(), 0);  // marked only from version 6
  context.version = 6;
  rules.mark();
  EXPECT_EQ(rules.item_at(7)->get_value(), 1);

  RULES other(&context);
  other.find_item(32)->set_value(50);
  // Off the 1250 Hz grid as stored; copied through set_value, it lands on it.
  dynamic_cast<C_CODE_VALUE&>(*other.find_item(33)).value = 403'000'624;
  rules.copy_from(other);
  EXPECT_EQ(value_of(rules, 32), 0);
  EXPECT_EQ(value_of(rules, 33), 403'000'000);

  // Below version 6 the third offset is read but not followed: it becomes 0
  // and its child's table is emptied.
  context.version = 6;
  RULES source(&context);
  source.unfollowed.rows().add_row(4);
  const BYTES image = encode(source);
  context.version = 5;
  RULES back(&context);
  back.unfollowed.rows().add_row(7);
  decode(back, image);
  EXPECT_EQ(get_decode_error(), 0);
  EXPECT_EQ(back.item_at(8)->get_value(), 0);
  EXPECT_EQ(back.unfollowed.table_rows(), 0);
}

// Tuning points in small: a count, a table of their offsets, and points
// made for the rows whose offset is set, at most three.
struct POINTS : C_CP_SECTION {
  std::vector<std::unique_ptr<LEAF>> points;
  explicit POINTS(CODEPLUG_CONTEXT* o) : C_CP_SECTION(o, {.type = 0x08, .expected_length = 2}) {
    static constexpr ITEM_SPEC record[] = {
        {},
        {.cls = table, .make_table = &make_test_table<255, 2, 0xFFFF>, .rows = 0},
    };
    describe(record);
  }
  TEST_TABLE& offsets() { return dynamic_cast<TEST_TABLE&>(*item_at(1)); }
  std::vector<C_CP_SECTION*> children() {
    std::vector<C_CP_SECTION*> out;
    for (auto& p : points) out.push_back(p.get());
    return out;
  }
  void read_children(C_IMAGE_CURSOR& cursor, int) override {
    points.clear();
    read_row_children(offsets(), cursor, 3, [this](int row, const C_IMAGE_CURSOR&) {
      points.resize(static_cast<std::size_t>(row) + 1);
      points.back() = std::make_unique<LEAF>(owner, 0x09);
      return points.back().get();
    });
  }
  bool write_children(C_IMAGE_CURSOR& cursor, int, const RECORD& record) override {
    return write_row_children(offsets(), children(), cursor, record);
  }
  int size(int whole) override {
    int bytes = C_CP_SECTION::size(whole);
    for (auto& p : points)
      if (whole && p) bytes += p->size(1);
    return bytes;
  }
};

TEST_F(Sections, ChildrenBehindAnOffsetTableUseTheSharedPhases) {
  POINTS source(&context);
  for (long v : {1, 0, 1, 1}) source.offsets().add_row(v);  // four rows, three points
  source.points.resize(3);
  for (std::size_t i : {0u, 2u}) {
    source.points[i] = std::make_unique<LEAF>(&context, 0x09);
    source.points[i]->find_item(43)->set_value(static_cast<long>(10 + i));
  }
  const BYTES image = encode(source);
  EXPECT_EQ(static_cast<int>(image.size()), source.size(1));
  EXPECT_EQ(source.offsets().get_cell_value(0, 0), 12);  // behind the 12-byte record
  EXPECT_EQ(source.offsets().get_cell_value(1, 0), 0);
  EXPECT_EQ(source.offsets().get_cell_value(2, 0), 17);
  EXPECT_EQ(source.offsets().get_cell_value(3, 0), 0);  // no child: offset 0

  POINTS back(&context);
  decode(back, image);
  EXPECT_EQ(get_decode_error(), 0);
  ASSERT_EQ(back.points.size(), 3u);
  EXPECT_EQ(back.points[1], nullptr);
  EXPECT_EQ(value_of(*back.points[2], 43), 12);
  EXPECT_TRUE(back.validate(0, nullptr));
  EXPECT_EQ(encode(back), image);
}

// Every section description of this suite: L at version 7 is what the
// description states, and a fresh section reads back its own write.
TEST_F(Sections, EveryDescriptionHasItsStatedLengthAndReadsBackItsWrite) {
  using MAKER = std::function<std::unique_ptr<C_CP_SECTION>(CODEPLUG_CONTEXT*)>;
  const std::vector<std::pair<const char*, MAKER>> sections = {
      {"words", [](auto* o) { return std::make_unique<WORDS>(o); }},
      {"wide", [](auto* o) { return std::make_unique<WIDE>(o); }},
      {"leaf", [](auto* o) { return std::make_unique<LEAF>(o, 0x31); }},
      {"list", [](auto* o) { return std::make_unique<LIST>(o, 0x89); }},
      {"root", [](auto* o) { return std::make_unique<ROOT>(o); }},
      {"widening", [](auto* o) { return std::make_unique<WIDENING>(o); }},
      {"radio options 8D", [](auto* o) { return std::make_unique<C_CP_RADIO_OPTIONS>(o); }},
      {"audio power 9E", [](auto* o) { return std::make_unique<C_CP_AUDIO_POWER>(o); }},
      {"section 81", [](auto* o) { return std::make_unique<C_CP_SECTION_81>(o); }},
      {"section 92", [](auto* o) { return std::make_unique<C_CP_SECTION_92>(o); }},
      {"section 93", [](auto* o) { return std::make_unique<C_CP_SECTION_93>(o); }},
      {"section 99", [](auto* o) { return std::make_unique<C_CP_SECTION_99>(o); }},
      {"external root 30", [](auto* o) { return std::make_unique<C_CP_EXTERNAL>(o); }},
      {"personality list 8B", [](auto* o) { return std::make_unique<C_CP_PERSONALITY_LIST>(o); }},
      {"section 35", [](auto* o) { return std::make_unique<C_CP_SECTION_35>(o); }},
      {"middle", [](auto* o) { return std::make_unique<MIDDLE>(o); }},
      {"outer", [](auto* o) { return std::make_unique<OUTER>(o); }},
      {"every class", [](auto* o) { return std::make_unique<EVERY_CLASS>(o); }},
      {"channels", [](auto* o) { return std::make_unique<CHANNELS>(o); }},
      {"hunt", [](auto* o) { return std::make_unique<HUNT>(o); }},
      {"inline", [](auto* o) { return std::make_unique<INLINE>(o); }},
      {"points", [](auto* o) { return std::make_unique<POINTS>(o); }},
      {"own groups 0x85", [](auto* o) { return std::make_unique<C_CP_OWN_GROUPS>(o); }},
      {"user options 0x91", [](auto* o) { return std::make_unique<C_CP_USER_OPTIONS>(o); }},
      {"text status 0x86", [](auto* o) { return std::make_unique<C_CP_TEXT_STATUS>(o); }},
      {"address book 0x9D", [](auto* o) { return std::make_unique<C_CP_ADDRESS_BOOK>(o); }},
      {"conventional options 0x9C", [](auto* o) { return std::make_unique<C_CP_CONV_OPTIONS>(o); }},
      {"conventional personality 0x8E", [](auto* o) { return std::make_unique<C_CP_CONV_PERS>(o); }},
      {"0x82", [](auto* o) { return std::make_unique<C_CP_SECTION_82>(o); }},
      {"0x89", [](auto* o) { return std::make_unique<C_CP_CONTROL_CHANNELS>(o); }},
      {"0x8A", [](auto* o) { return std::make_unique<C_CP_ACCESS_AUTH>(o); }},
      {"0x90", [](auto* o) { return std::make_unique<C_CP_FREQ_PLAN>(o); }},
      {"0x94", [](auto* o) { return std::make_unique<C_CP_NETWORK_DATA>(o); }},
      {"0x97", [](auto* o) { return std::make_unique<C_CP_DEALER_PROG>(o); }},
      {"0x98", [](auto* o) { return std::make_unique<C_CP_NDD>(o); }},
      {"0x95", [](auto* o) { return std::make_unique<C_CP_NETWORK_EXTRA>(o); }},
      {"0x83", [](auto* o) { return std::make_unique<C_CP_NETWORK>(o); }},
      {"0x8F", [](auto* o) { return std::make_unique<C_CP_CHANNEL_LISTS>(o); }},
      {"0x96", [](auto* o) { return std::make_unique<C_CP_SECTION_96>(o); }},
      {"0x88", [](auto* o) { return std::make_unique<C_CP_HUNT>(o); }},
      {"trunked personality 0x80", [](auto* o) { return std::make_unique<C_CP_TRUNKED_PERS>(o); }},
      {"internal root", [](auto* o) { return std::make_unique<C_CP_INTERNAL>(o); }},
      {"byte list 7F", [](auto* o) { return std::make_unique<C_CP_SECTION_7F>(o); }},
      {"RSSI levels", [](auto* o) { return std::make_unique<C_CP_RSSI_LEVELS>(o); }},
      {"section 02", [](auto* o) { return std::make_unique<C_CP_SECTION_02>(o); }},
      {"section 07", [](auto* o) { return std::make_unique<C_CP_SECTION_07>(o); }},
      {"softpot table", [](auto* o) { return std::make_unique<C_CP_SOFTPOT_TABLE>(o); }},
      {"tuning point", [](auto* o) { return std::make_unique<C_CP_SOFTPOT_POINT>(o); }},
      {"unit 0x84", [](auto* o) { return std::make_unique<C_CP_UNIT>(o); }},
  };
  for (const auto& [name, make] : sections) {
    SCOPED_TRACE(name);
    clear_decode_error();
    std::unique_ptr<C_CP_SECTION> fresh = make(&context);
    EXPECT_EQ(fresh->size(0), fresh->form().expected_length);
    const BYTES image = encode(*fresh);
    std::unique_ptr<C_CP_SECTION> back = make(&context);
    decode(*back, image);
    EXPECT_EQ(get_decode_error(), 0);
    EXPECT_EQ(encode(*back), image);
  }
}

// L is the table's row count plus one (0x7F).
TEST_F(Sections, ALengthCanCountTheRows) {
  struct BYTE_LIST : C_CP_SECTION {
    explicit BYTE_LIST(CODEPLUG_CONTEXT* o)
        : C_CP_SECTION(o, {.type = 0x7F, .length = LENGTH::count, .expected_length = 1}) {
      static constexpr ITEM_SPEC record[] = {
          {.cls = table, .make_table = &make_test_table<254, 1>, .rows = LENGTH_ENTRY}};
      describe(record);
    }
    TEST_TABLE& rows() { return dynamic_cast<TEST_TABLE&>(*item_at(0)); }
  };
  BYTE_LIST list(&context);
  EXPECT_EQ(list.size(0), list.form().expected_length);
  BYTES image = {0x06, 0x7F, 1, 2, 3, 4, 5};
  image.push_back(sum8(image));
  decode(list, image);
  EXPECT_EQ(list.table_rows(), 5);
  EXPECT_EQ(list.rows().get_cell_value(4, 0), 5);
  EXPECT_TRUE(list.validate(0, nullptr));
  EXPECT_EQ(encode(list), image);
}

// The context reads nothing until the container has set it up; a
// designation lasts exactly as long as its guard.
TEST_F(Sections, TheContextDesignatesAPersonalityForAScope) {
  struct PERSONALITY : C_CP_PERSONALITY {
    LIST list;
    PERSONALITY(CODEPLUG_CONTEXT* o, int kind) : C_CP_PERSONALITY(o, 0x80, kind), list(o, 0x89) {
      static constexpr ITEM_SPEC record[] = {{.cls = offset, .sub = 0}};
      C_CP_SECTION* subs[] = {&list};
      describe(record, subs);
    }
  };
  struct BARE : CODEPLUG_CONTEXT {
    int codeplug_version() override { return 7; }
    C_CODE* internal_model_number() override { return nullptr; }
    long band_code() override { return 0; }
  } bare;
  EXPECT_EQ(bare.trunked_item(90), nullptr);
  EXPECT_EQ(bare.trunked_table(90), nullptr);
  EXPECT_EQ(bare.flags().personality_loaded, 0);

  PERSONALITY working(&bare, 0), entry(&bare, 0), conventional(&bare, 1);
  CODEPLUG_FLAGS flags;
  flags.personality_loaded = 1;
  bare.trunked = &working;
  bare.state = &flags;
  EXPECT_EQ(bare.flags().personality_loaded, 1);
  EXPECT_EQ(bare.trunked_table(90), &working.list.rows());
  {
    CODEPLUG_CONTEXT::DESIGNATION list_entry(bare, entry);
    CODEPLUG_CONTEXT::DESIGNATION other(bare, conventional);
    EXPECT_EQ(bare.trunked_table(90), &entry.list.rows());
    EXPECT_EQ(bare.conventional, &conventional);
  }
  EXPECT_EQ(bare.trunked, &working);
  EXPECT_EQ(bare.conventional, nullptr);
}

// An entry can be looked at only in a state of the codeplug; an aliased
// offset written by version leads an old codeplug's write where its read goes.
TEST_F(Sections, ConditionsOfTheCodeplugAndOffsetsWrittenByVersion) {
  struct CHOOSER : C_CP_SECTION {
    static bool plan_four(CODEPLUG_CONTEXT* o, int) {
      C_CODE* plan = o->trunked_item(F_NETWORK_DIALLING_PLAN);
      return plan && plan->get_value() == 4;
    }
    LEAF leaf;
    LIST list;
    explicit CHOOSER(CODEPLUG_CONTEXT* o)
        : C_CP_SECTION(o, {.type = 0x40, .expected_length = 4}), leaf(o, 0x31), list(o, 0x89) {
      static constexpr ITEM_SPEC record[] = {
          {.field = F_TGI, .maximum = 9, .validated_if = &plan_four},
          {.cls = offset, .gate = {.from = 2}, .sub = 0, .written_by_version = true},
          {.gate = {.below = 2}, .alias = 1, .sub = 1, .mark = MARK::rows,
           .written_by_version = true},
      };
      C_CP_SECTION* subs[] = {&leaf, &list};
      describe(record, subs);
    }
  };
  C_CODE_BYTE plan(&context, F_NETWORK_DIALLING_PLAN, 0, 255, 1, 0xFF);
  context.trunked[F_NETWORK_DIALLING_PLAN] = &plan;
  CHOOSER chooser(&context);
  chooser.find_item(F_TGI)->set_value(50);
  EXPECT_TRUE(chooser.validate(0, nullptr));
  EXPECT_EQ(chooser.check(0), CHECK_VALID);
  plan.set_value(4);
  EXPECT_FALSE(chooser.validate(0, nullptr));
  EXPECT_EQ(chooser.check(0), CHECK_INVALID);

  for (int version : {1, 7}) {
    SCOPED_TRACE(version);
    context.version = version;
    CHOOSER source(&context);
    source.list.rows().add_row(7);
    const BYTES image = encode(source);
    ASSERT_EQ(static_cast<int>(image.size()), source.size(1));
    EXPECT_EQ(image[6 + 1], version < 2 ? 0x89 : 0x31);  // behind the 6-byte record
    CHOOSER back(&context);
    decode(back, image);
    EXPECT_EQ(back.list.table_rows(), version < 2 ? 1 : 0);
    EXPECT_EQ(encode(back), image);
  }
}

}  // namespace
}  // namespace section_test
