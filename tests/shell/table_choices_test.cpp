// The columns of choices of the table windows of both programs, worked by
// keys: after a row is deleted with the keyboard in its cell of choices, an
// entry chosen there in the row that took its place is stored in that row;
// Enter and Escape in its open list close the list and leave the window open.
#include <QAbstractItemView>
#include <QComboBox>
#include <QPointer>
#include <QWindow>

#include <string>
#include <utility>
#include <vector>

#include "codeplug/codeplug.h"
#include "codeplug/cp_table.h"
#include "codeplug/field_def.h"
#include "codeplug/field_ids.h"
#include "kit/ui/objects.h"
#include "kit/ui/table.h"
#include "netedition/network_hooks.h"
#include "shell/loaded_data.h"
#include "shell_windows.h"

namespace table_choices_test {
namespace {

constexpr int NEXT_PERSONALITY = 10023;

struct CHOICE_COLUMN {
  const char* what;
  int window;         // the command that opens it
  int table;          // the table's field
  int column;         // the field of the column of choices
  bool conventional;  // the table of the conventional personality
};

class TableChoices : public SHELL_WINDOWS {
 protected:
  // What the program loads from the corpus's valid codeplug.
  virtual void load_valid() { load("v7-valid.img"); }

  // Opens the window with the keyboard in the column's cell of the first row,
  // deletes the row by its key, and chooses by Down (Up from the last entry)
  // in the row that took its place: that row holds the choice.
  void check(const CHOICE_COLUMN& c) {
    SCOPED_TRACE(c.what);
    port.boxes.clear();
    load_valid();
    if (c.conventional) command(NEXT_PERSONALITY);
    command(c.window);
    kit::Window* window = open_window(c.window);
    ASSERT_NE(window, nullptr);
    auto& table = dynamic_cast<kit::Table&>(*find_field_by_number(c.table)->field_object);
    C_CP_TABLE& rows = *find_field_by_number(c.table)->item()->as_table();
    const FIELD_DEF& column_def = *find_field_by_number(c.column);
    const int column = column_def.link();
    const int count = rows.get_row_count();
    ASSERT_GE(count, 2) << "the test needs a row to take the deleted one's place";
    auto* choices =
        dynamic_cast<kit::ListBox*>(window->find("WFI_" + std::string(column_def.name)));
    ASSERT_NE(choices, nullptr);
    auto* cell = qobject_cast<QComboBox*>(choices->widget());
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(cell->isEnabled());

    click_row(*window, 0);
    QApplication::setActiveWindow(cell->window());
    cell->setFocus();
    pump();
    ASSERT_EQ(table.current_record(), 0);
    QTest::keyClick(cell, Qt::Key_D, Qt::AltModifier);
    pump();
    ASSERT_EQ(rows.get_row_count(), count - 1);
    ASSERT_EQ(table.current_record(), 0);
    ASSERT_EQ(QApplication::focusWidget(), cell);

    const long before = rows.get_cell_value(0, column);
    const bool down = cell->currentIndex() + 1 < cell->count();
    QTest::keyClick(cell, down ? Qt::Key_Down : Qt::Key_Up);
    pump();
    ASSERT_NE(choices->current(), nullptr);
    const long chosen = choices->current()->value();
    ASSERT_NE(chosen, before) << "nothing else was chosen";
    EXPECT_EQ(rows.get_cell_value(0, column), chosen);
    EXPECT_EQ(shown(), std::vector<int>{});

    // Its list opened, the entry before highlighted again: Enter chooses it
    // there and Escape throws the highlight away; either closes the list and
    // nothing else.
    for (const auto& [key, takes] : {std::pair{Qt::Key_Escape, false}, std::pair{Qt::Key_Return, true}}) {
      SCOPED_TRACE(takes ? "Enter" : "Escape");
      QTest::keyClick(cell, Qt::Key_Down, Qt::AltModifier);
      const QPointer<QWindow> list = cell->view()->window()->windowHandle();
      ASSERT_TRUE(list && list->isVisible());
      QTest::keyClick(list, down ? Qt::Key_Up : Qt::Key_Down);
      pump();
      QTest::keyClick(list, key);
      pump();
      ASSERT_EQ(open_window(c.window), window) << "the window closed";
      EXPECT_FALSE(list->isVisible());
      EXPECT_EQ(rows.get_cell_value(0, column), takes ? before : chosen);
      EXPECT_EQ(shown(), std::vector<int>{});
    }
    app().windows().close(window);
    pump();
    port.boxes.clear();
  }
};

using DealerTableChoices = TableChoices;

TEST_F(DealerTableChoices, AChoiceAfterADeleteIsStoredInTheRowThatTookItsPlace) {
  const CHOICE_COLUMN columns[] = {
      {"own group numbers", 20010, F_OWN_GROUP_NUMBERS, F_OWN_GROUP_CALLABLE, false},
      {"conventional channels", 20012, F_CONVENTIONAL_PERSONALITIES, F_CONV_PERS_RX_PL, true},
  };
  for (const CHOICE_COLUMN& c : columns) check(c);
}

// The network's tables take changes in the planner only.
class PlannerTableChoices : public TableChoices {
 protected:
  EDITION edition() const override { return network_program_edition(); }
  void load_valid() override { load("v7-valid.img", SCOPE_NETWORK, "planned.net"); }
};

TEST_F(PlannerTableChoices, AChoiceAfterADeleteIsStoredInTheRowThatTookItsPlace) {
  const CHOICE_COLUMN columns[] = {
      {"access authorisation", 20018, F_ACCESS_AUTHORISATION, F_ACCESS_AUTH_NETWORK, false},
      {"control channels", 20019, F_CONTROL_CHANNEL_LIST, F_CONTROL_CHANNEL_SHARED, false},
  };
  for (const CHOICE_COLUMN& c : columns) check(c);
}

}  // namespace
}  // namespace table_choices_test
