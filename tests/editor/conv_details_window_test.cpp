// The conventional-details window on a real conventional personality window:
// its fields edit one row of the channel table, OK keeps the row, Cancel puts
// back the values the row had at opening, and the details go when their
// table's window closes. Also the MPT network window's RSSI fields and an
// ANN window's OK and Cancel, which must leave the codeplug as it was.
#include "editor/conv_details_window.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "codeplug/codeplug.h"
#include "codeplug/cp_table.h"
#include "codeplug/edition.h"
#include "codeplug/field_ids.h"
#include "codeplug/model_table.h"
#include "codeplug/window_table.h"
#include "editor/edit_flow.h"
#include "editor/field_state.h"
#include "editor/row_bindings.h"
#include "editor/window_storage.h"
#include "kit/ui/application.h"
#include "kit/ui/objects.h"
#include "kit/ui/table.h"
#include "services/messages.h"
#include "tests/support/scripted_port.h"
#include "tests/support/test_paths.h"
#include "editor_windows.h"

namespace conv_details_window_test {
namespace {

// Window id of the ANN personality window, used with open() and with the window table.
constexpr int ANN_PERSONALITY = 20117;
// Rows that make_conventional() gives the conventional channel table.
constexpr int ROWS = 3;

// A field's link is its column index in the channel table.
int column(int field) { return find_field_by_number(field)->link(); }

class ConvDetailsWindow : public EDITOR_WINDOWS {
 protected:
  // The main window closes its active window.
  void to_main_window(const kit::Event& event) override {
    // Only the close request acts, and only on the window stored in closing; each test sets
    // closing before pressing OK or Cancel.
    if (event.type == edit_event::close_active && closing) app().windows().close(closing);
  }
  // A conventional personality of three channels, each row numbered apart.
  void make_conventional() {
    ASSERT_TRUE(current_codeplug().add_conventional_personality(0));
    ASSERT_TRUE(current_codeplug().select_personality(1));
    C_CP_TABLE& channels = table();
    channels.clear_rows();
    for (int r = 0; r < ROWS; ++r) ASSERT_TRUE(channels.add_row());
    long min = 0, max = 0, step = 0;
    channels.get_cell_range(min, max, step, 0, column(F_DCONV_PERS_CHANNEL_NUMBER), 0);
    // The channel numbers become min, min+1 and min+2, so no two rows collide and free_channel()
    // can pick numbers above them.
    for (int r = 0; r < ROWS; ++r) channels.set_cell_value(min + r, r, column(F_DCONV_PERS_CHANNEL_NUMBER));
    // The backup starts equal to the current codeplug, so any later difference comes from the
    // window under test.
    backup_codeplug().assign(current_codeplug());
  }
  static C_CP_TABLE& table() { return *conventional_table(); }
  static kit::Table& shown_table() {
    // The on-screen table bound to the conventional personalities field, reached through its field
    // definition.
    return *dynamic_cast<kit::Table*>(find_field_by_number(F_CONVENTIONAL_PERSONALITIES)->field_object);
  }
  static std::vector<long> row_cells(int row) {
    std::vector<long> cells;
    // A snapshot of every column of one row, for comparing rows before and after.
    for (int c = 0; c < table().get_column_count(); ++c) cells.push_back(table().get_cell_value(row, c));
    return cells;
  }
  // The conventional personality window with `row` current, and the details of that row.
  C_CONV_DETAILS_WINDOW* open_details(int row) {
    if (!open(CONVENTIONAL_PERSONALITY_WINDOW)) return nullptr;
    // The details window edits whichever record is current, so the row is chosen before it opens;
    // pump() lets the posted events run.
    shown_table().set_current_record(row);
    pump();
    C_CONV_DETAILS_WINDOW* details = C_CONV_DETAILS_WINDOW::open(&main_window);
    pump();
    return details;
  }
  // Replaces the field's text by keys and leaves it with Tab, which takes the
  // entry and keeps the window open (Enter would also be its OK).
  void type_into(int field, long value) { type_and_leave(field, QString::number(value)); }
  void type_frequency(int field, long hz) {
    // Hertz are typed as megahertz with six decimals: 145012500 becomes "145.012500".
    type_and_leave(field, QString::number(static_cast<double>(hz) * 0.000001, 'f', 6));
  }
  void type_and_leave(int field, const QString& text) {
    kit::WindowObject& object = *find_field_by_number(field)->field_object;
    if (QWidget* widget = object.widget()) widget->setFocus();  // Tab leaves only the focused field
    EDITOR_WINDOWS::type_into(object, text, Qt::Key_Tab);
  }
  // The window table's open_window slot is set only while the details window is open.
  static bool details_open() { return find_window_by_id(CONV_DETAILS_WINDOW)->open_window != nullptr; }
  // A channel number in range that no row holds yet.
  static long free_channel(int offset) {
    long min = 0, max = 0, step = 0;
    table().get_cell_range(min, max, step, 0, column(F_DCONV_PERS_CHANNEL_NUMBER), 0);
    // With ROWS = 3 and the rows holding min..min+2, offset 0 gives min+3, 1 gives min+4, and -1
    // gives min+2, row 2's original number.
    return min + ROWS + offset;
  }

  kit::Window* closing = nullptr;
};

TEST_F(ConvDetailsWindow, ShowsItsRowAndOkKeepsTheEntriesInThatRowOnly) {
  make_conventional();
  C_CONV_DETAILS_WINDOW* details = open_details(2);
  ASSERT_NE(details, nullptr);
  // row() is zero-based while the entry number shown is one-based: row 2 shows as entry 3 of 3.
  EXPECT_EQ(details->row(), 2);
  EXPECT_EQ(details->find("WFI_ENTRY_NO")->value(), 3);
  EXPECT_EQ(details->find("WFI_NO_OF_ENTRIES")->value(), ROWS);
  EXPECT_EQ(find_field_by_number(F_DCONV_PERS_CHANNEL_NUMBER)->field_object->value(),
            table().get_cell_value(2, column(F_DCONV_PERS_CHANNEL_NUMBER)));
  const std::vector<long> row0 = row_cells(0), row1 = row_cells(1);
  // Kept to check that the monitor check box flips it.
  const long monitor = table().get_cell_value(2, column(F_DCONV_PERS_MONITOR));

  type_into(F_DCONV_PERS_CHANNEL_NUMBER, free_channel(0));
  click_box(F_DCONV_PERS_MONITOR);
  long min = 0, max = 0, step = 0;
  table().get_cell_range(min, max, step, 2, column(F_DCONV_PERS_RX), 0);
  // A whole megahertz lies on every channel grid.
  const long rx = (min / 1000000 + 2) * 1000000;
  type_frequency(F_DCONV_PERS_RX, rx);
  const long power = table().get_cell_value(2, column(F_DCONV_PERS_TX_POWER));
  auto* combo = qobject_cast<QComboBox*>(find_field_by_number(F_DCONV_PERS_TX_POWER)->field_object->widget());
  ASSERT_NE(combo, nullptr);
  // Down from 0 or Up from anything else, so the power moves to the other of 0 and 1, as checked
  // just below.
  QTest::keyClick(combo, power == 0 ? Qt::Key_Down : Qt::Key_Up);
  pump();
  // Each entry lands in row 2 of the current codeplug at once, before any OK.
  EXPECT_EQ(table().get_cell_value(2, column(F_DCONV_PERS_RX)), rx);
  EXPECT_EQ(table().get_cell_value(2, column(F_DCONV_PERS_TX_POWER)), power == 0 ? 1 : 0);
  EXPECT_EQ(table().get_cell_value(2, column(F_DCONV_PERS_CHANNEL_NUMBER)), free_channel(0));
  EXPECT_EQ(table().get_cell_value(2, column(F_DCONV_PERS_MONITOR)), monitor == 0 ? 1 : 0);
  EXPECT_TRUE(details->modified());

  closing = details;
  // OK closes the window through the close request handled by the fixture.
  click(*details, "BTN_OK");
  EXPECT_FALSE(details_open());
  EXPECT_EQ(table().get_cell_value(2, column(F_DCONV_PERS_CHANNEL_NUMBER)), free_channel(0));
  EXPECT_EQ(table().get_cell_value(2, column(F_DCONV_PERS_MONITOR)), monitor == 0 ? 1 : 0);
  // The other rows keep their cells: the details touch only their own row.
  EXPECT_EQ(row_cells(0), row0);
  EXPECT_EQ(row_cells(1), row1);
  // The backup takes the row only through the personality window's own OK.
  auto* backup = find_field_by_number(F_CONVENTIONAL_PERSONALITIES)->backup_item()->as_table();
  // free_channel(-1) is min+2, the number row 2 had when the table was made.
  EXPECT_EQ(backup->get_cell_value(2, column(F_DCONV_PERS_CHANNEL_NUMBER)), free_channel(-1));
  // The personality window shows the row's new values.
  EXPECT_EQ(shown_table().record()->find("WFI_CONV_PERS_CHANNEL_NUMBER")->value(), free_channel(0));
}

TEST_F(ConvDetailsWindow, CancelPutsBackTheRowAsOpenedAfterSeveralEntries) {
  make_conventional();
  C_CONV_DETAILS_WINDOW* details = open_details(1);
  ASSERT_NE(details, nullptr);
  // The row as it was when the details opened; Cancel must return to this, not to any value in
  // between.
  const std::vector<long> opened = row_cells(1);

  type_into(F_DCONV_PERS_CHANNEL_NUMBER, free_channel(0));
  // A second entry over the first: Cancel must undo both, not just the last.
  type_into(F_DCONV_PERS_CHANNEL_NUMBER, free_channel(1));
  click_box(F_DCONV_PERS_MONITOR);
  click_box(F_DCONV_PERS_DATA_CHANNEL);
  ASSERT_EQ(table().get_cell_value(1, column(F_DCONV_PERS_CHANNEL_NUMBER)), free_channel(1));
  ASSERT_NE(row_cells(1), opened);

  closing = details;
  click(*details, "BTN_CANCEL");
  EXPECT_FALSE(details_open());
  // All cells of row 1 match the snapshot again.
  EXPECT_EQ(row_cells(1), opened);
  // The personality window shows the restored row.
  EXPECT_EQ(shown_table().record()->find("WFI_CONV_PERS_CHANNEL_NUMBER")->value(),
            opened[static_cast<std::size_t>(column(F_DCONV_PERS_CHANNEL_NUMBER))]);
}

TEST_F(ConvDetailsWindow, ClosingThePersonalityWindowClosesTheDetailsCopyingNothing) {
  make_conventional();
  C_CONV_DETAILS_WINDOW* details = open_details(2);
  ASSERT_NE(details, nullptr);
  const std::vector<long> opened = row_cells(2);
  type_into(F_DCONV_PERS_CHANNEL_NUMBER, free_channel(0));

  auto* personality = dynamic_cast<kit::Window*>(find_window_by_id(CONVENTIONAL_PERSONALITY_WINDOW)->open_window);
  ASSERT_NE(personality, nullptr);
  // Closing the personality window should take its details window with it.
  app().windows().close(personality);
  pump();
  EXPECT_FALSE(details_open());
  // The closed details unbind their fields: neither a widget nor a binding stays on the field
  // definition.
  EXPECT_EQ(find_field_by_number(F_DCONV_PERS_CHANNEL_NUMBER)->field_object, nullptr);
  EXPECT_EQ(find_field_by_number(F_DCONV_PERS_CHANNEL_NUMBER)->binding, nullptr);
  // Neither OK nor Cancel ran: the entry stays where it was made, the backup as it was.
  EXPECT_EQ(table().get_cell_value(2, column(F_DCONV_PERS_CHANNEL_NUMBER)), free_channel(0));
  auto* backup = find_field_by_number(F_CONVENTIONAL_PERSONALITIES)->backup_item()->as_table();
  EXPECT_EQ(backup->get_cell_value(2, column(F_DCONV_PERS_CHANNEL_NUMBER)),
            opened[static_cast<std::size_t>(column(F_DCONV_PERS_CHANNEL_NUMBER))]);
}

TEST_F(ConvDetailsWindow, RowPrintTextsFormatTheirCellOfTheGivenRow) {
  make_conventional();
  C_CONV_DETAILS_WINDOW* details = open_details(0);
  ASSERT_NE(details, nullptr);
  table().set_cell_value(145012500, 1, column(F_DCONV_PERS_RX));
  table().set_cell_value(1, 1, column(F_DCONV_PERS_MONITOR));
  table().set_cell_value(0, 2, column(F_DCONV_PERS_MONITOR));
  table().set_cell_value(1, 1, column(F_DCONV_PERS_TX_POWER));
  const FIELD_DEF& channel = *find_field_by_number(F_DCONV_PERS_CHANNEL_NUMBER);
  const FIELD_DEF& rx = *find_field_by_number(F_DCONV_PERS_RX);
  const FIELD_DEF& monitor = *find_field_by_number(F_DCONV_PERS_MONITOR);
  const FIELD_DEF& power = *find_field_by_number(F_DCONV_PERS_TX_POWER);

  EXPECT_EQ(C_ROW_BIND_INT::print_text(channel, *details, 2), std::to_string(free_channel(-1)));
  EXPECT_EQ(C_ROW_BIND_FREQ::print_text(rx, 1), "145.012500 MHz");
  EXPECT_EQ(C_ROW_BIND_CHECK::print_text(monitor, 1), *message_text(93));
  EXPECT_EQ(C_ROW_BIND_CHECK::print_text(monitor, 2), *message_text(94));
  EXPECT_EQ(C_ROW_BIND_CHOICE::print_text(power, *details, 1), "Low");
}

TEST_F(ConvDetailsWindow, TheMptNetworkWindowDropsItsRssiFieldsAboveVersionFive) {
  ASSERT_TRUE(current_codeplug().add_trunked_personality(0));
  ASSERT_TRUE(current_codeplug().select_personality(1));
  backup_codeplug().assign(current_codeplug());
  const char* const rssi[] = {"WFI_RSSI_L0_LEVEL", "WFP_RSSI_L0_LEVEL", "WFI_RSSI_L1_LEVEL",
                              "WFP_RSSI_L1_LEVEL", "WFI_RSSI_L2_LEVEL", "WFP_RSSI_L2_LEVEL"};
  // Versions 4 and 5 keep the six RSSI fields, 6 and 7 drop them; each version gets a freshly
  // opened window.
  for (const int version : {4, 5, 6, 7}) {
    SCOPED_TRACE(version);
    // The codeplug version is read through this hook, replaced here by a fixed value.
    set_codeplug_version_source([version] { return version; });
    C_MPT_NETWORK_WINDOW* window = open<C_MPT_NETWORK_WINDOW>(MPT_NETWORK_WINDOW);
    ASSERT_NE(window, nullptr);
    for (const char* name : rssi) EXPECT_EQ(window->find(name) != nullptr, version <= 5) << name;
    // All windows close before the next version opens a new one.
    app().windows().clear();
    pump();
  }
  // Puts the codeplug hooks back in place of the fixed version source.
  install_codeplug_hooks();
}

TEST_F(ConvDetailsWindow, AnnWindowOkThenCancelKeepsEveryByte) {
  for (const bool no_class : {false, true}) {
    SCOPED_TRACE(no_class ? "a fleet of no class" : "a fresh fleet");
    // Each pass starts from an empty personality list, so the two cases do not mix.
    current_codeplug().clear_personalities();
    ASSERT_TRUE(current_codeplug().add_trunked_personality(0));
    ASSERT_TRUE(current_codeplug().select_personality(1));
    if (no_class) {
      // A highest unit number that no fleet type has.
      C_CODE& highest = *find_field_by_number(F_HIGHEST_UNIT_NUMB_IN_FLEET)->item();
      long min = 0, max = 0, step = 0;
      // Steps the highest unit number up from its minimum until the derived fleet type reads 0,
      // the no-class case; the assert after the loop fails if no value in range gives it.
      highest.get_range(min, max, step, 0);
      for (long v = min; v <= max && find_field_by_number(F_ANN_FLEET_TYPE)->item()->get_value() != 0; ++v)
        highest.set_value(v);
      ASSERT_EQ(find_field_by_number(F_ANN_FLEET_TYPE)->item()->get_value(), 0);
    }
    backup_codeplug().assign(current_codeplug());
    std::vector<std::uint8_t> before, after, backup;
    // The whole codeplug encoded as bytes before any window opens, to compare with afterwards.
    ASSERT_TRUE(current_codeplug().encode_whole_image(before));

    // OK, then Cancel, each on a freshly opened window; neither may alter a byte.
    for (const char* button : {"BTN_OK", "BTN_CANCEL"}) {
      C_DATA_WINDOW* window = open(ANN_PERSONALITY);
      ASSERT_NE(window, nullptr);
      closing = window;
      click(*window, button);
      EXPECT_EQ(find_window_by_id(ANN_PERSONALITY)->open_window, nullptr) << button;
    }
    ASSERT_TRUE(current_codeplug().encode_whole_image(after));
    ASSERT_TRUE(backup_codeplug().encode_whole_image(backup));
    // Both the current and the backup codeplug must encode exactly as before.
    EXPECT_EQ(after, before);
    EXPECT_EQ(backup, before);
  }
}

// A channel number beyond the range stays, refused, to be corrected: OK
// waits for it, and takes the row once it is.
TEST_F(ConvDetailsWindow, ARefusedEntryKeepsTheDetailsOpenUntilItIsCorrected) {
  make_conventional();
  C_CONV_DETAILS_WINDOW* details = open_details(1);
  ASSERT_NE(details, nullptr);
  const int channel = column(F_DCONV_PERS_CHANNEL_NUMBER);
  long min = 0, max = 0, step = 0;
  table().get_cell_range(min, max, step, 1, channel, 0);
  const long opened = table().get_cell_value(1, channel);

  // max + 1 lies just beyond the range: a message box appears, the typed text stays and the cell
  // keeps its value.
  type_into(F_DCONV_PERS_CHANNEL_NUMBER, max + 1);
  EXPECT_FALSE(port.boxes.empty());
  EXPECT_EQ(find_field_by_number(F_DCONV_PERS_CHANNEL_NUMBER)->field_object->text(), std::to_string(max + 1));
  EXPECT_EQ(table().get_cell_value(1, channel), opened);
  closing = details;
  click(*details, "BTN_OK");
  // OK does not close while the refused entry stands.
  ASSERT_TRUE(details_open());

  // A valid entry replaces it; OK now closes and the row takes the number.
  type_into(F_DCONV_PERS_CHANNEL_NUMBER, free_channel(0));
  click(*details, "BTN_OK");
  EXPECT_FALSE(details_open());
  EXPECT_EQ(table().get_cell_value(1, channel), free_channel(0));
}

// A text that is no number in the field's form is refused as such, stays
// typed with the keyboard, and leaves the row's cell as it was.
TEST_F(ConvDetailsWindow, ATextThatIsNoNumberIsRefusedAndStoresNothing) {
  make_conventional();
  ASSERT_NE(open_details(1), nullptr);
  struct CASE {
    int field;
    const char* typed;
    int message;
  };
  // Letters and a fraction in the integer channel field give message 919; letters in the frequency
  // field give 923.
  for (const CASE& c : {CASE{F_DCONV_PERS_CHANNEL_NUMBER, "ab", 919}, CASE{F_DCONV_PERS_CHANNEL_NUMBER, "1.5", 919},
                        CASE{F_DCONV_PERS_RX, "abc", 923}}) {
    SCOPED_TRACE(c.typed);
    const std::vector<long> opened = row_cells(1);
    kit::WindowObject& field = *find_field_by_number(c.field)->field_object;
    const std::string shown = field.text();
    type_and_leave(c.field, c.typed);
    // Exactly one message box per refused text, cleared before the next case.
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].text_number, c.message);
    port.boxes.clear();
    EXPECT_EQ(field.text(), c.typed);
    // Focus stays in the refused field so the entry can be corrected.
    EXPECT_TRUE(field.widget()->hasFocus());
    EXPECT_EQ(row_cells(1), opened);
    // The shown text is typed back so that the next case starts from a valid field.
    type_and_leave(c.field, QString::fromStdString(shown));
  }
}

TEST_F(ConvDetailsWindow, AnInvalidTableKeepsTheDetailsOpenOnOkButNotOnCancel) {
  make_conventional();
  C_CONV_DETAILS_WINDOW* details = open_details(1);
  ASSERT_NE(details, nullptr);
  long min = 0, max = 0, step = 0;
  table().get_cell_range(min, max, step, 0, column(F_DCONV_PERS_CHANNEL_NUMBER), 0);
  // An invalid cell in row 0, not the details' row 1, makes the whole table fail validation.
  table().set_cell_value(max + 1, 0, column(F_DCONV_PERS_CHANNEL_NUMBER));
  ASSERT_FALSE(table().validate(0));

  closing = details;
  click(*details, "BTN_OK");
  // OK validates the table, finds it invalid and stays open.
  ASSERT_TRUE(details_open());
  // The backup's table is valid: Cancel closes.
  click(*details, "BTN_CANCEL");
  EXPECT_FALSE(details_open());
}

}  // namespace
}  // namespace conv_details_window_test
