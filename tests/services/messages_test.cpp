#include <gtest/gtest.h>

#include "services/messages.h"
#include "support/scripted_port.h"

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
  EXPECT_TRUE(show_message_titled(46, 13, 0, 2, "busy"));
  port.answers = {0};
  EXPECT_FALSE(show_message(90, 1, "radio.rad"));
  ASSERT_EQ(port.boxes.size(), 2u);
  EXPECT_EQ(port.boxes[0].title, "Radio");
  EXPECT_EQ(port.boxes[0].text, "Port COM2 cannot be opened: busy");
  EXPECT_FALSE(port.boxes[0].ask);
  EXPECT_EQ(port.boxes[1].title_number, -1);
  EXPECT_EQ(port.boxes[1].text, "Save radio.rad?");
  EXPECT_TRUE(port.boxes[1].ask);
}

TEST_F(MessagesTest, AnEntryMissingFromTheTableShowsTheFallback) {
  install({{46, "Radio"}});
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
  show_message(1, 0);
  EXPECT_EQ(port.boxes.at(0).text, "second");
  EXPECT_EQ(held->at(1), "first");  // whoever still holds the old table keeps it whole
}

}  // namespace
