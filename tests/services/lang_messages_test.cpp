// The shipped message table must hold a text for every number the program
// shows, each with exactly the conversions its callers fill.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "kit/store/storage.h"
#include "services/c_error.h"
#include "services/messages.h"
#include "support/scripted_port.h"
#include "support/test_paths.h"

namespace lang_messages_test {
namespace {

// The conversions of a text in order, one letter each ("%-5.2f" gives "f");
// "?" stands for anything the formatter would leave as written.
std::string conversions(const std::string& text) {
  std::string found;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    if (i + 1 < text.size() && text[i + 1] == '%') {
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    while (j < text.size() && std::string_view("-+ #0123456789.l").find(text[j]) != std::string_view::npos) ++j;
    const char c = j < text.size() ? text[j] : '?';
    found += std::string_view("sdiuxXcf").find(c) != std::string_view::npos ? c : '?';
    i = j;
  }
  return found;
}

class LanguageMessages : public ::testing::Test {
 protected:
  kit::Storage storage =
      kit::Storage::open(std::filesystem::path(QPA_LANG_SOURCE_DIR) / "w_dealer.en");
};

TEST_F(LanguageMessages, EveryErrorTableNumberHasAText) {
  ASSERT_EQ(storage.error(), kit::StorageError::none) << storage.error_text();
  auto table = storage.messages();
  ASSERT_NE(table, nullptr);
  for (auto rows : {ERROR_CATEGORY_TABLE, ERROR_CODE_TABLE})
    for (const auto& row : rows) EXPECT_TRUE(table->count(row.message)) << row.message;
  for (int n : {27, 28, 29, 30, 31, 32, 33, 34, 121, 122, 123, 124, 133, 134, 905, 906, 907, 917,
                918, 919, 920, 921, 922, 923, 924, 925, 930, 931, 932})
    EXPECT_TRUE(table->count(n)) << n;
}

TEST_F(LanguageMessages, TextsCarryExactlyTheConversionsTheirCallersFill) {
  const std::map<int, std::string> filled = {
      {27, "s"},     {30, "s"},  {134, "s"}, {146, "ss"}, {150, "s"},
      {31, "sssss"}, {133, "sssss"},
      {905, "s"},    {906, "s"}, {907, "s"}, {910, "s"}, {915, "ds"}, {916, "s"}, {917, "ss"}, {918, "ss"},
      {919, "ss"},   {923, "ss"}, {924, "ss"}, {925, "sss"}, {940, "d"},    {941, "d"},
  };
  auto table = storage.messages();
  ASSERT_NE(table, nullptr);
  for (const auto& [number, text] : *table) {
    auto it = filled.find(number);
    EXPECT_EQ(conversions(text), it == filled.end() ? "" : it->second)
        << "message " << number << ": " << text;
  }
}

// The reader's table is the services' own type: installed as read, it is what
// the message boxes show.
TEST_F(LanguageMessages, TheTableAsReadDrivesTheMessageBoxes) {
  SCRIPTED_PORT port;
  port.answers = {BOX_ANSWER_OK, 0};
  set_message_table(storage.messages());
  EXPECT_TRUE(show_message_titled(46, 27, 0, "Home zone"));
  EXPECT_FALSE(show_message_titled(0, 9, 1));
  set_message_table(nullptr);
  ASSERT_EQ(port.boxes.size(), 2u);
  EXPECT_EQ(port.boxes[0].title, "Radio communication error");
  EXPECT_EQ(port.boxes[0].text,
            "The value of \"Home zone\" is not valid: it is outside the field's range or off its step. Change the "
            "value: its range and step are shown while the field has the keyboard.");
  EXPECT_EQ(port.boxes[1].title, "Attention");
  EXPECT_EQ(port.boxes[1].text, "Do you really want to exit the program?");
  EXPECT_TRUE(port.boxes[1].ask);
}

}  // namespace
}  // namespace lang_messages_test
