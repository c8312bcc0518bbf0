// Tables as the program's table code drives them: what a record delete tells
// the record, the header and the field the user was in, and a header the
// program numbers itself.

#include <QLabel>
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

}  // namespace
}  // namespace ui_tables_test
}  // namespace kit_test
