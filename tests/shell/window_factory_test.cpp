// The window factory through the main window's commands: the Window menu, the
// pairs of windows the data decides between, the conventional details, the
// dialogs and the checks of the radio write commands.
#include <QMdiSubWindow>
#include <algorithm>

#include "codeplug/cp_table.h"
#include "codeplug/field_def.h"
#include "codeplug/field_ids.h"
#include "editor/conv_details_window.h"
#include "editor/find_field.h"
#include "editor/help_browser.h"
#include "editor/row_bindings.h"
#include "kit/ui/table.h"
#include "shell/config_window.h"
#include "shell/loaded_data.h"
#include "shell/startup_window.h"
#include "shell_windows.h"

namespace window_factory_test {
namespace {

using WindowFactory = SHELL_WINDOWS;

constexpr int CALL_TIMERS = 20008;

C_CODE& item(int field) { return *current_codeplug().find_item(field); }

TEST_F(WindowFactory, EachOpenDataWindowHasOneWindowMenuItemAndSettingsWaitForIt) {
  load("v7-valid.img");
  command(CALL_TIMERS);
  kit::Window* timers = open_window(CALL_TIMERS);
  ASSERT_NE(timers, nullptr);
  EXPECT_EQ(timers->parent(), main);
  command(CALL_TIMERS);
  EXPECT_EQ(open_window(CALL_TIMERS), timers);
  EXPECT_EQ(window_items(), std::vector<std::string>{timers->title()});
  EXPECT_FALSE(enabled("WFM_CONFIGURE"));
  // Sideways scrolling reaches the window the user works in.
  command(20080);
  command(20081);
  EXPECT_EQ(open_window(CALL_TIMERS), timers);
  // An id without a window in its low 16 bits takes nothing away.
  main->remove_window_menu_item(0x30000);
  EXPECT_EQ(window_items().size(), 1u);
  main->widget()->resize(900, 640);
  save_picture(main->widget(), "W_MAIN_DEALER_with_window");

  // Cascading puts each window a line lower and three columns further right.
  command(20009);
  kit::Window* enable = open_window(20009);
  ASSERT_NE(enable, nullptr);
  enable->set_region(timers->region());
  command(10009);
  EXPECT_EQ(timers->region().left, 0);
  EXPECT_EQ(timers->region().top, 0);
  EXPECT_EQ(enable->region().left, 3 * kit::cell_width());
  EXPECT_EQ(enable->region().top, kit::cell_height());
}

// The title bar's close cancels the window: the Window menu loses its one
// item once, and the settings can be opened again.
TEST_F(WindowFactory, ClosingAnEditedDataWindowByItsTitleBarUndoesTheEditAndEmptiesTheMenu) {
  load("v7-valid.img");
  command(CALL_TIMERS);
  kit::Window* timers = open_window(CALL_TIMERS);
  ASSERT_NE(timers, nullptr);
  const long before = item(F_CLIM_ENABLE).get_value();
  press(*timers, "WFI_CLIM_ENABLE");
  ASSERT_NE(item(F_CLIM_ENABLE).get_value(), before);
  EXPECT_EQ(window_of_kind_open(WINDOW_KIND_PERSONALITY), 1);

  auto* frame = qobject_cast<QMdiSubWindow*>(timers->frame());
  ASSERT_NE(frame, nullptr);
  frame->close();
  pump();
  EXPECT_EQ(open_window(CALL_TIMERS), nullptr);
  EXPECT_EQ(item(F_CLIM_ENABLE).get_value(), before);
  EXPECT_EQ(window_items(), std::vector<std::string>{});
  EXPECT_TRUE(enabled("WFM_CONFIGURE"));
  // The change is thrown away whole: the data is as unchanged as before it.
  EXPECT_EQ(main->modified, 0);
  EXPECT_FALSE(main->data_changed());
  EXPECT_EQ(window_of_kind_open(WINDOW_KIND_PERSONALITY), 0);
}

// Two or three windows inside the main window (data windows and the help),
// closed in every order, each by a button or by its title bar: every close
// takes out the Window-menu item of its own window, whichever window was
// opened last, and the settings wait until the last one has gone.
TEST_F(WindowFactory, ClosingAnyWindowTakesOutItsOwnWindowMenuItem) {
  constexpr int CALL_ENABLE = 20009;
  enum class WAY { own_button, cancel_button, title_bar };
  load("v7-valid.img");
  const std::vector<std::vector<int>> sets = {
      {CALL_TIMERS, CALL_ENABLE}, {CALL_TIMERS, HELP_BROWSER}, {CALL_TIMERS, CALL_ENABLE, HELP_BROWSER}};
  const auto window_of = [this](int id) {
    return id == HELP_BROWSER ? (main->help_browser()->shown() ? main->help_browser() : nullptr)
                              : open_window(id);
  };
  for (const std::vector<int>& opened : sets) {
    std::vector<std::size_t> order(opened.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    do {
      for (WAY way : {WAY::own_button, WAY::cancel_button, WAY::title_bar}) {
        SCOPED_TRACE(::testing::Message() << "windows " << ::testing::PrintToString(opened) << " closed in order "
                                          << ::testing::PrintToString(order) << " way " << static_cast<int>(way));
        std::vector<std::string> titles;
        for (int id : opened) {
          command(id == HELP_BROWSER ? 20036 : id);
          ASSERT_NE(window_of(id), nullptr);
          titles.push_back(window_of(id)->title());
        }
        ASSERT_EQ(window_items(), titles);
        std::vector<std::string> open_titles = titles;
        for (std::size_t index : order) {
          kit::Window* window = window_of(opened[index]);
          ASSERT_NE(window, nullptr);
          app().windows().bring_to_front(window);
          pump();
          const bool help = opened[index] == HELP_BROWSER;
          if (way == WAY::title_bar) {
            window->frame()->close();
            pump();
          } else {
            press(*window, help ? "BTN_CLOSE" : way == WAY::own_button ? "BTN_OK" : "BTN_CANCEL");
          }
          EXPECT_EQ(window_of(opened[index]), nullptr);
          std::erase(open_titles, titles[index]);
          EXPECT_EQ(window_items(), open_titles);
          EXPECT_EQ(enabled("WFM_CONFIGURE"), open_titles.empty());
        }
      }
    } while (std::next_permutation(order.begin(), order.end()));
  }
}

TEST_F(WindowFactory, ThePairedCommandsOpenTheWindowTheDataNeeds) {
  load("v7-valid.img");
  struct CASE {
    int command;
    int dialling_plan;
    int opened;
  };
  for (const CASE& c : {CASE{20007, 4, 20117}, CASE{20117, 3, 20007}, CASE{20010, 4, 20118},
                        CASE{20118, 3, 20010}, CASE{20014, 3, 20070}}) {
    SCOPED_TRACE(c.command);
    item(F_NETWORK_DIALLING_PLAN).set_value(c.dialling_plan);
    EXPECT_EQ(main->open_window_for_command(c.command), c.opened);
    pump();
    kit::Window* window = open_window(c.opened);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->name(), find_window_by_id(c.opened)->name);
    main->close_other_windows();
    pump();
  }
}

TEST_F(WindowFactory, DetailsNeedAChosenChannelAndGoWithTheNextPersonality) {
  load("v7-valid.img");
  command(20107);
  EXPECT_EQ(shown(), std::vector<int>{149});
  EXPECT_EQ(open_window(CONV_DETAILS_WINDOW), nullptr);

  command(10023);  // personality 2 is conventional
  ASSERT_EQ(current_codeplug().current_index(), 2);
  command(CONVENTIONAL_PERSONALITY_WINDOW);
  auto* table = dynamic_cast<kit::Table*>(find_field_by_number(F_CONVENTIONAL_PERSONALITIES)->field_object);
  ASSERT_NE(table, nullptr);
  ASSERT_GT(table->record_count(), 0);
  table->set_current_record(0);
  pump();
  command(20107);
  kit::Window* details = open_window(CONV_DETAILS_WINDOW);
  ASSERT_NE(details, nullptr);
  EXPECT_EQ(shown(), std::vector<int>{});
  C_CP_TABLE& channels = *conventional_table();
  const int column = find_field_by_number(F_DCONV_PERS_MONITOR)->link();
  const long monitor = channels.get_cell_value(0, column);
  auto* box = qobject_cast<QAbstractButton*>(find_field_by_number(F_DCONV_PERS_MONITOR)->field_object->widget());
  ASSERT_NE(box, nullptr);
  box->click();
  pump();
  ASSERT_NE(channels.get_cell_value(0, column), monitor);

  // The change stays with personality 2; personality 3 is as it was. The
  // details are modal: Next personality waits until they close.
  C_CODEPLUG expected;
  expected.assign(current_codeplug());
  expected.select_personality(3);
  command(10023);
  ASSERT_EQ(open_window(CONV_DETAILS_WINDOW), details);
  EXPECT_EQ(current_codeplug().current_index(), 2);
  press(*details, "BTN_OK");
  EXPECT_EQ(open_window(CONV_DETAILS_WINDOW), nullptr);
  EXPECT_EQ(open_window(CONVENTIONAL_PERSONALITY_WINDOW), nullptr);
  EXPECT_EQ(current_codeplug().current_index(), 3);
  BYTES made, wanted;
  ASSERT_TRUE(current_codeplug().encode_whole_image(made));
  ASSERT_TRUE(expected.encode_whole_image(wanted));
  EXPECT_EQ(made, wanted);
  // The details are a window of their own on top, not listed inside the main window.
  EXPECT_EQ(window_items(), std::vector<std::string>{});
}

// Conventional channels open the details of their current row by Details
// (Alt+T) or a double click on a row, whose first click makes it current.
// A channel number typed in the row and not yet taken is taken first: the
// details show it. Without a channel there is no row to show (149).
TEST_F(WindowFactory, ConventionalChannelsOpenTheDetailsOfTheirRowByDetailsOrADoubleClick) {
  load("v7-valid.img");
  command(10023);  // personality 2 is conventional
  command(CONVENTIONAL_PERSONALITY_WINDOW);
  kit::Window* channels = open_window(CONVENTIONAL_PERSONALITY_WINDOW);
  ASSERT_NE(channels, nullptr);
  ASSERT_EQ(conventional_table()->get_row_count(), 3);
  kit::WindowObject& channel = *channels->find("WFI_CONV_PERS_CHANNEL_NUMBER");
  const auto details_of_row = [&](int row, long number) {
    C_CONV_DETAILS_WINDOW* details = dynamic_cast<C_CONV_DETAILS_WINDOW*>(open_window(CONV_DETAILS_WINDOW));
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(shown(), std::vector<int>{});
    EXPECT_EQ(details->row(), row);
    EXPECT_EQ(details->find("WFI_ENTRY_NO")->value(), row + 1);
    EXPECT_EQ(details->find("WFI_DCONV_PERS_CHANNEL_NUMBER")->value(), number);
    press(*details, "BTN_CANCEL");
    EXPECT_EQ(open_window(CONV_DETAILS_WINDOW), nullptr);
  };

  click_row(*channels, 1);
  QLineEdit* typed = type_keys(channel, "51");
  ASSERT_NE(typed, nullptr);
  QTest::keyClick(typed, Qt::Key_T, Qt::AltModifier);
  pump();
  EXPECT_EQ(conventional_table()->get_cell_value(1, 0), 51);
  details_of_row(1, 51);

  click_row(*channels, 2);
  QTest::mouseDClick(channel.widget(), Qt::LeftButton);
  pump();
  details_of_row(2, 50);

  press(*channels, "BTN_CANCEL");
  for (C_CODEPLUG* cp : {&current_codeplug(), &backup_codeplug()})
    cp->find_item(F_CONVENTIONAL_PERSONALITIES)->as_table()->clear_rows();
  command(CONVENTIONAL_PERSONALITY_WINDOW);
  channels = open_window(CONVENTIONAL_PERSONALITY_WINDOW);
  ASSERT_NE(channels, nullptr);
  ASSERT_EQ(conventional_row(), -1);
  ASSERT_NE(channels->find("BTN_DETAILS"), nullptr);
  press(*channels, "BTN_DETAILS");
  EXPECT_EQ(shown(), std::vector<int>{149});
  EXPECT_EQ(open_window(CONV_DETAILS_WINDOW), nullptr);
}

TEST_F(WindowFactory, TheLastPersonalityHasNoNextOne) {
  load("v7-valid.img");
  for (int i = 0; i < 3; ++i) command(10023);
  ASSERT_EQ(current_codeplug().current_index(), 4);
  EXPECT_FALSE(enabled("WFB_PERSONALITY_NEXT"));
  EXPECT_TRUE(enabled("WFB_PERSONALITY_LAST"));
  command(10023);
  EXPECT_EQ(current_codeplug().current_index(), 4);
  EXPECT_EQ(text_of("WFD_PERSONALITY_NO"), "4");
  command(10024);
  EXPECT_EQ(text_of("WFD_PERSONALITY_NO"), "3");
}

TEST_F(WindowFactory, DialogsOpenOnTopAndUnavailableOnesSaySo) {
  command(20033);
  EXPECT_EQ(shown(), std::vector<int>{35});
  command(20000);
  EXPECT_EQ(shown(), std::vector<int>{});
  const std::size_t windows = app().windows().count();
  command(FIND_FIELD_WINDOW);
  // Short form dialling of a radio with the enhanced form, which has no window here.
  load("v7-valid.img");
  shown();
  item(F_SHORTFORM_ENHANCED_ENABLED).set_value(1);
  command(20011);
  EXPECT_EQ(shown(), std::vector<int>{35});
  item(F_SHORTFORM_ENHANCED_ENABLED).set_value(0);
  command(20011);
  EXPECT_EQ(shown(), std::vector<int>{});
  EXPECT_NE(open_window(20011), nullptr);
  main->close_other_windows();
  pump();
  EXPECT_NE(dynamic_cast<C_FIND_FIELD*>(app().windows().front()), nullptr);
  command(CONFIGURE_COMMAND);
  EXPECT_NE(dynamic_cast<C_CONFIG_WINDOW*>(app().windows().front()), nullptr);
  command(STARTUP_COMMAND);
  EXPECT_NE(dynamic_cast<C_STARTUP*>(app().windows().front()), nullptr);
  EXPECT_EQ(app().windows().count(), windows + 3);
  EXPECT_EQ(window_items(), std::vector<std::string>{});
}

// Writing to the radio commits the field being edited first, then checks that
// the data is there, that it fits the radio (also for all data) and asks.
TEST_F(WindowFactory, RadioWritesAreCheckedAfterTheFieldIsCommitted) {
  command(20104);
  EXPECT_EQ(shown(), std::vector<int>{125});

  load("v7-valid.img");
  command(CALL_TIMERS);
  kit::Window* timers = open_window(CALL_TIMERS);
  ASSERT_NE(timers, nullptr);
  kit::WindowObject* field = timers->find("WFI_CALL_IN_ABSENCE_TIMER");
  ASSERT_NE(field, nullptr);
  timers->make_current(field);
  const long typed = item(F_CALL_IN_ABSENCE_TIMER).get_value() == 15 ? 16 : 15;
  auto* edit = qobject_cast<QLineEdit*>(field->widget());
  ASSERT_NE(edit, nullptr);
  edit->selectAll();
  QTest::keyClicks(edit, QString::number(typed));
  port.answers = {0};
  command(20104);
  EXPECT_EQ(item(F_CALL_IN_ABSENCE_TIMER).get_value(), typed);
  EXPECT_EQ(shown(), std::vector<int>{117});
  // Writing all data asks nothing first; the transfer window needs a port.
  command(20103);
  EXPECT_EQ(shown(), std::vector<int>{58});

  C_CODEPLUG& cp = current_codeplug();
  while (cp.get_external_size(1) < 0x4000) ASSERT_TRUE(cp.add_trunked_personality(0));
  for (int id : {20103, 20104, 20105, 20106}) {
    SCOPED_TRACE(id);
    command(id);
    EXPECT_EQ(shown(), std::vector<int>{156});
  }
}

TEST_F(WindowFactory, AChangeMarksTheDataModified) {
  load("v7-valid.img");
  current_codeplug().personality_present().set_value(0);
  command(edit_event::modified);
  EXPECT_EQ(main->modified, 1);
  EXPECT_EQ(current_codeplug().personality_present().get_value(), 1);
  EXPECT_EQ(backup_codeplug().personality_present().get_value(), 1);
  port.answers = {BOX_ANSWER_OK};
  command(20050);
  EXPECT_EQ(shown(), std::vector<int>{3});
  EXPECT_EQ(main->modified, 0);
  EXPECT_EQ(current_codeplug().personality_count(), 0);
  EXPECT_FALSE(enabled("WFM_SAVE"));
}

}  // namespace
}  // namespace window_factory_test
