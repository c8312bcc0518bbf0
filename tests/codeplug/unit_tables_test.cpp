// The unit part's lists and the conventional channels: row encodings byte for
// byte, the address book's widths, the cell checks and the frequency columns.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "codeplug/field_ids.h"
#include "codeplug/numbering_items.h"
#include "codeplug/unit_tables.h"
#include "section_images.h"
#include "support/scripted_port.h"
#include "test_context.h"

namespace unit_tables_test {
namespace {

using BYTES = std::vector<std::uint8_t>;

// Gives each test a clean decode flag on both sides, a port that records message boxes, a context
// where tests register the trunked items the tables look up, and the bytes behind the cursor of
// the last decode.
class UnitTables : public ::testing::Test {
 protected:
  // The decode flag is read and set through free functions, so it outlives a test; clearing it
  // here and in TearDown keeps one test's failed read from failing the next.
  void SetUp() override { clear_decode_error(); }
  void TearDown() override { clear_decode_error(); }

  // Reads `table` from `bytes` (kept alive in `image`); the bytes consumed.
  template <class READ>
  std::size_t decode(BYTES bytes, READ read) {
    // A flag left by an earlier decode would turn this read into a no-op.
    clear_decode_error();
    image = std::move(bytes);
    C_IMAGE_CURSOR cursor(image);
    read(cursor);
    // The cursor starts at zero, so its position is the number of bytes the table consumed.
    return cursor.position();
  }
  static BYTES encode(C_CP_TABLE& table) { return section_images::encode_table(table); }
  // Zero-pads `s` to `width` bytes, and cuts it when it is longer, matching a fixed-width cell.
  static BYTES text(const std::string& s, std::size_t width) {
    BYTES b(s.begin(), s.end());
    b.resize(width, 0);
    return b;
  }

  SCRIPTED_PORT port;
  TEST_CONTEXT context;
  BYTES image;
};

// Eight stored bytes with a count of 2 make two four-byte rows. In the second row, bytes 0x17 0xA2
// form the fleet word 0x17A2 = 6050, and the last byte reads back as 95.
TEST_F(UnitTables, OwnGroupRowsAreFourBytesAndTheGroupByteCarriesTheDigits) {
  C_CODE_BYTE count(&context, NO_FIELD, 0, 25, -1, 0xFF);
  C_TBL_OWN_GROUP groups(&context, &count);
  count.set_value(2);
  const BYTES stored = {0x85, 0x07, 0xD1, 0x85, 0x00, 0x17, 0xA2, 95};
  EXPECT_EQ(decode(stored, [&](C_IMAGE_CURSOR& c) { groups.read(c); }), 8u);
  const long row0[] = {1, 205, 2001, 905};
  for (int col = 0; col < 4; ++col) EXPECT_EQ(groups.get_cell_value(0, col), row0[col]) << col;
  EXPECT_EQ(groups.get_cell_value(1, 1), 200);
  EXPECT_EQ(groups.get_cell_value(1, 2), 6050);
  EXPECT_EQ(groups.get_cell_value(1, 3), 95);
  EXPECT_EQ(encode(groups), stored);

  // Bits 15..13 of the fleet word belong to no cell.
  count.set_value(1);
  // 0xE7D1 masked to its low 13 bits is 0x07D1 = 2001. The three dropped top bits are why the
  // re-encoded row holds 0x07 instead of 0xE7.
  EXPECT_EQ(decode({0x00, 0xE7, 0xD1, 0x00}, [&](C_IMAGE_CURSOR& c) { groups.read_old_rows(c); }),
            4u);
  EXPECT_EQ(encode(groups), (BYTES{0x00, 0x07, 0xD1, 0x00}));

  EXPECT_EQ(groups.get_column_id(3), F_OWN_GROUP_GROUP);
  // Column 4 is past the table's four columns and has no field.
  EXPECT_EQ(groups.get_column_id(4), NO_FIELD);
}

TEST_F(UnitTables, OwnGroupViewAnswersOnlyUnderTheAnnDiallingPlan) {
  struct VIEW : C_CODE {
    long get_cell_value(int, int col) override { return 1000 + col; }
    int get_column_id(int) override { return F_ANN_OWN_GROUP_GROUP_NO; }
  } view;
  C_CODE_DIALLING_PLAN plan(&context);
  context.trunked[F_NETWORK_DIALLING_PLAN] = &plan;
  C_CODE_BYTE count(&context, NO_FIELD, 0, 25, -1, 0xFF);
  C_TBL_OWN_GROUP groups(&context, &count);
  groups.add_row();
  groups.set_view(&view);
  // With no ANN plan set, the table answers from its own fresh row instead of the view.
  EXPECT_EQ(groups.get_cell_value(0, 1), 200);
  plan.set_value(4);
  // Under plan 4 the view answers, giving 1000 + column 1.
  EXPECT_EQ(groups.get_cell_value(0, 1), 1001);
  EXPECT_EQ(groups.get_column_id(3), F_ANN_OWN_GROUP_GROUP_NO);
}

TEST_F(UnitTables, AddressBookRowsTakeTheSectionsWidths) {
  C_CODE_BYTE count(&context, NO_FIELD, 0, 40, -1, 0xFF);
  C_TBL_ADDRESS_BOOK book(&context, &count);
  count.set_value(2);
  BYTES stored;
  for (const auto& [number, name, tone] :
       {std::tuple{"0123", "ALICE", 2}, std::tuple{"*9#", "B\xE9RENICE", 3}}) {
    const BYTES n = text(number, 10), m = text(name, 12);
    stored.insert(stored.end(), n.begin(), n.end());
    stored.insert(stored.end(), m.begin(), m.end());
    stored.push_back(static_cast<std::uint8_t>(tone));
  }
  // Each row is 10 number bytes, 12 name bytes and one ring-tone byte, so 2 × 23 = 46 bytes are
  // consumed.
  EXPECT_EQ(decode(stored, [&](C_IMAGE_CURSOR& c) { book.read_rows(c, 10, 12); }), 46u);
  EXPECT_EQ(book.get_size(0), 2 * 23);
  // The 0xE9 byte survives the round trip unchanged.
  EXPECT_EQ(book.get_cell_string(1, 1), "B\xE9RENICE");
  EXPECT_EQ(book.get_cell_value(1, 2), 3);
  EXPECT_TRUE(book.validate(0));
  EXPECT_EQ(encode(book), stored);

  // A new row takes the widths the working copy holds now.
  C_CODE_BYTE number_size(&context, F_SHORTFORM_DIAL_STRING_SIZE, 0, 20, 1, 0xFF, 10);
  C_CODE_BYTE name_size(&context, F_SHORTFORM_ALPHNUM_NAME_SIZE, 0, 20, 1, 0xFF, 12);
  context.trunked[F_SHORTFORM_DIAL_STRING_SIZE] = &number_size;
  context.trunked[F_SHORTFORM_ALPHNUM_NAME_SIZE] = &name_size;
  book.clear_rows();
  // The new row is 10 + 12 + 1 = 23 bytes, taken from the two size items registered in the context
  // just above.
  EXPECT_TRUE(book.add_row());
  EXPECT_EQ(book.get_size(0), 23);
  EXPECT_EQ(book.get_cell_string(0, 0), "");
}

TEST_F(UnitTables, OldAddressBooksHaveFourteenCharacterNumbersAndMaybeNames) {
  C_CODE_BYTE count(&context, NO_FIELD, 0, 40, -1, 0xFF);
  C_TBL_ADDRESS_BOOK book(&context, &count);
  BYTES rows;
  for (const char* number : {"1", "22", "333"}) {
    const BYTES n = text(number, 14);
    rows.insert(rows.end(), n.begin(), n.end());
  }
  count.set_value(3);
  // Type 0x87 rows hold only a 14-character number, so three rows consume 42 bytes. The name and
  // tone cells start empty and zero.
  EXPECT_EQ(decode(rows, [&](C_IMAGE_CURSOR& c) { book.read_old_rows(c, 0x87); }), 42u);
  EXPECT_EQ(book.get_cell_string(2, 0), "333");
  EXPECT_EQ(book.get_cell_string(2, 1), "");
  EXPECT_EQ(book.get_cell_value(2, 2), 0);
  // 29 per row is 14 number bytes, 14 name bytes and the tone byte.
  EXPECT_EQ(book.get_size(0), 3 * 29);  // written back with names and ring tones

  count.set_value(1);
  BYTES with_name = text("5", 14), name = text("BOB", 14);
  with_name.insert(with_name.end(), name.begin(), name.end());
  // Type 0x8C rows carry a 14-character name after the number, so one row consumes 28 bytes.
  EXPECT_EQ(decode(with_name, [&](C_IMAGE_CURSOR& c) { book.read_old_rows(c, 0x8C); }), 28u);
  EXPECT_EQ(book.get_cell_string(0, 1), "BOB");
}

TEST_F(UnitTables, AddressBookWidthsFromAnImageNeverReachPastARow) {
  C_CODE_BYTE count(&context, NO_FIELD, 0, 40, -1, 0xFF);
  C_TBL_ADDRESS_BOOK book(&context, &count);
  count.set_value(1);
  // Widths of 255 on a short image: the rows that do not fit are not read.
  EXPECT_LE(decode(BYTES(40, '1'), [&](C_IMAGE_CURSOR& c) { book.read_rows(c, 255, 255); }), 40u);
  count.set_value(1);
  const BYTES wide(511, '7');
  // 255 + 255 + 1 = 511, exactly one row, so the whole image is consumed.
  EXPECT_EQ(decode(wide, [&](C_IMAGE_CURSOR& c) { book.read_rows(c, 255, 255); }), 511u);
  EXPECT_EQ(book.get_size(0), 511);
  EXPECT_EQ(encode(book).size(), 511u);
  EXPECT_FALSE(book.validate(0));  // 255 digits are more than any number may have
  // The size follows the rows actually read, not the count.
  count.set_value(2);               // a count with one row behind it
  EXPECT_EQ(book.get_size(0), 511);

  count.set_value(200);  // more than the book holds: no row, and the count becomes 0
  // The count is outside the count item's 0..40 range, so the read consumes nothing.
  EXPECT_EQ(decode(wide, [&](C_IMAGE_CURSOR& c) { book.read_rows(c, 10, 12); }), 0u);
  EXPECT_EQ(count.get_value(), 0);
  EXPECT_EQ(book.get_size(0), 0);
}

TEST_F(UnitTables, AddressBookCellChecks) {
  C_CODE_BYTE count(&context, NO_FIELD, 0, 40, -1, 0xFF);
  C_TBL_ADDRESS_BOOK book(&context, &count);
  count.set_value(1);
  // One all-zero row at widths 10 and 12 sets the widths the checks below measure against.
  decode(BYTES(23, 0), [&](C_IMAGE_CURSOR& c) { book.read_rows(c, 10, 12); });
  struct CASE {
    std::string text;
    int col;
    CHECK_RESULT result;
  };
  const CASE cases[] = {
      {"0123456789", 0, CHECK_VALID},
      {"01234567890", 0, CHECK_INVALID},  // longer than the number's width: never cut
      {"0123456789ABCDEFGHIJK", 0, CHECK_INVALID},
      {"AB *#", 0, CHECK_VALID},
      {"ab", 0, CHECK_INVALID},
      {"Name longer than 12", 1, CHECK_VALID},  // a name is cut to its width
      {"Name longer than twenty", 1, CHECK_INVALID},
      {"\xE9t\xE9", 1, CHECK_VALID},
  };
  for (const CASE& c : cases) EXPECT_EQ(book.check_cell_string(c.text, 0, c.col, 0), c.result) << c.text;
  // Column 2 is the ring tone: 3 passes, 4 is refused.
  EXPECT_EQ(book.check_cell_value(3, 0, 2, 0), CHECK_VALID);
  EXPECT_EQ(book.check_cell_value(4, 0, 2, 0), CHECK_INVALID);
  // Row 40 and, below, column 3 lie outside the table. The process ends with code 255 and a
  // message naming C_CP_TBL instead of returning a result.
  EXPECT_EXIT(book.check_cell_string("1", 40, 0, 0), ::testing::ExitedWithCode(255), "C_CP_TBL");
  EXPECT_EXIT(book.check_cell_value(1, 0, 3, 0), ::testing::ExitedWithCode(255), "C_CP_TBL");
}

TEST_F(UnitTables, AddressBookWidthChangesGoThroughTheEditorsHook) {
  C_CODE_BYTE count(&context, NO_FIELD, 0, 40, -1, 0xFF);
  C_TBL_ADDRESS_BOOK book(&context, &count);
  int hooked = 0;
  // The hook receives the width change as a callable and must run it itself for the change to take
  // effect.
  book.set_width_hook([&](const std::function<void()>& change) {
    ++hooked;
    change();
  });
  book.set_number_width(5);  // no rows: nothing to change
  EXPECT_EQ(hooked, 0);

  count.set_value(1);
  decode(text("0123456789", 14), [&](C_IMAGE_CURSOR& c) { book.read_old_rows(c, 0x87); });
  // Cutting the number width to 4 shortens the stored number from "0123456789" to "0123". Each
  // width change calls the hook once, for a total of 2.
  book.set_number_width(4);
  book.set_name_width(20);
  EXPECT_EQ(hooked, 2);
  EXPECT_EQ(book.get_cell_string(0, 0), "0123");
  EXPECT_EQ(book.get_size(0), 4 + 20 + 1);
}

TEST_F(UnitTables, TheLastStatusTextRowCannotBeDeleted) {
  // The count's minimum of 1 is why a new table starts with one row.
  C_CODE_BYTE count(&context, NO_FIELD, 1, 32, -1, 0xFF);
  C_TBL_TEXT_STATUS texts(&context, &count);
  EXPECT_EQ(texts.get_row_count(), 1);  // a new section counts one row
  EXPECT_EQ(texts.get_size(0), 28);
  EXPECT_FALSE(texts.delete_row(0));
  ASSERT_EQ(port.boxes.size(), 1u);
  // The refusal is reported through the port as message box 115, and the row stays.
  EXPECT_EQ(port.boxes[0].text_number, 115);
  EXPECT_EQ(texts.get_row_count(), 1);

  // The column 1 text is limited to 14 characters: 14 pass, 15 fail.
  EXPECT_EQ(texts.check_cell_string("FOURTEEN CHARS", 0, 1, 0), CHECK_VALID);
  EXPECT_EQ(texts.check_cell_string("FIFTEEN CHARS!!", 0, 1, 0), CHECK_INVALID);
  // A control byte in column 0 passes the write but fails validate.
  texts.set_cell_string("\x01", 0, 0);
  EXPECT_FALSE(texts.validate(0));
  EXPECT_EQ(texts.get_column_id(0), NO_FIELD);
  EXPECT_EXIT(texts.check_cell_string("", 0, 2, 0), ::testing::ExitedWithCode(255), "C_CP_TBL");
}

TEST_F(UnitTables, ConventionalRowsShowTheirChannelsAsFrequencies) {
  context.band = 15000;  // band base 375 MHz
  C_CODE_BYTE count(&context, NO_FIELD, 0, 255, 1, 0xFF);
  C_TBL_CONV_PERS channels(&context, &count);
  // With a count of zero there are no rows, and the table validates.
  EXPECT_TRUE(channels.validate(0));
  count.set_value(1);
  // Channel 1; receive channel 100 at code 1 (6250 Hz), transmit 50 at code 2
  // (7500 Hz); data channel, monitor stored inverted; PL lock; PL codes 5 and 6.
  const BYTES stored = {0, 1, 0, 100, 0, 50, 0x80, 0x13, 5, 6};
  EXPECT_EQ(decode(stored, [&](C_IMAGE_CURSOR& c) { channels.read(c); }), 10u);
  // 100 × 6250 Hz + 375,000,000 = 375,625,000 Hz.
  EXPECT_EQ(channels.get_cell_value(0, 1), 100 * 6250 + 375'000'000L);
  // 50 × 7500 Hz + 375,000,000 = 375,375,000 Hz.
  EXPECT_EQ(channels.get_cell_value(0, 2), 50 * 7500 + 375'000'000L);
  const long others[][2] = {{0, 1}, {3, 1}, {4, 1}, {10, 2}, {11, 1}, {12, 1}, {13, 5}, {14, 6}};
  for (const auto& [col, v] : others) EXPECT_EQ(channels.get_cell_value(0, col), v) << col;
  EXPECT_EQ(encode(channels), stored);

  // Three 5000 Hz steps store channel 3 at code 0.
  channels.set_cell_value(375'015'000L, 0, 1);
  EXPECT_EQ(channels.get_cell_value(0, 1), 375'015'000L);
  EXPECT_EQ(encode(channels)[3], 3);
  EXPECT_EQ(encode(channels)[7] & 0x06, 0);
  long lo = 0, hi = 0, step = 0;
  // Column 1's lower limit is 103,000,000, and its step is reported as -1.
  channels.get_cell_range(lo, hi, step, 0, 1, 0);
  EXPECT_EQ(lo, 103'000'000L);
  EXPECT_EQ(step, -1);
  // 600,000,000 Hz is outside the limits for column 2.
  EXPECT_EQ(channels.check_cell_value(600'000'000L, 0, 2, 0), CHECK_INVALID);
  EXPECT_EQ(channels.get_column_id(1), F_CONV_PERS_RX);
  // A row past the end answers 0 instead of failing.
  EXPECT_EQ(channels.get_cell_value(10, 1), 0);  // past the last row
}

}  // namespace
}  // namespace unit_tables_test
