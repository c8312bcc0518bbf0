// An entry a field refuses, in the data windows the main window opens: the
// window stays open with the keyboard on the field and the typed text there,
// whether Enter or a click on OK follows it, and a command that takes the
// typed value first (Save, Write, Previous and Next personality) waits for it
// too.
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTableWidget>

#include <algorithm>
#include <functional>

#include "codeplug/cp_table.h"
#include "codeplug/field_def.h"
#include "codeplug/field_ids.h"
#include "kit/ui/table.h"
#include "tests/shell/shell_windows.h"

namespace refused_entries_test {
namespace {

constexpr int MPT_PERSONALITY_WINDOW = 20007;
constexpr int CALL_TIMERS = 20008;
constexpr int OWN_GROUP_NUMBERS = 20010;
constexpr int SAVE = 20002;
constexpr int WRITE_ALL = 20103;
constexpr int WRITE_BOTH = 20106;
constexpr int NEXT_PERSONALITY = 10023;
constexpr int CONVENTIONAL_PERSONALITY = 20012;
constexpr int CONV_DETAILS = 20107;
constexpr int PREVIOUS_PERSONALITY = 10024;
constexpr int INVALID_ENTRY = 27;
constexpr int CHARACTER_NOT_SHOWN = 917;
constexpr int NOT_A_WHOLE_NUMBER = 919;

class RefusedEntries : public SHELL_WINDOWS {
 protected:
  void SetUp() override {
    SHELL_WINDOWS::SetUp();
    if (HasFatalFailure()) return;
    load("v7-valid.img");
    shown();
  }
  static bool save_window_open() {
    const kit::Window* front = app().windows().front();
    return front && front->title() == "Save file";
  }
  // A click on the main window's button of that name, as the mouse gives it.
  void click(const char* button) const {
    QTest::mouseClick(main->find(button)->widget(), Qt::LeftButton);
    pump();
  }
  static C_CP_TABLE& own_groups(C_CODEPLUG& codeplug) {
    return *codeplug.trunked_item(F_OWN_GROUP_NUMBERS)->as_table();
  }
};

// Each field with an entry it refuses and one it takes; `kept` reads what OK
// then put into backup_codeplug. (Enter in a table is the table's own.)
struct CASE {
  const char* what;
  int window;
  const char* field;
  QString refused;
  QString taken;
  std::function<std::string()> kept;
  int message = INVALID_ENTRY;
};

TEST_F(RefusedEntries, EnterOrOkAfterARefusedEntryKeepsTheWindowAndTheTypedText) {
  const CASE cases[] = {
      {"an integer", CALL_TIMERS, "WFI_CALL_IN_ABSENCE_TIMER", "99", "19",
       [] { return std::to_string(backup_codeplug().trunked_item(F_CALL_IN_ABSENCE_TIMER)->get_value()); }},
      {"letters in an integer", CALL_TIMERS, "WFI_CALL_IN_ABSENCE_TIMER", "ab", "19",
       [] { return std::to_string(backup_codeplug().trunked_item(F_CALL_IN_ABSENCE_TIMER)->get_value()); },
       NOT_A_WHOLE_NUMBER},
      // The euro sign is no character of the radio's texts.
      {"a text", MPT_PERSONALITY_WINDOW, "WFI_INITIAL_TEXT_STRING", "HI \u20AC", "HI",
       [] { return backup_codeplug().trunked_item(F_INITIAL_TEXT_STRING)->get_string(); }, CHARACTER_NOT_SHOWN},
      {"a table cell", OWN_GROUP_NUMBERS, "WFI_OWN_GROUP_GROUP", "99999", "94",
       [] { return std::to_string(own_groups(backup_codeplug()).get_cell_value(0, 3)); }},
  };
  for (const bool by_click : {false, true}) {
    for (const CASE& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << (by_click ? ", OK clicked" : ", Enter"));
      load("v7-valid.img");
      const std::string before = c.kept();
      command(c.window);
      kit::Window* window = open_window(c.window);
      ASSERT_NE(window, nullptr);
      kit::WindowObject& field = *window->find(c.field);
      QLineEdit* edit = type_keys(field, c.refused);
      ASSERT_NE(edit, nullptr);
      if (by_click)
        QTest::mouseClick(window->find("BTN_OK")->widget(), Qt::LeftButton);
      else
        QTest::keyClick(edit, Qt::Key_Return);
      pump();

      // Said once; the window, the text and the keyboard stay; nothing is taken.
      EXPECT_EQ(shown(), std::vector<int>{c.message});
      ASSERT_EQ(open_window(c.window), window);
      EXPECT_EQ(edit->text(), c.refused);
      EXPECT_EQ(QApplication::focusWidget(), edit);
      EXPECT_EQ(c.kept(), before);

      // Corrected, OK takes it and confirms the window.
      type_keys(field, c.taken);
      QTest::mouseClick(window->find("BTN_OK")->widget(), Qt::LeftButton);
      pump();
      EXPECT_EQ(shown(), std::vector<int>{});
      EXPECT_EQ(open_window(c.window), nullptr);
      EXPECT_EQ(c.kept(), c.taken.toStdString());
    }
  }
}

// A field switched off after it refused an entry holds the window no
// longer: OK keeps what is stored.
TEST_F(RefusedEntries, AFieldSwitchedOffDropsItsRefusedEntry) {
  ASSERT_EQ(current_codeplug().trunked_item(F_CALL_IN_ABSENCE_ENABLE)->get_value(), 1);
  command(CALL_TIMERS);
  kit::Window* window = open_window(CALL_TIMERS);
  ASSERT_NE(window, nullptr);
  QLineEdit* edit = type_keys(*window->find("WFI_CALL_IN_ABSENCE_TIMER"), "99");
  ASSERT_NE(edit, nullptr);
  QTest::keyClick(edit, Qt::Key_Tab);
  pump();
  EXPECT_EQ(shown(), std::vector<int>{INVALID_ENTRY});
  EXPECT_EQ(QApplication::focusWidget(), edit);

  // Unticked while the field has the keyboard, which the field then loses.
  press(*window, "WFI_CALL_IN_ABSENCE_ENABLE");
  QTest::mouseClick(window->find("BTN_OK")->widget(), Qt::LeftButton);
  pump();
  EXPECT_EQ(shown(), std::vector<int>{INVALID_ENTRY});  // said again as it was left
  EXPECT_EQ(open_window(CALL_TIMERS), nullptr);
  EXPECT_EQ(backup_codeplug().trunked_item(F_CALL_IN_ABSENCE_ENABLE)->get_value(), 0);
  EXPECT_EQ(backup_codeplug().trunked_item(F_CALL_IN_ABSENCE_TIMER)->get_value(), 60);
}

// A table row left with a refused entry shows what it holds, and OK takes the table.
TEST_F(RefusedEntries, ARowLeftDropsItsRefusedEntry) {
  command(OWN_GROUP_NUMBERS);
  kit::Window* window = open_window(OWN_GROUP_NUMBERS);
  ASSERT_NE(window, nullptr);
  auto& table = dynamic_cast<kit::Table&>(*window->find("WFI_OWN_GROUP_NUMBERS"));
  kit::WindowObject& group = *window->find("WFI_OWN_GROUP_GROUP");
  const auto& columns = table.columns();
  const auto column = static_cast<int>(std::find(columns.begin(), columns.end(), &group) - columns.begin());
  ASSERT_EQ(table.current_record(), 0);
  QLineEdit* edit = type_keys(group, "99999");
  ASSERT_NE(edit, nullptr);
  QTest::keyClick(edit, Qt::Key_Return);
  pump();
  EXPECT_EQ(shown(), std::vector<int>{INVALID_ENTRY});

  table.set_current_record(1);
  pump();
  EXPECT_EQ(table.cell_text(0, column), "99");
  EXPECT_EQ(group.text(), "94");
  QTest::mouseClick(window->find("BTN_OK")->widget(), Qt::LeftButton);
  pump();
  EXPECT_EQ(open_window(OWN_GROUP_NUMBERS), nullptr);
  EXPECT_EQ(own_groups(backup_codeplug()).get_cell_value(0, 3), 99);
}

// Cancel, the title bar's close and Escape each throw a window's edits away
// without judging the value being thrown away: no message, the window
// closes, nothing is stored; also while a refused entry waits there. The
// data is as unchanged as before: nothing marks it changed, and the next
// load asks nothing.
TEST_F(RefusedEntries, CancelCloseAndEscapeThrowARefusedEntryAwayWithoutAWord) {
  const auto close_button = [](kit::Window& window) {
    auto* frame = qobject_cast<QMdiSubWindow*>(window.frame());
    QStyleOptionTitleBar bar;
    bar.initFrom(frame);
    bar.titleBarFlags = frame->windowFlags();
    bar.titleBarState = frame->windowState();
    bar.subControls = QStyle::SC_All;
    const int border = frame->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, frame);
    bar.rect = QRect(border, border, frame->width() - 2 * border,
                     frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, frame));
    return frame->style()->subControlRect(QStyle::CC_TitleBar, &bar, QStyle::SC_TitleBarCloseButton, frame).center();
  };
  const std::pair<const char*, std::function<void(kit::Window&, QLineEdit&)>> ways[] = {
      {"Cancel", [](kit::Window& w, QLineEdit&) { QTest::mouseClick(w.find("BTN_CANCEL")->widget(), Qt::LeftButton); }},
      {"the close button",
       [&](kit::Window& w, QLineEdit&) {
         // The frame finds the button under the pointer as the pointer moves over it.
         QTest::mouseMove(w.frame(), close_button(w));
         QTest::mouseClick(w.frame(), Qt::LeftButton, {}, close_button(w));
       }},
      {"Escape", [](kit::Window&, QLineEdit& edit) { QTest::keyClick(&edit, Qt::Key_Escape); }},
  };
  // Unmarked as no load leaves it, so that a mark left behind shows.
  for (C_CODEPLUG* cp : {&current_codeplug(), &backup_codeplug()}) cp->personality_present().set_value(0);
  for (const bool refused_first : {false, true}) {
    for (const auto& [way, close] : ways) {
      SCOPED_TRACE(testing::Message() << way << (refused_first ? " after a refusal" : ""));
      command(CALL_TIMERS);
      kit::Window* window = open_window(CALL_TIMERS);
      ASSERT_NE(window, nullptr);
      // A change taken by Tab, then one typed and not yet taken.
      type_into(*window->find("WFI_CALL_IN_ABSENCE_TIMER"), "15", Qt::Key_Tab);
      ASSERT_TRUE(main->data_changed());
      QLineEdit* edit = type_keys(*window->find("WFI_CALL_IN_ABSENCE_TIMER"), "99");
      ASSERT_NE(edit, nullptr);
      if (refused_first) {
        QTest::keyClick(edit, Qt::Key_Return);
        pump();
        EXPECT_EQ(shown(), std::vector<int>{INVALID_ENTRY});
      }
      close(*window, *edit);
      pump();
      EXPECT_EQ(shown(), std::vector<int>{});
      EXPECT_EQ(open_window(CALL_TIMERS), nullptr);
      EXPECT_EQ(current_codeplug().trunked_item(F_CALL_IN_ABSENCE_TIMER)->get_value(), 60);
      EXPECT_EQ(main->modified, 0);
      EXPECT_FALSE(main->data_changed());
      for (C_CODEPLUG* cp : {&current_codeplug(), &backup_codeplug()})
        EXPECT_EQ(cp->personality_present().get_value(), 0);
    }
  }
}


// A refused entry takes the keyboard back from the field Tab went on to
// without judging that field: a value stored there that other settings
// refuse now (the conventional channel's receive frequency is beyond the
// model's band) does not take the keyboard back in turn, for ever.
TEST_F(RefusedEntries, ARefusedEntryTakesTheKeyboardBackWithoutJudgingTheNextField) {
  command(NEXT_PERSONALITY);
  command(CONVENTIONAL_PERSONALITY);
  auto* channels = dynamic_cast<kit::Table*>(find_field_by_number(F_CONVENTIONAL_PERSONALITIES)->field_object);
  ASSERT_NE(channels, nullptr);
  channels->set_current_record(0);
  pump();
  command(CONV_DETAILS);
  kit::Window* details = open_window(CONV_DETAILS);
  ASSERT_NE(details, nullptr);
  QLineEdit* channel = type_keys(*details->find("WFI_DCONV_PERS_CHANNEL_NUMBER"), "99999");
  ASSERT_NE(channel, nullptr);
  QTest::keyClick(channel, Qt::Key_Tab);
  for (int events = 0; events < 100; ++events) {
    kit::Event event;
    if (!app().events().get(event, false)) break;
    app().windows().dispatch(event);
  }
  EXPECT_EQ(shown(), std::vector<int>{INVALID_ENTRY});
  EXPECT_EQ(QApplication::focusWidget(), channel);
  EXPECT_EQ(channel->text(), "99999");
}

// A click on another row after a refused entry keeps the entry's row: its
// fields, the keyboard and the row the grid shows as chosen stay there.
TEST_F(RefusedEntries, AClickOnAnotherRowKeepsTheRefusedRowChosen) {
  command(OWN_GROUP_NUMBERS);
  kit::Window* window = open_window(OWN_GROUP_NUMBERS);
  ASSERT_NE(window, nullptr);
  auto& table = dynamic_cast<kit::Table&>(*window->find("WFI_OWN_GROUP_NUMBERS"));
  ASSERT_NE(type_keys(*window->find("WFI_OWN_GROUP_GROUP"), "99999"), nullptr);
  click_row(*window, 1);
  EXPECT_EQ(shown(), std::vector<int>{INVALID_ENTRY});
  EXPECT_EQ(table.current_record(), 0);
  auto* grid = window->widget()->findChild<QTableWidget*>("kit_rows");
  ASSERT_NE(grid, nullptr);
  const QModelIndexList chosen = grid->selectionModel()->selectedRows();
  ASSERT_EQ(chosen.size(), 1);
  EXPECT_EQ(chosen.front().row(), 0);
}

// Save, the radio writes and the personality steps, by their commands or
// the main window's buttons, take the value being typed first; refused, they
// wait for it, and the refusal is said once. The window is on the third
// personality, so that either step could move.
TEST_F(RefusedEntries, SaveWriteAndPersonalityStepsWaitForARefusedEntryToBeCorrected) {
  command(NEXT_PERSONALITY);
  command(NEXT_PERSONALITY);
  ASSERT_EQ(current_codeplug().current_index(), 3);
  command(CALL_TIMERS);
  kit::Window* window = open_window(CALL_TIMERS);
  ASSERT_NE(window, nullptr);
  struct WAY {
    int command;
    const char* button = nullptr;  // clicked instead of the command posted
  };
  const WAY ways[] = {{SAVE},
                      {WRITE_ALL},
                      {WRITE_BOTH},
                      {NEXT_PERSONALITY},
                      {PREVIOUS_PERSONALITY},
                      {NEXT_PERSONALITY, "WFB_PERSONALITY_NEXT"},
                      {PREVIOUS_PERSONALITY, "WFB_PERSONALITY_LAST"}};
  QLineEdit* edit = nullptr;
  for (const WAY& way : ways) {
    SCOPED_TRACE(testing::Message() << way.command << (way.button ? " clicked" : ""));
    edit = type_keys(*window->find("WFI_CALL_IN_ABSENCE_TIMER"), "99");
    ASSERT_NE(edit, nullptr);
    const kit::Window* front = app().windows().front();
    if (way.button)
      click(way.button);
    else
      command(way.command);
    // Only the refusal is said: no save window, no write, no other personality.
    EXPECT_EQ(shown(), std::vector<int>{INVALID_ENTRY});
    EXPECT_EQ(app().windows().front(), front);
    ASSERT_EQ(open_window(CALL_TIMERS), window);
    EXPECT_EQ(edit->text(), "99");
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(current_codeplug().current_index(), 3);
    EXPECT_EQ(current_codeplug().trunked_item(F_CALL_IN_ABSENCE_TIMER)->get_value(), 60);
  }

  // Taken, it is a change the open window has not confirmed: Save asks first.
  type_keys(*window->find("WFI_CALL_IN_ABSENCE_TIMER"), "19");
  command(SAVE);
  EXPECT_EQ(shown(), std::vector<int>{6});
  EXPECT_TRUE(save_window_open());
  EXPECT_EQ(current_codeplug().trunked_item(F_CALL_IN_ABSENCE_TIMER)->get_value(), 19);
}

// The call in absence timer of a personality in the codeplug as it is saved.
long saved_timer(int personality) {
  std::vector<std::uint8_t> image;
  EXPECT_TRUE(current_codeplug().encode_whole_image(image));
  C_CODEPLUG saved(image);
  EXPECT_TRUE(saved.select_personality(personality));
  return saved.trunked_item(F_CALL_IN_ABSENCE_TIMER)->get_value();
}

// A value typed and not yet left goes into the personality it was typed in
// before a step moves on; the other trunked personality keeps its own. The
// first and third personalities are trunked, the second conventional.
TEST_F(RefusedEntries, APersonalityStepTakesTheTypedValueIntoItsOwnPersonality) {
  struct STEP {
    const char* button;
    int from;
    int other;
  };
  for (const STEP step : {STEP{"WFB_PERSONALITY_NEXT", 1, 3}, STEP{"WFB_PERSONALITY_LAST", 3, 1}}) {
    SCOPED_TRACE(step.button);
    load("v7-valid.img");
    while (current_codeplug().current_index() < step.from) command(NEXT_PERSONALITY);
    command(CALL_TIMERS);
    kit::Window* window = open_window(CALL_TIMERS);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(type_keys(*window->find("WFI_CALL_IN_ABSENCE_TIMER"), "19"), nullptr);
    click(step.button);
    EXPECT_EQ(shown(), std::vector<int>{});
    EXPECT_EQ(open_window(CALL_TIMERS), nullptr);
    EXPECT_EQ(current_codeplug().current_index(), 2);
    EXPECT_EQ(saved_timer(step.from), 19);
    EXPECT_EQ(saved_timer(step.other), 60);
  }
}

}  // namespace
}  // namespace refused_entries_test
