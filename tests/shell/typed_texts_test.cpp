// Texts typed by keys into the data windows the main window opens: a text
// field or a table cell takes no more characters than its codeplug field
// holds, each character one byte of the radio's texts; what is typed is
// taken, or stays typed when refused, whatever the entry of the field the
// keyboard goes on to shows again.
#include <QLineEdit>

#include <functional>
#include <utility>

#include "codeplug/cp_table.h"
#include "codeplug/field_def.h"
#include "codeplug/field_ids.h"
#include "editor/field_callbacks.h"
#include "kit/ui/event_source.h"
#include "kit/ui/table.h"
#include "tests/shell/shell_windows.h"

namespace typed_texts_test {
namespace {

constexpr int MPT_PERSONALITY_WINDOW = 20007;
constexpr int ADDRESS_BOOK_WINDOW = 20201;
constexpr int ANN_PERSONALITY_WINDOW = 20117;
constexpr int COMMON_RADIO_PARAMETERS = 20013;
constexpr int CHARACTER_NOT_SHOWN = 917;
constexpr int CHARACTER_NOT_TAKEN = 918;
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

// A number length typed and left by Tab for the name length is taken, also
// when the name length's width is applied there for the first time in a run.
TEST_F(TypedTexts, ANumberLengthLeftForTheNameLengthIsTakenTheFirstTime) {
  last_applied_name_size() = -1;
  last_applied_dial_size() = -1;
  kit::Window* window = open_personality_window(ADDRESS_BOOK_WINDOW);
  ASSERT_NE(window, nullptr);
  ASSERT_NE(find_field_by_number(F_SHORTFORM_DIAL_STRING_SIZE)->item()->get_value(), 16);
  type_into(*window->find("WFI_SHORTFORM_DIAL_STRING_SIZE"), "16", Qt::Key_Tab);
  EXPECT_EQ(shown(), std::vector<int>{});
  EXPECT_EQ(find_field_by_number(F_SHORTFORM_DIAL_STRING_SIZE)->item()->get_value(), 16);
  EXPECT_EQ(window->find("WFI_SHORTFORM_DIAL_STRING_SIZE")->text(), "16");
}

// A number length refused and left by Tab for the name length stays as it
// was typed, to be corrected, also when the name length's width is applied
// there for the first time in a run: a width redraws the table alone. What
// the correction leaves of the typed text is stored.
TEST_F(TypedTexts, ARefusedNumberLengthStaysTypedWhenTheNameLengthsWidthIsApplied) {
  last_applied_name_size() = -1;
  last_applied_dial_size() = -1;
  kit::Window* window = open_personality_window(ADDRESS_BOOK_WINDOW);
  ASSERT_NE(window, nullptr);
  QLineEdit* number_length = type_keys(*window->find("WFI_SHORTFORM_DIAL_STRING_SIZE"), "99");
  ASSERT_NE(number_length, nullptr);
  QTest::keyClick(number_length, Qt::Key_Tab);
  pump();
  EXPECT_EQ(shown(), std::vector<int>{INVALID_ENTRY});
  ASSERT_NE(last_applied_name_size(), -1) << "the name length's width was not applied";
  ASSERT_EQ(QApplication::focusWidget(), number_length);
  EXPECT_EQ(number_length->text(), "99");
  // One 9 too many: the last one is taken away.
  QTest::keyClick(number_length, Qt::Key_End);
  QTest::keyClick(number_length, Qt::Key_Backspace);
  QTest::keyClick(number_length, Qt::Key_Tab);
  pump();
  EXPECT_EQ(shown(), std::vector<int>{});
  EXPECT_EQ(find_field_by_number(F_SHORTFORM_DIAL_STRING_SIZE)->item()->get_value(), 9);
}

// A field left is taken before the entry of the field the keyboard goes to,
// which may show the field left again: the mini fleet number left by
// Shift+Tab for the fleet number, whose entry shows the mini fleet number of
// a fleet of type 1 again.
TEST_F(TypedTexts, AMiniFleetNumberLeftForTheFleetNumberIsTaken) {
  load("v7-valid.img");
  // ANN numbering; a fleet of type 1 (units up to 41, groups up to 93, each
  // of two digits) whose number is of class 1 (90..99 with MEP 1).
  const std::pair<int, long> ann_fleet[] = {
      {F_NETWORK_DIALLING_PLAN, 4},      {F_MEP, 1},
      {F_HIGHEST_UNIT_NUMB_IN_FLEET, 41}, {F_HIGHEST_GROUP_NUMBER, 93},
      {F_TWO_THREE_DIGIT_INDIV_DIAL, 0}, {F_TWO_THREE_DIGIT_GROUP_DIAL, 0},
      {F_ANN_OWN_FLEET_NUMBER, 95},      {F_ANN_MINI_FLEET_NUMBER, 7},
  };
  for (C_CODEPLUG* cp : {&current_codeplug(), &backup_codeplug()})
    for (const auto& [field, value] : ann_fleet) cp->find_item(field)->set_value(value);
  ASSERT_EQ(find_field_by_number(F_ANN_FLEET_TYPE)->item()->get_value(), 1);
  command(ANN_PERSONALITY_WINDOW);
  kit::Window* window = open_window(ANN_PERSONALITY_WINDOW);
  ASSERT_NE(window, nullptr);
  kit::WindowObject& mini_fleet = *window->find("WFI_ANN_MINI_FLEET_NUMBER");
  type_into(mini_fleet, "8", Qt::Key_Backtab);
  EXPECT_EQ(shown(), std::vector<int>{});
  EXPECT_EQ(find_field_by_number(F_ANN_MINI_FLEET_NUMBER)->item()->get_value(), 8);
  EXPECT_EQ(mini_fleet.text(), "8");
  EXPECT_EQ(kit::object_of(QApplication::focusWidget()), window->find("WFI_ANN_OWN_FLEET_NUMBER"));
}

// A character a text field does not take is refused with a message that
// names it and the field, not with one about ranges: one the radio's texts
// have no byte for, in any text field, and one outside what a number field
// dials. The entry stays typed to be corrected and nothing is stored.
TEST_F(TypedTexts, ACharacterAFieldDoesNotTakeIsNamedWhenItIsRefused) {
  struct CASE {
    int window;
    const char* field;
    QString typed;
    int message;
    const char* character;
    std::function<std::string()> stored;
  };
  const auto book = [](int column) {
    return [column] { return find_field_by_number(F_ADDRESS_BOOK)->item()->as_table()->get_cell_string(0, column); };
  };
  const CASE cases[] = {
      {MPT_PERSONALITY_WINDOW, "WFI_INITIAL_TEXT_STRING", "Grüße €", CHARACTER_NOT_SHOWN, "€",
       [] { return text_item(F_INITIAL_TEXT_STRING); }},
      {ADDRESS_BOOK_WINDOW, "WFI_ABK_SHORTFORM_NAME", "Grüße €", CHARACTER_NOT_SHOWN, "€", book(1)},
      {ADDRESS_BOOK_WINDOW, "WFI_ABK_SHORTFORM_NUMBER", "12x", CHARACTER_NOT_TAKEN, "x", book(0)},
      {COMMON_RADIO_PARAMETERS, "WFI_CALL_BUTTON_NO", "12x", CHARACTER_NOT_TAKEN, "x",
       [] { return text_item(F_CALL_BUTTON_NO); }},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.field);
    kit::Window* window = open_personality_window(c.window);
    ASSERT_NE(window, nullptr);
    if (auto* table = dynamic_cast<kit::Table*>(window->find("WFI_ADDRESS_BOOK"))) {
      ASSERT_GT(table->record_count(), 0);
      table->set_current_record(0);
      pump();
    }
    const std::string before = c.stored();
    kit::WindowObject& field = *window->find(c.field);
    type_into(field, c.typed);
    ASSERT_EQ(port.boxes.size(), 1u);
    const SHOWN_BOX box = port.boxes[0];
    EXPECT_EQ(shown(), std::vector<int>{c.message});
    EXPECT_NE(box.text.find("\"" + find_field_by_name(c.field)->label + "\""), std::string::npos) << box.text;
    EXPECT_NE(box.text.find("\"" + std::string(c.character) + "\""), std::string::npos) << box.text;
    EXPECT_EQ(box.text.find("range"), std::string::npos) << box.text;
    EXPECT_EQ(QString::fromStdString(field.text()), c.typed);
    EXPECT_EQ(c.stored(), before);
    app().windows().close(window);
    pump();
  }
}

}  // namespace
}  // namespace typed_texts_test
