// Edits of several editors at once over one codeplug: what each one's log
// finds in an edit (the field typed in and what the edit reset elsewhere),
// and that undoing or confirming one log touches exactly its own changes.
#include "codeplug/change_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "codeplug/codeplug.h"
#include "codeplug/cp_table.h"
#include "codeplug/field_ids.h"
#include "codeplug/field_values.h"
#include "section_images.h"
#include "support/test_paths.h"

namespace change_log_test {
namespace {

namespace fs = std::filesystem;
using section_images::BYTES;

constexpr int GROUP = 3;  // the own group numbers' Group column

BYTES valid_image() {
  std::ifstream in(fs::path(QPA_TEST_DATA_DIR) / "codeplugs" / "v7-valid.img", std::ios::binary);
  return BYTES(std::istreambuf_iterator<char>(in), {});
}

class ChangeLog : public section_images::SECTION_TEST {
 protected:
  void SetUp() override {
    SECTION_TEST::SetUp();
    BYTES image = valid_image();
    ASSERT_TRUE(cp.decode_image(image));
    ASSERT_TRUE(confirmed.decode_image(image));
  }
  // Runs `edit` as `log`'s editor: the log gets what it changed.
  void edit(C_CHANGE_LOG& log, const std::function<void()>& change) {
    watch.look(cp);
    change();
    log.record(watch.look(cp));
  }
  C_CODE& item(int field) { return *cp.find_item(field); }
  C_CP_TABLE& groups() { return *cp.trunked_table(F_OWN_GROUP_NUMBERS); }
  long group(int row) { return groups().get_cell_value(row, GROUP); }

  C_CODEPLUG cp;
  C_CODEPLUG confirmed;
  FIELD_WATCH watch;
};

TEST_F(ChangeLog, AnEditFindsTheFieldAndWhatItResetCellByCell) {
  ASSERT_EQ(group(1), 94);
  C_CHANGE_LOG log;
  // Three-digit groups, as the question's OK leaves them.
  edit(log, [&] {
    item(F_TWO_THREE_DIGIT_GROUP_DIAL).set_value(1);
    item(F_HIGHEST_GROUP_NUMBER).set_default();
    groups().set_column_default(GROUP);
  });
  EXPECT_EQ(log.size(), 2u + static_cast<std::size_t>(groups().get_row_count()));
  log.undo(cp);
  EXPECT_EQ(item(F_TWO_THREE_DIGIT_GROUP_DIAL).get_value(), 0);
  EXPECT_EQ(item(F_HIGHEST_GROUP_NUMBER).get_value(), 99);
  EXPECT_EQ(group(0), 99);
  EXPECT_EQ(group(1), 94);
  EXPECT_EQ(group(2), 99);
}

TEST_F(ChangeLog, EachUndoesItsOwnAndLeavesTheOthers) {
  C_CHANGE_LOG a, b;
  edit(a, [&] { groups().set_cell_value(95, 1, GROUP); });
  edit(b, [&] { groups().set_cell_value(97, 0, GROUP); });
  edit(b, [&] { item(F_HIGHEST_GROUP_NUMBER).set_value(98); });
  b.undo(cp);
  EXPECT_EQ(group(1), 95);
  EXPECT_EQ(group(0), 99);
  EXPECT_EQ(item(F_HIGHEST_GROUP_NUMBER).get_value(), 99);
  a.confirm(confirmed);
  EXPECT_EQ(confirmed.trunked_table(F_OWN_GROUP_NUMBERS)->get_cell_value(1, GROUP), 95);
  EXPECT_EQ(confirmed.trunked_table(F_OWN_GROUP_NUMBERS)->get_cell_value(0, GROUP), 99);
  EXPECT_TRUE(a.empty());
}

// One place changed by two: the one undone first leaves the other's value,
// which then starts from the value before both.
TEST_F(ChangeLog, AChangeOverAnotherOneStands) {
  C_CHANGE_LOG a, b;
  edit(a, [&] { groups().set_cell_value(95, 1, GROUP); });
  edit(b, [&] { groups().set_cell_value(96, 1, GROUP); });
  a.undo(cp);
  EXPECT_EQ(group(1), 96);
  b.undo(cp);
  EXPECT_EQ(group(1), 94);
}

// A change confirmed over another log's change ends that one: its undo puts
// back nothing the confirmed change replaced.
TEST_F(ChangeLog, AChangeConfirmedOverAnotherEndsIt) {
  C_CHANGE_LOG a, b;
  edit(a, [&] { groups().set_cell_value(95, 1, GROUP); });
  edit(a, [&] { item(F_HIGHEST_GROUP_NUMBER).set_value(98); });
  edit(b, [&] { groups().set_column_default(GROUP); });
  b.confirm(confirmed);
  a.undo(cp);
  EXPECT_EQ(group(1), groups().get_cell_value(0, GROUP));
  EXPECT_EQ(item(F_HIGHEST_GROUP_NUMBER).get_value(), 99);
}

TEST_F(ChangeLog, RedoTakesBackAnUndoAndWhatItDidToOthers) {
  C_CHANGE_LOG a, b;
  edit(a, [&] { groups().set_cell_value(95, 1, GROUP); });
  edit(a, [&] { item(F_HIGHEST_GROUP_NUMBER).set_value(98); });
  edit(b, [&] { groups().set_cell_value(96, 1, GROUP); });
  a.undo(cp);
  a.redo(cp);
  EXPECT_EQ(item(F_HIGHEST_GROUP_NUMBER).get_value(), 98);
  b.undo(cp);
  EXPECT_EQ(group(1), 95);
}

TEST_F(ChangeLog, RowsAddedAndDeletedAreUndoneWhole) {
  const int rows = groups().get_row_count();
  C_CHANGE_LOG log;
  edit(log, [&] { ASSERT_TRUE(groups().add_row()); });
  edit(log, [&] { groups().set_cell_value(90, rows, GROUP); });
  edit(log, [&] { ASSERT_TRUE(groups().delete_row(0)); });
  log.undo(cp);
  ASSERT_EQ(groups().get_row_count(), rows);
  EXPECT_EQ(group(0), 99);
  EXPECT_EQ(group(1), 94);
}

// Typed back to what it was, a value is no change; texts keep their width.
TEST_F(ChangeLog, AChangeTakenBackIsNoChange) {
  C_CHANGE_LOG log;
  const long highest = item(F_HIGHEST_GROUP_NUMBER).get_value();
  edit(log, [&] { item(F_HIGHEST_GROUP_NUMBER).set_value(98); });
  edit(log, [&] { item(F_HIGHEST_GROUP_NUMBER).set_value(highest); });
  EXPECT_TRUE(log.empty());
  C_CP_TABLE& book = *cp.trunked_table(F_ADDRESS_BOOK);
  ASSERT_GT(book.get_row_count(), 0);
  const ITEM_CONTENT name = book.cell(0, 1)->content();
  edit(log, [&] { book.set_cell_string("ABC", 0, 1); });
  ASSERT_FALSE(log.empty());
  log.undo(cp);
  EXPECT_EQ(book.cell(0, 1)->content(), name);
}

}  // namespace
}  // namespace change_log_test
