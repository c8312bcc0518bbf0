// The structural and radio-wide tables: the growing offset lists, and the
// fixed tables that hold all their rows whatever a count says.

#include <gtest/gtest.h>

#include <vector>

#include "codeplug/field_ids.h"
#include "codeplug/radio_tables.h"
#include "section_images.h"
#include "support/scripted_port.h"
#include "test_context.h"

namespace radio_tables_test {
namespace {

using BYTES = std::vector<std::uint8_t>;

class RadioTables : public ::testing::Test {
 protected:
  void SetUp() override { clear_decode_error(); }
  void TearDown() override { clear_decode_error(); }

  std::size_t decode(C_CP_TABLE& table, BYTES bytes) {
    image = std::move(bytes);
    C_IMAGE_CURSOR cursor(image);
    table.read(cursor);
    return cursor.position();
  }
  static BYTES encode(C_CP_TABLE& table) { return section_images::encode_table(table); }
  static BYTES counting(std::size_t n) {
    BYTES b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i);
    return b;
  }

  SCRIPTED_PORT port;
  TEST_CONTEXT context;
  C_CODE_BYTE count{&context, NO_FIELD, 0, 255, 1, 0xFF};
  BYTES image;
};

TEST_F(RadioTables, PersonalityOffsetsHoldExactlyTheirRows) {
  C_TBL_PERSONALITY_OFFSETS offsets(&context, &count);
  count.set_value(3);
  EXPECT_EQ(decode(offsets, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06}), 6u);
  EXPECT_EQ(offsets.rows_held(), 3);
  EXPECT_EQ(offsets.get_id(), F_MPTCONVENTIONAL_PERSONALITY);
  EXPECT_TRUE(offsets.delete_row(0));
  EXPECT_EQ(offsets.rows_held(), 2);
  EXPECT_EQ(offsets.get_cell_value(0, 0), 0x0304);
  EXPECT_EQ(offsets.get_cell_value(1, 0), 0x0506);
  offsets.clear_rows();
  EXPECT_EQ(offsets.rows_held(), 0);
  EXPECT_EQ(count.get_value(), 0);
}

TEST_F(RadioTables, ListTablesReadOneCellARow) {
  C_TBL_SECTION_7F bytes(&context, &count);
  C_TBL_SOFTPOT_OFFSETS softpots(&context, &count);
  C_TBL_SECTION_81 texts(&context, &count);
  struct CASE {
    C_CP_TABLE* table;
    std::size_t row_bytes;
  };
  for (const CASE& c : {CASE{&bytes, 1}, CASE{&softpots, 2}, CASE{&texts, 14}}) {
    count.set_value(2);
    const BYTES stored = counting(2 * c.row_bytes);
    EXPECT_EQ(decode(*c.table, stored), stored.size()) << c.row_bytes;
    EXPECT_EQ(encode(*c.table), stored) << c.row_bytes;
  }
  EXPECT_TRUE(texts.validate(0));  // carried, never judged
  EXPECT_EQ(texts.check_cell_string("123", 0, 0, 0), CHECK_INVALID);
}

TEST_F(RadioTables, Section35AlwaysHoldsItsEightyFourRows) {
  C_TBL_SECTION_35 table(&context, &count);
  const BYTES stored = counting(C_TBL_SECTION_35::ROWS * 3);
  for (long n : {0L, 5L, 200L}) {
    count.set_value(n);
    EXPECT_EQ(decode(table, stored), 252u) << n;
    EXPECT_EQ(count.get_value(), n);  // the count is the section's, not the rows'
    EXPECT_EQ(encode(table), stored) << n;
  }
  // Clearing after a failed read keeps the rows a write still reaches.
  table.clear_rows();
  EXPECT_EQ(count.get_value(), 0);
  EXPECT_EQ(encode(table), stored);
  EXPECT_FALSE(table.add_row());

  C_CODE_BYTE other_count{&context, NO_FIELD, 0, 255, 1, 0xFF, 7};
  C_TBL_SECTION_35 copy(&context, &other_count);
  copy.copy_from(table);
  EXPECT_EQ(other_count.get_value(), 0);
  EXPECT_EQ(encode(copy), stored);
}

TEST_F(RadioTables, SixteenRowTablesHaveTheirRowsFromTheStart) {
  C_TBL_SECTION_93 entries(&context);
  C_TBL_SECTION_99 texts(&context);
  EXPECT_EQ(entries.get_row_count(), 16);
  EXPECT_EQ(texts.get_row_count(), 16);
  EXPECT_EQ(entries.get_size(0), 48);
  EXPECT_EQ(texts.get_size(0), 224);

  BYTES stored(48, 0);
  stored[3] = 0xD5;  // row 1: 1, 85; then 2 (outside its range, carried), 1, 8191
  stored[4] = 0xBF;
  stored[5] = 0xFF;
  EXPECT_EQ(decode(entries, stored), 48u);
  const long row1[] = {1, 85, 2, 1, 8191};
  for (int col = 0; col < 5; ++col) EXPECT_EQ(entries.get_cell_value(1, col), row1[col]) << col;
  EXPECT_EQ(encode(entries), stored);
  entries.clear_rows();
  EXPECT_EQ(entries.get_row_count(), 16);

  const BYTES words = counting(224);
  EXPECT_EQ(decode(texts, BYTES(224, 'A')), 224u);
  EXPECT_TRUE(texts.validate(0));
  EXPECT_EQ(decode(texts, words), 224u);  // control characters
  EXPECT_FALSE(texts.validate(0));
  C_TBL_SECTION_99 copy(&context);
  copy.copy_from(texts);
  EXPECT_EQ(encode(copy), words);
}

}  // namespace
}  // namespace radio_tables_test
