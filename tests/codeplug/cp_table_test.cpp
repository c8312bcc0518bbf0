// The table base: rows owned by the table, the count item as the one source of
// the rows in use, adding and deleting rows with their rollbacks.

#include <gtest/gtest.h>

#include <vector>

#include "codeplug/cp_table.h"
#include "codeplug/depend_list.h"
#include "codeplug/field_ids.h"
#include "codeplug/image_cursor.h"
#include "codeplug/string_items.h"
#include "support/scripted_port.h"

namespace cp_table_test {
namespace {

// Two one-byte columns: a channel 5..50 whose values must differ between rows,
// and a flag 0..1.
class CHANNEL_TABLE : public C_TBL_NUMERIC {
 public:
  // The count item belongs to the fixture, not the table; the tests set it directly to say how
  // many rows a read or write covers, and the table caps its rows at maximum_rows.
  CHANNEL_TABLE(C_CODE_VALUE* count, int maximum_rows)
      : C_TBL_NUMERIC(nullptr, count, F_CONTROL_CHANNEL_LIST, maximum_rows, 2) {}
  // Uniqueness is only looked at once the base validation passes, so a cell out of range fails
  // first; a duplicate channel makes this false, as in the test that adds a copied row.
  bool validate(int report) override {
    return C_TBL_NUMERIC::validate(report) && is_unique_in_column(0);
  }

 protected:
  // Each call builds a fresh, independent row; the row index is not used, so every row has the
  // same two one-byte columns.
  ROW make_row(int) override {
    ROW row;
    row.push_back(std::make_unique<C_CODE_BYTE>(nullptr, F_CONTROL_CHANNEL_CONTROL, 5, 50, 1, 0xFFu));
    // Made at 1: a new row of an empty table still starts at the minimum.
    row.push_back(std::make_unique<C_CODE_BYTE>(nullptr, F_CONTROL_CHANNEL_HOME, 0, 1, 1, 0xFFu, 1));
    return row;
  }
};

// One unnamed string column of three-byte cells, at most four rows; two rows give a size of 2 × 3
// = 6.
class TEXT_TABLE : public C_TBL_STRING {
 public:
  explicit TEXT_TABLE(C_CODE_VALUE* count) : C_TBL_STRING(nullptr, count, NO_FIELD, 4, 1) {}

 protected:
  ROW make_row(int) override {
    ROW row;
    row.push_back(std::make_unique<C_CODE_FIXED_STRING>(nullptr, NO_FIELD, 3, 0));
    return row;
  }
};

struct TableTest : ::testing::Test {
  void SetUp() override { clear_decode_error(); }

  // The 0xEE filler is cut off at the cursor position, so the result holds exactly the bytes the
  // table wrote and nothing else.
  std::vector<std::uint8_t> encode(C_CP_TABLE& table) {
    std::vector<std::uint8_t> bytes(64, 0xEE);
    C_IMAGE_CURSOR cursor(bytes);
    table.write(cursor);
    bytes.resize(cursor.position());
    return bytes;
  }
  // consumed tells how far the read went: two rows of two bytes give 4, leaving any trailing byte
  // unread.
  void decode(C_CP_TABLE& table, std::vector<std::uint8_t> bytes) {
    image = std::move(bytes);
    C_IMAGE_CURSOR cursor(image);
    table.read(cursor);
    consumed = cursor.position();
  }

  SCRIPTED_PORT port;
  // Range 1..4, so a table may not drop below one row by deletion; tests still store 0, 200 or -1
  // here to see how the table treats a count it cannot hold.
  C_CODE_BYTE count{nullptr, NO_FIELD, 1, 4, 1, 0xFFu, 0};
  CHANNEL_TABLE table{&count, 4};
  std::vector<std::uint8_t> image;
  std::size_t consumed = 0;
};

TEST_F(TableTest, RowsAreReadAndWrittenBackToBack) {
  count.set_value(2);
  decode(table, {7, 1, 9, 0, 0x55});
  EXPECT_EQ(consumed, 4u);
  EXPECT_EQ(table.get_cell_value(1, 0), 9);
  EXPECT_EQ(table.get_size(0), 4);
  EXPECT_EQ(encode(table), (std::vector<std::uint8_t>{7, 1, 9, 0}));
  EXPECT_TRUE(table.validate(0));
}

// A count above the maximum or below zero makes read take no rows and reset the count to 0, so
// nothing is written back either.
TEST_F(TableTest, ACountTheTableCannotHoldReadsNoRowAndBecomesZero) {
  for (long stored : {200L, -1L}) {
    count.set_value(stored);
    decode(table, {7, 1, 9, 0});
    EXPECT_EQ(consumed, 0u) << stored;
    EXPECT_EQ(table.get_row_count(), 0) << stored;
    EXPECT_EQ(count.get_value(), 0) << stored;
    EXPECT_TRUE(encode(table).empty()) << stored;
  }
}

// Raising the count alone makes no rows: the row count stays 2 and write still emits only 2 × 2 =
// 4 bytes.
TEST_F(TableTest, ACountWithoutRowsBehindItReachesNoCell) {
  count.set_value(2);
  decode(table, {7, 1, 9, 0});
  count.set_value(4);  // as a count set without rows being made
  EXPECT_EQ(table.get_row_count(), 2);
  EXPECT_EQ(encode(table).size(), 4u);
  EXPECT_TRUE(table.validate(0));
}

// Rows or columns outside the grid read as 0, "" or the range {0, 0, 1}; writes to them are
// ignored and a check there is invalid.
TEST_F(TableTest, CellsOutsideTheGridGiveDefinedValuesAndTakeNothing) {
  count.set_value(1);
  decode(table, {7, 1});
  EXPECT_EQ(table.get_cell_value(4, 0), 0);
  EXPECT_EQ(table.get_cell_value(0, 2), 0);
  EXPECT_EQ(table.get_cell_string(-1, 0), "");
  long min = 9, max = 9, step = 9;
  table.get_cell_range(min, max, step, 0, 5, 0);
  EXPECT_EQ((std::vector<long>{min, max, step}), (std::vector<long>{0, 0, 1}));
  table.set_cell_value(30, 7, 0);
  EXPECT_EQ(encode(table), (std::vector<std::uint8_t>{7, 1}));
  EXPECT_EQ(table.check_cell_value(7, 4, 0, 0), CHECK_INVALID);
  EXPECT_EQ(table.get_column_id(0), F_CONTROL_CHANNEL_CONTROL);
  EXPECT_EQ(table.get_column_id(2), NO_FIELD);
}

TEST_F(TableTest, AColumnIsNamedEvenBeforeTheTableHasRows) {
  count.set_value(0);
  EXPECT_EQ(table.get_column_id(1), F_CONTROL_CHANNEL_HOME);
}

// An empty table's first row starts at each column's minimum ({5, 0}); later rows copy the last
// row, here {8, 1} twice.
TEST_F(TableTest, AddedRowsStartAtTheMinimaOrCopyTheLastRow) {
  count.set_value(0);
  ASSERT_TRUE(table.add_row());
  EXPECT_EQ(count.get_value(), 1);
  EXPECT_EQ(encode(table), (std::vector<std::uint8_t>{5, 0}));

  table.set_cell_value(8, 0, 0);
  table.set_cell_value(1, 0, 1);
  // The copy duplicates the channel: accepted while adding, the next
  // validation with the list on finds it.
  ASSERT_TRUE(table.add_row());
  EXPECT_EQ(encode(table), (std::vector<std::uint8_t>{8, 1, 8, 1}));
  EXPECT_FALSE(table.validate(0));
  EXPECT_TRUE(port.boxes.empty());
}

TEST_F(TableTest, AFullTableRefusesARowWithMessage114) {
  count.set_value(4);
  decode(table, {5, 0, 6, 0, 7, 0, 8, 0});
  EXPECT_FALSE(table.add_row());
  ASSERT_EQ(port.boxes.size(), 1u);
  EXPECT_EQ(port.boxes[0].text_number, 114);
  EXPECT_EQ(count.get_value(), 4);
  EXPECT_EQ(encode(table), (std::vector<std::uint8_t>{5, 0, 6, 0, 7, 0, 8, 0}));
}

// Channel 60 is above 50, so the copied row is invalid too; add_row removes it, puts the count
// back to 1 and shows no box.
TEST_F(TableTest, ANewRowThatMakesTheTableInvalidIsTakenAway) {
  count.set_value(1);
  decode(table, {60, 0});  // out of the channel range: the copy fails too
  EXPECT_FALSE(table.add_row());
  EXPECT_EQ(count.get_value(), 1);
  EXPECT_EQ(encode(table), (std::vector<std::uint8_t>{60, 0}));
  EXPECT_TRUE(port.boxes.empty());
  EXPECT_EQ(invalid_field_list.is_enabled(), 1);
}

TEST_F(TableTest, DeletingMovesTheRowsBelowUp) {
  count.set_value(3);
  decode(table, {5, 0, 6, 1, 7, 0});
  ASSERT_TRUE(table.delete_row(0));
  EXPECT_EQ(count.get_value(), 2);
  EXPECT_EQ(encode(table), (std::vector<std::uint8_t>{6, 1, 7, 0}));
  EXPECT_FALSE(table.delete_row(2));
  EXPECT_FALSE(table.delete_row(-1));
  EXPECT_EQ(count.get_value(), 2);
}

// 70 is out of range, so the table stays invalid whichever row goes; the deletion is rolled back
// byte for byte and the failing cell shows a box.
TEST_F(TableTest, RefusedDeletionsChangeNothing) {
  // The count may not go below 1: message 115.
  count.set_value(1);
  decode(table, {5, 0});
  EXPECT_FALSE(table.delete_row(0));
  ASSERT_EQ(port.boxes.size(), 1u);
  EXPECT_EQ(port.boxes[0].text_number, 115);
  EXPECT_EQ(encode(table), (std::vector<std::uint8_t>{5, 0}));

  // A table left invalid: the failing cell reports, everything is put back.
  port.boxes.clear();
  count.set_value(3);
  decode(table, {5, 0, 70, 1, 6, 0});
  const auto before = encode(table);
  EXPECT_FALSE(table.delete_row(0));
  EXPECT_EQ(encode(table), before);
  EXPECT_EQ(count.get_value(), 3);
  EXPECT_FALSE(port.boxes.empty());
  EXPECT_EQ(invalid_field_list.is_enabled(), 1);
}

// is_unique is called with a value, a row and a column: 9 in row 0, column 0 matches row 1, while
// flag 0 differs from row 1's flag 1.
TEST_F(TableTest, UniquenessIsSkippedWhileTheListIsOff) {
  count.set_value(2);
  decode(table, {9, 0, 9, 1});
  EXPECT_FALSE(table.is_unique(9, 0, 0));
  EXPECT_FALSE(table.is_unique_in_column(0));
  EXPECT_TRUE(table.is_unique(0, 0, 1));  // the flags column differs
  {
    INVALID_LIST_OFF off;
    EXPECT_TRUE(table.is_unique(9, 0, 0));
    EXPECT_TRUE(table.validate(0));
    {
      // A nested guard leaving its scope does not switch the list back on; only the outermost
      // guard restores it to 1.
      INVALID_LIST_OFF nested;
    }
    EXPECT_EQ(invalid_field_list.is_enabled(), 0);
  }
  EXPECT_EQ(invalid_field_list.is_enabled(), 1);
}

// copy_from takes the other table's rows and its count (3); later changes to the other table do
// not reach this one.
TEST_F(TableTest, CopyTakesTheOtherTablesRowsAndCount) {
  count.set_value(2);
  decode(table, {5, 0, 6, 1});
  C_CODE_BYTE other_count{nullptr, NO_FIELD, 1, 4, 1, 0xFFu, 0};
  CHANNEL_TABLE other{&other_count, 4};
  other_count.set_value(3);
  decode(other, {10, 1, 11, 0, 12, 1});
  table.copy_from(other);
  EXPECT_EQ(count.get_value(), 3);
  EXPECT_EQ(encode(table), (std::vector<std::uint8_t>{10, 1, 11, 0, 12, 1}));
  other.set_cell_value(20, 0, 0);
  EXPECT_EQ(table.get_cell_value(0, 0), 10);  // cells are the table's own
}

// The count here starts at minimum 0; the first added row is empty, the second copies "AB";
// clear_rows sets the count to 0 and the size to 0.
TEST_F(TableTest, StringTablesStartEmptyAndAreValid) {
  C_CODE_BYTE text_count{nullptr, NO_FIELD, 0, 4, 1, 0xFFu, 0};
  TEXT_TABLE texts{&text_count};
  ASSERT_TRUE(texts.add_row());
  EXPECT_EQ(texts.get_cell_string(0, 0), "");
  texts.set_cell_string("AB", 0, 0);
  ASSERT_TRUE(texts.add_row());
  EXPECT_EQ(texts.get_cell_string(1, 0), "AB");
  EXPECT_TRUE(texts.validate(0));
  EXPECT_EQ(texts.get_size(0), 6);
  texts.clear_rows();
  EXPECT_EQ(text_count.get_value(), 0);
  EXPECT_EQ(texts.get_size(0), 0);
}

}  // namespace
}  // namespace cp_table_test
