// Every table window of both programs inside its main window, at its first
// size and maximised: each column and button shows whole and the table takes
// the room the window has. A picture of each goes to
// output/table_windows/ for review by eye.
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTableWidget>

#include <algorithm>
#include <functional>
#include <map>

#include "codeplug/codeplug.h"
#include "codeplug/field_def.h"
#include "codeplug/field_ids.h"
#include "kit/store/object_class.h"
#include "netedition/network_hooks.h"
#include "shell/loaded_data.h"
#include "shell_windows.h"
#include "tests/support/shown_whole.h"

namespace table_windows_test {
namespace {

constexpr int NEXT_PERSONALITY = 10023;

bool holds_a_table(const std::vector<kit::ObjectSpec>& objects) {
  for (const kit::ObjectSpec& o : objects)
    if (o.class_id == kit::class_id::table || holds_a_table(o.objects)) return true;
  return false;
}

// The windows of the program's window table that show a table.
std::vector<int> table_window_ids() {
  std::vector<int> ids;
  for (const WINDOW_DEF& def : window_table())
    if (const kit::WindowSpec* spec = window_storage->window(def.name); spec && holds_a_table(spec->objects))
      ids.push_back(def.id);
  return ids;
}

class TableWindowsShown : public SHELL_WINDOWS {
 protected:
  // Opens the window of `id` on the corpus codeplug, with what it needs set
  // first, and checks it at its first size and maximised.
  void check_window(int id, const std::string& program) {
    fs::create_directories(fs::path(QPA_TEST_OUTPUT_DIR) / "table_windows");
    command(id);
    kit::Window* window = open_window(id);
    ASSERT_NE(window, nullptr) << "window " << id << " did not open";
    const std::string name = program + "_" + window->name();
    SCOPED_TRACE(name);
    auto* grid = window->widget()->findChild<QTableWidget*>("kit_rows");
    ASSERT_NE(grid, nullptr);
    QTest::qWait(5);
    EXPECT_EQ(shown_whole::cut_objects(*window), std::vector<std::string>{}) << "at the first size";
    save_picture(main->widget(), "table_windows/" + name);
    const int first_height = grid->height();
    static_cast<QMdiSubWindow*>(window->frame())->showMaximized();
    pump();
    QTest::qWait(5);
    EXPECT_EQ(shown_whole::cut_objects(*window), std::vector<std::string>{}) << "maximised";
    EXPECT_GT(grid->height(), first_height) << "the rows take the room the window has";
    save_picture(main->widget(), "table_windows/" + name + "_maximised");
    app().windows().close(window);
    pump();
  }
};

using DealerTableWindows = TableWindowsShown;

TEST_F(DealerTableWindows, EveryColumnAndButtonShowsWholeAtTheFirstSizeAndMaximised) {
  // What a window needs shown: the codeplug decides between window pairs,
  // and a conventional personality shows its channels.
  const std::map<int, std::function<void()>> needs = {
      {20118, [] { current_codeplug().find_item(F_NETWORK_DIALLING_PLAN)->set_value(4); }},
      {20011, [] { current_codeplug().find_item(F_SHORTFORM_ENHANCED_ENABLED)->set_value(0); }},
      {20012, [] { command(NEXT_PERSONALITY); }},
  };
  const std::vector<int> ids = table_window_ids();
  EXPECT_EQ(ids.size(), 14u);
  for (int id : ids) {
    load("v7-valid.img");
    if (auto need = needs.find(id); need != needs.end()) need->second();
    check_window(id, "dealertool");
  }
}

class PlannerTableWindows : public TableWindowsShown {
 protected:
  EDITION edition() const override { return network_program_edition(); }
};

TEST_F(PlannerTableWindows, EveryColumnAndButtonShowsWholeAtTheFirstSizeAndMaximised) {
  const std::vector<int> ids = table_window_ids();
  EXPECT_EQ(ids.size(), 5u);
  for (int id : ids) {
    load("v7-valid.img", SCOPE_NETWORK, "planned.net");
    check_window(id, "netplanner");
  }
}

// A table window's rows as the user works them: the window and the main
// window as the program makes them.
class TableWindowRows : public SHELL_WINDOWS {
 protected:
  kit::Window* open_loaded(int id) {
    load("v7-valid.img");
    command(id);
    kit::Window* window = open_window(id);
    EXPECT_NE(window, nullptr) << id;
    return window;
  }
  static void click_row(kit::Window& window, int row) {
    auto* grid = window.widget()->findChild<QTableWidget*>("kit_rows");
    ASSERT_NE(grid, nullptr);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 1)).center());
    pump();
  }
};

// The group ident beside the own group numbers is the current row's, also
// once Add or Delete has made another row current.
TEST_F(TableWindowRows, OwnGroupNumbersShowTheCurrentRowsIdentAfterAddAndDelete) {
  kit::Window* window = open_loaded(20010);
  ASSERT_NE(window, nullptr);
  C_CP_TABLE& groups = *find_field_by_number(F_OWN_GROUP_NUMBERS)->item()->as_table();
  const int fleet = find_field_by_number(F_OWN_GROUP_FLEET)->link();
  const int group = find_field_by_number(F_OWN_GROUP_GROUP)->link();
  const long extra = current_codeplug().find_item(F_TWO_THREE_DIGIT_GROUP_DIAL)->get_value() == 0 ? 810 : 0;
  const auto ident_of = [&](int row) {
    return std::max(0L, 2 * groups.get_cell_value(row, fleet) + groups.get_cell_value(row, group) - 4900 + extra);
  };
  const auto shown = [&] { return window->find("WFI_MPT1327_GROUP_IDENT")->value(); };
  click_row(*window, 1);
  ASSERT_EQ(shown(), ident_of(1));
  const int rows = groups.get_row_count();
  ASSERT_NE(ident_of(rows - 1), ident_of(1)) << "the test needs rows of different idents";

  press(*window, "BTN_ADD");
  ASSERT_EQ(groups.get_row_count(), rows + 1);
  EXPECT_EQ(shown(), ident_of(rows));

  click_row(*window, 1);
  press(*window, "BTN_DELETE");
  ASSERT_EQ(groups.get_row_count(), rows);
  EXPECT_EQ(shown(), ident_of(1));
}

// Enter on a button that has the keyboard presses that button, as on any
// desktop, not the window's OK: on Delete it deletes the row and the window
// stays open.
TEST_F(TableWindowRows, EnterOnDeleteWithTheKeyboardDeletesTheRow) {
  kit::Window* window = open_loaded(20010);
  ASSERT_NE(window, nullptr);
  const C_CP_TABLE& groups = *find_field_by_number(F_OWN_GROUP_NUMBERS)->item()->as_table();
  const int rows = groups.get_row_count();
  click_row(*window, 1);
  QWidget* delete_button = window->find("BTN_DELETE")->widget();
  delete_button->setFocus();
  QTest::keyClick(delete_button, Qt::Key_Return);
  pump();
  EXPECT_EQ(groups.get_row_count(), rows - 1);
  EXPECT_EQ(open_window(20010), window) << "Enter pressed OK";
}

// The personality list's only column shows each personality's kind, which
// no typing changes: it looks as its other rows do, not like a field; the
// line above the table says what its number is.
TEST_F(TableWindowRows, PersonalitiesShowTheirKindReadOnlyAndNameTheCurrentRow) {
  kit::Window* window = open_loaded(20202);
  ASSERT_NE(window, nullptr);
  auto* grid = window->widget()->findChild<QTableWidget*>("kit_rows");
  EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "Kind");
  auto* kind = qobject_cast<QLineEdit*>(window->find("WFI_PERSONALITY_DENOMINATOR")->widget());
  ASSERT_NE(kind, nullptr);
  EXPECT_EQ(kind->text(), "Trunked");
  EXPECT_TRUE(kind->isReadOnly());
  EXPECT_FALSE(kind->hasFrame());
  QTest::keyClicks(kind, "x");
  EXPECT_EQ(kind->text(), "Trunked");

  const int count = current_codeplug().personality_count();
  press(*window, "BTN_ADD");
  ASSERT_EQ(current_codeplug().personality_count(), count + 1);
  EXPECT_EQ(window->find("ROW_NUMBER")->text(), std::to_string(count + 1));
  kit::WindowObject* caption = window->find("ROW_CAPTION");
  ASSERT_NE(caption, nullptr) << "the row number stands alone";
  EXPECT_EQ(caption->text(), "Current row");
  EXPECT_FALSE(kind->hasFrame());
}

}  // namespace
}  // namespace table_windows_test
