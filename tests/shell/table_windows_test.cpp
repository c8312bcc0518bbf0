// Every table window of both programs inside its main window, at its first
// size, after long values and maximised: each column and button shows whole
// and the table takes the room the window has; every data window opens
// whole. A picture of each goes to output/table_windows/ or
// output/data_windows/ for review by eye.
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTableWidget>

#include <algorithm>
#include <functional>
#include <map>

#include "codeplug/codeplug.h"
#include "codeplug/field_def.h"
#include "codeplug/field_ids.h"
#include "editor/data_window.h"
#include "kit/store/object_class.h"
#include "kit/ui/event_source.h"
#include "kit/ui/objects.h"
#include "kit/ui/table.h"
#include "netedition/network_hooks.h"
#include "shell/loaded_data.h"
#include "file_windows.h"
#include "shell_windows.h"
#include "tests/support/shown_whole.h"

namespace table_windows_test {
namespace {

constexpr int NEXT_PERSONALITY = 10023;
constexpr int OWN_GROUPS = 20010;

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
  // The corpus codeplug, with what the dealer's table window of `id` needs
  // to be shown: the codeplug decides between window pairs, and a
  // conventional personality shows its channels.
  void load_for_dealer(int id) {
    load("v7-valid.img");
    if (id == 20118) current_codeplug().find_item(F_NETWORK_DIALLING_PLAN)->set_value(4);
    if (id == 20011) current_codeplug().find_item(F_SHORTFORM_ENHANCED_ENABLED)->set_value(0);
    if (id == 20012) command(NEXT_PERSONALITY);
  }

  // Types into every column of the current row that takes text a value as
  // long as the column takes, and leaves it with Tab.
  static void type_long_values(kit::Window& window) {
    auto* grid = window.widget()->findChild<QTableWidget*>("kit_rows");
    auto* table = grid ? dynamic_cast<kit::Table*>(kit::object_of(grid->parentWidget())) : nullptr;
    if (!table) return;
    for (kit::WindowObject* column : table->columns()) {
      auto* edit = qobject_cast<QLineEdit*>(column->widget());
      if (!edit || edit->isReadOnly() || !edit->isEnabled() || !edit->isVisible() ||
          column->class_id() != kit::class_id::string)
        continue;
      type_into(*column, QString(std::min(edit->maxLength(), 40), 'W'), Qt::Key_Tab);
    }
  }

  // Opens the window of `id` on the corpus codeplug, with what it needs set
  // first, and checks it at its first size, after long values were typed
  // into its table, and maximised.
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
    type_long_values(*window);
    QTest::qWait(5);
    EXPECT_EQ(shown_whole::cut_objects(*window, shown_whole::Texts::may_be_elided), std::vector<std::string>{})
        << "after long values";
    save_picture(main->widget(), "table_windows/" + name + "_long_values");
    static_cast<QMdiSubWindow*>(window->frame())->showMaximized();
    pump();
    QTest::qWait(5);
    EXPECT_EQ(shown_whole::cut_objects(*window), std::vector<std::string>{}) << "maximised";
    EXPECT_GT(grid->height(), first_height) << "the rows take the room the window has";
    save_picture(main->widget(), "table_windows/" + name + "_maximised");
    app().windows().close(window);
    pump();
    port.boxes.clear();
  }
};

using DealerTableWindows = TableWindowsShown;

TEST_F(DealerTableWindows, EveryColumnAndButtonShowsWholeAtTheFirstSizeAndMaximised) {
  const std::vector<int> ids = table_window_ids();
  EXPECT_EQ(ids.size(), 14u);
  for (int id : ids) {
    load_for_dealer(id);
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

// Every data window of both programs, opened in the main window at its first
// size, opens whole: its fields unscrolled, its buttons and the range lines
// below them in view. A picture of each goes to output/data_windows/.
class DataWindowsShown : public SHELL_WINDOWS {
 protected:
  // The corpus codeplug as the program's own scope loads it, everything else
  // closed first; the MPT network window of the older layout gets a codeplug
  // of that version.
  void load_for(int id, int scope, const std::string& name) {
    main->close_other_windows();
    empty_codeplugs();
    if (id == 20014) current_codeplug().set_version(4);
    load(id == 20014 ? "v4-valid-both-kinds.img" : "v7-valid.img", scope, name);
  }

  // `prepare` loads what the window of that id needs.
  void check_windows(const std::string& program, const std::function<void(int)>& prepare) {
    fs::create_directories(fs::path(QPA_TEST_OUTPUT_DIR) / "data_windows");
    std::vector<WINDOW_DEF> defs;
    for (const WINDOW_DEF& def : window_table())
      if (def.kind == WINDOW_KIND_NETWORK || def.kind == WINDOW_KIND_PERSONALITY || def.kind == WINDOW_KIND_DETAILS)
        defs.push_back(def);
    EXPECT_GT(defs.size(), 10u);
    int entered = 0;  // windows that open with the keyboard on a number field
    for (const WINDOW_DEF& def : defs) {
      SCOPED_TRACE(std::string(def.name));
      prepare(def.id);
      data_window_cascade() = 0;  // each opens alone, as the first window opens
      command(def.id);
      kit::Window* window = open_window(def.id);
      ASSERT_NE(window, nullptr) << "did not open";
      QTest::qWait(5);
      pump();
      // The number field with the keyboard as the window opens was entered
      // as one entered by Tab is: it shows its range.
      kit::WindowObject* field = kit::object_of(QApplication::focusWidget());
      const kit::WindowObject* min = window->find("WFP_MIN");
      if (field && min && field->window() == window &&
          (field->class_id() == kit::class_id::integer || field->class_id() == kit::class_id::time ||
           field->class_id() == kit::class_id::real)) {
        EXPECT_NE(min->text(), "") << field->name() << " was not entered";
        ++entered;
      }
      // The MPT network windows' choices are taller than a screen: their fields scroll.
      const bool taller_than_a_screen = def.id == 20014 || def.id == 20070;
      EXPECT_EQ(shown_whole::cut_objects(*window),
                taller_than_a_screen ? std::vector<std::string>{"the fields scroll"} : std::vector<std::string>{});
      save_picture(main->widget(), "data_windows/" + program + "_" + std::string(def.name));
      main->close_other_windows();
      pump();
      port.boxes.clear();
    }
    EXPECT_GT(entered, 3);
  }
};

using DealerDataWindows = DataWindowsShown;

TEST_F(DealerDataWindows, EveryDataWindowOpensWholeAtTheMainWindowsFirstSize) {
  check_windows("dealertool", [this](int id) {
    load_for(id, 1, "radio.rad");
    if (id == 20117 || id == 20118) current_codeplug().find_item(F_NETWORK_DIALLING_PLAN)->set_value(4);
    if (id == 20011) current_codeplug().find_item(F_SHORTFORM_ENHANCED_ENABLED)->set_value(0);
    if (id == 20012 || id == 20203 || id == 20107) command(NEXT_PERSONALITY);
    if (id == 20107) {
      command(20012);
      auto* table = dynamic_cast<kit::Table*>(find_field_by_number(F_CONVENTIONAL_PERSONALITIES)->field_object);
      ASSERT_NE(table, nullptr);
      table->set_current_record(0);
      pump();
    }
  });
}

// A network window in the dealer program is view-only: its fields that take
// the keyboard and those that do not look alike, and unlike a field that can
// be changed.
TEST_F(DealerDataWindows, EveryFieldTheUserCannotChangeLooksTheSame) {
  load("v7-valid.img");
  command(20070);
  kit::Window* window = open_window(20070);
  ASSERT_NE(window, nullptr);
  QTest::qWait(5);
  // The field's background inside its frame, away from its text.
  const auto background = [](QLineEdit& edit) { return edit.grab().toImage().pixelColor(3, 3); };
  std::map<std::string, int> looks;  // each look, by how many fields have it
  int read_only = 0;
  int disabled = 0;
  for (QLineEdit* edit : window->widget()->findChildren<QLineEdit*>()) {
    if (!edit->isVisible() || edit->objectName().isEmpty()) continue;
    ASSERT_TRUE(edit->isReadOnly() || !edit->isEnabled()) << edit->objectName().toStdString();
    read_only += edit->isEnabled();
    disabled += !edit->isEnabled();
    ++looks[background(*edit).name().toStdString()];
  }
  ASSERT_GT(read_only, 0);
  ASSERT_GT(disabled, 0);
  EXPECT_EQ(looks.size(), 1u) << "backgrounds: " << ::testing::PrintToString(looks);
  QLineEdit changeable;
  changeable.resize(100, changeable.sizeHint().height());
  EXPECT_EQ(looks.count(background(changeable).name().toStdString()), 0u);
}

class PlannerDataWindows : public DataWindowsShown {
 protected:
  EDITION edition() const override { return network_program_edition(); }
};

TEST_F(PlannerDataWindows, EveryDataWindowOpensWholeAtTheMainWindowsFirstSize) {
  check_windows("netplanner", [this](int id) { load_for(id, SCOPE_NETWORK, "planned.net"); });
}

// Every table of both programs worked by keys, in each cell that takes
// typing or a choice: a cell entered by keys (Tab, Shift+Tab, Up, Down, Page
// Up, Page Down, Add, Delete, the window opening there) has its whole text
// chosen, so that typing replaces it; Page Up and Page Down move the row from
// a cell of choices too and change no choice; and a letter typed in a cell
// of choices right after another does what it does typed alone.
class TableCellKeys : public TableWindowsShown {
 protected:
  struct CHECKED {
    int entered = 0;  // moves into a text cell checked
    int paged = 0;    // cells of choices paged from
    int lettered = 0;  // cells of choices given two letters at once
  };

  static kit::Table* table_in(kit::Window& window) {
    auto* grid = window.widget()->findChild<QTableWidget*>("kit_rows");
    return grid ? dynamic_cast<kit::Table*>(kit::object_of(grid->parentWidget())) : nullptr;
  }
  static long cell(const kit::Table& table, int row, const kit::WindowObject& column) {
    C_CP_TABLE* rows = find_field_by_name(table.name())->item()->as_table();
    return rows->get_cell_value(row, find_field_by_name(column.name())->link());
  }
  // Whether the field with the keyboard is a text cell whose whole text is chosen.
  static bool text_chosen() {
    auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    return edit && !edit->text().isEmpty() && edit->selectedText() == edit->text();
  }
  static bool takes_typing(const kit::WindowObject& column) {
    auto* edit = qobject_cast<QLineEdit*>(column.widget());
    return edit && edit->isEnabled() && !edit->isReadOnly();
  }
  // A key in the field with the keyboard, after its text was left unchosen.
  static void key(Qt::Key key, Qt::KeyboardModifiers held = Qt::NoModifier) {
    if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget())) edit->deselect();
    QTest::keyClick(QApplication::focusWidget(), key, held);
    pump();
  }

  void text_cells(kit::Window& window, kit::Table& table, CHECKED& checked) {
    for (std::size_t c = 0; c < table.columns().size(); ++c) {
      kit::WindowObject& column = *table.columns()[c];
      if (!takes_typing(column)) continue;
      SCOPED_TRACE(column.name());
      const int at = static_cast<int>(c);
      ASSERT_TRUE(table.move_to(0, at));
      pump();
      const std::pair<Qt::Key, int> moves[] = {
          {Qt::Key_Down, 1}, {Qt::Key_Up, 0}, {Qt::Key_PageDown, 1}, {Qt::Key_PageUp, 0}};
      for (const auto& [move, row] : moves) {
        key(move);
        EXPECT_EQ(table.current_record(), row) << QTest::toString(QKeySequence(move));
        EXPECT_TRUE(text_chosen()) << "after " << QTest::toString(QKeySequence(move));
        ++checked.entered;
      }
      for (const Qt::KeyboardModifiers held : {Qt::NoModifier, Qt::ShiftModifier}) {
        ASSERT_TRUE(table.move_to(held == Qt::NoModifier ? 0 : 1, at));
        pump();
        key(Qt::Key_Tab, held);
        const kit::WindowObject* now = kit::object_of(QApplication::focusWidget());
        if (!now || now->parent() != table.record() || !takes_typing(*now)) continue;
        EXPECT_TRUE(text_chosen()) << "after Tab" << (held == Qt::NoModifier ? "" : " with Shift");
        ++checked.entered;
      }
    }
    // Add and Delete leave the keyboard in a cell of the row they bring.
    for (const char* button : {"BTN_ADD", "BTN_DELETE"}) {
      kit::WindowObject* pressed = window.find(button);
      if (!pressed || !pressed->widget()->isEnabled() || table.columns().empty()) continue;
      ASSERT_TRUE(table.move_to(0, 0));
      pump();
      if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget())) edit->deselect();
      const int rows = table.record_count();
      port.answers = {BOX_ANSWER_OK};
      press(window, button);
      port.boxes.clear();
      // A table may refuse another row or one fewer: nothing moves then.
      const kit::WindowObject* now = kit::object_of(QApplication::focusWidget());
      if (table.record_count() == rows || !now || now->parent() != table.record() || !takes_typing(*now)) continue;
      EXPECT_TRUE(text_chosen()) << "after " << button;
      ++checked.entered;
    }
  }

  void choice_cells(kit::Table& table, CHECKED& checked) {
    for (kit::WindowObject* column : table.columns()) {
      auto* combo = qobject_cast<QComboBox*>(column->widget());
      if (!combo || !combo->isEnabled() || table.record_count() < 2) continue;
      SCOPED_TRACE(column->name());
      const int at = static_cast<int>(std::find(table.columns().begin(), table.columns().end(), column) -
                                      table.columns().begin());
      ASSERT_TRUE(table.move_to(0, at));
      pump();
      const long first = cell(table, 0, *column), second = cell(table, 1, *column);
      QTest::keyClick(combo, Qt::Key_PageDown);
      pump();
      EXPECT_EQ(table.current_record(), 1);
      QTest::keyClick(combo, Qt::Key_PageUp);
      pump();
      EXPECT_EQ(table.current_record(), 0);
      EXPECT_EQ(cell(table, 0, *column), first);
      EXPECT_EQ(cell(table, 1, *column), second);
      ++checked.paged;
      // Row 1's choice and row 2's, each the one entry of the list that
      // begins with its letter: row 2's letter typed at once after row 1's
      // chooses row 2's entry.
      const auto initial = [column](long value) {
        const kit::WindowObject* item = column->find("WFB_" + std::to_string(value));
        const QString text = item ? QString::fromStdString(item->text()).toLower() : QString();
        return text.isEmpty() ? QChar() : text.front();
      };
      const auto alone = [column](QChar letter) {
        return std::count_if(column->children().begin(), column->children().end(), [letter](const auto& item) {
          return QString::fromStdString(item->text()).toLower().startsWith(letter);
        }) == 1;
      };
      const QChar a = initial(first), b = initial(second);
      if (first == second || a.isNull() || b.isNull() || a == b || !alone(a) || !alone(b)) continue;
      QTest::keyClick(combo, a.toLatin1());
      QTest::keyClick(combo, b.toLatin1());
      pump();
      EXPECT_EQ(cell(table, 0, *column), second) << "typed " << a.toLatin1() << b.toLatin1();
      ++checked.lettered;
    }
  }

  // Opens every table window, each on what `prepare` loads for it, and
  // hands it to `work` with the keyboard where it opens.
  void each_table_window(const std::function<void(int)>& prepare,
                         const std::function<void(kit::Window&, kit::Table&)>& work) {
    for (int id : table_window_ids()) {
      prepare(id);
      command(id);
      kit::Window* window = open_window(id);
      if (!window) {
        ADD_FAILURE() << "window " << id << " did not open";
        continue;
      }
      SCOPED_TRACE(window->name());
      QApplication::setActiveWindow(main->widget());
      pump();
      if (kit::Table* table = table_in(*window))
        work(*window, *table);
      else
        ADD_FAILURE() << "no table";
      app().windows().close(window);
      pump();
      port.boxes.clear();
    }
  }

  CHECKED work_every_table(const std::function<void(int)>& prepare) {
    CHECKED checked;
    int opened_in_a_cell = 0;
    each_table_window(prepare, [&](kit::Window& window, kit::Table& table) {
      // The window opening with the keyboard in a text cell.
      if (const kit::WindowObject* now = kit::object_of(QApplication::focusWidget());
          now && now->parent() == table.record() && takes_typing(*now)) {
        EXPECT_TRUE(text_chosen()) << "as the window opened";
        ++opened_in_a_cell;
      }
      if (table.record_count() >= 2) {
        text_cells(window, table, checked);
        if (table_in(window) == &table) choice_cells(table, checked);
      }
    });
    EXPECT_GT(opened_in_a_cell + checked.entered, 0);
    return checked;
  }
};

TEST_F(TableCellKeys, DoWhatTheySayInEveryTableOfTheDealerProgram) {
  const CHECKED checked = work_every_table([this](int id) { load_for_dealer(id); });
  EXPECT_GT(checked.entered, 20);
  EXPECT_GE(checked.paged, 3);
  EXPECT_GE(checked.lettered, 1);
}

class PlannerTableCellKeys : public TableCellKeys {
 protected:
  EDITION edition() const override { return network_program_edition(); }
};

TEST_F(PlannerTableCellKeys, DoWhatTheySayInEveryTableOfThePlanner) {
  const CHECKED checked = work_every_table([this](int) { load("v7-valid.img", SCOPE_NETWORK, "planned.net"); });
  EXPECT_GT(checked.entered, 5);
  EXPECT_GE(checked.paged, 1);
}

// Add and Delete by their keys (Alt+A, Alt+D) from a number cell of every
// table of both programs: the range lines tell of the cell the keyboard is in
// then, in the row it is in, as they do when the keyboard comes to that cell
// anew; and a row deleted leaves the window its size.
class RangeAfterAddAndDelete : public TableCellKeys {
 protected:
  static std::vector<std::string> range_lines(kit::Window& window) {
    std::vector<std::string> lines;
    for (const char* name : {"WFP_MIN", "WFP_MAX", "WFP_STEP"})
      if (const kit::WindowObject* line = window.find(name)) lines.push_back(line->text());
    return lines;
  }
  // The range lines once the keyboard went from its cell to a button and back.
  static std::vector<std::string> range_lines_anew(kit::Window& window) {
    QWidget* cell = QApplication::focusWidget();
    window.find("BTN_OK")->widget()->setFocus(Qt::TabFocusReason);
    pump();
    cell->setFocus(Qt::TabFocusReason);
    pump();
    return range_lines(window);
  }
  static void alt_key(Qt::Key key) {
    QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
    pump();
  }

  // The number of checks whose cell has a range.
  int check_every_table(const std::function<void(int)>& prepare) {
    int ranged = 0;
    each_table_window(prepare, [&](kit::Window& window, kit::Table& table) {
      const auto number = std::find_if(table.columns().begin(), table.columns().end(), [](kit::WindowObject* c) {
        return c->class_id() != kit::class_id::string && qobject_cast<QLineEdit*>(c->widget()) && takes_typing(*c);
      });
      if (!window.find("WFP_MIN") || !window.find("BTN_DELETE") || number == table.columns().end() ||
          table.record_count() < 2)
        return;
      const int column = static_cast<int>(number - table.columns().begin());
      for (const Qt::Key key : {Qt::Key_D, Qt::Key_A}) {
        SCOPED_TRACE(key == Qt::Key_D ? "Alt+D" : "Alt+A");
        EXPECT_TRUE(table.move_to(1, column));
        pump();
        const QSize size = window.frame()->size();
        alt_key(key);
        if (key == Qt::Key_D) EXPECT_EQ(window.frame()->size(), size);
        const std::vector<std::string> shown = range_lines(window);
        EXPECT_EQ(shown, range_lines_anew(window));
        ranged += !shown.at(0).empty();
      }
    });
    return ranged;
  }
};

TEST_F(RangeAfterAddAndDelete, TellOfTheCellWithTheKeyboardInTheDealerProgram) {
  EXPECT_GE(check_every_table([this](int id) { load_for_dealer(id); }), 6);
}

class PlannerRangeAfterAddAndDelete : public RangeAfterAddAndDelete {
 protected:
  EDITION edition() const override { return network_program_edition(); }
};

TEST_F(PlannerRangeAfterAddAndDelete, TellOfTheCellWithTheKeyboardInThePlanner) {
  EXPECT_GE(check_every_table([this](int) { load("v7-valid.img", SCOPE_NETWORK, "planned.net"); }), 4);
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
};

// A value longer than its column had room for widens that column only as
// far as the window has room: the columns share the width, the value may be
// elided in its cell, and every column and button stays in view.
TEST_F(TableWindowRows, ALongerValueKeepsEveryColumnAndButtonInView) {
  struct CASE {
    int id;
    const char* field;
    const char* typed;
    bool conventional;
  };
  const CASE cases[] = {
      {20012, "WFI_CONV_PERS_RX", "150.0125", true},
      {20201, "WFI_ABK_SHORTFORM_NAME", "WWWWWWWWWWWWWWWWWWWW", false},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.field);
    load("v7-valid.img");
    if (c.conventional) command(NEXT_PERSONALITY);
    command(c.id);
    kit::Window* window = open_window(c.id);
    ASSERT_NE(window, nullptr);
    QTest::qWait(5);
    ASSERT_EQ(shown_whole::cut_objects(*window), std::vector<std::string>{});
    press(*window, "BTN_ADD");
    type_into(*window->find(c.field), c.typed, Qt::Key_Tab);
    QTest::qWait(5);
    EXPECT_EQ(shown_whole::cut_objects(*window, shown_whole::Texts::may_be_elided), std::vector<std::string>{});
    app().windows().close(window);
    pump();
    port.boxes.clear();
  }
}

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

// A row added is shown with the others: the own group numbers' window grows
// by it while the main window has room, and no scroll bar comes beside the
// rows; with no room left the rows scroll.
TEST_F(TableWindowRows, AnAddedRowIsShownWithTheOthersWhileThereIsRoom) {
  kit::Window* window = open_loaded(OWN_GROUPS);
  ASSERT_NE(window, nullptr);
  pump();
  auto* grid = window->widget()->findChild<QTableWidget*>("kit_rows");
  ASSERT_NE(grid, nullptr);
  const int height = window->frame()->height();
  for (int added = 1; added <= 2; ++added) {
    press(*window, "BTN_ADD");
    QTest::qWait(20);
    pump();
    EXPECT_GT(window->frame()->height(), height) << added;
    EXPECT_FALSE(grid->verticalScrollBar()->isVisible()) << added;
  }
  save_picture(window->frame(), "own_group_numbers_added");
}

// The model numbers take no typing: the current model's row shows as the
// current row of any table does, in the grid's colour of the row chosen, not
// as the grey of a field the user cannot change.
TEST_F(TableWindowRows, ACurrentRowThatTakesNoTypingShowsAsChosen) {
  kit::Window* window = open_loaded(20051);
  ASSERT_NE(window, nullptr);
  pump();
  auto* grid = window->widget()->findChild<QTableWidget*>("kit_rows");
  ASSERT_NE(grid, nullptr);
  auto* model = qobject_cast<QLineEdit*>(window->find("WFD_MODEL_NUMBER")->widget());
  ASSERT_NE(model, nullptr);
  ASSERT_TRUE(model->isVisible());
  EXPECT_TRUE(model->isReadOnly());
  EXPECT_FALSE(model->hasFrame());
  const QPalette::ColorGroup group = QPalette::Active;
  EXPECT_EQ(model->grab().toImage().pixelColor(3, 3), grid->palette().color(group, QPalette::Highlight));
  EXPECT_EQ(model->palette().color(group, QPalette::Text), grid->palette().color(group, QPalette::HighlightedText));
  app().windows().close(window);
  pump();

  // In a row whose other cells take typing, a cell only shown (the ANN fleet
  // type) looks as they do: no cell of its own stands out as chosen.
  load("v7-valid.img");
  current_codeplug().find_item(F_NETWORK_DIALLING_PLAN)->set_value(4);
  command(20118);
  kit::Window* ann = open_window(20118);
  ASSERT_NE(ann, nullptr);
  pump();
  auto* fleet_type = qobject_cast<QLineEdit*>(ann->find("WFI_ANN_OWN_GROUP_FLEET_TYPE")->widget());
  auto* prefix = qobject_cast<QLineEdit*>(ann->find("WFI_ANN_OWN_GROUP_PREFIX")->widget());
  ASSERT_TRUE(fleet_type && prefix);
  ASSERT_TRUE(fleet_type->isReadOnly() && fleet_type->isVisible());
  EXPECT_EQ(fleet_type->palette().color(group, QPalette::Base), prefix->palette().color(group, QPalette::Base));
  EXPECT_EQ(fleet_type->palette().color(group, QPalette::Text), prefix->palette().color(group, QPalette::Text));
}

// A radio read and saved to a file, then the own group numbers opened: the
// group views show the first row's numbers at once, as they do once another
// row and the first were clicked. The save window leaves no window active, so
// no entry into the table shows them.
class GroupViewsAfterSave : public FILE_WINDOWS {};

TEST_F(GroupViewsAfterSave, ShowTheCurrentRowsNumbersWhenTheWindowOpens) {
  struct CASE {
    int id;
    long dialling_plan;
    const char* prefix;
    const char* ident;
  };
  const CASE cases[] = {
      {20010, 0, "WFI_MPT1327_GROUP_PREFIX", "WFI_MPT1327_GROUP_IDENT"},
      {20118, 4, "WFI_ANN_GROUP_PREFIX", "WFI_ANN_GROUP_IDENT"},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.id);
    load("v7-valid.img");
    current_codeplug().find_item(F_NETWORK_DIALLING_PLAN)->set_value(c.dialling_plan);
    C_FILE_SAVE_WINDOW* save = open<C_FILE_SAVE_WINDOW>(SAVE);
    ASSERT_NE(save, nullptr);
    choose(*save, "WFI_FILE_FORMAT", "WFI_FILE_FORMAT_R");
    save->find("WFI_FILENAME")->set_text(std::to_string(c.id) + ".rad");
    press(*save, "BTN_OK");
    ASSERT_FALSE(is_open(save));
    ASSERT_EQ(shown(), std::vector<int>{});

    command(c.id);
    kit::Window* window = open_window(c.id);
    ASSERT_NE(window, nullptr);
    const auto numbers = [&] {
      return std::pair(window->find(c.prefix)->value(), window->find(c.ident)->value());
    };
    const auto at_open = numbers();
    click_row(*window, 1);
    ASSERT_NE(numbers(), at_open) << "the test needs rows of different numbers";
    click_row(*window, 0);
    EXPECT_EQ(at_open, numbers());
    if (c.id == 20010) {
      EXPECT_EQ(at_open, std::pair(127L, 8109L)) << "327 / 6050 / 99";
    }
    app().windows().close(window);
    pump();
  }
}

// The group views show the row the keyboard moves to by Down, Up, Page Down
// and Page Up, as they show the row a click makes current.
TEST_F(TableWindowRows, GroupViewsFollowTheRowTheKeysMoveTo) {
  kit::Window* window = open_loaded(20010);
  ASSERT_NE(window, nullptr);
  const auto numbers = [&] {
    return std::pair(window->find("WFI_MPT1327_GROUP_PREFIX")->value(), window->find("WFI_MPT1327_GROUP_IDENT")->value());
  };
  std::vector<std::pair<long, long>> clicked;
  for (int row : {0, 1}) {
    click_row(*window, row);
    clicked.push_back(numbers());
  }
  ASSERT_NE(clicked[0], clicked[1]) << "the test needs rows of different numbers";
  QWidget* prefix = window->find("WFI_OWN_GROUP_PREFIX")->widget();
  const std::pair<Qt::Key, int> moves[] = {{Qt::Key_Up, 0}, {Qt::Key_Down, 1}, {Qt::Key_PageUp, 0}, {Qt::Key_PageDown, 1}};
  for (const auto& [key, row] : moves) {
    SCOPED_TRACE(row);
    QTest::keyClick(prefix, key);
    pump();
    EXPECT_EQ(numbers(), clicked[static_cast<std::size_t>(row)]);
  }
}

// A click on a cell of another row puts the caret where it was clicked, as
// in any field, and chooses no text: a click left of a number, which stands
// at the cell's right, puts it before the number.
TEST_F(TableWindowRows, AClickOnAnotherRowPutsTheCaretWhereItWasClicked) {
  kit::Window* window = open_loaded(20010);
  ASSERT_NE(window, nullptr);
  auto* grid = window->widget()->findChild<QTableWidget*>("kit_rows");
  auto* table = dynamic_cast<kit::Table*>(kit::object_of(grid->parentWidget()));
  ASSERT_NE(table, nullptr);
  const int group = static_cast<int>(table->columns().size()) - 1;
  auto* edit = qobject_cast<QLineEdit*>(table->columns().back()->widget());
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(table->move_to(0, group));
  pump();
  QApplication::setActiveWindow(grid->window());
  const QRect cell = grid->visualRect(grid->model()->index(1, group));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 3, cell.center().y()));
  pump();
  EXPECT_EQ(table->current_record(), 1);
  ASSERT_EQ(QApplication::focusWidget(), edit);
  EXPECT_FALSE(edit->text().isEmpty());
  EXPECT_EQ(edit->selectedText(), "");
  EXPECT_EQ(edit->cursorPosition(), 0);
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

// A value typed into a cell is taken before a command moves on from it:
// File, Save and a radio write (by their keys the field keeps the keyboard),
// and another data window coming forward. One the cell refuses holds them.
TEST_F(TableWindowRows, ACellBeingTypedIsTakenBeforeSaveWriteOrAnotherWindow) {
  constexpr int CALL_TIMERS = 20008;
  constexpr int SAVE = 20002;
  constexpr int WRITE_ALL = 20103;
  for (const int next : {SAVE, WRITE_ALL, CALL_TIMERS}) {
    for (const char* typed : {"93", "99999"}) {
      SCOPED_TRACE(testing::Message() << next << " after " << typed);
      load("v7-valid.img");
      command(CALL_TIMERS);
      kit::Window* window = open_loaded(OWN_GROUPS);
      ASSERT_NE(window, nullptr);
      C_CP_TABLE& groups = *find_field_by_number(F_OWN_GROUP_NUMBERS)->item()->as_table();
      click_row(*window, 1);
      QLineEdit* edit = type_keys(*window->find("WFI_OWN_GROUP_GROUP"), typed);
      ASSERT_NE(edit, nullptr);
      port.boxes.clear();
      command(next);
      const bool refused = std::string(typed) == "99999";
      EXPECT_EQ(groups.get_cell_value(1, 3), refused ? 94 : 93);
      // Said once when refused (a write without a port says so besides).
      EXPECT_EQ(std::count_if(port.boxes.begin(), port.boxes.end(), [](const SHOWN_BOX& box) { return box.text_number == 27; }),
                refused ? 1 : 0);
      // Refused, the window stays in front with the keyboard in the cell.
      if (refused) {
        EXPECT_EQ(app().windows().front()->title(), main->title());
        EXPECT_EQ(QApplication::focusWidget(), edit);
        EXPECT_EQ(edit->text(), typed);
      }
      main->close_other_windows();
      for (QWidget* widget : QApplication::topLevelWidgets())
        if (kit::Window* other = kit::object_of(widget) ? kit::object_of(widget)->as_window() : nullptr;
            other && other != main && app().windows().is_added(other))
          app().windows().close(other);
      pump();
    }
  }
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
