/*
 * Tests the message-box service: show_message and show_message_titled look numbered texts up in
 * the installed shared table, fill them with the extra arguments, and hand a box to the scripted
 * port, whose queued answers decide the result. The fixture's install wraps a table in a shared
 * pointer, and TearDown removes it so no table leaks into later tests.
 */
#include <gtest/gtest.h>

#include "services/messages.h"
#include "support/scripted_port.h"

namespace messages_test {
namespace {

class MessagesTest : public ::testing::Test {
 protected:
  void TearDown() override { set_message_table(nullptr); }
  void install(MESSAGE_TABLE table) {
    set_message_table(std::make_shared<const MESSAGE_TABLE>(std::move(table)));
  }
  SCRIPTED_PORT port;
};

TEST_F(MessagesTest, WithoutTableShowsTheFallbackWithoutTitleAndNeverAsks) {
  // Answers are taken one per box in order, so the first call returns false and the second true,
  // although neither fallback box asks.
  port.answers = {0, BOX_ANSWER_OK};
  EXPECT_FALSE(show_message_titled(46, 63, 1, "COM2"));
  EXPECT_TRUE(show_message(13, 1));
  ASSERT_EQ(port.boxes.size(), 2u);
  for (const auto& box : port.boxes) {
    EXPECT_EQ(box.text, FALLBACK_MESSAGE);
    EXPECT_EQ(box.title, "");
    EXPECT_EQ(box.title_number, -1);
    EXPECT_FALSE(box.ask);
  }
}

TEST_F(MessagesTest, FormatsTheTextLooksUpTheTitleAndReportsTheAnswer) {
  install({{46, "Radio"}, {13, "Port COM%d cannot be opened: %s"}, {90, "Save %s?"}});
  // 2 and "busy" fill %d and %s in turn; with no answer queued this non-asking box returns true.
  EXPECT_TRUE(show_message_titled(46, 13, 0, 2, "busy"));
  port.answers = {0};
  // The asking box gets answer 0 and returns false; show_message gives no title, hence
  // title_number -1.
  EXPECT_FALSE(show_message(90, 1, "radio.rad"));
  ASSERT_EQ(port.boxes.size(), 2u);
  EXPECT_EQ(port.boxes[0].title, "Radio");
  EXPECT_EQ(port.boxes[0].text, "Port COM2 cannot be opened: busy");
  EXPECT_FALSE(port.boxes[0].ask);
  EXPECT_EQ(port.boxes[1].title_number, -1);
  EXPECT_EQ(port.boxes[1].text, "Save radio.rad?");
  EXPECT_TRUE(port.boxes[1].ask);
}

// A box that asks is a question; one that does not reports what was done
// (information) or, like every error, what could not be done.
TEST_F(MessagesTest, EachBoxIsOfTheKindItsMessageIs) {
  install({{13, "Port cannot be opened"}, {25, "Done"}, {150, "Uses %s%%"}, {9, "Exit?"},
           {930, "Information"}, {931, "Error"}, {932, "Question"}});
  struct CASE {
    int text;
    int ask;
    BOX_KIND kind;
  };
  for (const CASE& c : {CASE{13, 0, BOX_KIND::error}, CASE{25, 0, BOX_KIND::information},
                        CASE{150, 0, BOX_KIND::information}, CASE{9, 1, BOX_KIND::question},
                        CASE{777, 0, BOX_KIND::error}}) {  // no such message: the fallback
    SCOPED_TRACE(c.text);
    port.boxes.clear();
    // The same argument "80" goes to every case; only the text with %s uses it.
    show_message(c.text, c.ask, "80");
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].kind, c.kind);
  }
  EXPECT_EQ(box_title(BOX_KIND::information), "Information");
  EXPECT_EQ(box_title(BOX_KIND::error), "Error");
  EXPECT_EQ(box_title(BOX_KIND::question), "Question");
  set_message_table(nullptr);
  // With no table installed, the kind's title is empty.
  EXPECT_EQ(box_title(BOX_KIND::error), "");
}

TEST_F(MessagesTest, AnEntryMissingFromTheTableShowsTheFallback) {
  install({{46, "Radio"}});
  // A missing text shows the fallback with no title even though title 46 exists, and the box does
  // not ask.
  EXPECT_TRUE(show_message_titled(46, 999, 1));
  ASSERT_EQ(port.boxes.size(), 1u);
  EXPECT_EQ(port.boxes[0].text, FALLBACK_MESSAGE);
  EXPECT_EQ(port.boxes[0].title, "");
  EXPECT_FALSE(port.boxes[0].ask);
}

TEST_F(MessagesTest, ReplacingTheTableTakesEffectAtOnce) {
  install({{1, "first"}});
  auto held = message_table();
  install({{1, "second"}});
  // The new table is used by the very next box.
  show_message(1, 0);
  EXPECT_EQ(port.boxes.at(0).text, "second");
  EXPECT_EQ(held->at(1), "first");  // whoever still holds the old table keeps it whole
}

}  // namespace
}  // namespace messages_test
