/*
 * Checks the records of the internal part of the codeplug image: the root C_CP_INTERNAL, records
 * 0x02 and 0x07, the softpot table with its tuning points, and the RSSI levels. The fixture clears
 * the decode error around each test. It answers the codeplug version from its own version field,
 * which tests switch between 6 and 7 to choose a record layout. The cases pin the bytes that empty
 * records write, where fields sit, which bytes a copy takes, and how version-6 records are skipped
 * or read. They also cover how tuning points follow their offset rows, and how damaged or
 * oversized images set the decode error or are refused.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "codeplug/field_def.h"
#include "codeplug/field_ids.h"
#include "codeplug/internal_sections.h"
#include "codeplug/radio_tables.h"
#include "section_images.h"
#include "services/c_error.h"
#include "test_context.h"

namespace internal_sections_test {
namespace {

using section_images::BYTES;
using section_images::decode;

using section_images::sealed;
using section_images::set_word;
using section_images::softpot_image;

// Reads a 16-bit word with its high byte first.
int word_at(const BYTES& image, std::size_t at) { return image[at] << 8 | image[at + 1]; }

using MAKE = std::unique_ptr<C_CP_SECTION> (*)(CODEPLUG_CONTEXT*);
// One instance per section type gives a plain function pointer, so case tables can build fresh
// sections of any type.
template <class SECTION>
std::unique_ptr<C_CP_SECTION> make(CODEPLUG_CONTEXT* owner) {
  return std::make_unique<SECTION>(owner);
}

// softpot_image gives point n the value 100 + n here.
long channel(C_CP_SOFTPOT_POINT& point) {
  return point.find_item(F_INTERP_FREQ_INCREMENT)->get_value();
}

class InternalPart : public ::testing::Test {
 protected:
  void SetUp() override {
    clear_decode_error();
    // The lambda reads version at each call, so changing the field switches the layout mid-test.
    set_codeplug_version_source([this] { return version; });
  }
  void TearDown() override {
    clear_decode_error();
    set_codeplug_version_source(nullptr);
  }

  // Encodes into the room the internal part has in the image.
  BYTES encode(C_CP_SECTION& s) { return section_images::encode(s, INTERNAL_PART_BYTES); }

  // A root with every part filled in: identity, byte list, band code, seven
  // tuning points and RSSI levels.
  void fill(C_CP_INTERNAL& root) {
    root.serial_number().set_string("SN4711");
    root.model_number().set_string("R02-U25-00");
    root.part_number().set_string("PN-2281");
    // Items 3, 4, 6 and 7 are the ESN parts that esn_text() joins.
    for (std::size_t i : {3u, 4u, 6u, 7u}) root.item_at(i)->set_value(static_cast<long>(i));
    auto& bytes = dynamic_cast<C_TBL_SECTION_7F&>(*root.section_7f.item_at(0));
    // Three rows in the byte list; after a version-6 read the table still reports three.
    for (int r = 0; r < 3; ++r) bytes.add_row();
    root.section_02.band_code().set_value(4120);
    root.section_02.section_07.item_at(0)->set_value(0x42);
    // A table with seven rows, all set, so every tuning point exists.
    decode(root.section_02.softpot_table, softpot_image(std::vector<bool>(7, true)));
    EXPECT_EQ(get_decode_error(), 0);
    // RSSI levels hold negative values; the image keeps their magnitudes.
    root.rssi_levels.level(0).set_value(-40);
  }

  int version = 7;
  TEST_CONTEXT context;
};

TEST_F(InternalPart, EmptyRecordsWriteTheirKnownBytes) {
  BYTES cleared_02(55, 0);
  for (auto [at, value] : {std::pair{0, 0x35}, {1, 0x02}, {6, 0x09}, {7, 0xD8}, {14, 0x88},
                           {20, 0x3F}, {21, 0x17}, {23, 0x80}, {29, 0x0B}, {53, 0x0A}, {54, 0x36}})
    cleared_02[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(value);
  BYTES point(12, 0), record_07(22, 0);
  point[0] = 0x0A, point[1] = 0x09, point[11] = 0xBE;
  record_07[0] = 0x14, record_07[1] = 0x07, record_07[21] = 0xC6;

  C_CP_SOFTPOT_TABLE softpot(&context);
  C_CP_SOFTPOT_POINT fresh_point(&context);
  C_CP_SECTION_07 s07(&context);
  C_CP_SECTION_02 s02(&context);
  const std::pair<C_CP_SECTION*, BYTES> cases[] = {
      {&softpot, {0x02, 0x08, 0x00, 0xB5}},
      {&fresh_point, point},
      {&s07, record_07},
      {&s02, cleared_02},
  };
  // Each cleared record writes the bytes listed above, and size(1) matches their count.
  for (const auto& [section, bytes] : cases) {
    SCOPED_TRACE(section->type());
    section->clear();
    EXPECT_EQ(encode(*section), bytes);
    EXPECT_EQ(section->size(1), static_cast<int>(bytes.size()));
  }
}

TEST_F(InternalPart, FieldsSitWhereTheRecordPutsThem) {
  C_CP_SOFTPOT_POINT point(&context);
  // sealed() adds one byte to the list, so these 11 bytes make up the 12-byte point.
  const BYTES image = sealed({0x0A, 0x09, 0x12, 0x34, 1, 2, 3, 4, 5, 0xC5, 6});
  decode(point, image);
  // Byte 9 holds 0xC5, of which the balance field takes 5. The write keeps only the field's bits,
  // so 0xC5 comes back as 0x05.
  const std::pair<int, long> fields[] = {
      {F_INTERP_FREQ_INCREMENT, 0x1234}, {F_KCP, 1}, {F_MCP, 2}, {F_PA_VOLTAGE_LIMIT, 3},
      {F_SQUELCH_ATTENUATOR, 4}, {F_VCO_ATTENUATOR, 5}, {F_BALANCE_ATTENUATOR, 5},
      {F_FRONT_END_FILTER, 6}};
  for (auto [field, value] : fields) EXPECT_EQ(point.find_item(field)->get_value(), value) << field;
  EXPECT_TRUE(point.validate(0, nullptr));
  EXPECT_EQ(encode(point), sealed({0x0A, 0x09, 0x12, 0x34, 1, 2, 3, 4, 5, 0x05, 6}));

  C_CP_RSSI_LEVELS rssi(&context);
  // Byte 2 holds 40, read as level 0 = -40; byte 4 holds 255, read as level 2 = -255.
  BYTES levels = {0x12, 0x17, 40, 0, 255};
  levels.resize(19, 0x33);
  decode(rssi, sealed(levels));
  EXPECT_EQ(rssi.level(0).get_value(), -40);
  EXPECT_EQ(rssi.level(2).get_value(), -255);
  EXPECT_EQ(encode(rssi), sealed(levels));

  C_CP_INTERNAL root(&context);
  root.clear();
  // Items 4, 5 and 6 land together in byte 31.
  for (auto [i, value] : {std::pair{4u, 5}, {5u, 2}, {6u, 1}}) root.item_at(i)->set_value(value);
  EXPECT_EQ(encode(root)[31], 0x59);

  struct ESN {
    long part_1, part_2, high, low;
    const char* text;
  };
  // The third part joins the high and low words: 1 × 65536 + 0xE240 = 123456, and 3 × 65536 +
  // 0xFFFF = 262143.
  for (const ESN& esn : {ESN{12, 3, 1, 0xE240, "012/03/123456"}, ESN{0, 0, 0, 0, "000/00/000000"},
                         ESN{255, 15, 3, 0xFFFF, "255/15/262143"}}) {
    for (auto [i, value] : {std::pair{3u, esn.part_1}, {4u, esn.part_2}, {6u, esn.high},
                            {7u, esn.low}})
      root.item_at(i)->set_value(value);
    EXPECT_EQ(root.esn_text(), esn.text);
  }
}

// Every byte 0xFF (offsets 0): the record reads and writes back whole but
// for bits no field holds, and a copy takes all but the spare fields.
TEST_F(InternalPart, CopiesLeaveTheSpareFieldsAsTheyWere) {
  struct CASE {
    MAKE make;
    std::size_t length;
    std::vector<std::size_t> zero;                             // offsets, set 0 in the image
    std::vector<std::pair<std::size_t, int>> written, copied;  // bytes that differ from 0xFF
  };
  const CASE cases[] = {
      {&make<C_CP_SECTION_02>, 55, {2, 3, 4, 5}, {{30, 0xF7}},
       {{20, 0x3F}, {21, 0x3F}, {23, 0xF8}, {29, 0x0F}, {30, 0x77}, {52, 0x7F}, {53, 0x0F}}},
      {&make<C_CP_SECTION_07>, 22, {}, {{4, 0x7F}},
       {{4, 0x7F}, {5, 0}, {6, 0x7F}, {7, 0x7F}, {8, 0x7F}, {12, 0}, {13, 0}, {14, 0}, {17, 0x1F},
        {18, 0x1F}, {20, 0x1F}}},
      {&make<C_CP_SOFTPOT_POINT>, 12, {}, {{9, 0x3F}}, {{9, 0x3F}}},
      {&make<C_CP_RSSI_LEVELS>, 20, {}, {}, {{16, 0}, {17, 0}, {18, 0}}},
      {&make<C_CP_INTERNAL>, 75, {60, 61, 62, 63, 64, 65}, {},
       {{31, 0xF3}, {35, 0}, {36, 0}, {37, 0}, {38, 0}, {39, 0}, {42, 0}, {43, 0}, {44, 0},
        {45, 0}, {66, 0}, {67, 0}, {68, 0}, {69, 0}, {70, 0}, {71, 0}, {72, 0}, {73, 0}}},
  };
  for (const CASE& c : cases) {
    const std::unique_ptr<C_CP_SECTION> source = c.make(&context);
    SCOPED_TRACE(source->type());
    const auto expect = [&](const std::vector<std::pair<std::size_t, int>>& differ) {
      // Every byte is 0xFF except the length (length - 2) and the type; sealed() adds the final
      // byte.
      BYTES image(c.length - 1, 0xFF);
      image[0] = static_cast<std::uint8_t>(c.length - 2);
      image[1] = source->type();
      for (std::size_t at : c.zero) image[at] = 0;
      for (auto [at, value] : differ) image[at] = static_cast<std::uint8_t>(value);
      return sealed(image);
    };
    // The decode consumes exactly the record's length.
    EXPECT_EQ(decode(*source, expect({})), c.length);
    EXPECT_EQ(get_decode_error(), 0);
    EXPECT_EQ(encode(*source), expect(c.written));
    // The stored sign-magnitude bytes of 0x02 are valid whatever they hold.
    if (source->type() != 0x01) {
      EXPECT_TRUE(source->validate(0, nullptr));
    }

    const std::unique_ptr<C_CP_SECTION> target = c.make(&context);
    target->clear();
    // The target is cleared first, so the bytes that stay 0 show the spare fields that copy_from()
    // leaves alone.
    target->copy_from(*source);
    EXPECT_EQ(encode(*target), expect(c.copied));
  }
}

// Below version 7 a record holds other bytes in place of its fields: they
// are skipped, the fields keep their values, and the write is that of
// version 7.
TEST_F(InternalPart, OlderRecordsAreSkippedAndWrittenInTheCurrentLayout) {
  // The second value is the number of bytes each record holds below version 7.
  const std::pair<MAKE, std::size_t> cases[] = {
      {&make<C_CP_SECTION_02>, 41},
      {&make<C_CP_SECTION_07>, 20},
      {&make<C_CP_SOFTPOT_POINT>, 17},
      {&make<C_CP_RSSI_LEVELS>, 7},
  };
  for (const auto& [make, old_bytes] : cases) {
    const std::unique_ptr<C_CP_SECTION> fresh = make(&context), old = make(&context);
    SCOPED_TRACE(fresh->type());
    version = 7;
    fresh->clear();  // 0x02 without children, as an old record leaves it
    const BYTES current = encode(*fresh);
    version = 6;
    // The length byte is old_bytes + 1, and sealed() adds one more, so the decode consumes
    // old_bytes + 3.
    BYTES image(old_bytes + 2, 0xEE);
    image[0] = static_cast<std::uint8_t>(old_bytes + 1);
    image[1] = fresh->type();
    EXPECT_EQ(decode(*old, sealed(image)), old_bytes + 3);
    EXPECT_EQ(get_decode_error(), 0);
    EXPECT_TRUE(old->validate(0, nullptr));
    // What was read at version 6 writes exactly what a fresh version-7 record writes.
    EXPECT_EQ(encode(*old), current);
  }
}

TEST_F(InternalPart, AVersion6PartReadsItsOwnLayoutAndIsWrittenAsVersion7) {
  C_CP_INTERNAL root(&context);
  fill(root);
  // Encoding and decoding again leaves the root as a version-7 image would.
  decode(root, encode(root));  // as read from a version-7 image
  ASSERT_EQ(get_decode_error(), 0);
  const std::string esn = root.esn_text();

  // Root, then 0x02 and 0x17 in their old forms; 0xEE where the fields of
  // version 7 would be.
  BYTES image(75, 0xEE);
  image[0] = 73, image[1] = 0x01;
  // Word 2 holds 640, where the external part begins.
  set_word(image, 2, 640);
  const std::string serial = "OLD1234567", model = "R01-V25-00";
  std::copy(serial.begin(), serial.end(), image.begin() + 4);
  std::fill(image.begin() + 14, image.begin() + 30, 0);
  std::copy(model.begin(), model.end(), image.begin() + 14);
  // Words 62 and 64 give the offsets of records 0x02 and 0x17 after the 75-byte root.
  set_word(image, 62, 75);
  set_word(image, 64, 75 + 44);
  // The final byte is the checksum of the other 74.
  image.back() = checksum8(std::span(image).first(74));
  BYTES old_02(43, 0xEE), old_17(9, 0xEE);
  old_02[0] = 42, old_02[1] = 0x02;
  old_17[0] = 8, old_17[1] = 0x17;
  for (const BYTES& record : {sealed(old_02), sealed(old_17)})
    image.insert(image.end(), record.begin(), record.end());

  version = 6;
  // The decode returns only the root's own 75 bytes.
  EXPECT_EQ(decode(root, image), 75u);
  EXPECT_EQ(get_decode_error(), 0);
  EXPECT_EQ(root.serial_number().get_string(), serial);
  EXPECT_EQ(root.model_number().get_string(), model);
  EXPECT_EQ(root.esn_text(), esn);
  EXPECT_EQ(root.part_number().get_string(), "PN-2281");
  EXPECT_EQ(root.rssi_levels.level(0).get_value(), -40);
  EXPECT_TRUE(root.validate(0, nullptr));
  // No byte list, and the children of 0x02 are absent but keep what they held.
  EXPECT_EQ(root.item_at(18)->get_value(), 0);
  EXPECT_EQ(root.section_7f.table_rows(), 3);
  EXPECT_EQ(root.section_02.item_at(0)->get_value(), 0);
  EXPECT_EQ(root.section_02.item_at(1)->get_value(), 0);
  EXPECT_EQ(root.section_02.band_code().get_value(), 4120);
  EXPECT_TRUE(root.section_02.softpot_table.point_exists(6));

  const BYTES written = encode(root);
  // Root, a 55-byte 0x02 and a 20-byte 0x17. The absent byte list and the absent children of 0x02
  // write offset 0, and word 64 moves to 75 + 55.
  ASSERT_EQ(written.size(), 75u + 55 + 20);
  EXPECT_EQ(written[0], 73);
  EXPECT_EQ(word_at(written, 60), 0);
  EXPECT_EQ(word_at(written, 62), 75);
  EXPECT_EQ(word_at(written, 75 + 2), 0);
  EXPECT_EQ(word_at(written, 75 + 4), 0);
  EXPECT_EQ(word_at(written, 64), 75 + 55);

  version = 7;
  C_CP_INTERNAL back(&context);
  // Reading the written image at version 7 and writing it again gives the same bytes.
  decode(back, written);
  EXPECT_EQ(get_decode_error(), 0);
  EXPECT_EQ(back.serial_number().get_string(), serial);
  EXPECT_EQ(back.esn_text(), esn);
  EXPECT_EQ(encode(back), written);
}

TEST_F(InternalPart, TuningPointsFollowTheirOffsetRows) {
  // Seven points read where their offsets say and written right behind
  // the table in row order.
  C_CP_SOFTPOT_TABLE seven(&context);
  decode(seven, softpot_image(std::vector<bool>(7, true)));
  ASSERT_EQ(get_decode_error(), 0);
  const BYTES written = encode(seven);
  EXPECT_EQ(static_cast<int>(written.size()), seven.size(1));
  for (int n = 0; n < 7; ++n) {
    ASSERT_TRUE(seven.point_exists(n)) << n;
    EXPECT_EQ(channel(*seven.point(n)), 100 + n);
    // The seven-row table takes 18 bytes, so point n starts at 18 + 12n and its offset word sits
    // at 3 + 2n.
    const auto at = static_cast<std::size_t>(18 + 12 * n);
    EXPECT_EQ(word_at(written, static_cast<std::size_t>(3 + 2 * n)), static_cast<int>(at));
    EXPECT_EQ(written[at + 3], 100 + n);
  }
  EXPECT_TRUE(seven.validate(0, nullptr));
  EXPECT_EQ(seven.check(0), CHECK_VALID);

  // Nine rows, all set, and a hole: seven slots at most, none for row 2.
  std::vector<bool> rows(9, true);
  rows[2] = false;
  C_CP_SOFTPOT_TABLE nine(&context);
  decode(nine, softpot_image(rows));
  ASSERT_EQ(get_decode_error(), 0);
  EXPECT_EQ(nine.table_rows(), 9);
  // Only rows 0 to 6 can hold a point, and row 2 is unset, so six points exist.
  for (int n = -1; n < 10; ++n) EXPECT_EQ(nine.point_exists(n), n >= 0 && n < 7 && n != 2) << n;

  C_CP_SOFTPOT_TABLE copy(&context);
  copy.copy_from(nine);
  for (int n = 0; n < 7; ++n) {
    EXPECT_EQ(copy.point_exists(n), n != 2) << n;
    if (copy.point_exists(n)) {
      EXPECT_EQ(channel(*copy.point(n)), 100 + n);
    }
  }
  const BYTES again = encode(copy);
  // Two header bytes, nine offset words, two more bytes and six 12-byte points: 94 bytes.
  EXPECT_EQ(static_cast<int>(again.size()), 2 + 2 * 9 + 2 + 6 * 12);
  // The unset row 2 and rows 7 and 8, which have no slot, all write offset 0.
  for (std::size_t row : {2u, 7u, 8u}) EXPECT_EQ(word_at(again, 3 + 2 * row), 0) << row;
  EXPECT_TRUE(copy.validate(0, nullptr));

  copy.clear();
  EXPECT_EQ(copy.table_rows(), 0);
  EXPECT_FALSE(copy.point_exists(0));
  // A cleared table writes the same four bytes as a fresh one.
  EXPECT_EQ(encode(copy), (BYTES{0x02, 0x08, 0x00, 0xB5}));
}

// An offset past the buffer, a wrong child type byte, a record cut short:
// each sets the decode error, and nothing is read outside the image (the
// sanitizer build watches every truncation and corruption).
TEST_F(InternalPart, DamagedImagesSetTheDecodeErrorAndStayInside) {
  C_CP_INTERNAL source(&context);
  fill(source);
  const BYTES good = encode(source);
  // Follows the written offsets down to the first tuning point and to record 0x17, so the damage
  // below hits known places.
  const std::size_t at_02 = static_cast<std::size_t>(word_at(good, 62));
  const std::size_t at_08 = static_cast<std::size_t>(word_at(good, at_02 + 4));
  const std::size_t at_point = static_cast<std::size_t>(word_at(good, at_08 + 3));
  const std::size_t at_17 = static_cast<std::size_t>(word_at(good, 64));
  ASSERT_EQ(good[at_point + 1], 0x09);

  const std::pair<std::size_t, std::uint8_t> damage[] = {
      {at_02 + 4, 0xFF},  // the softpot table's offset, past the image
      {at_08 + 3, 0x7F},  // the first point's offset, likewise
      {at_point + 1, 0x0A},
      {at_17 + 1, 0x71},
      {1, 0x30},
  };
  for (auto [at, value] : damage) {
    clear_decode_error();
    BYTES bad = good;
    bad[at] = value;
    C_CP_INTERNAL root(&context);
    decode(root, bad);
    EXPECT_EQ(get_decode_error(), 1) << at;
  }
  // Every truncation raises the flag, and the decode never claims more bytes than it was given.
  for (std::size_t length = 0; length < good.size(); ++length) {
    clear_decode_error();
    C_CP_INTERNAL root(&context);
    EXPECT_LE(decode(root, BYTES(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length))),
              length);
    EXPECT_EQ(get_decode_error(), 1) << length;
  }
  // Every byte set to 0, 0x80 and 0xFF in turn. No result is checked; the decode only has to stay
  // inside the image.
  for (std::size_t at = 0; at < good.size(); ++at) {
    for (std::uint8_t value : {0x00, 0x80, 0xFF}) {
      clear_decode_error();
      BYTES bad = good;
      bad[at] = value;
      C_CP_INTERNAL root(&context);
      decode(root, bad);
    }
  }
}

// The external part begins 640 bytes into the image: a larger internal part
// is not written at all, and says why.
TEST_F(InternalPart, APartLargerThanItsRoomIsNotWritten) {
  // A table of 126 empty rows still fits; 150 or 255 rows do not.
  for (auto [rows, fits] : {std::pair{126, true}, {150, false}, {255, false}}) {
    SCOPED_TRACE(rows);
    C_CP_INTERNAL root(&context);
    decode(root.section_02.softpot_table, softpot_image(std::vector<bool>(rows, false)));
    ASSERT_EQ(root.section_02.softpot_table.table_rows(), rows);
    last_error.set(0, 0);
    // The 0xCC fill shows that nothing is written beyond INTERNAL_PART_BYTES, whether or not the
    // part fits.
    BYTES image(1024, 0xCC);
    C_IMAGE_CURSOR cursor(image);
    root.mark();
    EXPECT_EQ(root.write(cursor), fits);
    EXPECT_EQ(last_error.category, fits ? 0 : ERROR_CATEGORY_FORMAT);
    // A part that is too large fails with the format error INTERNAL_PART_TOO_LARGE.
    EXPECT_EQ(last_error.code, fits ? 0 : INTERNAL_PART_TOO_LARGE);
    EXPECT_EQ(BYTES(image.begin() + INTERNAL_PART_BYTES, image.end()),
              BYTES(image.size() - INTERNAL_PART_BYTES, 0xCC));
    if (fits) {
      // When the part fits, the cursor advances by exactly size(1).
      EXPECT_EQ(cursor.position(), static_cast<std::size_t>(root.size(1)));
    }
  }
}

}  // namespace
}  // namespace internal_sections_test
