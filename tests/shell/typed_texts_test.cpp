// Texts typed by keys into the data windows the main window opens: a text
// field or a table cell takes no more characters than its codeplug field
// holds, each character one byte of the radio's texts.
#include "codeplug/cp_table.h"
#include "codeplug/field_def.h"
#include "codeplug/field_ids.h"
#include "kit/ui/table.h"
#include "tests/shell/shell_windows.h"

namespace typed_texts_test {
namespace {

constexpr int MPT_PERSONALITY_WINDOW = 20007;
constexpr int ADDRESS_BOOK_WINDOW = 20201;
constexpr int INVALID_ENTRY = 27;

class TypedTexts : public SHELL_WINDOWS {
 protected:
  // A personality window of the corpus's valid radio, opened from the main window.
  kit::Window* open_personality_window(int id) {
    load("v7-valid.img");
    command(id);
    return open_window(id);
  }
  static std::string text_item(int field) {
    return find_field_by_number(field)->item()->get_string();
  }
};

TEST_F(TypedTexts, ATextFieldTakesAsManyCharactersAsItsFieldHolds) {
  kit::Window* window = open_personality_window(MPT_PERSONALITY_WINDOW);
  ASSERT_NE(window, nullptr);
  kit::WindowObject& power_on_text = *window->find("WFI_INITIAL_TEXT_STRING");

  struct CASE {
    QString typed;
    std::string shown;   // UTF-8
    std::string stored;  // the radio's bytes
  };
  for (const CASE& c : {CASE{"HELLO WORLD THIS IS TOO LONG", "HELLO WORL", "HELLO WORL"},
                        CASE{"Grüße aus Köln", "Grüße aus ",
                             "Gr\xFC\xDF"
                             "e aus "}}) {
    SCOPED_TRACE(c.typed.toStdString());
    // Tab leaves the field; Enter would also be the window's OK.
    type_into(power_on_text, c.typed, Qt::Key_Tab);
    EXPECT_EQ(power_on_text.text(), c.shown);
    EXPECT_EQ(text_item(F_INITIAL_TEXT_STRING), c.stored);
  }
  EXPECT_EQ(shown(), std::vector<int>{});

  // A character the radio's texts have no byte for is refused, not stored as
  // another; the entry stays to be corrected.
  type_into(power_on_text, "5 €", Qt::Key_Tab);
  EXPECT_EQ(shown(), std::vector<int>{INVALID_ENTRY});
  EXPECT_EQ(power_on_text.text(), "5 €");
  EXPECT_EQ(text_item(F_INITIAL_TEXT_STRING),
            "Gr\xFC\xDF"
            "e aus ");
  type_into(power_on_text, "Grüße aus ", Qt::Key_Tab);

  press(*window, "BTN_OK");
  EXPECT_EQ(backup_codeplug().trunked_item(F_INITIAL_TEXT_STRING)->get_string(),
            "Gr\xFC\xDF"
            "e aus ");
}

// The address book's names are as wide as its name length says, which the
// window itself changes.
TEST_F(TypedTexts, ATableCellTakesAsManyCharactersAsItsColumnIsWide) {
  kit::Window* window = open_personality_window(ADDRESS_BOOK_WINDOW);
  ASSERT_NE(window, nullptr);
  auto* book = find_field_by_number(F_ADDRESS_BOOK)->item()->as_table();
  ASSERT_NE(book, nullptr);
  if (book->get_row_count() == 0) press(*window, "BTN_ADD");
  ASSERT_GT(book->get_row_count(), 0);
  auto& table = dynamic_cast<kit::Table&>(*window->find("WFI_ADDRESS_BOOK"));
  table.set_current_record(0);
  pump();
  kit::WindowObject& name = *window->find("WFI_ABK_SHORTFORM_NAME");

  for (const int width : {14, 5}) {
    SCOPED_TRACE(width);
    type_into(*window->find("WFI_SHORTFORM_ALPHNUM_NAME_SIZE"), QString::number(width), Qt::Key_Tab);
    ASSERT_EQ(find_field_by_number(F_SHORTFORM_ALPHNUM_NAME_SIZE)->item()->get_value(), width);
    type_into(name, "Harbourmaster's office");
    const std::string kept =
        std::string("Harbourmaster's office").substr(0, static_cast<std::size_t>(width));
    EXPECT_EQ(name.text(), kept);
    EXPECT_EQ(book->get_cell_string(0, 1), kept);
  }
  type_into(name, "Café", Qt::Key_Tab);
  EXPECT_EQ(book->get_cell_string(0, 1), "Caf\xE9");
  EXPECT_EQ(name.text(), "Café");
  EXPECT_EQ(shown(), std::vector<int>{});
}

}  // namespace
}  // namespace typed_texts_test
