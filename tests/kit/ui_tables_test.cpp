// Tables as the program's table code drives them: what a record delete tells
// the record, the header and the field the user was in, and a header the
// program numbers itself.

#include <QLabel>
#include <QLineEdit>
#include <functional>

#include "kit/store/object_class.h"
#include "tests/kit/kit_fixture.h"

namespace kit_test {
namespace ui_tables_test {
namespace {

using KitTables = KitFixture;

TEST_F(KitTables, DeletingARecordLeavesItsFieldOnceTheRecordShowsTheNextRow) {
  struct CASE {
    const char* how;
    bool click_delete;  // the Delete button takes the focus, or the field keeps it
  };
  for (const CASE& c : {CASE{"Delete button clicked", true}, CASE{"focus still in the field", false}}) {
    SCOPED_TRACE(c.how);
    Window* window = show("W_TABLE");
    auto* table = dynamic_cast<Table*>(window->find("WFI_ROWS"));
    ASSERT_NE(table, nullptr);
    table->set_current_record(1);
    QWidget* value = window->find("WFI_ROW_VALUE")->widget();
    QTest::mouseClick(value, Qt::LeftButton);
    QTest::keyClicks(value, "5");
    if (c.click_delete) QTest::mouseClick(window->find("BTN_DELETE")->widget(), Qt::LeftButton);
    // What the user did is handled up to the Delete command.
    Event e;
    while (events().get(e, false) && e.type != 30017) windows().dispatch(e);
    EXPECT_EQ(e.type == 30017, c.click_delete);

    calls().clear();
    ASSERT_TRUE(table->delete_record(table->current_record()));
    // At once: the record, then the header, are sent the row now shown.
    EXPECT_EQ(calls(), (std::vector<Call>{{"WFI_ROWS_RECORD", event_code::row_changed},
                                          {"WFI_ROWS_HEADER", event_code::row_changed}}));
    // Then, once the command is done, the field of the deleted row is left, once.
    dispatch_all();
    EXPECT_EQ(calls(), (std::vector<Call>{{"WFI_ROWS_RECORD", event_code::row_changed},
                                          {"WFI_ROWS_HEADER", event_code::row_changed},
                                          {"WFI_ROW_VALUE", event_code::field_left}}));
    EXPECT_EQ(table->record_count(), 3);
    EXPECT_EQ(table->current_record(), 1);
    windows().clear();
    drain();
  }
}

// The program's table code: the row number goes into the header's first prompt.
int number_rows(WindowObject& object, const Event& event, int code) {
  WindowObject* first = object.first_child();
  if (code == event_code::row_changed && object.class_id() == class_id::table_header && first &&
      first->class_id() == class_id::prompt)
    first->set_text(std::to_string(event.data + 1));
  return record_call(object, event, code);
}

TEST_F(KitTables, AHeaderWithObjectsIsNumberedByTheProgramAlone) {
  register_user_function("callback", number_rows);
  Window* window = show("W_TABLE");
  auto* table = dynamic_cast<Table*>(window->find("WFI_ROWS"));
  WindowObject* header = table->header();
  WindowObject* number = window->find("WFP_ROW_NUMBER");
  EXPECT_EQ(number->text(), "Row");  // nothing is sent while the window is made
  table->set_current_record(2);
  EXPECT_EQ(number->text(), "3");
  struct CASE {
    const char* what;
    std::function<void()> act;
    const char* shown;
  };
  for (const CASE& c : std::vector<CASE>{
           {"redraw", [&] { table->event(Event{.type = event_code::redraw, .target = table}); }, "3"},
           {"update", [&] { table->event(Event{.type = event_code::table_update, .target = table}); }, "3"},
           {"count", [&] { table->set_record_count(6); }, "3"},
           {"insert", [&] { table->insert_record(6); }, "7"},
           {"delete", [&] { table->delete_record(6); }, "6"},
       }) {
    c.act();
    EXPECT_EQ(number->text(), c.shown) << c.what;
    EXPECT_EQ(window->find("WFP_ROW_NOTE")->text(), "of the table") << c.what;
    EXPECT_EQ(qobject_cast<QLabel*>(header->widget()), nullptr) << c.what;
    for (const QLabel* label : header->widget()->findChildren<QLabel*>())
      EXPECT_FALSE(label->text().contains('/')) << c.what << ": " << label->text().toStdString();
  }
  // A header without objects still shows the kit's own numbering.
  auto plain = load_window(*test_windows(), "W_ALL_CLASSES");
  auto* other = dynamic_cast<Table*>(plain->find("WFI_TABLE"));
  other->set_current_record(1);
  EXPECT_EQ(other->header()->text(), "2 / 3");
}

// Tab and Shift+Tab go from cell to cell and row to row, and on to the
// window's other objects past the table's ends; Ctrl+Tab and Ctrl+Shift+Tab
// leave it from any cell; Tab into the table goes into the current row.
TEST_F(KitTables, TabGoesCellByCellAndLeavesTheTableAtItsEnds) {
  Window* window = show("W_TABLE");
  auto* table = dynamic_cast<Table*>(window->find("WFI_ROWS"));
  ASSERT_NE(table, nullptr);
  QWidget* value = window->find("WFI_ROW_VALUE")->widget();
  QWidget* name = window->find("WFI_ROW_NAME")->widget();
  QWidget* button = window->find("BTN_DELETE")->widget();
  struct CASE {
    const char* keys;
    int row;
    QWidget* from;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QWidget* to;
    int row_after;
  };
  const CASE cases[] = {
      {"Tab within a row", 1, value, Qt::Key_Tab, Qt::NoModifier, name, 1},
      {"Tab into the next row", 1, name, Qt::Key_Tab, Qt::NoModifier, value, 2},
      {"Shift+Tab into the row before", 1, value, Qt::Key_Backtab, Qt::ShiftModifier, name, 0},
      {"Tab past the last cell", 3, name, Qt::Key_Tab, Qt::NoModifier, button, 3},
      {"Shift+Tab before the first cell", 0, value, Qt::Key_Backtab, Qt::ShiftModifier, button, 0},
      {"Ctrl+Tab", 1, value, Qt::Key_Tab, Qt::ControlModifier, button, 1},
      {"Ctrl+Shift+Tab", 2, name, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, button, 2},
      {"Tab into the table", 2, button, Qt::Key_Tab, Qt::NoModifier, value, 2},
      {"Shift+Tab into the table", 2, button, Qt::Key_Backtab, Qt::ShiftModifier, name, 2},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.keys);
    table->set_current_record(c.row);
    c.from->setFocus();
    dispatch_all();
    QTest::keyClick(c.from, c.key, c.modifiers);
    dispatch_all();
    EXPECT_EQ(QApplication::focusWidget(), c.to);
    EXPECT_EQ(table->current_record(), c.row_after);
  }
}

// Inside the main window, where Ctrl+Tab goes from one child window to the
// next, a table's cell keeps Ctrl+Tab and Ctrl+Shift+Tab to leave the table:
// the keyboard goes to the window's next object and no other window comes forward.
TEST_F(KitTables, CtrlTabLeavesATableAlsoAmongChildWindows) {
  Window* main = show("W_ALL_CLASSES");
  main->set_status(status::main_window);
  Window* other = windows().add_child(load_window(*test_windows(), "W_CHILD"), 20007);
  Window* window = windows().add_child(load_window(*test_windows(), "W_TABLE"), 20008);
  ASSERT_TRUE(other && window);
  dispatch_all();
  QWidget* value = window->find("WFI_ROW_VALUE")->widget();
  QWidget* button = window->find("BTN_DELETE")->widget();
  for (const Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier}) {
    value->setFocus();
    dispatch_all();
    QTest::keyClick(value, modifiers & Qt::ShiftModifier ? Qt::Key_Backtab : Qt::Key_Tab, modifiers);
    QTest::keyRelease(value, Qt::Key_Control);
    dispatch_all();
    EXPECT_EQ(QApplication::focusWidget(), button);
    EXPECT_EQ(main->current(), window);
  }
}

// A field that refuses its entry, answering its -13 with stay, keeps its row
// current and the keyboard: the table asks it before it moves on.
int refuse_bad_value(WindowObject& object, const Event& event, int code) {
  record_call(object, event, code);
  return code == event_code::field_left && object.name() == "WFI_ROW_VALUE" && object.text() == "99"
             ? event_code::stay
             : code;
}

TEST_F(KitTables, ARowIsLeftOnlyOnceTheFieldTookItsEntry) {
  register_user_function("callback", refuse_bad_value);
  Window* window = show("W_TABLE");
  auto* table = dynamic_cast<Table*>(window->find("WFI_ROWS"));
  ASSERT_NE(table, nullptr);
  QWidget* value = window->find("WFI_ROW_VALUE")->widget();
  table->set_current_record(1);
  value->setFocus();
  dispatch_all();
  for (const char* typed : {"99", "7"}) {
    SCOPED_TRACE(typed);
    qobject_cast<QLineEdit*>(value)->setText(typed);
    calls().clear();
    EXPECT_EQ(table->move_to(2, 1), std::string(typed) != "99");
    // Left at once, before the record was told of another row.
    ASSERT_FALSE(calls().empty());
    EXPECT_EQ(calls().front(), (Call{"WFI_ROW_VALUE", event_code::field_left}));
    EXPECT_EQ(table->current_record(), std::string(typed) == "99" ? 1 : 2);
    dispatch_all();
    // Its focus going tells nothing more: it was left once.
    EXPECT_EQ(types_for(calls(), "WFI_ROW_VALUE"),
              (std::vector<int>{event_code::field_left}));
    table->set_current_record(1);
    value->setFocus();
    dispatch_all();
  }
}

}  // namespace
}  // namespace ui_tables_test
}  // namespace kit_test
