/*
 * Tests last_error's lookup of title and text through the error tables, its reset of the busy
 * counter, and fatal_error's exit path, with a scripted port capturing message boxes. The fixture
 * installs a small message table in SetUp and clears it and the busy counter in TearDown, so no
 * test inherits a table or a busy depth.
 */
#include <gtest/gtest.h>

#include "services/busy.h"
#include "services/c_error.h"
#include "services/fatal_error.h"
#include "services/messages.h"
#include "support/scripted_port.h"

namespace error_test {
namespace {

class ErrorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto table = std::make_shared<MESSAGE_TABLE>();
    // These eight numbers cover every title and text the show test expects to find.
    for (int n : {22, 41, 42, 46, 50, 53, 62, 63}) (*table)[n] = "message " + std::to_string(n);
    set_message_table(table);
  }
  void TearDown() override {
    set_message_table(nullptr);
    busy_reset();
  }
  SCRIPTED_PORT port;
};

TEST_F(ErrorTest, ShowLooksUpTitleAndTextAndKeepsThePair) {
  struct CASE {
    int category, code, title, text;
  };
  // Each case pairs a category and code with the title and text numbers expected; unknown keys
  // such as 11, 99 and -1 all land on 50.
  for (CASE c : {CASE{9, 13, 50, 62}, CASE{1, 3, 42, 53}, CASE{5, 17, 46, 63}, CASE{6, 14, 42, 22},
                 CASE{11, 99, 50, 50}, CASE{-1, -1, 50, 50}, CASE{0, 0, 41, 41}}) {
    port.boxes.clear();
    last_error.set(c.category, c.code);
    last_error.show();
    // Shown twice to check that showing neither clears the pair nor changes the second box.
    last_error.show();
    ASSERT_EQ(port.boxes.size(), 2u) << c.category << "/" << c.code;
    for (const auto& box : port.boxes) {
      EXPECT_EQ(box.title_number, c.title) << c.category;
      EXPECT_EQ(box.text_number, c.text) << c.code;
      EXPECT_FALSE(box.ask);
    }
    EXPECT_EQ(last_error.category, c.category);
    EXPECT_EQ(last_error.code, c.code);
  }
}

TEST_F(ErrorTest, TablesEndWithTheCatchAllRow) {
  // 12 category rows and 45 code rows, each table ending in the key -1 row.
  EXPECT_EQ(ERROR_CATEGORY_TABLE.size(), 12u);
  EXPECT_EQ(ERROR_CODE_TABLE.size(), 45u);
  EXPECT_EQ(ERROR_CATEGORY_TABLE.back().key, -1);
  EXPECT_EQ(ERROR_CODE_TABLE.back().key, -1);
  // A few rows out of numeric order in the table.
  EXPECT_EQ(error_message_for(ERROR_CATEGORY_TABLE, 10), 49);
  EXPECT_EQ(error_message_for(ERROR_CODE_TABLE, 24), 73);
  EXPECT_EQ(error_message_for(ERROR_CODE_TABLE, 31), 129);
  EXPECT_EQ(error_message_for(ERROR_CODE_TABLE, 39), 155);
  EXPECT_EQ(error_message_for(ERROR_CODE_TABLE, 40), 900);
  EXPECT_EQ(error_message_for(ERROR_CODE_TABLE, 41), 901);
  EXPECT_EQ(error_message_for(ERROR_CODE_TABLE, 42), 902);
  EXPECT_EQ(error_message_for(ERROR_CODE_TABLE, 43), 903);
  EXPECT_EQ(error_message_for(ERROR_CODE_TABLE, 44), 904);
  // Code 7 gives 50, the same number unknown keys get.
  EXPECT_EQ(error_message_for(ERROR_CODE_TABLE, 7), 50);
}

TEST_F(ErrorTest, ShowResetsTheBusyCounter) {
  busy_begin();
  busy_begin();
  last_error.set(1, 1);
  last_error.show();
  // Showing drops the busy depth from 2 straight to 0 and restores the normal cursor.
  EXPECT_EQ(busy_count(), 0);
  EXPECT_FALSE(port.wait_cursor);
}

using FatalErrorDeathTest = ErrorTest;

TEST_F(FatalErrorDeathTest, ShowsThePlaceWithNormalCursorAndEndsWith255) {
  // Runs in a child process; the three nested busy levels must be undone before the window is
  // shown, which the output reports as a normal cursor, and the process must end with 255.
  EXPECT_EXIT(
      {
        busy_begin();
        busy_begin();
        busy_begin();
        fatal_error("C_CODE", 478);
      },
      ::testing::ExitedWithCode(255), "fatal window: C_CODE, 478; cursor normal");
}

TEST_F(FatalErrorDeathTest, EndsAtOnceWhenNoWindowCanBeShown) {
  // Even when no window can be shown, the place is still printed and the exit code is 255.
  port.fatal_window_shown = false;
  EXPECT_EXIT(fatal_error("MAIN", 12), ::testing::ExitedWithCode(255), "MAIN, 12");
}

}  // namespace
}  // namespace error_test
