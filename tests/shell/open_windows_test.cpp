// Data windows open at once over one codeplug, as a technician works: each
// window's Cancel puts back exactly what it changed (what its questions reset
// included) and its OK confirms exactly that; the personality list beside
// them changes only its own; windows that close without their OK leave what
// they held in the data, which has then changed.
#include <QLineEdit>
#include <functional>
#include <ostream>
#include <string>

#include "codeplug/cp_table.h"
#include "codeplug/field_def.h"
#include "codeplug/field_ids.h"
#include "editor/conv_details_window.h"
#include "editor/data_window.h"
#include "kit/ui/table.h"
#include "shell/loaded_data.h"
#include "shell_windows.h"

namespace open_windows_test {
namespace {

constexpr int MPT_PERSONALITY = 20007;
constexpr int CALL_TIMERS = 20008;
constexpr int OWN_GROUPS = 20010;
constexpr int SHORT_FORMS = 20011;
constexpr int ADDRESS_BOOK = 20201;
constexpr int PERSONALITIES = 20202;
constexpr int GROUP = 3;  // the own group numbers' Group column
constexpr int NAME = 1;   // the address book's Name column

C_CODE& item(C_CODEPLUG& cp, int field) { return *cp.find_item(field); }
C_CP_TABLE& table(C_CODEPLUG& cp, int field) { return *cp.find_item(field)->as_table(); }

class OpenWindows : public SHELL_WINDOWS {
 public:
  C_MAIN_WINDOW& main_window() { return *main; }
  // The table's row (from 0) becomes current, as Up and Down make it.
  static void choose_row(int id, int row) {
    auto* rows = dynamic_cast<kit::Table*>(open_window(id)->find(dynamic_cast<C_DATA_WINDOW*>(open_window(id))->table_field_name()));
    ASSERT_NE(rows, nullptr);
    rows->set_current_record(row);
    pump();
  }
  // Opens the window by its command; nullptr when it did not open.
  kit::Window* open(int id) {
    command(id);
    kit::Window* window = open_window(id);
    EXPECT_NE(window, nullptr) << id;
    return window;
  }
  C_DATA_WINDOW& data_window(int id) { return *dynamic_cast<C_DATA_WINDOW*>(open_window(id)); }
  // Types into a field of the window (the line of a spin field) and leaves it by Tab.
  void type(int id, const char* field, const char* text) {
    app().windows().bring_to_front(open_window(id));
    pump();
    kit::WindowObject* object = open_window(id)->find(field);
    ASSERT_NE(object, nullptr) << field;
    if (!qobject_cast<QLineEdit*>(object->widget()) && object->first_child()) object = object->first_child();
    type_into(*object, text, Qt::Key_Tab);
  }
  // Types into a cell of the window's table, in that row (from 0).
  void type_cell(int id, int row, const char* column, const char* text) {
    click_row(*open_window(id), row);
    type(id, column, text);
  }
  // Clicks a button of the window, which comes to the front first, as a click brings it.
  void button(int id, const char* name) {
    app().windows().bring_to_front(open_window(id));
    pump();
    press(*open_window(id), name);
  }

  // Row 2's group 95 in the own group numbers, not confirmed; then three-digit
  // groups in the MPT personality, whose question's OK resets every group.
  void group_95_then_three_digits() {
    load("v7-valid.img");
    ASSERT_NE(open(OWN_GROUPS), nullptr);
    type_cell(OWN_GROUPS, 1, "WFI_OWN_GROUP_GROUP", "95");
    ASSERT_NE(open(MPT_PERSONALITY), nullptr);
    type(MPT_PERSONALITY, "WFI_TWO_THREE_DIGIT_GROUP_DIAL", "3");
  }
  long group(C_CODEPLUG& cp, int row) { return table(cp, F_OWN_GROUP_NUMBERS).get_cell_value(row, GROUP); }
  std::string name(C_CODEPLUG& cp, int row) { return table(cp, F_ADDRESS_BOOK).get_cell_string(row, NAME); }
};

// One window of a pair: how it is opened and edited, and what its edit left
// in a codeplug (true: the edit's value is there).
struct WINDOW_EDIT {
  std::string what;
  int id;
  std::function<void(OpenWindows&)> edit;
  std::function<bool(OpenWindows&, C_CODEPLUG&)> holds;
};

struct PAIR {
  WINDOW_EDIT a;
  WINDOW_EDIT b;
  bool enhanced_short_forms_off = false;
};

// "<window A>_and_<window B>" as the test's name says it.
std::string pair_name(const ::testing::TestParamInfo<PAIR>& info) {
  return std::to_string(info.param.a.id) + "_and_" + std::to_string(info.param.b.id);
}

// Printed by the windows' ids.
void PrintTo(const PAIR& pair, std::ostream* out) { *out << pair_name({pair, 0}); }

class WindowPairs : public OpenWindows, public ::testing::WithParamInterface<PAIR> {
 protected:
  // Two windows edit, one cancels, the other confirms, in both orders: the
  // cancelled edit is gone, the confirmed one kept, in the data worked on and
  // in what OK confirmed; the data changed.
  void cancel_one_confirm_the_other() {
    const PAIR& pair = GetParam();
    for (const bool a_cancels : {true, false}) {
      SCOPED_TRACE(a_cancels ? "A cancels, B confirms" : "B cancels, A confirms");
      load_data();
      if (pair.enhanced_short_forms_off)
        for (C_CODEPLUG* cp : {&current_codeplug(), &backup_codeplug()}) item(*cp, F_SHORTFORM_ENHANCED_ENABLED).set_value(0);
      main->modified = 0;
      for (const WINDOW_EDIT* w : {&pair.a, &pair.b}) {
        ASSERT_NE(open(w->id), nullptr);
        w->edit(*this);
        ASSERT_TRUE(w->holds(*this, current_codeplug())) << w->what;
      }
      const WINDOW_EDIT& cancelled = a_cancels ? pair.a : pair.b;
      const WINDOW_EDIT& confirmed = a_cancels ? pair.b : pair.a;
      button(cancelled.id, "BTN_CANCEL");
      EXPECT_EQ(open_window(cancelled.id), nullptr);
      EXPECT_FALSE(cancelled.holds(*this, current_codeplug())) << cancelled.what;
      EXPECT_TRUE(confirmed.holds(*this, current_codeplug())) << confirmed.what;
      button(confirmed.id, "BTN_OK");
      EXPECT_EQ(open_window(confirmed.id), nullptr);
      EXPECT_TRUE(confirmed.holds(*this, current_codeplug())) << confirmed.what;
      EXPECT_TRUE(confirmed.holds(*this, backup_codeplug())) << confirmed.what;
      EXPECT_FALSE(cancelled.holds(*this, current_codeplug())) << cancelled.what;
      EXPECT_EQ(main->modified, 1);
    }
  }
  virtual void load_data() { load("v7-valid.img"); }
};

TEST_P(WindowPairs, EachCancelUndoesItsOwnAndEachOkKeepsItsOwn) { cancel_one_confirm_the_other(); }

// The planner edits the network windows: they keep their changes apart alike.
class PlannerWindowPairs : public WindowPairs {
 protected:
  EDITION edition() const override { return network_program_edition(); }
  void load_data() override { load("v7-valid.img", SCOPE_NETWORK, "planned.net"); }
};

TEST_P(PlannerWindowPairs, EachCancelUndoesItsOwnAndEachOkKeepsItsOwn) { cancel_one_confirm_the_other(); }

// A whole-number field of a window typed to `value`.
WINDOW_EDIT number_edit(int id, int field, long value) {
  const std::string name = "WFI_" + std::string(find_field_by_number(field)->name);
  return {name.c_str() + 4, id,
          [id, name, value](OpenWindows& t) { t.type(id, name.c_str(), std::to_string(value).c_str()); },
          [field, value](OpenWindows&, C_CODEPLUG& cp) { return item(cp, field).get_value() == value; }};
}

const WINDOW_EDIT TIMER = {"call-in-absence timer 15", CALL_TIMERS,
                           [](OpenWindows& t) { t.type(CALL_TIMERS, "WFI_CALL_IN_ABSENCE_TIMER", "15"); },
                           [](OpenWindows&, C_CODEPLUG& cp) { return item(cp, F_CALL_IN_ABSENCE_TIMER).get_value() == 15; }};
const WINDOW_EDIT GROUP_95 = {"row 2's group 95", OWN_GROUPS,
                              [](OpenWindows& t) { t.type_cell(OWN_GROUPS, 1, "WFI_OWN_GROUP_GROUP", "95"); },
                              [](OpenWindows& t, C_CODEPLUG& cp) { return t.group(cp, 1) == 95; }};
// Three-digit groups: the question's OK resets the highest group and every row's group.
const WINDOW_EDIT THREE_DIGITS = {
    "three-digit groups", MPT_PERSONALITY,
    [](OpenWindows& t) { t.type(MPT_PERSONALITY, "WFI_TWO_THREE_DIGIT_GROUP_DIAL", "3"); },
    [](OpenWindows& t, C_CODEPLUG& cp) {
      return item(cp, F_TWO_THREE_DIGIT_GROUP_DIAL).get_value() == 1 && t.group(cp, 0) == 900 &&
             item(cp, F_HIGHEST_GROUP_NUMBER).get_value() != 99;
    }};
const WINDOW_EDIT BOOK_NAME = {"address book row 1's name ABC", ADDRESS_BOOK,
                               [](OpenWindows& t) { t.type_cell(ADDRESS_BOOK, 0, "WFI_ABK_SHORTFORM_NAME", "ABC"); },
                               [](OpenWindows& t, C_CODEPLUG& cp) { return t.name(cp, 0) == "ABC"; }};
const WINDOW_EDIT SHORT_FORM_NAME = {"short forms' row 2's name XYZ", SHORT_FORMS,
                                     [](OpenWindows& t) { t.type_cell(SHORT_FORMS, 1, "WFI_ABK_SHORTFORM_NAME", "XYZ"); },
                                     [](OpenWindows& t, C_CODEPLUG& cp) { return t.name(cp, 1) == "XYZ"; }};

INSTANTIATE_TEST_SUITE_P(DealerWindows, WindowPairs,
                         ::testing::Values(PAIR{TIMER, GROUP_95}, PAIR{GROUP_95, THREE_DIGITS},
                                           PAIR{BOOK_NAME, SHORT_FORM_NAME, true},
                                           PAIR{SHORT_FORM_NAME, BOOK_NAME, true}),
                         pair_name);
// The timers' TA (120) and the hunt options' NVOTE (16), network windows.
INSTANTIATE_TEST_SUITE_P(PlannerWindows, PlannerWindowPairs,
                         ::testing::Values(PAIR{number_edit(20022, F_TA, 60), number_edit(20015, F_NVOTE, 8)}),
                         pair_name);

// The question's reset is the window's own change: its Cancel puts back the
// highest group and every row's group, and a row's group another window
// changed before stays that window's to confirm.
TEST_F(OpenWindows, ACancelledQuestionsResetIsPutBackAndAnotherWindowsChangeStays) {
  ASSERT_NO_FATAL_FAILURE(group_95_then_three_digits());
  ASSERT_EQ(group(current_codeplug(), 1), 900);
  button(MPT_PERSONALITY, "BTN_CANCEL");
  EXPECT_EQ(item(current_codeplug(), F_TWO_THREE_DIGIT_GROUP_DIAL).get_value(), 0);
  EXPECT_EQ(item(current_codeplug(), F_HIGHEST_GROUP_NUMBER).get_value(), 99);
  EXPECT_EQ((std::vector<long>{group(current_codeplug(), 0), group(current_codeplug(), 1), group(current_codeplug(), 2)}),
            (std::vector<long>{99, 95, 99}));
  EXPECT_TRUE(current_codeplug().validate_personality_parts(nullptr));
  // The window open beside shows the group it holds, and its OK keeps it.
  auto* rows = dynamic_cast<kit::Table*>(open_window(OWN_GROUPS)->find("WFI_OWN_GROUP_NUMBERS"));
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->cell_text(1, GROUP), "95");
  button(OWN_GROUPS, "BTN_OK");
  EXPECT_EQ(open_window(OWN_GROUPS), nullptr);
  EXPECT_EQ(group(backup_codeplug(), 1), 95);
}

// The question's reset confirmed over a row's group another window changed
// ends that change: the other window's Cancel closes it and leaves the
// confirmed groups, which are valid.
TEST_F(OpenWindows, AConfirmedResetEndsAnotherWindowsChangeOfTheSameCell) {
  ASSERT_NO_FATAL_FAILURE(group_95_then_three_digits());
  button(MPT_PERSONALITY, "BTN_OK");
  ASSERT_EQ(open_window(MPT_PERSONALITY), nullptr);
  port.boxes.clear();
  button(OWN_GROUPS, "BTN_CANCEL");
  EXPECT_EQ(shown(), std::vector<int>{});
  EXPECT_EQ(open_window(OWN_GROUPS), nullptr);
  EXPECT_EQ(group(current_codeplug(), 1), 900);
  EXPECT_TRUE(current_codeplug().validate_personality_parts(nullptr));
}

// A change typed in one window shows at once in another showing the same
// table, so that going through its cell there stores nothing older.
TEST_F(OpenWindows, AChangeShowsAtOnceInAnotherWindowOfTheSameTable) {
  load("v7-valid.img");
  for (C_CODEPLUG* cp : {&current_codeplug(), &backup_codeplug()}) item(*cp, F_SHORTFORM_ENHANCED_ENABLED).set_value(0);
  ASSERT_NE(open(SHORT_FORMS), nullptr);
  ASSERT_NE(open(ADDRESS_BOOK), nullptr);
  type_cell(ADDRESS_BOOK, 0, "WFI_ABK_SHORTFORM_NAME", "ABC");
  pump();
  auto* rows = dynamic_cast<kit::Table*>(open_window(SHORT_FORMS)->find("WFI_ADDRESS_BOOK"));
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->cell_text(0, NAME), "ABC");
  // Through the cell by Tab, nothing typed.
  click_row(*open_window(SHORT_FORMS), 0);
  auto* edit = qobject_cast<QLineEdit*>(open_window(SHORT_FORMS)->find("WFI_ABK_SHORTFORM_NAME")->widget());
  ASSERT_NE(edit, nullptr);
  edit->setFocus();
  pump();
  QTest::keyClick(edit, Qt::Key_Tab);
  pump();
  button(SHORT_FORMS, "BTN_OK");
  button(ADDRESS_BOOK, "BTN_OK");
  EXPECT_EQ(name(backup_codeplug(), 0), "ABC");
}

// The personality list cancelled, also after it added a personality, changes
// nothing another window holds: that window's OK keeps it.
TEST_F(OpenWindows, ThePersonalityListsCancelLeavesAnotherWindowsChange) {
  for (const WINDOW_EDIT* other : {&TIMER, &GROUP_95})
    for (const bool added : {false, true}) {
      SCOPED_TRACE(other->what + (added ? ", a personality added" : ", nothing added"));
      load("v7-valid.img");
      const int count = current_codeplug().personality_count();
      ASSERT_NE(open(other->id), nullptr);
      other->edit(*this);
      ASSERT_NE(open(PERSONALITIES), nullptr);
      if (added) button(PERSONALITIES, "BTN_ADD");
      button(PERSONALITIES, "BTN_CANCEL");
      EXPECT_EQ(open_window(PERSONALITIES), nullptr);
      EXPECT_EQ(current_codeplug().personality_count(), count);
      ASSERT_NE(open_window(other->id), nullptr);
      EXPECT_TRUE(other->holds(*this, current_codeplug()));
      button(other->id, "BTN_OK");
      EXPECT_TRUE(other->holds(*this, current_codeplug()));
      EXPECT_TRUE(other->holds(*this, backup_codeplug()));
      EXPECT_EQ(main->modified, 1);
    }
}

// Windows that close without their OK (the personality list's OK choosing
// another personality, Next personality, a network file opened) leave what
// they held in the data, which has changed: the next load asks.
TEST_F(OpenWindows, AChangeHeldAsTheWindowsCloseIsKeptAndAskedAbout) {
  struct CASE {
    const char* way;
    std::function<void(OpenWindows&)> close;
    int personality;  // where the change is afterwards
  };
  const CASE cases[] = {
      {"the personality list chooses personality 2",
       [](OpenWindows& t) {
         ASSERT_NE(t.open(PERSONALITIES), nullptr);
         t.choose_row(PERSONALITIES, 1);
         t.button(PERSONALITIES, "BTN_OK");
       },
       1},
      {"next personality", [](OpenWindows&) { command(main_event::next_personality); }, 1},
      {"a network file opened",
       [](OpenWindows& t) { t.main_window().on_data_loaded(SCOPE_NETWORK, SOURCE_FILE, "other.net"); }, 0},
  };
  for (const WINDOW_EDIT* held : {&TIMER, &GROUP_95})
    for (const CASE& c : cases) {
      SCOPED_TRACE(held->what + ", " + c.way);
      load("v7-valid.img");
      main->modified = 0;
      ASSERT_GE(current_codeplug().personality_count(), 2);
      ASSERT_NE(open(held->id), nullptr);
      held->edit(*this);
      c.close(*this);
      EXPECT_EQ(open_window(held->id), nullptr);
      EXPECT_EQ(main->modified, 1);
      EXPECT_TRUE(main->data_changed());
      EXPECT_EQ(current_codeplug().current_index(), c.personality + 1);
      // The change is in the personality it was made in.
      ASSERT_TRUE(current_codeplug().select_personality(1));
      EXPECT_TRUE(held->holds(*this, current_codeplug()));
    }
}

// What the details of a row took is its conventional personality window's
// change: that window's Cancel puts the row back and marks nothing, its OK
// keeps it and marks the data changed.
TEST_F(OpenWindows, TheDetailsChangeIsItsPersonalityWindowsToConfirm) {
  constexpr int CONVENTIONAL = 20012;
  constexpr int DETAILS = 20107;
  for (const bool accept : {false, true}) {
    SCOPED_TRACE(accept ? "OK" : "Cancel");
    load("v7-valid.img");
    command(main_event::next_personality);  // personality 2 is conventional
    main->modified = 0;
    ASSERT_NE(open(CONVENTIONAL), nullptr);
    C_CP_TABLE& channels = table(current_codeplug(), F_CONVENTIONAL_PERSONALITIES);
    ASSERT_GT(channels.get_row_count(), 0);
    const int column = find_field_by_number(F_DCONV_PERS_CHANNEL_NUMBER)->link();
    const long before = channels.get_cell_value(0, column);
    long min = 0, max = 0, step = 0;
    channels.get_cell_range(min, max, step, 0, column, 0);
    long free = min;
    while (!channels.is_unique(free, 0, column) || free == before) ++free;
    choose_row(CONVENTIONAL, 0);
    command(DETAILS);
    ASSERT_NE(open_window(DETAILS), nullptr);
    type(DETAILS, "WFI_DCONV_PERS_CHANNEL_NUMBER", std::to_string(free).c_str());
    ASSERT_EQ(channels.get_cell_value(0, column), free);
    button(DETAILS, "BTN_OK");
    EXPECT_EQ(open_window(DETAILS), nullptr);
    EXPECT_TRUE(data_window(CONVENTIONAL).modified());
    EXPECT_EQ(main->modified, 0);
    button(CONVENTIONAL, accept ? "BTN_OK" : "BTN_CANCEL");
    EXPECT_EQ(channels.get_cell_value(0, column), accept ? free : before);
    EXPECT_EQ(main->modified, accept ? 1 : 0);
  }
}

// OK on a window whose values are as they were (one typed again as it
// stood) changes nothing: the data is not marked, and nothing is asked.
TEST_F(OpenWindows, OkWithoutAChangeMarksNothing) {
  load("v7-valid.img");
  main->modified = 0;
  ASSERT_NE(open(CALL_TIMERS), nullptr);
  const std::string timer = std::to_string(item(current_codeplug(), F_CALL_IN_ABSENCE_TIMER).get_value());
  type(CALL_TIMERS, "WFI_CALL_IN_ABSENCE_TIMER", timer.c_str());
  EXPECT_FALSE(data_window(CALL_TIMERS).modified());
  button(CALL_TIMERS, "BTN_OK");
  EXPECT_EQ(open_window(CALL_TIMERS), nullptr);
  EXPECT_EQ(main->modified, 0);
  EXPECT_FALSE(main->data_changed());
}

}  // namespace
}  // namespace open_windows_test
