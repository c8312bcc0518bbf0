// The routines start-up and the main window share: the language's window file
// and a language change, the default network file, the serial port and the
// exit question.
#include "shell/program_routines.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

#include "codeplug/field_ids.h"
#include "codeplug/file_header.h"
#include "editor/help_browser.h"
#include "radiolink/serial_port.h"
#include "shell/config_file.h"
#include "shell/dealer/serial_link.h"
#include "shell/loaded_data.h"
#include "shell_windows.h"

namespace program_routines_test {
namespace {

using ProgramRoutines = SHELL_WINDOWS;

constexpr int CALL_TIMERS = 20008;

BYTES image_of(C_CODEPLUG& cp) {
  BYTES image;
  EXPECT_TRUE(cp.encode_whole_image(image));
  return image;
}

TEST_F(ProgramRoutines, TheDefaultNetworkReplacesTheNetworkAndMarksTheDataModified) {
  load("v7-valid.img");
  command(CALL_TIMERS);
  command(10025);
  EXPECT_EQ(shown(), std::vector<int>{});
  EXPECT_EQ(main->modified, 1);
  EXPECT_EQ(open_window(CALL_TIMERS), nullptr);
  EXPECT_EQ(image_of(current_codeplug()), image_of(backup_codeplug()));
}

// Whatever is wrong with the file, the user is told once and the data, with
// the changes of an open window not yet confirmed, stays as it was.
TEST_F(ProgramRoutines, ADefaultNetworkThatCannotBeUsedChangesNothing) {
  const BYTES good = read_bytes(folder_ / "qpa.net");
  BYTES damaged(good.begin(), good.begin() + FILE_HEADER_SIZE + 40);
  struct CASE {
    const char* what;
    int personality;
    std::function<void()> prepare;
    std::vector<int> messages;
  };
  const std::vector<CASE> cases = {
      {"missing", 1, [&] { fs::remove(folder_ / "qpa.net"); }, {16}},
      {"damaged", 1, [&] { write_bytes(folder_ / "qpa.net", damaged); }, {157}},
      {"a personality file", 1,
       [&] { fs::copy_file(fs::path(QPA_TEST_DATA_DIR) / "files" / "trunked.per", folder_ / "qpa.net",
                           fs::copy_options::overwrite_existing); },
       {56}},
      {"for a conventional personality", 2, [] {}, {159}},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    write_bytes(folder_ / "qpa.net", good);
    load("v7-valid.img");
    for (int i = 1; i < c.personality; ++i) command(10023);
    ASSERT_EQ(current_codeplug().current_index(), c.personality);
    main->modified = 0;
    c.prepare();
    command(c.personality == 1 ? CALL_TIMERS : 20203);
    kit::Window* window = open_window(c.personality == 1 ? CALL_TIMERS : 20203);
    ASSERT_NE(window, nullptr);
    C_CODEPLUG& cp = current_codeplug();
    if (c.personality == 1) {
      auto* box = qobject_cast<QAbstractButton*>(window->find("WFI_CLIM_ENABLE")->widget());
      box->click();
      pump();
    }
    const BYTES before = image_of(cp);
    shown();
    command(10025);
    EXPECT_EQ(shown(), c.messages);
    EXPECT_EQ(image_of(cp), before);
    EXPECT_EQ(cp.external.version_item().get_version(), 7);
    EXPECT_EQ(main->modified, 0);
    EXPECT_NE(open_window(c.personality == 1 ? CALL_TIMERS : 20203), nullptr);
    main->close_other_windows();
    pump();
  }
}

TEST_F(ProgramRoutines, AMissingLanguageFallsBackToEnglishOnce) {
  kit::Watched<kit::Window> old = main;
  EXPECT_EQ(load_language(nullptr), 1);
  EXPECT_EQ(main_window, main);
  EXPECT_EQ(load_language("fr"), 1);
  EXPECT_EQ(shown(), std::vector<int>{119});
  EXPECT_EQ(language_code, "en");
  EXPECT_NE(main_window, nullptr);
  EXPECT_EQ(app().windows().main_window(), main_window);
  pump();
  EXPECT_FALSE(old);
}

// A new language's main window takes over the data state of the old one,
// which goes once the new one is up.
TEST_F(ProgramRoutines, ALanguageChangeKeepsTheDataState) {
  fs::copy_file(fs::path(QPA_LANG_BUILD_DIR) / "w_dealer.en", folder_ / "w_dealer.de");
  load("v7-valid.img");
  command(10023);
  main->modified = 1;
  main->show_serial_number("123456");
  const std::vector<SOURCE_ENTRY> sources = main->sources().entries();
  const std::string model = text_of("WFD_MODEL_NUMBER");
  ASSERT_FALSE(model.empty());
  kit::Watched<kit::Window> old = main;

  // As the settings window asks for it.
  kit::post(kit::Event{.type = main_event::language, .route = kit::Route::main_window, .text = "de"});
  pump();
  // The old window is gone once the event queue is handled.
  EXPECT_FALSE(old);
  C_MAIN_WINDOW* fresh = main_window;
  ASSERT_NE(fresh, nullptr);
  main = fresh;
  EXPECT_EQ(language_code, "de");
  EXPECT_EQ(app().windows().main_window(), fresh);
  EXPECT_EQ(fresh->modified, 1);
  EXPECT_EQ(fresh->sources().entries(), sources);
  EXPECT_EQ(fresh->find("WFD_SERIAL_NUMBER")->text(), "123456");
  EXPECT_EQ(fresh->find("WFD_MODEL_NUMBER")->text(), model);
  EXPECT_EQ(fresh->find("WFD_PERSONALITY_NO")->text(), "2");
  EXPECT_TRUE(fresh->find("WFM_SAVE") && !(fresh->find("WFM_SAVE")->flags() & kit::flag::not_selectable));
  std::string stored;
  C_CONFIG_FILE(folder_).get_language(stored);
  EXPECT_EQ(stored, "de");
}

// A window file without the main window leaves the old file and window in use.
TEST_F(ProgramRoutines, AWindowFileWithoutTheMainWindowKeepsTheOldOne) {
  std::ofstream(folder_ / "w_dealer.xx") << "format: 1\nQPA_MSG_TABLE:\n  10: \"No main window\"\n";
  const auto storage = window_storage;
  EXPECT_EQ(load_language("xx"), 0);
  EXPECT_EQ(shown(), std::vector<int>{10});
  EXPECT_EQ(main_window, main);
  EXPECT_EQ(window_storage, storage);
  EXPECT_EQ(language_code, "en");
  EXPECT_EQ(app().windows().main_window(), main);
  EXPECT_EQ(*message_text(9), "Do you really want to exit the program?");
}

TEST_F(ProgramRoutines, APortThatCannotBeOpenedIsReportedWithItsReason) {
  EXPECT_FALSE(open_serial_port(4));
  EXPECT_EQ(shown(), std::vector<int>{});
  const fs::path missing = folder_ / "no-such-adapter";
  setenv("QPA_COM1", missing.c_str(), 1);
  EXPECT_FALSE(open_serial_port(0));
  unsetenv("QPA_COM1");
  ASSERT_EQ(port.boxes.size(), 1u);
  EXPECT_NE(port.boxes[0].text.find(*message_text(13)), std::string::npos);
  EXPECT_NE(port.boxes[0].text.find(missing.string()), std::string::npos) << port.boxes[0].text;
  EXPECT_EQ(serial_port, nullptr);
}

// The settings window's COM port: a port that opens is kept in the settings,
// one that does not leaves them as they were, and the port in use too when it
// is another.
TEST_F(ProgramRoutines, AChosenComPortIsStoredOnlyWhenItOpens) {
  const int pty = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(pty, 0);
  ASSERT_EQ(grantpt(pty), 0);
  ASSERT_EQ(unlockpt(pty), 0);
  setenv("QPA_COM3", ptsname(pty), 1);
  setenv("QPA_COM4", (folder_ / "no-such-adapter").c_str(), 1);
  const auto choose = [](int index) {
    kit::post(kit::Event{.type = main_event::com_port, .flags = static_cast<unsigned long>(index),
                         .route = kit::Route::main_window});
    pump();
  };
  const auto stored = [this] {
    int index = -1;
    C_CONFIG_FILE(folder_).get_com_port(index);
    return index;
  };
  choose(2);
  EXPECT_EQ(shown(), std::vector<int>{});
  ASSERT_NE(serial_port, nullptr);
  EXPECT_EQ(stored(), 2);
  C_SERIAL_PORT* in_use = serial_port;
  choose(3);
  EXPECT_EQ(shown(), std::vector<int>{-1});
  EXPECT_EQ(serial_port, in_use);
  EXPECT_EQ(stored(), 2);
  // The port in use is opened again (an adapter plugged back needs that), and
  // when its device has gone the user is told.
  choose(2);
  EXPECT_EQ(shown(), std::vector<int>{});
  ASSERT_NE(serial_port, nullptr);
  setenv("QPA_COM3", (folder_ / "unplugged-adapter").c_str(), 1);
  choose(2);
  EXPECT_EQ(shown(), std::vector<int>{-1});
  EXPECT_EQ(serial_port, nullptr);
  EXPECT_EQ(stored(), 2);
  close_dealer_serial_port();
  unsetenv("QPA_COM3");
  unsetenv("QPA_COM4");
  close(pty);
}

TEST_F(ProgramRoutines, ExitIsConfirmedFirst) {
  port.answers = {0, BOX_ANSWER_OK};
  EXPECT_EQ(confirm_exit(), kit::event_code::go_on);
  kit::post(kit::Event{.type = 20006, .route = kit::Route::main_window});
  std::vector<int> answers;
  kit::Event event;
  while (app().events().get(event, false)) answers.push_back(app().windows().dispatch(event));
  EXPECT_EQ(answers.back(), kit::event_code::exit_program);
  EXPECT_EQ(shown(), (std::vector<int>{9, 9}));
}

// Help on a window shows the window's topic, context help the field's; the
// browser is listed in the Window menu while it is shown.
TEST_F(ProgramRoutines, HelpCommandsShowTheTopicOfTheWindowOrField) {
  command(20038);
  C_HELP_BROWSER* help = main->help_browser();
  ASSERT_NE(help, nullptr);
  ASSERT_TRUE(help->shown());
  EXPECT_EQ(help->topic_title().text(), help->storage()->topic("HLP_MAIN_DEALER")->title);
  EXPECT_EQ(window_items(), std::vector<std::string>{help->title()});

  load("v7-valid.img");
  command(CALL_TIMERS);
  kit::Window* timers = open_window(CALL_TIMERS);
  ASSERT_NE(timers, nullptr);
  timers->make_current(timers->find("WFI_CLIM"));
  struct CASE {
    int command;
    const char* topic;
  };
  for (const CASE& c : {CASE{20039, "HLP_CLIM"}, CASE{20038, "HLP_CALL_TIMERS"}}) {
    SCOPED_TRACE(c.command);
    app().windows().bring_to_front(timers);
    command(c.command);
    ASSERT_TRUE(help->shown());
    EXPECT_EQ(help->topic_title().text(), help->storage()->topic(c.topic)->title);
  }
  main->close_other_windows();
  pump();
  EXPECT_FALSE(help->shown());
  EXPECT_EQ(main->help_browser(), help);
  EXPECT_EQ(window_items(), std::vector<std::string>{});
}

}  // namespace
}  // namespace program_routines_test
