// Numbers typed by keys into the data windows of both programs: a text that
// is no number in its field's form (letters, a fraction in a whole number,
// nothing at all) is refused with a message that names the field, the text
// and the form, stays typed with the keyboard to be corrected and stores
// nothing; a number written in the form is stored, and its field shows it as
// the window shows a stored value ("+18" as "18").
#include <string>
#include <vector>

#include "codeplug/cp_table.h"
#include "codeplug/field_def.h"
#include "codeplug/field_ids.h"
#include "editor/edit_flow.h"
#include "editor/field_callbacks.h"
#include "kit/ui/event_manager.h"
#include "netedition/network_hooks.h"
#include "shell/loaded_data.h"
#include "tests/shell/shell_windows.h"

namespace typed_numbers_test {
namespace {

constexpr int OWN_GROUP_NUMBERS = 20010;
constexpr int CALL_TIMERS = 20008;
constexpr int INDEPENDENT_PERSONALITY = 20110;
constexpr int ADDRESS_BOOK = 20201;
constexpr int CONVENTIONAL_CHANNELS = 20012;
constexpr int CONVENTIONAL_DETAILS = 20107;  // of the channel window's current row
constexpr int MPT_NETWORK = 20070;  // of codeplugs from version 5 on
constexpr int CONFIG_BYTES = 20115;
constexpr int ACCESS_AUTHORISATION = 20018;
constexpr int CHANNEL_FREQUENCY_PLAN = 20020;
constexpr int COUNTERS = 20021;
constexpr int TIMERS = 20022;
constexpr int NEXT_PERSONALITY = 10023;

constexpr int STORED = 0;
constexpr int WHOLE_NUMBER = 919;
constexpr int DECIMAL_NUMBER = 923;
constexpr int MINUTES_SECONDS = 924;
constexpr int DIGITS = 925;

// What the codeplug holds of a field: its value, or its cell in the first
// row of its table; for the number length also every number it cuts.
std::string held(int field, int table) {
  if (table != 0) {
    C_CP_TABLE& rows = *find_field_by_number(table)->item()->as_table();
    return std::to_string(rows.get_cell_value(0, find_field_by_number(field)->link()));
  }
  std::string all = std::to_string(find_field_by_number(field)->item()->get_value());
  if (field == F_SHORTFORM_DIAL_STRING_SIZE) {
    C_CP_TABLE& book = *find_field_by_number(F_ADDRESS_BOOK)->item()->as_table();
    for (int row = 0; row < book.get_row_count(); ++row) all += " " + book.get_cell_string(row, 0);
  }
  return all;
}

struct CASE {
  int window;
  int field;
  QString typed;
  int message;              // STORED, or the refusal's
  std::string stored = {};  // what the codeplug holds of the field after a number is stored
  int table = 0;            // the field's table, for a cell
};

class TypedNumbers : public SHELL_WINDOWS {
 protected:
  virtual void load_data() { load("v7-valid.img"); }

  // Types each case's text into its field (of the first row of a table) and leaves it with Tab.
  void check(const std::vector<CASE>& cases) {
    for (const CASE& c : cases) {
      SCOPED_TRACE(testing::Message() << find_field_by_number(c.field)->name << " \"" << c.typed.toStdString()
                                      << "\"");
      check(c);
    }
  }
  void check(const CASE& c) {
    // As in a new run of the program: no address book width applied yet.
    last_applied_name_size() = -1;
    last_applied_dial_size() = -1;
    load_data();
    // The conventional personality follows the first.
    if (c.table == F_CONVENTIONAL_PERSONALITIES) command(NEXT_PERSONALITY);
    if (c.window == CONVENTIONAL_DETAILS) {
      command(CONVENTIONAL_CHANNELS);
      click_row(*open_window(CONVENTIONAL_CHANNELS), 0);
    }
    command(c.window);
    kit::Window* window = open_window(c.window);
    ASSERT_NE(window, nullptr) << c.window;
    if (c.table != 0 && c.window != CONVENTIONAL_DETAILS) click_row(*window, 0);
    const FIELD_DEF& record = *find_field_by_number(c.field);
    kit::WindowObject* field = window->find("WFI_" + std::string(record.name));
    ASSERT_NE(field, nullptr);
    const std::string before = held(c.field, c.table);
    QLineEdit* edit = type_keys(*field, c.typed);
    ASSERT_NE(edit, nullptr);
    if (c.typed.isEmpty()) QTest::keyClick(edit, Qt::Key_Backspace);  // the text was selected
    QTest::keyClick(edit, Qt::Key_Tab);
    pump();
    if (c.message == STORED) {
      EXPECT_EQ(shown(), std::vector<int>{});
      EXPECT_EQ(held(c.field, c.table), c.stored);
      // The window showing its fields afresh shows what the field shows.
      const std::string taken = edit->text().toStdString();
      kit::post(kit::Event{.type = edit_event::redisplay_all, .target = window});
      pump();
      EXPECT_EQ(taken, edit->text().toStdString());
    } else {
      ASSERT_EQ(port.boxes.size(), 1u);
      const std::string told = port.boxes[0].text;
      EXPECT_EQ(shown(), std::vector<int>{c.message});
      const std::string named = "\"" + record.label + "\" does not take \"" + c.typed.toStdString() + "\"";
      EXPECT_EQ(told.rfind(named, 0), 0u) << told;
      EXPECT_EQ(edit->text(), c.typed);
      EXPECT_EQ(QApplication::focusWidget(), edit);
      EXPECT_EQ(held(c.field, c.table), before);
    }
    main->close_other_windows();
    pump();
  }
};

TEST_F(TypedNumbers, TheDealersNumberFieldsTakeOnlyNumbersInTheirForm) {
  check({
      // Number length 0 would empty every number of the book.
      {ADDRESS_BOOK, F_SHORTFORM_DIAL_STRING_SIZE, "ab", WHOLE_NUMBER},
      {ADDRESS_BOOK, F_SHORTFORM_DIAL_STRING_SIZE, "1.5", WHOLE_NUMBER},
      {ADDRESS_BOOK, F_SHORTFORM_DIAL_STRING_SIZE, "", WHOLE_NUMBER},
      // 0 is outside its range: letters are no range fault either.
      {CALL_TIMERS, F_CALL_IN_ABSENCE_TIMER, "ab", WHOLE_NUMBER},
      {CALL_TIMERS, F_CALL_IN_ABSENCE_TIMER, " 19 ", STORED, "19"},
      {CALL_TIMERS, F_CALL_IN_ABSENCE_TIMER, "+18", STORED, "18"},
      {CALL_TIMERS, F_CLIM, "ab", MINUTES_SECONDS},
      {CALL_TIMERS, F_CLIM, "1:", MINUTES_SECONDS},
      {CALL_TIMERS, F_CLIM, "2:00", STORED, "120"},
      {CALL_TIMERS, F_CLIM, "+2:30", STORED, "150"},
      {INDEPENDENT_PERSONALITY, F_CALL_BUTTON_DELAY, "1,5", DECIMAL_NUMBER},
      {INDEPENDENT_PERSONALITY, F_CALL_BUTTON_DELAY, ".5", STORED, "2"},
      {INDEPENDENT_PERSONALITY, F_CALL_BUTTON_DELAY, "+1.25", STORED, "5"},
      {OWN_GROUP_NUMBERS, F_OWN_GROUP_GROUP, "ab", WHOLE_NUMBER, {}, F_OWN_GROUP_NUMBERS},
      {OWN_GROUP_NUMBERS, F_OWN_GROUP_GROUP, "", WHOLE_NUMBER, {}, F_OWN_GROUP_NUMBERS},
      {OWN_GROUP_NUMBERS, F_OWN_GROUP_GROUP, "+95", STORED, "95", F_OWN_GROUP_NUMBERS},
      {CONVENTIONAL_CHANNELS, F_CONV_PERS_RX, "abc", DECIMAL_NUMBER, {}, F_CONVENTIONAL_PERSONALITIES},
      {CONVENTIONAL_CHANNELS, F_CONV_PERS_RX, "+150.0125", STORED, "150012500", F_CONVENTIONAL_PERSONALITIES},
      {CONVENTIONAL_DETAILS, F_DCONV_PERS_RX, "+150.0125", STORED, "150012500", F_CONVENTIONAL_PERSONALITIES},
  });
}

// A number in its field's form but outside its range is told by the field
// it was typed in: the call limit, not the check box that shares its value.
TEST_F(TypedNumbers, ANumberOutsideItsRangeIsToldByItsOwnField) {
  load_data();
  command(CALL_TIMERS);
  kit::Window* window = open_window(CALL_TIMERS);
  ASSERT_NE(window, nullptr);
  type_into(*window->find("WFI_CLIM"), "99:00", Qt::Key_Tab);
  ASSERT_EQ(port.boxes.size(), 1u);
  EXPECT_EQ(port.boxes[0].text_number, 27);
  EXPECT_NE(port.boxes[0].text.find("\"Call limit\""), std::string::npos) << port.boxes[0].text;
  shown();
}

class PlannerTypedNumbers : public TypedNumbers {
 protected:
  EDITION edition() const override { return network_program_edition(); }
  void load_data() override { load("v7-valid.img", SCOPE_NETWORK, "planned.net"); }
};

TEST_F(PlannerTypedNumbers, TheNetworkPlannersNumberFieldsTakeOnlyNumbersInTheirForm) {
  check({
      {COUNTERS, F_NC1_CONTINUOUS, "abc", WHOLE_NUMBER},
      {TIMERS, F_TA, "abc", WHOLE_NUMBER},
      {TIMERS, F_TA, "+60", STORED, "60"},
      {MPT_NETWORK, F_RX_BASE_FREQ, "abc", DECIMAL_NUMBER},
      {MPT_NETWORK, F_RX_BASE_FREQ, "+1000", STORED, "1000000000"},
      {CHANNEL_FREQUENCY_PLAN, F_CHANNEL_FREQ_RX, "abc", DECIMAL_NUMBER, {}, F_CHANNEL_FREQUENCY_PLAN},
      {CHANNEL_FREQUENCY_PLAN, F_CHANNEL_FREQ_RX, "+0.5", STORED, "500000", F_CHANNEL_FREQUENCY_PLAN},
      {CONFIG_BYTES, F_RADIO_CONFIG_BYTE1_4A, "G1", DIGITS},
      {CONFIG_BYTES, F_RADIO_CONFIG_BYTE1_4A, "", DIGITS},
      {CONFIG_BYTES, F_RADIO_CONFIG_BYTE1_4A, "1f", STORED, "31"},
      {CONFIG_BYTES, F_RADIO_CONFIG_BYTE1_B_4A, "102", DIGITS},
      {ACCESS_AUTHORISATION, F_ACCESS_AUTH_BIN, "12", DIGITS, {}, F_ACCESS_AUTHORISATION},
      {ACCESS_AUTHORISATION, F_ACCESS_AUTH_IDENT, "+5", STORED, "5", F_ACCESS_AUTHORISATION},
  });
}

}  // namespace
}  // namespace typed_numbers_test
