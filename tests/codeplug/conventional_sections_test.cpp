// Conventional personalities and their options: bytes as stated, byte 2 of
// each codeplug version, and copies to and from a working copy that keep
// every stored byte.

#include <gtest/gtest.h>

#include <vector>

#include "codeplug/conventional_sections.h"
#include "codeplug/field_ids.h"
#include "section_images.h"

namespace conventional_sections_test {
namespace {

using namespace section_images;

const BYTES FRESH_OPTIONS = {0x12, 0x9C, 0x43, 0x4F, 0x4E, 0x56, 0x00, 0x00, 0x00, 0x00,
                             0x00, 0x00, 0x3C, 0x00, 0x60, 0x10, 0x23, 0x01, 0x03, 0x62};

// Ten bytes a row: channel 12, receive and transmit channels, the flag and
// spacing bytes, the two PL codes.
const BYTES ROW = {0x00, 0x0C, 0x01, 0x40, 0x01, 0x50, 0xA5, 0x5B, 0x07, 0x2A};

class ConventionalSections : public SECTION_TEST {
 protected:
  // A version-7 personality record of `rows` rows with byte 2 as given and
  // its options right behind it.
  static BYTES personality(std::uint8_t byte2, int rows, const BYTES& options = FRESH_OPTIONS) {
    BYTES body = {byte2, 0x00, 0x00, 0x05, 0x07, static_cast<std::uint8_t>(rows)};
    for (int r = 0; r < rows; ++r) {
      BYTES row = ROW;
      row[1] = static_cast<std::uint8_t>(r + 1);
      body.insert(body.end(), row.begin(), row.end());
    }
    BYTES image = record(0x8E, body, false);
    const std::size_t at = image.size();
    image[3] = static_cast<std::uint8_t>(at >> 8);
    image[4] = static_cast<std::uint8_t>(at & 0xFF);
    reseal(image, 0, image.size(), false);
    image.insert(image.end(), options.begin(), options.end());
    return image;
  }
};

TEST_F(ConventionalSections, FreshAndFilledRecordsEncodeAsStated) {
  C_CP_CONV_OPTIONS options(&context);
  EXPECT_EQ(encode(options), FRESH_OPTIONS);

  C_CP_CONV_PERS fresh(&context);
  EXPECT_EQ(fresh.kind, 1);
  const BYTES empty = encode(fresh);  // a marked personality always writes its options
  ASSERT_EQ(empty.size(), 9u + 20u);
  EXPECT_EQ(BYTES(empty.begin() + 9, empty.end()), FRESH_OPTIONS);

  const BYTES image = personality(0x2B, 3);
  C_CP_CONV_PERS three(&context);
  decode(three, image);
  EXPECT_EQ(get_decode_error(), 0);
  EXPECT_EQ(three.table_rows(), 3);
  EXPECT_EQ(image[0], 37);
  EXPECT_EQ(three.size(1), 59);
  EXPECT_TRUE(three.validate(0, nullptr));
  EXPECT_EQ(encode(three), image);

  BYTES held = image;
  C_IMAGE_CURSOR at(held);
  C_CP_CONV_PERS read_at_once(&context, &at);
  EXPECT_EQ(read_at_once.table().get_cell_value(2, 0), 3);
  EXPECT_EQ(at.position(), 0u);  // read on a cursor of its own
}

// Byte 2: from version 7 on four fields, below it only PIP_DTMF_OVERDIALING,
// and below version 7 the options' offset is two bytes passed over.
TEST_F(ConventionalSections, ByteTwoOfEachVersion) {
  struct CASE {
    int version;
    std::uint8_t byte2;
    long carried, feedback, backlight, overdial;
    std::uint8_t written;
  };
  for (const CASE c : {CASE{7, 0x2B, 2, 1, 1, 1, 0x2B}, CASE{7, 0x10, 1, 0, 0, 0, 0x10},
                       CASE{6, 0xFF, 0, 0, 0, 1, 0x01}, CASE{2, 0xFE, 0, 0, 0, 0, 0x00}}) {
    SCOPED_TRACE(c.version);
    BYTES image = personality(c.byte2, 1);
    C_CP_CONV_OPTIONS changed(&context);
    changed.find_item(F_TRANSMIT_TIMEOUT_TIMER)->set_value(90);
    if (c.version < 7) {  // an older record: junk where the offset would be, nothing behind
      image.resize(image[0] + 2u);
      image[3] = 0xEE;
      image[4] = 0xEE;
      reseal(image, 0, image.size(), false);
    }
    context.version = c.version;
    C_CP_CONV_PERS pers(&context);
    decode(pers, image);
    EXPECT_EQ(get_decode_error(), 0);
    EXPECT_EQ(pers.item_at(0)->get_value(), c.carried);
    EXPECT_EQ(value(pers, F_CONV_ACOUSTIC_FEEDBACK), c.feedback);
    EXPECT_EQ(value(pers, F_CONV_DISPLAY_BACKLIGHT_MODE), c.backlight);
    EXPECT_EQ(value(pers, F_PIP_DTMF_OVERDIALING), c.overdial);
    EXPECT_EQ(value(pers, F_PIP_MIN_DTMF_TONE_DURATION), 5);
    EXPECT_TRUE(pers.validate(0, nullptr));  // item 3 is never validated

    context.version = 7;
    const BYTES written = encode(pers);
    EXPECT_EQ(written[2], c.written);
    EXPECT_EQ(BYTES(written.begin() + 5, written.begin() + image[0] + 1),
              BYTES(image.begin() + 5, image.begin() + image[0] + 1));
    EXPECT_EQ(BYTES(written.end() - 20, written.end()), FRESH_OPTIONS);
  }
}

// The container's move of a personality: list entry to working copy and
// back, through copy_from alone.
TEST_F(ConventionalSections, ACopyToTheWorkingCopyAndBackKeepsEveryByte) {
  BYTES options = FRESH_OPTIONS;
  options[2] = 0xE9;   // a text character above 0x7F ...
  options[4] = 0x00;   // ... and bytes behind a NUL, which a copy as text would lose
  options[5] = 'X';
  options[13] = 0x80;  // "-0", which a copy by value would store as 0
  options[15] = 0xF3;  // the carried bits 7-5 set
  options[16] = 0xF4;
  reseal(options, 0, options.size(), false);
  for (std::uint8_t byte2 : {0x2B, 0xF0, 0x01}) {
    for (int rows : {0, 1, 10}) {
      const BYTES image = personality(byte2, rows, options);
      C_CP_CONV_PERS entry(&context), working(&context);
      decode(entry, image);
      ASSERT_EQ(get_decode_error(), 0);
      working.copy_from(entry);
      C_CP_CONV_PERS back(&context);
      back.copy_from(working);
      EXPECT_EQ(encode(back), image) << int(byte2) << " " << rows;
      EXPECT_EQ(back.kind, 1);
    }
  }
}

// Validate lists a failing table once; check looks only at each row's
// channel number; options are validated and checked in every version.
TEST_F(ConventionalSections, ValidateAndCheckLookWhereTheyShould) {
  C_CP_CONV_PERS pers(&context);
  decode(pers, personality(0x00, 2));
  pers.table().set_cell_value(50, 1, 13);  // a PL code above 42
  C_DEPEND_LIST list;
  EXPECT_FALSE(pers.validate(0, &list));
  ASSERT_EQ(list.count(), 1);
  EXPECT_EQ(list.first()->field, F_CONVENTIONAL_PERSONALITIES);
  EXPECT_EQ(list.first()->row, -1);
  EXPECT_EQ(pers.check(0), CHECK_VALID);
  pers.table().set_cell_value(0, 1, 0);  // channel 0
  EXPECT_EQ(pers.check(0), CHECK_INVALID);

  for (int version : {6, 7}) {
    context.version = version;
    C_CP_CONV_PERS held(&context);
    EXPECT_TRUE(held.validate(0, nullptr)) << version;
    held.options.find_item(F_CONV_MAP27_LINK_ACTIVITY)->set_value(0);
    EXPECT_FALSE(held.validate(0, nullptr)) << version;
    EXPECT_EQ(held.check(0), CHECK_INVALID) << version;
  }
}

TEST_F(ConventionalSections, ClearEmptiesTheTableAndDropsTheOptions) {
  C_CP_CONV_PERS pers(&context);
  decode(pers, personality(0x00, 4));
  const long tone = value(pers, F_PIP_MIN_DTMF_TONE_DURATION);
  pers.clear();
  EXPECT_EQ(pers.table_rows(), 0);
  EXPECT_EQ(pers.size(1), 9);
  EXPECT_EQ(value(pers, F_PIP_MIN_DTMF_TONE_DURATION), tone);
  pers.mark();
  EXPECT_EQ(pers.size(1), 29);
}

}  // namespace
}  // namespace conventional_sections_test
