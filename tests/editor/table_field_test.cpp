// Table fields in the real window file: every grid row shows its codeplug
// row, rows are added and deleted by the window's buttons, the personality
// list works on the whole codeplug, an address-book width change reaches its
// window alone, and tables print through a line output.
#include "editor/table_field.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "codeplug/codeplug.h"
#include "codeplug/cp_table.h"
#include "codeplug/edition.h"
#include "codeplug/field_ids.h"
#include "codeplug/model_table.h"
#include "codeplug/unit_tables.h"
#include "codeplug/window_table.h"
#include "editor/data_window.h"
#include "editor/edit_flow.h"
#include "editor/field_labels.h"
#include "editor/field_state.h"
#include "editor/line_output.h"
#include "editor/window_storage.h"
#include "kit/ui/application.h"
#include "services/messages.h"
#include "tests/support/scripted_port.h"
#include "tests/support/test_paths.h"
#include "tests/support/typed_keys.h"
#include "editor_windows.h"

namespace table_field_test {
namespace {

constexpr int CALL_TIMERS = 20008;
constexpr int CONVENTIONAL_CHANNELS = 20012;
constexpr int ACCESS_AUTHORISATION = 20018;
constexpr int PREFERENTIAL_NDD = 20112;
constexpr int ANN_OWN_GROUPS = 20118;
constexpr int ADDRESS_BOOK = 20201;
constexpr int PERSONALITY_LIST = 20202;
constexpr int NAME = 1;  // the address book's name column

class TableField : public EDITOR_WINDOWS {
 protected:
  void SetUp() override {
    EDITOR_WINDOWS::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(current_codeplug().add_trunked_personality(0));
    ASSERT_TRUE(current_codeplug().select_personality(1));
    // The working copy keeps its tables through the list's clearing.
    rows(F_ADDRESS_BOOK).clear_rows();
    rows(F_ACCESS_AUTHORISATION).clear_rows();
    backup_codeplug().assign(current_codeplug());
  }
  void to_main_window(const kit::Event& event) override {
    close_requests += event.type == edit_event::close_active;
  }
  static C_CP_TABLE& rows(int field) { return *find_field_by_number(field)->item()->as_table(); }
  static kit::Table& shown(int field) { return *dynamic_cast<kit::Table*>(find_field_by_number(field)->field_object); }
  // The column field of the address book's names.
  static kit::WindowObject& name_field() { return *shown(F_ADDRESS_BOOK).columns().at(NAME); }
  // An address book of these names, numbered 100, 101, ...
  static void fill_book(const std::vector<std::string>& names) {
    C_CP_TABLE& book = rows(F_ADDRESS_BOOK);
    for (std::size_t r = 0; r < names.size(); ++r) {
      ASSERT_TRUE(book.add_row());
      book.set_cell_string(std::to_string(100 + r), static_cast<int>(r), 0);
      book.set_cell_string(names[r], static_cast<int>(r), NAME);
    }
  }
  static std::vector<std::string> book_names() {
    std::vector<std::string> names;
    for (int r = 0; r < rows(F_ADDRESS_BOOK).get_row_count(); ++r)
      names.push_back(rows(F_ADDRESS_BOOK).get_cell_string(r, NAME));
    return names;
  }
  static std::vector<std::string> grid_names() {
    std::vector<std::string> names;
    for (int r = 0; r < shown(F_ADDRESS_BOOK).record_count(); ++r)
      names.push_back(shown(F_ADDRESS_BOOK).cell_text(r, NAME));
    return names;
  }

  // The address book of three valid rows, in both codeplugs, in its window.
  C_DATA_WINDOW* open_book() {
    rows(F_ADDRESS_BOOK).clear_rows();
    fill_book({"Depot", "Yard", "Office"});
    long min = 0, max = 0, step = 0;
    rows(F_ADDRESS_BOOK).get_cell_range(min, max, step, 0, 2, 0);
    for (int row = 0; row < 3; ++row) rows(F_ADDRESS_BOOK).set_cell_value(min, row, 2);
    backup_codeplug().assign(current_codeplug());
    return open(ADDRESS_BOOK);
  }

  int close_requests = 0;
};

TEST_F(TableField, EveryGridRowShowsItsCodeplugRowAndTheFieldsTheCurrentOne) {
  fill_book({"Depot", "Yard", "Office"});
  ASSERT_NE(open(ADDRESS_BOOK), nullptr);
  kit::Table& table = shown(F_ADDRESS_BOOK);
  EXPECT_NE(dynamic_cast<C_TABLE*>(&table), nullptr);
  EXPECT_EQ(table.record_count(), 3);
  EXPECT_EQ(grid_names(), (std::vector<std::string>{"Depot", "Yard", "Office"}));
  EXPECT_EQ(table.cell_text(2, 0), "102");

  table.set_current_record(2);
  pump();
  EXPECT_EQ(name_field().text(), "Office");
  EXPECT_EQ(table.header()->first_child()->text(), "3");
  // The row left keeps its own texts.
  EXPECT_EQ(grid_names(), (std::vector<std::string>{"Depot", "Yard", "Office"}));
}

TEST_F(TableField, AnEnteredCellIsStoredInTheCurrentRowOnly) {
  fill_book({"Depot", "Yard"});
  C_DATA_WINDOW* window = open(ADDRESS_BOOK);
  ASSERT_NE(window, nullptr);
  shown(F_ADDRESS_BOOK).set_current_record(1);
  pump();
  auto* edit = qobject_cast<QLineEdit*>(name_field().widget());
  ASSERT_NE(edit, nullptr);
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, "Harbour");
  QTest::keyClick(edit, Qt::Key_Return);
  pump();
  EXPECT_EQ(book_names(), (std::vector<std::string>{"Depot", "Harbour"}));
  EXPECT_TRUE(window->modified());
}

TEST_F(TableField, AddAndDeleteButtonsChangeTheCodeplugAndTheGrid) {
  fill_book({"Depot", "Yard", "Office"});
  C_DATA_WINDOW* window = open(ADDRESS_BOOK);
  ASSERT_NE(window, nullptr);
  kit::Table& table = shown(F_ADDRESS_BOOK);

  click(*window, "BTN_ADD");
  EXPECT_EQ(rows(F_ADDRESS_BOOK).get_row_count(), 4);
  EXPECT_EQ(table.record_count(), 4);
  EXPECT_EQ(table.current_record(), 3);
  EXPECT_EQ(grid_names(), book_names());
  EXPECT_TRUE(window->modified());

  table.set_current_record(1);
  pump();
  click(*window, "BTN_DELETE");
  EXPECT_EQ(book_names()[0], "Depot");
  EXPECT_EQ(book_names()[1], "Office");
  EXPECT_EQ(table.record_count(), 3);
  EXPECT_EQ(grid_names(), book_names());
  EXPECT_EQ(name_field().text(), "Office");
}

TEST_F(TableField, AnEmptyTableShowsNoRecordDeletesNothingAndAddsItsFirstRow) {
  C_DATA_WINDOW* window = open(ADDRESS_BOOK);
  ASSERT_NE(window, nullptr);
  kit::Table& table = shown(F_ADDRESS_BOOK);
  EXPECT_EQ(table.record_count(), 0);
  EXPECT_EQ(table.current_record(), -1);

  click(*window, "BTN_DELETE");
  EXPECT_EQ(rows(F_ADDRESS_BOOK).get_row_count(), 0);
  EXPECT_FALSE(window->modified());

  click(*window, "BTN_ADD");
  EXPECT_EQ(rows(F_ADDRESS_BOOK).get_row_count(), 1);
  EXPECT_EQ(table.record_count(), 1);
  EXPECT_EQ(table.current_record(), 0);
}

TEST_F(TableField, AWidthChangeRedisplaysTheAddressBookWindowAlone) {
  fill_book({"Harbourmaster", "Yard"});
  ASSERT_NE(open(CALL_TIMERS), nullptr);
  C_DATA_WINDOW* book_window = open(ADDRESS_BOOK);
  ASSERT_NE(book_window, nullptr);
  FIELD_DEF& timer = *find_field_by_number(F_CALL_IN_ABSENCE_TIMER);
  const std::string timer_text = timer.field_object->text();
  // Changed behind the call timers' back: only a redisplay would show it.
  timer.item()->set_value(timer.item()->get_value() == 12 ? 13 : 12);

  auto* book = dynamic_cast<C_TBL_ADDRESS_BOOK*>(&rows(F_ADDRESS_BOOK));
  ASSERT_NE(book, nullptr);
  book->set_name_width(4);
  pump();
  EXPECT_EQ(book_names(), (std::vector<std::string>{"Harb", "Yard"}));
  EXPECT_EQ(grid_names(), book_names());
  EXPECT_EQ(name_field().text(), "Harb");
  EXPECT_EQ(timer.field_object->text(), timer_text);

  // Closed, the window no longer hears of widths.
  app().windows().close(book_window);
  pump();
  book->set_number_width(3);
  EXPECT_EQ(rows(F_ADDRESS_BOOK).get_cell_string(0, 0), "100");
}

// A table class of a higher layer, made for one object name.
class OWN_TABLE : public C_TABLE {
 public:
  using C_TABLE::C_TABLE;
  static std::unique_ptr<C_TABLE> make(const kit::ObjectSpec& spec) { return std::make_unique<OWN_TABLE>(spec); }
};

TEST_F(TableField, ATableClassRegisteredForAnObjectNameIsMadeForThatObjectOnly) {
  register_table_class("WFI_ADDRESS_BOOK", &OWN_TABLE::make);
  ASSERT_NE(open(ADDRESS_BOOK), nullptr);
  ASSERT_NE(open(ANN_OWN_GROUPS), nullptr);
  register_table_class("WFI_ADDRESS_BOOK", nullptr);
  EXPECT_NE(dynamic_cast<OWN_TABLE*>(&shown(F_ADDRESS_BOOK)), nullptr);
  EXPECT_EQ(dynamic_cast<OWN_TABLE*>(&shown(F_ANN_OWN_GROUP_NUMBERS)), nullptr);
  EXPECT_NE(dynamic_cast<C_TABLE*>(&shown(F_ANN_OWN_GROUP_NUMBERS)), nullptr);
}

TEST_F(TableField, AColumnShowsItsRangeForTheCurrentRow) {
  fill_book({"Depot"});
  C_DATA_WINDOW* window = open(ADDRESS_BOOK);
  ASSERT_NE(window, nullptr);
  long min = 0, max = 0, step = 0;
  rows(F_ADDRESS_BOOK).get_cell_range(min, max, step, 0, 2, 0);
  kit::WindowObject& ring_tone = *shown(F_ADDRESS_BOOK).columns().at(2);
  ring_tone.event(kit::Event{.type = -204, .target = &ring_tone});
  EXPECT_EQ(window->find("WFP_MIN")->text(), "Minimum: " + std::to_string(min));
  EXPECT_EQ(window->find("WFP_MAX")->text(), "Maximum: " + std::to_string(max));
  // A text column has no range.
  name_field().event(kit::Event{.type = -204, .target = &name_field()});
  EXPECT_EQ(window->find("WFP_MIN")->text(), "");
  EXPECT_EQ(window->find("WFP_MAX")->text(), "");
}

// The ways a user leaves a row of the address book with an entry typed into
// one of its cells, each as keys or a click on real widgets.
struct LEAVING {
  const char* way;
  int column;  // where the entry is typed, in row 1
  // Leaves the cell (with the keyboard) in the window.
  std::function<void(C_DATA_WINDOW&, kit::Table&, QWidget&)> leave;
  int row_after;       // the current row once the leave is done (-1: the window closed)
  int rows_after;      // the rows of the table then
  int keyboard_after;  // the column whose cell has the keyboard then
};

// Types `text` into the cell of the current row as keys, once it has the
// keyboard in the active window.
QLineEdit& type_keys(kit::Table& table, int column, const QString& text) {
  auto& edit = *qobject_cast<QLineEdit*>(table.columns().at(static_cast<std::size_t>(column))->widget());
  QApplication::setActiveWindow(edit.window());
  edit.setFocus();
  edit.selectAll();
  typed_keys::type_text(edit, text);
  return edit;
}

void click_cell(kit::Table& table, int row, int column) {
  auto* grid = table.widget()->findChild<QTableWidget*>("kit_rows");
  ASSERT_NE(grid, nullptr);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, column)).center());
}

// A button's underlined letter with Alt; the button shows itself pressed for
// a moment before it acts.
void alt(QWidget& cell, Qt::Key letter) {
  QTest::keyClick(&cell, letter, Qt::AltModifier);
  QTest::qWait(300);
}

// A click on the window's button, which takes the keyboard as it is pressed.
void press(kit::WindowObject& window, const char* button) {
  QTest::mouseClick(window.find(button)->widget(), Qt::LeftButton);
}

const std::vector<std::string> KEPT{"Depot", "Yard", "Office"};
const std::vector<LEAVING> LEAVINGS = {
    {"Tab from the row's last cell", 2, [](auto&, auto&, QWidget& cell) { QTest::keyClick(&cell, Qt::Key_Tab); }, 2, 3,
     0},
    {"Shift+Tab from the row's first cell", 0,
     [](auto&, auto&, QWidget& cell) { QTest::keyClick(&cell, Qt::Key_Backtab, Qt::ShiftModifier); }, 0, 3, 2},
    {"a click on another row", 1, [](auto&, kit::Table& table, QWidget&) { click_cell(table, 2, 1); }, 2, 3, 1},
    {"Down", 1, [](auto&, auto&, QWidget& cell) { QTest::keyClick(&cell, Qt::Key_Down); }, 2, 3, 1},
    {"Page Up", 2, [](auto&, auto&, QWidget& cell) { QTest::keyClick(&cell, Qt::Key_PageUp); }, 0, 3, 2},
    {"Add", 1, [](C_DATA_WINDOW& window, auto&, QWidget&) { press(window, "BTN_ADD"); }, 3, 4, 0},
    {"Alt+A", 2, [](auto&, auto&, QWidget& cell) { alt(cell, Qt::Key_A); }, 3, 4, 0},
    {"Delete", 1, [](C_DATA_WINDOW& window, auto&, QWidget&) { press(window, "BTN_DELETE"); }, 1, 2, 1},
    {"Alt+D", 1, [](auto&, auto&, QWidget& cell) { alt(cell, Qt::Key_D); }, 1, 2, 1},
    {"OK", 2, [](C_DATA_WINDOW& window, auto&, QWidget&) { press(window, "BTN_OK"); }, -1, 3, -1},
};

// Every row deleted by the Delete button, a row added and a number typed
// into its first cell and left: the number is stored. The leave of the deleted row's field,
// which nothing stores, must not cost the new row's entry.
TEST_F(TableField, TheFirstEntryOfARowAddedAfterTheLastWasDeletedIsStored) {
  C_DATA_WINDOW* window = open_book();
  ASSERT_NE(window, nullptr);
  kit::Table& table = shown(F_ADDRESS_BOOK);
  for (int left = 3; left > 0; --left) {
    table.set_current_record(0);
    name_field().widget()->setFocus();
    pump();
    QTest::mouseClick(window->find("BTN_DELETE")->widget(), Qt::LeftButton);
    pump();
  }
  ASSERT_EQ(rows(F_ADDRESS_BOOK).get_row_count(), 0);
  QTest::mouseClick(window->find("BTN_ADD")->widget(), Qt::LeftButton);
  pump();
  ASSERT_EQ(rows(F_ADDRESS_BOOK).get_row_count(), 1);
  // Add left the keyboard in the new row's first cell, the number.
  QWidget* number = table.columns().at(0)->widget();
  ASSERT_TRUE(number->hasFocus());
  QTest::keyClicks(number, "555");
  QTest::keyClick(number, Qt::Key_Tab);
  pump();
  EXPECT_EQ(rows(F_ADDRESS_BOOK).get_cell_string(0, 0), "555");
}

// What the user typed is stored in the row it was typed in before the row,
// the rows or the window move on, the grid shows what the rows hold, and
// the keyboard goes on in the row now current.
TEST_F(TableField, ATypedCellIsTakenWhicheverWayItsRowIsLeft) {
  const QString typed[] = {"555", "Harbour", "3"};
  const auto cell_of = [](C_CP_TABLE& book, int row, int column) {
    return column == 2 ? std::to_string(book.get_cell_value(row, column)) : book.get_cell_string(row, column);
  };
  for (const LEAVING& c : LEAVINGS) {
    SCOPED_TRACE(c.way);
    C_DATA_WINDOW* window = open_book();
    ASSERT_NE(window, nullptr);
    kit::Table& table = shown(F_ADDRESS_BOOK);
    table.set_current_record(1);
    pump();
    QLineEdit& cell = type_keys(table, c.column, typed[c.column]);
    c.leave(*window, table, cell);
    pump();

    EXPECT_EQ(port.boxes.size(), 0u);
    C_CP_TABLE& book = c.row_after < 0 ? *backup_codeplug().find_item(F_ADDRESS_BOOK)->as_table()
                                             : rows(F_ADDRESS_BOOK);
    EXPECT_EQ(book.get_row_count(), c.rows_after);
    // A deleted row goes with what was typed in it, and gives it to no other.
    if (c.rows_after == 2)
      EXPECT_EQ(book_names(), (std::vector<std::string>{"Depot", "Office"}));
    else
      EXPECT_EQ(cell_of(book, 1, c.column), typed[c.column].toStdString());
    // OK confirms the window: the main window is asked to close it.
    EXPECT_EQ(close_requests, c.row_after < 0 ? 1 : 0);
    close_requests = 0;
    if (c.row_after < 0) {
      app().windows().clear();
      pump();
      continue;
    }
    EXPECT_EQ(table.current_record(), c.row_after);
    EXPECT_EQ(grid_names(), book_names());
    EXPECT_TRUE(table.columns().at(static_cast<std::size_t>(c.keyboard_after))->widget()->hasFocus());
    app().windows().clear();
    pump();
  }
}

// An entry refused keeps its row current and the keyboard and the typed text
// in its cell, whichever way the user tried to leave; it is said once for
// each try, nothing moves on, and the rows keep what they held.
TEST_F(TableField, ARefusedCellKeepsItsRowAndTheKeyboardWhicheverWayItIsLeft) {
  for (const LEAVING& c : LEAVINGS) {
    SCOPED_TRACE(c.way);
    C_DATA_WINDOW* window = open_book();
    ASSERT_NE(window, nullptr);
    kit::Table& table = shown(F_ADDRESS_BOOK);
    long min = 0, max = 0, step = 0;
    rows(F_ADDRESS_BOOK).get_cell_range(min, max, step, 1, 2, 0);
    // A ring tone beyond its range; a text with a letter the radio has not.
    const QString refused = c.column == 2 ? QString::number(max + 1) : QString("1\u20ac");
    table.set_current_record(1);
    pump();
    QLineEdit& cell = type_keys(table, c.column, refused);
    c.leave(*window, table, cell);
    pump();

    EXPECT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(table.current_record(), 1);
    EXPECT_EQ(table.record_count(), 3);
    EXPECT_TRUE(cell.hasFocus());
    EXPECT_EQ(cell.text(), refused);
    EXPECT_EQ(book_names(), KEPT);
    EXPECT_EQ(grid_names(), KEPT);
    port.boxes.clear();
    app().windows().clear();
    pump();
  }
}

TEST_F(TableField, LeavingAnUnchangedCellChecksNothingButEnterChecksIt) {
  fill_book({"Depot"});
  long min = 0, max = 0, step = 0;
  rows(F_ADDRESS_BOOK).get_cell_range(min, max, step, 0, 2, 0);
  rows(F_ADDRESS_BOOK).set_cell_value(max + 1, 0, 2);  // as a damaged file may hold it
  ASSERT_NE(open(ADDRESS_BOOK), nullptr);
  kit::WindowObject& ring_tone = *shown(F_ADDRESS_BOOK).columns().at(2);
  ring_tone.event(kit::Event{.type = kit::event_code::field_left, .target = &ring_tone});
  pump();
  EXPECT_TRUE(port.boxes.empty());
  ring_tone.event(kit::Event{.type = 1002, .target = &ring_tone});
  pump();
  EXPECT_FALSE(port.boxes.empty());
}

TEST_F(TableField, AFrequencyEnteredOffTheGridShowsTheStoredValue) {
  current_codeplug().clear_personalities();
  ASSERT_TRUE(current_codeplug().add_conventional_personality(0));
  ASSERT_TRUE(current_codeplug().select_personality(1));
  C_CP_TABLE& channels = rows(F_CONVENTIONAL_PERSONALITIES);
  channels.clear_rows();
  ASSERT_TRUE(channels.add_row());
  C_DATA_WINDOW* window = open(CONVENTIONAL_CHANNELS);
  ASSERT_NE(window, nullptr);
  kit::WindowObject* rx = shown(F_CONVENTIONAL_PERSONALITIES).record()->find("WFI_CONV_PERS_RX");
  ASSERT_NE(rx, nullptr);
  rx->event(kit::Event{.type = -204, .target = rx});
  EXPECT_EQ(window->find("WFP_STEP")->text(), "Step: 5 / 6.25 kHz");
  auto* edit = qobject_cast<QLineEdit*>(rx->widget());
  ASSERT_NE(edit, nullptr);
  long min = 0, max = 0, step = 0;
  channels.get_cell_range(min, max, step, 0, 1, 0);
  const long off_grid = min + 1003120;
  edit->selectAll();
  QTest::keyClicks(edit, QString::number(static_cast<double>(off_grid) * 0.000001, 'f', 6));
  QTest::keyClick(edit, Qt::Key_Return);
  pump();
  const long stored = channels.get_cell_value(0, 1);
  EXPECT_NE(stored, off_grid);
  EXPECT_NEAR(stored, off_grid, 6250);
  EXPECT_DOUBLE_EQ(rx->real_value(), static_cast<double>(stored) * 0.000001);
}

// Rows made below codeplug version 6 may name networks 12 to 15: every row
// shows the network it holds.
TEST_F(TableField, NetworkColumnsShowEveryNetworkARowMayHold) {
  struct CASE {
    int window;
    int table;
    const char* column;
  };
  for (const CASE& c : {CASE{ACCESS_AUTHORISATION, F_ACCESS_AUTHORISATION, "WFI_ACCESS_AUTH_NETWORK"},
                        CASE{PREFERENTIAL_NDD, F_PREFERENTIAL_NDD, "WFI_NDD_NETWORK"}}) {
    SCOPED_TRACE(c.column);
    C_CP_TABLE& table = rows(c.table);
    const int cell = find_field_by_name(c.column)->link();
    const std::vector<long> networks = {3, 12, 15, 0};
    table.clear_rows();
    const int count = static_cast<int>(networks.size());
    for (int r = 0; r < count; ++r) table.create_row(r);
    table.set_row_count(count);
    for (int r = 0; r < count; ++r)  // as a file may hold them
      table.set_cell_value(networks[static_cast<std::size_t>(r)], r, cell);
    C_DATA_WINDOW* window = open(c.window);
    ASSERT_NE(window, nullptr);
    kit::Table& grid = shown(c.table);
    int column = 0;
    while (column < static_cast<int>(grid.columns().size()) && grid.columns()[column]->name() != c.column)
      ++column;
    for (int r = 0; r < count; ++r)
      EXPECT_EQ(grid.cell_text(r, column), "Network " + std::to_string(networks[static_cast<std::size_t>(r)]));
    app().windows().close(window);
    pump();
  }
}

TEST_F(TableField, TheAnnFleetTypeColumnIsOnlyShownNeverAskedCheckedOrStored) {
  C_CP_TABLE& ann = rows(F_ANN_OWN_GROUP_NUMBERS);
  ann.clear_rows();
  ASSERT_TRUE(ann.add_row());
  const long type = ann.get_cell_value(0, 5);
  C_DATA_WINDOW* window = open(ANN_OWN_GROUPS);
  ASSERT_NE(window, nullptr);
  kit::WindowObject* field = shown(F_ANN_OWN_GROUP_NUMBERS).record()->find("WFI_ANN_OWN_GROUP_FLEET_TYPE");
  ASSERT_NE(field, nullptr);
  EXPECT_TRUE(field->flags() & kit::flag::view_only);

  window->find("WFP_MIN")->set_text("stale");
  field->event(kit::Event{.type = -204, .target = field});
  EXPECT_EQ(window->find("WFP_MIN")->text(), "");

  field->set_value(type + 1);
  field->event(kit::Event{.type = 1002, .target = field});
  pump();
  EXPECT_EQ(ann.get_cell_value(0, 5), type);
  EXPECT_EQ(field->value(), type);
  EXPECT_TRUE(port.boxes.empty());
  EXPECT_FALSE(window->modified());
}

// The personality list.

class PersonalityList : public TableField {
 protected:
  C_DATA_WINDOW* open_list() {
    backup_codeplug().assign(current_codeplug());
    return open(PERSONALITY_LIST);
  }
  static int count() { return current_codeplug().personality_count(); }
};

TEST_F(PersonalityList, OkOnAnEmptyListAsksForAPersonalityAndStaysOpen) {
  current_codeplug().clear_personalities();
  C_DATA_WINDOW* window = open_list();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(main_window.sources_saved, 1);
  click(*window, "BTN_OK");
  ASSERT_FALSE(port.boxes.empty());
  EXPECT_EQ(port.boxes.back().text_number, 161);
  EXPECT_EQ(close_requests, 0);
  EXPECT_EQ(main_window.others_closed, 0);
  EXPECT_EQ(find_window_by_id(PERSONALITY_LIST)->open_window, window);
}

TEST_F(PersonalityList, DeletingTheLastPersonalityDisablesTheDeleteButton) {
  C_DATA_WINDOW* window = open_list();
  ASSERT_NE(window, nullptr);
  click(*window, "BTN_MPTCONV_DELETE");
  EXPECT_EQ(count(), 0);
  EXPECT_EQ(main_window.delete_enabled, std::vector<bool>{false});
  EXPECT_EQ(main_window.removed_entries, std::vector<int>{1});
  EXPECT_EQ(current_codeplug().list_changed, 1);
  EXPECT_EQ(shown(F_MPTCONVENTIONAL_PERSONALITY).record_count(), 0);

  // Nothing is left to delete.
  click(*window, "BTN_MPTCONV_DELETE");
  EXPECT_EQ(main_window.removed_entries, std::vector<int>{1});
}

TEST_F(PersonalityList, OkClosesTheOtherWindowsOnlyAfterANewSelectionOrAChangedList) {
  ASSERT_TRUE(current_codeplug().add_conventional_personality(0));
  ASSERT_TRUE(current_codeplug().add_trunked_personality(0));
  ASSERT_TRUE(current_codeplug().select_personality(1));
  for (const int chosen_row : {0, 2}) {
    SCOPED_TRACE(chosen_row);
    main_window.reset();
    close_requests = 0;
    C_DATA_WINDOW* window = open_list();
    ASSERT_NE(window, nullptr);
    kit::Table& table = shown(F_MPTCONVENTIONAL_PERSONALITY);
    EXPECT_EQ(table.record_count(), 3);
    EXPECT_EQ(table.cell_text(1, 0), "Conventional");
    EXPECT_EQ(table.cell_text(2, 0), "Trunked");
    table.set_current_record(chosen_row);
    pump();
    click(*window, "BTN_OK");
    const bool selected = chosen_row != 0;
    EXPECT_EQ(current_codeplug().current_index(), chosen_row + 1);
    EXPECT_EQ(backup_codeplug().current_index(), chosen_row + 1);
    EXPECT_EQ(main_window.others_closed, selected ? 1 : 0);
    EXPECT_EQ(close_requests, selected ? 0 : 1);
    EXPECT_EQ(main_window.display_updates, 1);
    EXPECT_EQ(main_window.sources_discarded, 1);
    app().windows().close(window);
    pump();
  }
}

TEST_F(PersonalityList, CancelRestoresTheContainerAndTheSourceTable) {
  C_DATA_WINDOW* window = open_list();
  ASSERT_NE(window, nullptr);
  click(*window, "BTN_ADD");
  ASSERT_EQ(count(), 2);
  EXPECT_EQ(current_codeplug().current_index(), 2);
  EXPECT_EQ(main_window.delete_enabled, std::vector<bool>{true});
  click(*window, "BTN_CANCEL");
  EXPECT_EQ(count(), 1);
  EXPECT_EQ(current_codeplug().current_index(), 1);
  EXPECT_EQ(main_window.sources_restored, 1);
  EXPECT_EQ(close_requests, 1);
}

TEST_F(PersonalityList, AFullListRefusesAnotherPersonalityAndChangesNothing) {
  // Conventional personalities are the small ones: the list itself is full first.
  current_codeplug().new_kind.set_value(1);
  while (current_codeplug().room_for_personality() && count() < 125)
    ASSERT_TRUE(current_codeplug().add_conventional_personality(0));
  ASSERT_EQ(count(), 125);
  ASSERT_FALSE(current_codeplug().room_for_personality());
  C_DATA_WINDOW* window = open_list();
  ASSERT_NE(window, nullptr);
  window->find("WFP_MIN")->set_text("kept");
  click(*window, "BTN_ADD");
  ASSERT_FALSE(port.boxes.empty());
  EXPECT_EQ(port.boxes.back().text_number, 160);
  EXPECT_EQ(window->find("WFP_MIN")->text(), "kept");
  EXPECT_EQ(count(), 125);
  EXPECT_EQ(shown(F_MPTCONVENTIONAL_PERSONALITY).record_count(), 125);
  EXPECT_EQ(current_codeplug().list_changed, 0);
  EXPECT_TRUE(main_window.delete_enabled.empty());
  EXPECT_EQ(main_window.display_updates, 0);
  EXPECT_FALSE(window->modified());
}

TEST_F(PersonalityList, TheKindColumnIsOnlyShown) {
  ASSERT_TRUE(current_codeplug().add_conventional_personality(0));
  C_DATA_WINDOW* window = open_list();
  ASSERT_NE(window, nullptr);
  kit::Table& table = shown(F_MPTCONVENTIONAL_PERSONALITY);
  table.set_current_record(1);
  pump();
  kit::WindowObject& kind = *table.columns().at(0);
  EXPECT_TRUE(kind.flags() & kit::flag::view_only);
  EXPECT_EQ(kind.text(), "Conventional");
  const long stored = rows(F_MPTCONVENTIONAL_PERSONALITY).get_cell_value(1, 0);
  kind.set_text("Trunked");
  kind.event(kit::Event{.type = 1002, .target = &kind});
  pump();
  EXPECT_EQ(rows(F_MPTCONVENTIONAL_PERSONALITY).get_cell_value(1, 0), stored);
  EXPECT_EQ(kind.text(), "Conventional");
  EXPECT_FALSE(window->modified());
}

// Printing.

class RECORDING_OUTPUT : public C_LINE_OUTPUT {
 public:
  explicit RECORDING_OUTPUT(std::size_t width = 80) : width_(width) {}
  void print_field(std::string_view label, std::string_view value) override {
    lines.push_back("F " + std::string(label) + "|" + std::string(value));
  }
  void print_columns(std::span<const PRINT_CELL> cells) override { lines.push_back("C " + cells_line(cells)); }
  std::size_t line_width() const override { return width_; }
  void new_line() override { lines.emplace_back("N"); }
  std::vector<std::string> lines;

 private:
  std::size_t width_;
};

TEST_F(TableField, PrintsHeadingsAndRowsInColumnsAsWideAsTheirTexts) {
  load_field_labels();
  C_CP_TABLE& access = rows(F_ACCESS_AUTHORISATION);
  const std::string label = find_field_by_number(F_ACCESS_AUTHORISATION)->label;
  C_DATA_WINDOW* window = open(ACCESS_AUTHORISATION);
  ASSERT_NE(window, nullptr);
  {
    RECORDING_OUTPUT empty;
    C_BIND_TABLE::print_table(*find_field_by_number(F_ACCESS_AUTHORISATION), *window, empty);
    EXPECT_EQ(empty.lines, (std::vector<std::string>{"F Table|" + label, "F |(no entries)", "N"}));
  }
  // Two rows as a file may hold them, valid or not.
  access.create_row(0);
  access.create_row(1);
  access.set_row_count(2);
  access.set_cell_value(2, 0, 0);
  access.set_cell_value(5, 0, 1);
  access.set_cell_value(37, 0, 2);
  access.set_cell_value(5, 1, 1);
  access.set_cell_value(37, 1, 2);
  access.set_cell_value(3, 1, 0);  // a class the window has no item for
  // A row takes one line where the line holds it, else it goes on under the
  // first column, its headings likewise.
  struct CASE {
    std::size_t width;
    std::vector<std::string> lines;
  };
  for (const CASE& c : {CASE{80,
                             {"C    Class    Network    Ident  Ident (binary)", "N",
                              "C 1  Class 2  Network 5  37     000100101",
                              "C 2  3        Network 5  37     000100101"}},
                        CASE{30,
                             {"C    Class    Network    Ident", "C    Ident (binary)", "N",
                              "C 1  Class 2  Network 5  37", "C    000100101", "C 2  3        Network 5  37",
                              "C    000100101"}}}) {
    SCOPED_TRACE(c.width);
    RECORDING_OUTPUT out(c.width);
    C_BIND_TABLE::print_table(*find_field_by_number(F_ACCESS_AUTHORISATION), *window, out);
    std::vector<std::string> expected = {"F Table|" + label, "N"};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    expected.push_back("N");
    EXPECT_EQ(out.lines, expected);
  }

  // The personality list prints each personality's kind.
  ASSERT_TRUE(current_codeplug().add_conventional_personality(0));
  C_DATA_WINDOW* list = open(PERSONALITY_LIST);
  ASSERT_NE(list, nullptr);
  RECORDING_OUTPUT kinds;
  C_BIND_TABLE::print_table(*find_field_by_number(F_MPTCONVENTIONAL_PERSONALITY), *list, kinds);
  ASSERT_EQ(kinds.lines.size(), 7u);
  EXPECT_EQ(kinds.lines[4], "C 1  Trunked");
  EXPECT_EQ(kinds.lines[5], "C 2  Conventional");
}

}  // namespace
}  // namespace table_field_test
