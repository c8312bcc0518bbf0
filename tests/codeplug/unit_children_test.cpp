// The sections below the unit section: user options and own groups, status
// texts and the address book, byte for byte and across codeplug versions.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "codeplug/field_ids.h"
#include "codeplug/unit_children.h"
#include "section_images.h"

namespace unit_children_test {
namespace {

using namespace section_images;

// A fresh user options record without own groups.
const BYTES FRESH_USER_OPTIONS = {0x1F, 0x91, 0x00, 0x00, 0x00, 0x05, 0x0A, 0x00, 0x05, 0x00, 0x60,
                                  0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1E, 0x05, 0x01,
                                  0x08, 0x03, 0x03, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE};

class UnitChildren : public SECTION_TEST {
 protected:
  static void add_groups(C_CP_OWN_GROUPS& groups, int rows) {
    for (int r = 0; r < rows; ++r) {
      ASSERT_TRUE(groups.table().add_row());
      groups.table().set_cell_value(2001 + r, r, 2);
    }
  }
};

TEST_F(UnitChildren, FreshAndFilledRecordsEncodeAsStated) {
  C_CP_USER_OPTIONS options(&context);
  EXPECT_TRUE(options.validate(0, nullptr));  // L starts at its minimum, 31
  EXPECT_EQ(encode(options), FRESH_USER_OPTIONS);

  C_CP_OWN_GROUPS groups(&context);
  add_groups(groups, 25);
  const BYTES own = encode(groups);
  ASSERT_EQ(own.size(), 104u);
  EXPECT_EQ(own[0], 0x66);
  EXPECT_EQ(own[2], 25);

  C_CP_TEXT_STATUS texts(&context);
  EXPECT_EQ(texts.table_rows(), 1);  // a fresh one has its one row
  ASSERT_TRUE(texts.table().add_row());
  const BYTES status = encode(texts);
  ASSERT_EQ(status.size(), 62u);
  EXPECT_EQ(BYTES(status.begin(), status.begin() + 4), (BYTES{0x00, 0x3A, 0x86, 0x02}));
  EXPECT_EQ(BYTES(status.end() - 2, status.end()), (BYTES{0xAB, 0x6D}));
  EXPECT_EQ(texts.size(1), 62);
}

// A status-text record without a row (a count of 0, or above what the table
// holds) reads as a fresh one, with its one empty row: the record written
// back reads again to the same table.
TEST_F(UnitChildren, StatusTextsWithoutARowReadAsAFreshOne) {
  for (const std::uint8_t count : {std::uint8_t{0}, std::uint8_t{33}, std::uint8_t{200}}) {
    SCOPED_TRACE(static_cast<int>(count));
    C_CP_TEXT_STATUS texts(&context);
    texts.table().set_cell_string("OLD", 0, 0);
    decode(texts, record(0x86, {count}, true));
    EXPECT_EQ(get_decode_error(), 0);
    ASSERT_EQ(texts.table_rows(), 1);
    EXPECT_EQ(texts.table().get_cell_string(0, 0), "");
    const BYTES once = encode(texts);
    C_CP_TEXT_STATUS again(&context);
    decode(again, once);
    EXPECT_EQ(again.table_rows(), 1);
    EXPECT_EQ(encode(again), once);
  }
}

// Byte 2 holds INDICATE_TRAFFIC_CHANNEL only from version 7 on; below it
// the flags of bytes 18 and 25 that older radios had always on read as 1.
TEST_F(UnitChildren, UserOptionsReadEachVersionsByteTwoAndForcedFlags) {
  BYTES image = FRESH_USER_OPTIONS;
  image[2] = 0x81;
  image[18] = 0x00;
  image[25] = 0x01;
  reseal(image, 0, image.size(), false);
  struct CASE {
    int version;
    long traffic_before;  // what the section held before the read
    long traffic, alert_tone;
    std::uint8_t byte2, byte18, byte25;
  };
  for (const CASE c : {CASE{7, 0, 1, 0, 0x81, 0x00, 0x01}, CASE{6, 0, 0, 1, 0x01, 0x80, 0xF9},
                       CASE{6, 1, 1, 1, 0x81, 0x80, 0xF9}, CASE{1, 0, 0, 1, 0x01, 0x80, 0xF9}}) {
    SCOPED_TRACE(c.version);
    context.version = c.version;
    C_CP_USER_OPTIONS options(&context);
    options.find_item(F_INDICATE_TRAFFIC_CHANNEL)->set_value(c.traffic_before);
    decode(options, image);
    EXPECT_EQ(get_decode_error(), 0);
    EXPECT_EQ(value(options, F_INDICATE_TRAFFIC_CHANNEL), c.traffic);
    EXPECT_EQ(value(options, F_CALL_DIVERSION), 1);
    EXPECT_EQ(value(options, F_ALERT_TONE_ENABLE), c.alert_tone);
    for (int field : {F_OVERWRITE_CIA_STACK, F_OVERWRITE_DATA_STACK, F_OPEN_CHANNEL_MODE,
                      F_OPEN_CHANNEL_CLEARDOWN_MODE})
      EXPECT_EQ(value(options, field), c.alert_tone) << field;
    EXPECT_EQ(value(options, F_MAP27_BAUD_RATE), 1);
    EXPECT_TRUE(options.validate(0, nullptr));
    BYTES expected = image;
    expected[2] = c.byte2;
    expected[18] = c.byte18;
    expected[25] = c.byte25;
    reseal(expected, 0, expected.size(), false);
    EXPECT_EQ(encode(options), expected);
  }
}

// Bytes 19 to 25 are validated from version 4 on but checked in every one.
TEST_F(UnitChildren, UserOptionsValidateTheDataTimersFromVersionFour) {
  for (auto [version, valid] : {std::pair{3, true}, std::pair{4, false}, std::pair{7, false}}) {
    context.version = version;
    C_CP_USER_OPTIONS options(&context);
    decode(options, FRESH_USER_OPTIONS);
    options.find_item(F_NPD_TU)->set_value(45);  // off its 30 s step
    EXPECT_EQ(options.validate(0, nullptr), valid) << version;
    EXPECT_NE(options.check(0), CHECK_VALID) << version;
  }
}

TEST_F(UnitChildren, OwnGroupsHangBehindTheFirstOffsetWhileTheyHaveRows) {
  C_CP_USER_OPTIONS source(&context);
  source.find_item(F_TGI)->set_value(9);
  EXPECT_EQ(encode(source)[27], 0);  // no rows: offset 0 and nothing behind
  add_groups(source.own_groups, 2);
  const BYTES image = encode(source);
  ASSERT_EQ(image.size(), 33u + 12u);
  EXPECT_EQ(image[26] << 8 | image[27], 33);
  EXPECT_EQ(image[34], 0x85);
  EXPECT_EQ(source.size(1), 45);

  for (int version : {7, 6}) {  // below 7 the rows come through the old-row reader
    context.version = version;
    C_CP_USER_OPTIONS back(&context);
    decode(back, image);
    EXPECT_EQ(get_decode_error(), 0);
    EXPECT_EQ(back.own_groups.table_rows(), 2);
    EXPECT_EQ(back.own_groups.table().get_cell_value(1, 2), 2002);
    context.version = 7;
    const BYTES again = encode(back);
    EXPECT_EQ(BYTES(again.begin() + 33, again.end()), BYTES(image.begin() + 33, image.end()));
    if (version == 7) {
      EXPECT_EQ(again, image);
    }
  }

  // An absent own-groups section keeps what the table held.
  BYTES absent(FRESH_USER_OPTIONS);
  C_CP_USER_OPTIONS kept(&context);
  add_groups(kept.own_groups, 1);
  decode(kept, absent);
  EXPECT_EQ(kept.own_groups.table_rows(), 1);
  // A write without a mark still leaves the own groups out once they have no rows.
  kept.own_groups.clear();
  BYTES out(64, 0);
  C_IMAGE_CURSOR cursor(out);
  ASSERT_TRUE(kept.write(cursor));
  EXPECT_EQ(cursor.position(), 33u);
}

// The codeplug validation passes the user options; the own groups answer
// only for themselves.
TEST_F(UnitChildren, UserOptionsNeverLookIntoTheOwnGroupsNorAtTheirOwnChecksum) {
  C_CP_USER_OPTIONS source(&context);
  add_groups(source.own_groups, 2);
  BYTES image = encode(source);
  image[32] ^= 0x01;            // the user options' own checksum
  image[33 + 11] ^= 0x01;       // the own groups' checksum
  C_CP_USER_OPTIONS back(&context);
  decode(back, image);
  back.own_groups.table().set_cell_value(7, 1, 2);  // a fleet below its minimum
  C_DEPEND_LIST list;
  EXPECT_TRUE(back.validate(0, &list));
  EXPECT_EQ(back.check(0), CHECK_VALID);
  EXPECT_EQ(list.count(), 0);

  EXPECT_FALSE(back.own_groups.validate(0, &list));
  ASSERT_EQ(list.count(), 1);
  EXPECT_EQ(list.first()->field, F_OWN_GROUP_NUMBERS);
  EXPECT_EQ(list.first()->row, 1);
  EXPECT_EQ(list.first()->column, 2);
  EXPECT_EQ(back.own_groups.check(0), CHECK_INVALID);
}

// While the ANN view is on show (dialling plan 4) a failing cell is listed
// under the view's field.
TEST_F(UnitChildren, OwnGroupCellsAreListedUnderTheTableOnShow) {
  struct ANN_VIEW : C_CODE {
    ANN_VIEW() : C_CODE(F_ANN_OWN_GROUP_NUMBERS) {}
    long get_cell_value(int, int) override { return 0; }
    CHECK_RESULT check_cell_value(long, int, int col, int) override {
      return col == 1 ? CHECK_DEPENDENT_RANGE : CHECK_VALID;
    }
  } view;
  C_CODE_BYTE plan(&context, F_NETWORK_DIALLING_PLAN, 0, 255, 1, 0xFFu);
  context.trunked[F_NETWORK_DIALLING_PLAN] = &plan;
  C_CP_OWN_GROUPS groups(&context);
  add_groups(groups, 1);
  groups.table().set_view(&view);
  for (auto [dialling_plan, valid, field] :
       {std::tuple{0L, true, 0}, std::tuple{4L, false, int{F_ANN_OWN_GROUP_NUMBERS}}}) {
    plan.set_value(dialling_plan);
    C_DEPEND_LIST list;
    EXPECT_EQ(groups.validate(0, &list), valid) << dialling_plan;
    EXPECT_EQ(groups.check(0), valid ? CHECK_VALID : CHECK_DEPENDENT_RANGE) << dialling_plan;
    if (valid) continue;
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.first()->field, field);
    EXPECT_EQ(list.first()->column, 1);
  }
}

TEST_F(UnitChildren, CopiesCarryEveryStoredValue) {
  C_CP_USER_OPTIONS source(&context);
  add_groups(source.own_groups, 3);
  BYTES image = encode(source);
  image[28] = 0x12;  // the two offsets that lead nowhere
  image[31] = 0x34;
  image[9] = 0x80;   // "-0" in sign and magnitude: copied as stored, not as 0
  image[11] = 0x85;  // -5
  image[3] = 0xAB;   // a byte carried only
  reseal(image, 0, 33, false);
  C_CP_USER_OPTIONS back(&context);
  decode(back, image);
  C_CP_USER_OPTIONS copy(&context);
  copy.copy_from(back);
  EXPECT_EQ(encode(copy), image);

  C_CP_TEXT_STATUS texts(&context), text_copy(&context);
  texts.table().set_cell_string("IN", 0, 0);
  texts.table().add_row();
  texts.table().set_cell_string("OUT", 1, 1);
  text_copy.copy_from(texts);
  EXPECT_EQ(encode(text_copy), encode(texts));
}

TEST_F(UnitChildren, StatusTextsListAFailingTableOnceAndClearToNoRows) {
  C_CP_TEXT_STATUS texts(&context);
  texts.table().set_cell_string("\x07", 0, 1);  // a control character
  C_DEPEND_LIST list;
  EXPECT_FALSE(texts.validate(0, &list));
  ASSERT_EQ(list.count(), 1);
  EXPECT_EQ(list.first()->field, F_TEXT_RELATED_STATUS);
  EXPECT_EQ(list.first()->row, -1);
  EXPECT_EQ(texts.check(0), CHECK_INVALID);
  texts.clear();
  EXPECT_EQ(texts.table_rows(), 0);
  EXPECT_EQ(texts.size(0), 2);
}

// Old address books: 0x87 rows hold a number, 0x8C rows a number and a
// name, 14 characters each; written back as 0x9D with both widths.
TEST_F(UnitChildren, OldAddressBooksAreReadAndWrittenAsTheCurrentType) {
  auto text = [](const std::string& s) {
    BYTES b(s.begin(), s.end());
    b.resize(14, 0);
    return b;
  };
  for (std::uint8_t type : {C_CP_ADDRESS_BOOK::OLD_NUMBERS, C_CP_ADDRESS_BOOK::OLD_NAMES}) {
    SCOPED_TRACE(type);
    BYTES body = {3};
    for (const char* number : {"123", "4567", "89#"}) {
      const BYTES n = text(number);
      body.insert(body.end(), n.begin(), n.end());
      if (type == C_CP_ADDRESS_BOOK::OLD_NAMES) {
        const BYTES name = text(std::string("N") + number);
        body.insert(body.end(), name.begin(), name.end());
      }
    }
    context.version = 6;
    C_CP_ADDRESS_BOOK book(&context);
    decode(book, record(type, body, true));
    EXPECT_EQ(get_decode_error(), 0);
    ASSERT_EQ(book.table_rows(), 3);
    EXPECT_EQ(book.table().get_cell_string(1, 0), "4567");
    EXPECT_EQ(book.table().get_cell_string(1, 1),
              type == C_CP_ADDRESS_BOOK::OLD_NAMES ? "N4567" : "");
    EXPECT_TRUE(book.validate(0, nullptr));

    context.version = 7;
    const BYTES written = encode(book);
    ASSERT_EQ(written.size(), 2u + 4u + 3u * 29u + 2u);
    EXPECT_EQ(BYTES(written.begin() + 2, written.begin() + 6), (BYTES{0x9D, 3, 0x0E, 0x0E}));
    C_CP_ADDRESS_BOOK back(&context);
    decode(back, written);
    EXPECT_EQ(back.table().get_cell_string(2, 0), "89#");
    EXPECT_EQ(encode(back), written);
  }
}

TEST_F(UnitChildren, AddressBookTypesEachVersionAccepts) {
  BYTES row(29, 0);
  row[0] = '5';
  BYTES body = {1, 14, 14};
  body.insert(body.end(), row.begin(), row.end());
  const BYTES current = record(0x9D, body, true);
  const BYTES numbers = record(C_CP_ADDRESS_BOOK::OLD_NUMBERS, {1, '5', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true);
  struct CASE {
    int version;
    BYTES image;
    int flag;
  };
  for (const auto& [version, image, flag] :
       {CASE{6, current, 0}, CASE{6, record(0x86, {0}, true), 0}, CASE{7, numbers, 1}}) {
    clear_decode_error();
    context.version = version;
    C_CP_ADDRESS_BOOK book(&context);
    book.table().add_row();
    decode(book, image);
    EXPECT_EQ(get_decode_error(), flag) << version;
    EXPECT_EQ(book.table_rows(), 0) << version;  // emptied before the type was seen
  }
}

// The widths of an image are whatever its bytes say: each row is read and
// written at those widths, inside the image, and comes back byte for byte.
TEST_F(UnitChildren, AddressBookWidthsFromTheImageOnlyEverReachTheCursor) {
  for (auto [number, name] : {std::pair{0, 0}, std::pair{10, 12}, std::pair{20, 20},
                              std::pair{255, 255}}) {
    SCOPED_TRACE(number);
    clear_decode_error();
    BYTES body = {2, static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(name)};
    for (int row = 0; row < 2; ++row)
      for (int i = 0; i < number + name + 1; ++i)
        body.push_back(static_cast<std::uint8_t>(i < number ? '0' + i % 10 : i == number + name ? 3 : 'A'));
    const BYTES image = record(0x9D, body, true);
    ASSERT_EQ(image.size(), 2u + 4u + 2u * static_cast<std::size_t>(number + name + 1) + 2u);
    C_CP_ADDRESS_BOOK book(&context);
    decode(book, image);
    EXPECT_EQ(get_decode_error(), 0);
    EXPECT_EQ(book.table().get_cell_value(1, 2), 3);
    EXPECT_EQ(encode(book), image);
    for (std::size_t cut = 0; cut < image.size(); cut += 7) {
      clear_decode_error();
      BYTES part(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(cut));
      C_CP_ADDRESS_BOOK partial(&context);
      C_IMAGE_CURSOR cursor(part);
      partial.read(cursor);
      EXPECT_EQ(get_decode_error(), 1) << cut;
      EXPECT_LE(cursor.position(), part.size());
    }
  }
}

}  // namespace
}  // namespace unit_children_test
