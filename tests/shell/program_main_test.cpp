// The programs as their mains run them: a program folder of the test's own with
// the shipped language files, the settings it finds or makes there, and the
// user's answers to the messages. Each test makes the one application of its
// process, since the program folder is the application's. The dealer's road
// runs against radiosim: read, save, clear, open, edit, write and exit.
#include "shell/program_main.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QtGlobal>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "codeplug/codeplug.h"
#include "codeplug/edition.h"
#include "codeplug/field_ids.h"
#include "codeplug/window_table.h"
#include "kit/ui/application.h"
#include "kit/ui/objects.h"
#include "kit/ui/table.h"
#include "kit/ui/window.h"
#include "netedition/network_hooks.h"
#include "radiolink/radio_stream.h"
#include "radiolink/serial_port.h"
#include "services/busy.h"
#include "services/language.h"
#include "services/user_port.h"
#include "shell/config_file.h"
#include "shell/dealer/dealer_hooks.h"
#include "shell/main_window.h"
#include "shell/program_state.h"
#include "tests/support/program_process.h"
#include "tests/support/radio_memory.h"
#include "tests/support/scripted_port.h"
#include "tests/support/test_paths.h"
#include "tools/radiosim/launch.h"

namespace program_main_test {
namespace {

namespace fs = std::filesystem;

constexpr int EXIT_COMMAND = 20006;  // File, Exit
constexpr int YES = BOX_ANSWER_OK;
constexpr int NO = 0;

// The titles of the top-level windows on the screen.
std::vector<std::string> visible_windows() {
  std::vector<std::string> titles;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->isVisible()) titles.push_back(widget->windowTitle().toStdString());
  std::sort(titles.begin(), titles.end());
  return titles;
}

// Records what reaches it, to see what the event loop hands on.
class RECORDING_WINDOW : public kit::Window {
 public:
  RECORDING_WINDOW() : kit::Window("W_RECORDER") {}
  int event(const kit::Event& event) override {
    if (event.type == kit::event_code::raw) raw_codes.push_back(event.raw_code);
    return kit::Window::event(event);
  }
  std::vector<int> raw_codes;
};

class ProgramMain : public ::testing::Test {
 protected:
  void SetUp() override {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::string pattern = (fs::temp_directory_path() / "qpa-program-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    for (const char* file : {"w_dealer.en", "qpahlp_d.en", "qpaumd.en", "qpa.net"})
      fs::copy_file(fs::path(QPA_LANG_BUILD_DIR) / file, folder_ / file);
    // Language files are looked for in the current folder first.
    old_cwd_ = fs::current_path();
    fs::current_path(folder_);
    // COM2, the first run's port, is a terminal of the test's own.
    pty_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(pty_, 0);
    ASSERT_EQ(::grantpt(pty_), 0);
    ASSERT_EQ(::unlockpt(pty_), 0);
    ::setenv("QPA_COM2", ::ptsname(pty_), 1);
    set_edition(dealer_program_edition());
  }
  void TearDown() override {
    ::unsetenv("QPA_COM2");
    if (pty_ >= 0) ::close(pty_);
    fs::current_path(old_cwd_);
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  // Runs program_main; each step runs once the event loop has handled
  // everything queued before it, and hold_ (when set) is false (and, with
  // `after_long_work`, once no long work such as a transfer holds the busy
  // count, which lets Qt run meanwhile), and the last one must end the run.
  int run(std::vector<std::function<void()>> steps, bool after_long_work = false) {
    kit::Application app(argc_, argv_, folder_);
    std::size_t next = 0;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
      if (after_long_work && busy_count() != 0) return;
      if (app.events().pending() == 0 && next < steps.size() && !(hold_ && hold_())) steps[next++]();
    });
    driver.start(0);
    return program_main(app);
  }
  // What File, Exit does.
  static void ask_to_exit() {
    kit::post(kit::Event{.type = EXIT_COMMAND, .route = kit::Route::main_window});
  }
  std::vector<int> shown() const {
    std::vector<int> numbers;
    for (const SHOWN_BOX& box : port.boxes) numbers.push_back(box.text_number);
    return numbers;
  }
  static void save_picture(QWidget* widget, const std::string& name) {
    const fs::path png = fs::path(QPA_TEST_OUTPUT_DIR) / (name + ".png");
    fs::create_directories(png.parent_path());
    ASSERT_TRUE(widget->grab().save(QString::fromStdString(png.string()), "PNG"));
  }

  // Work that goes on outside the event queue: the next step waits for it.
  std::function<bool()> hold_;
  SCRIPTED_PORT port;  // in place of the program's message boxes
  fs::path folder_;
  fs::path old_cwd_;
  int pty_ = -1;
  int argc_ = 1;
  std::string name_ = "dealertool";
  char* argv_[2] = {name_.data(), nullptr};
};

TEST_F(ProgramMain, AFirstRunMakesTheSettingsAndOpensTheMainWindowAndTheStartUpWindow) {
  port.answers = {YES};
  const int result = run({[&] {
    EXPECT_TRUE(fs::exists(folder_ / CONFIG_FILE_NAME));
    EXPECT_EQ(visible_windows(), (std::vector<std::string>{"Dealer programmer", "Program version"}));
    ASSERT_NE(main_window, nullptr);
    EXPECT_TRUE(main_window->whole());
    EXPECT_EQ(data_folder(), folder_.string());
    EXPECT_NE(radio_link, nullptr);
    EXPECT_NE(serial_port, nullptr);
    save_picture(main_window->widget(), "dealertool_main_window");
    ask_to_exit();
  }});
  EXPECT_EQ(result, 0);
  EXPECT_EQ(shown(), std::vector<int>{9});
  EXPECT_EQ(fs::file_size(folder_ / CONFIG_FILE_NAME), CONFIG_RECORD_SIZE);
  // What the run made, it has ended.
  EXPECT_EQ(main_window, nullptr);
  EXPECT_EQ(radio_link, nullptr);
  EXPECT_EQ(serial_port, nullptr);
}

TEST_F(ProgramMain, OnlyAYesToTheExitQuestionEndsTheRun) {
  port.answers = {NO, YES};
  const int result = run({
      ask_to_exit,
      [&] {
        EXPECT_EQ(shown(), std::vector<int>{9});
        EXPECT_EQ(visible_windows(), (std::vector<std::string>{"Dealer programmer", "Program version"}));
        ask_to_exit();
      },
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(shown(), (std::vector<int>{9, 9}));
}

// Settings that name English in capitals start the run in English as they
// are; settings that name a language without its files, or that are damaged,
// are told once and the run goes on in English with the defaults.
TEST_F(ProgramMain, SettingsStartTheRunInEnglishTellingOnceWhatIsUnsound) {
  struct CASE {
    const char* what;
    std::function<void(const fs::path&)> settings;
    std::vector<int> messages;
  };
  const auto language = [](std::string code) {
    return [code](const fs::path& file) {
      CONFIG_RECORD record;
      record.language = code;
      std::ofstream(file, std::ios::binary)
          .write(reinterpret_cast<const char*>(record.encode().data()), CONFIG_RECORD_SIZE);
    };
  };
  const std::vector<CASE> cases = {
      {"English in capitals", language("EN"), {9}},
      {"a language without a window file", language("fr"), {119, 9}},
      {"a language code that is no code",
       [](const fs::path& file) {
         CONFIG_RECORD record;
         auto bytes = record.encode();
         bytes[36] = '?';
         std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                   CONFIG_RECORD_SIZE);
       },
       {119, 9}},
      {"a cut file", [](const fs::path& file) { std::ofstream(file) << "QPA CONFIG"; }, {15, 9}},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    c.settings(folder_ / CONFIG_FILE_NAME);
    port.boxes.clear();
    port.answers = {YES};
    const int result = run({[] {
      EXPECT_EQ(language_code, "en");
      EXPECT_NE(main_window, nullptr);
      ask_to_exit();
    }});
    EXPECT_EQ(result, 0);
    EXPECT_EQ(shown(), c.messages);
    // Written back whole and sound: the next run says nothing.
    const C_CONFIG_FILE settings(folder_);
    EXPECT_FALSE(settings.repairs().language || settings.repairs().settings);
  }
}

// Without a window file, or with one that has no main window, the run ends
// with -1 once the user was told, and nothing stays open.
TEST_F(ProgramMain, WithoutAMainWindowTheRunEndsAtOnceWithMinusOne) {
  struct CASE {
    const char* what;
    const char* window_file;  // nullptr: none at all
    int message;
  };
  for (const CASE& c : {CASE{"no window file", nullptr, 14},
                        CASE{"no main window in it", "format: 1\nQPA_MSG_TABLE:\n  10: \"No main window\"\n", 10}}) {
    SCOPED_TRACE(c.what);
    fs::remove(folder_ / "w_dealer.en");
    if (c.window_file) std::ofstream(folder_ / "w_dealer.en") << c.window_file;
    port.boxes.clear();
    const int result = run({});
    EXPECT_EQ(result, -1);
    EXPECT_EQ(shown(), std::vector<int>{c.message});
    EXPECT_EQ(main_window, nullptr);
    EXPECT_EQ(radio_link, nullptr);
    EXPECT_EQ(visible_windows(), std::vector<std::string>{});
  }
}

// While long work holds the busy count, mouse moves only show the wait
// cursor; every other event reaches its window.
TEST_F(ProgramMain, MouseMovesWhileBusyReachNoWindow) {
  port.answers = {YES};
  RECORDING_WINDOW* recorder = nullptr;
  const int result = run({
      [&] {
        auto window = std::make_unique<RECORDING_WINDOW>();
        recorder = window.get();
        kit::Application::current()->windows().add(std::move(window));
        busy_begin();
        for (int raw : {kit::raw_message::mouse_move, kit::raw_message::key_down})
          kit::post(kit::Event{.type = kit::event_code::raw, .raw_code = raw, .target = recorder});
      },
      [&] {
        EXPECT_EQ(recorder->raw_codes, std::vector<int>{kit::raw_message::key_down});
        EXPECT_TRUE(port.wait_cursor);
        busy_end();
        kit::post(kit::Event{.type = kit::event_code::raw, .raw_code = kit::raw_message::mouse_move,
                             .target = recorder});
      },
      [&] {
        EXPECT_EQ(recorder->raw_codes,
                  (std::vector<int>{kit::raw_message::key_down, kit::raw_message::mouse_move}));
        ask_to_exit();
      },
  });
  EXPECT_EQ(result, 0);
}

// The network planner: the same program with the network edition, without a
// radio link or serial port, and with its own help and manual files.
class NetplannerMain : public ProgramMain {
 protected:
  void SetUp() override {
    ProgramMain::SetUp();
    if (HasFatalFailure()) return;
    for (const char* file : {"qpahlp_n.en", "qpaumn.en"})
      fs::copy_file(fs::path(QPA_LANG_BUILD_DIR) / file, folder_ / file);
    name_ = "netplanner";
    argv_[0] = name_.data();
    set_edition(network_program_edition());
  }
  void TearDown() override {
    set_edition(dealer_program_edition());
    ProgramMain::TearDown();
  }
};

TEST_F(NetplannerMain, AFirstRunMakesTheSettingsAndOpensThePlannersMainWindowWithoutARadio) {
  port.answers = {YES};
  const int result = run({[&] {
    EXPECT_TRUE(fs::exists(folder_ / CONFIG_FILE_NAME));
    EXPECT_EQ(visible_windows(), (std::vector<std::string>{"Network planner", "Program version"}));
    ASSERT_NE(main_window, nullptr);
    EXPECT_EQ(main_window->name(), "W_MAIN_NETWORK_EDITOR");
    EXPECT_EQ(radio_link, nullptr);
    EXPECT_EQ(serial_port, nullptr);
    save_picture(main_window->widget(), "netplanner_main_window");
    ask_to_exit();
  }});
  EXPECT_EQ(result, 0);
  EXPECT_EQ(shown(), std::vector<int>{9});
  EXPECT_EQ(fs::file_size(folder_ / CONFIG_FILE_NAME), CONFIG_RECORD_SIZE);
  EXPECT_EQ(main_window, nullptr);
}

// A planner's day: a new network, a timer changed in its window, the network
// saved and cleared away, opened again and printed, then the end.
TEST_F(NetplannerMain, ANetworkIsMadeSavedOpenedAgainAndPrinted) {
  constexpr int NEW_NETWORK = 20000, OPEN = 20001, SAVE = 20002, PRINT = 20005, TIMERS = 20022;
  constexpr int SETTINGS = 20034, CLEAR = 20050;
  const fs::path saved = folder_ / "plan.net";
  const fs::path printed = folder_ / "plan.txt";
  const auto post = [](int command) { kit::post(kit::Event{.type = command, .route = kit::Route::main_window}); };
  const auto front = [] { return kit::Application::current()->windows().front(); };
  const auto timers = [] {
    kit::WindowObject* open = find_window_by_id(TIMERS)->open_window;
    return open ? open->as_window() : nullptr;
  };
  const auto type_into = [](kit::WindowObject* field, const std::string& text) {
    ASSERT_NE(field, nullptr);
    auto* edit = qobject_cast<QLineEdit*>(field->widget());
    ASSERT_NE(edit, nullptr) << field->name();
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromStdString(text));
    QTest::keyClick(edit, Qt::Key_Return);
  };
  const auto press = [](kit::Window* window, const char* button) {
    ASSERT_NE(window, nullptr);
    auto* widget = qobject_cast<QAbstractButton*>(window->find(button)->widget());
    ASSERT_NE(widget, nullptr) << button;
    widget->click();
  };
  const auto pictured = [](kit::Window* window, const std::string& name) {
    ASSERT_NE(window, nullptr);
    window->widget()->resize(window->widget()->sizeHint().expandedTo(QSize(200, 100)));
    save_picture(window->widget(), name);
  };

  port.answers = {YES, YES, YES};  // the new network, the clear, the exit
  const int result = run({
      [&] { post(NEW_NETWORK); },
      [&] {
        ASSERT_EQ(current_codeplug().state_flags.network_loaded, 1);
        post(TIMERS);
      },
      [&] {
        ASSERT_NE(timers(), nullptr);
        pictured(timers(), "netplanner_W_TIMERS");
        type_into(timers()->find("WFI_TA"), "60");  // Enter is OK
      },
      [&] {
        EXPECT_EQ(timers(), nullptr);
        EXPECT_EQ(current_codeplug().trunked_item(F_TA)->get_value(), 60);
        post(SAVE);
      },
      [&] { type_into(front()->find("WFI_FILENAME"), saved.string()); },
      [&] {
        const program_process::RUN dump = program_process::run(folder_, {CPDUMP_PATH, "--network", saved.string()}, {});
        EXPECT_NE(dump.out.find("\nTA=60\n"), std::string::npos) << dump.out << dump.err;
        post(CLEAR);
      },
      [&] {
        EXPECT_EQ(current_codeplug().state_flags.network_loaded, 0);
        post(OPEN);
      },
      [&] { type_into(front()->find("WFI_FILENAME"), saved.string()); },
      [&] {
        EXPECT_EQ(current_codeplug().state_flags.network_loaded, 1);
        post(TIMERS);
      },
      [&] {
        ASSERT_NE(timers(), nullptr);
        EXPECT_EQ(timers()->find("WFI_TA")->text(), "60");
        press(timers(), "BTN_CANCEL");
        post(PRINT);
      },
      [&] {
        kit::Window* setup = front();
        ASSERT_NE(setup, nullptr);
        auto* sections = qobject_cast<QListWidget*>(setup->find("SECTION_PRN_LIST")->widget());
        ASSERT_NE(sections, nullptr);
        QCoreApplication::processEvents();  // the list lays its entries out
        QTest::mouseClick(sections->viewport(), Qt::LeftButton, {},
                          sections->visualItemRect(sections->item(0)).center());
        ASSERT_EQ(setup->find("SECTION_PRN_LIST")->current()->name(), "WFB_0");
        press(setup, "WFI_PRN_TO_FILE_ENABLE");
      },
      [&] {
        kit::Window* setup = front();
        type_into(setup->find("WFI_PRN_FILENAME"), printed.string());  // Enter is OK
        // The printout runs in steps of its own while its progress window shows.
        const auto until = program_process::CLOCK::now() + program_process::DEADLINE;
        hold_ = [&front, until] {
          return front() && front()->name() == "W_PRINT_PROGRESS" && program_process::CLOCK::now() < until;
        };
      },
      [&] {
        std::ifstream in(printed);
        bool found = false;
        for (std::string line; std::getline(in, line);)
          found = found || (line.starts_with("TA ") && line.ends_with(" 60"));
        EXPECT_TRUE(found) << program_process::text_of(printed);
        post(SETTINGS);
      },
      [&] {
        EXPECT_EQ(front()->name(), "W_CONFIGURE_NETWORK");
        pictured(front(), "netplanner_W_CONFIGURE_NETWORK");
        press(front(), "BTN_CANCEL");
        save_picture(main_window->widget(), "netplanner_main_window_with_network");
        ask_to_exit();
      },
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(shown(), (std::vector<int>{39, 3, 9}));
}

// --- The dealer's road: read, save, clear, open, edit, write ---------------

kit::Window* open_window(int id) {
  kit::WindowObject* open = find_window_by_id(id)->open_window;
  return open ? open->as_window() : nullptr;
}

// The window in front: where a file window opens.
kit::Window* front() { return kit::Application::current()->windows().front(); }

// An object of a window; nullptr (and a failure) when either is not there.
kit::WindowObject* object_in(kit::Window* window, const char* name) {
  EXPECT_NE(window, nullptr) << name;
  kit::WindowObject* object = window ? window->find(name) : nullptr;
  EXPECT_TRUE(!window || object) << name;
  return object;
}

void click(kit::Window* window, const char* button) {
  kit::WindowObject* object = object_in(window, button);
  auto* widget = object ? qobject_cast<QAbstractButton*>(object->widget()) : nullptr;
  ASSERT_NE(widget, nullptr) << button;
  QTest::mouseClick(widget, Qt::LeftButton);
}

// Replaces a field's text by keys and leaves it with Enter (the window's OK)
// or another key.
void type_into(kit::Window* window, const char* field, const QString& text, Qt::Key leave = Qt::Key_Return) {
  kit::WindowObject* object = object_in(window, field);
  auto* edit = object ? qobject_cast<QLineEdit*>(object->widget()) : nullptr;
  ASSERT_NE(edit, nullptr) << field;
  edit->selectAll();
  QTest::keyClicks(edit, text);
  QTest::keyClick(edit, leave);
}

// Steps a combo box with the arrow keys to the entry of that object's text.
void choose(kit::Window* window, const char* combo, const char* entry) {
  kit::WindowObject* list = object_in(window, combo);
  auto* widget = list ? qobject_cast<QComboBox*>(list->widget()) : nullptr;
  ASSERT_NE(widget, nullptr) << combo;
  const int row = widget->findText(QString::fromStdString(list->find(entry)->text()));
  ASSERT_GE(row, 0) << entry;
  while (widget->currentIndex() != row)
    QTest::keyClick(widget, widget->currentIndex() < row ? Qt::Key_Down : Qt::Key_Up);
}

constexpr int OPEN = 20001;
constexpr int SAVE = 20002;
constexpr int CLEAR = 20050;
constexpr int READ_DIALOG = 20042;
constexpr int WRITE_ALL = 20103;
constexpr int CALL_TIMERS = 20008;
constexpr int OWN_GROUP_NUMBERS = 20010;
constexpr int MODEL_NUMBERS = 20051;
constexpr int ERROR_LIST = 30030;
constexpr const char* RADIO_MODEL = "R01-V25-00";

void command(int id) { kit::post(kit::Event{.type = id, .route = kit::Route::main_window}); }

// A radio that holds the corpus's valid codeplug and a value in every entry
// it carries without a field; a write leaves its memory in saved.img.
class DealerRoad : public ProgramMain {
 protected:
  void SetUp() override {
    ProgramMain::SetUp();
    if (HasFatalFailure()) return;
    radio_ = radio_held_image_carrying("v7-valid.img");
    write_bytes(folder_ / "read.img", radio_);
    write_radio_memory(folder_ / "radio.img", radio_);
    const RADIOSIM_PROCESS sim =
        start_radiosim(RADIOSIM_PATH, {"--image", (folder_ / "radio.img").string(), "--save",
                                       (folder_ / "saved.img").string(), "--model", RADIO_MODEL});
    sim_ = sim.pid;
    ASSERT_FALSE(sim.path.empty()) << "radiosim did not start";
    ::setenv("QPA_COM2", sim.path.c_str(), 1);
  }
  void TearDown() override {
    stop_radio();
    ProgramMain::TearDown();
  }
  // Ends radiosim, which saves its memory.
  void stop_radio() {
    if (sim_ <= 0) return;
    ::kill(sim_, SIGTERM);
    ::waitpid(sim_, nullptr, 0);
    sim_ = -1;
  }

  // The program's codeplug is the radio's, byte for byte.
  void expect_radios_codeplug(const std::string& after) const {
    SCOPED_TRACE(after);
    BYTES image;
    EXPECT_TRUE(current_codeplug().encode_whole_image(image));
    EXPECT_TRUE(image == radio_);
  }
  // The read just done was reported done, and took the radio's codeplug.
  void expect_radio_read(const std::string& after) {
    const std::vector<int> boxes = shown();
    const auto has = [&boxes](int number) {
      return std::find(boxes.begin(), boxes.end(), number) != boxes.end();
    };
    EXPECT_TRUE(has(25) && !has(157)) << after << ": " << ::testing::PrintToString(boxes);
    expect_radios_codeplug(after);
    port.boxes.clear();
  }

  BYTES radio_;  // the radio's codeplug as it is read
  pid_t sim_ = -1;
};

using RUN_STEPS = std::vector<std::function<void()>>;

// Radio, Read radio, All data, OK.
void add_radio_read(RUN_STEPS& steps) {
  steps.push_back([] { command(READ_DIALOG); });
  steps.push_back([] { click(open_window(READ_DIALOG), "WFP_ALL"); });
  steps.push_back([] { click(open_window(READ_DIALOG), "BTN_OK"); });
}

// File, Open, every file listed, the one of that name clicked, OK; a window
// left open by data that did not pass is cancelled.
void add_file_open(RUN_STEPS& steps, const std::string& name) {
  steps.push_back([] { command(OPEN); });
  steps.push_back([] { type_into(front(), "WFI_FILENAME", "*.*"); });
  steps.push_back([name] {
    kit::WindowObject* list = object_in(front(), "WFI_FILE_LIST");
    auto* widget = list ? qobject_cast<QListWidget*>(list->widget()) : nullptr;
    ASSERT_NE(widget, nullptr);
    const auto found = widget->findItems(QString::fromStdString(name), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name;
    QCoreApplication::processEvents();  // the list lays its entries out
    widget->scrollToItem(found.front());
    const QPoint at = widget->visualItemRect(found.front()).center();
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, at);
  });
  steps.push_back([] { click(front(), "BTN_OK"); });
  steps.push_back([] {
    if (front() && front()->title() == "Open file") click(front(), "BTN_CANCEL");
  });
}

TEST_F(DealerRoad, ReadSaveClearOpenEditAndWriteBack) {
  BYTES read;
  port.answers = {};  // every question answered Yes
  const int result = run(
      {
        [] { command(READ_DIALOG); },
        [] { click(open_window(READ_DIALOG), "WFP_ALL"); },
        [] { click(open_window(READ_DIALOG), "BTN_OK"); },
        [&] {
          EXPECT_EQ(shown(), std::vector<int>{25});
          EXPECT_EQ(open_window(READ_DIALOG), nullptr);
          ASSERT_TRUE(current_codeplug().encode_whole_image(read));
          EXPECT_EQ(read, radio_);
          port.boxes.clear();
          command(SAVE);
        },
        [] { choose(front(), "WFI_FILE_FORMAT", "WFI_FILE_FORMAT_R"); },
        [] { type_into(front(), "WFI_FILENAME", "road.rad"); },
        [&] {
          EXPECT_NE(front()->title(), "Save file");
          EXPECT_TRUE(fs::exists(folder_ / "road.rad"));
          EXPECT_EQ(shown(), std::vector<int>{});
          command(CLEAR);
        },
        [&] {
          EXPECT_EQ(current_codeplug().personality_count(), 0);
          port.boxes.clear();
          command(OPEN);
        },
        [] { choose(front(), "WFI_FILE_FILTERS", "WFB_FILTER_R"); },
        [] { type_into(front(), "WFI_FILENAME", "road.rad"); },
        [&] {
          EXPECT_NE(front()->title(), "Open file");
          BYTES opened;
          ASSERT_TRUE(current_codeplug().encode_whole_image(opened));
          EXPECT_EQ(opened, read);
          command(OWN_GROUP_NUMBERS);
        },
        [&] {
          kit::Window* table = open_window(OWN_GROUP_NUMBERS);
          ASSERT_NE(table, nullptr);
          save_picture(table->widget(), "dealertool_road_table");
          command(CALL_TIMERS);
        },
        // Enter takes the entry and is the window's OK.
        [] { type_into(open_window(CALL_TIMERS), "WFI_CALL_IN_ABSENCE_TIMER", "15"); },
        [&] {
          EXPECT_EQ(open_window(CALL_TIMERS), nullptr);
          EXPECT_EQ(shown(), std::vector<int>{});
          command(WRITE_ALL);
        },
        [&] {
          // The group numbers are still open, with no change of their own: nothing to ask about.
          EXPECT_EQ(shown(), std::vector<int>{25});
          port.boxes.clear();
          ask_to_exit();
        },
      },
      true);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(shown(), std::vector<int>{9});

  // The radio holds what was read but for the edited field and what every
  // write resets.
  stop_radio();
  expect_written_back(folder_ / "read.img", folder_ / "saved.img", "--set CALL_IN_ABSENCE_TIMER=15");
}

// Cancel in a data window and the personality list's OK and Cancel put back
// or keep the whole codeplug, and a write gives the radio all of it again.
TEST_F(DealerRoad, CancelAndThePersonalityListKeepTheWholeCodeplug) {
  constexpr int PERSONALITIES = 20202;
  port.answers = {};  // every question answered Yes
  RUN_STEPS steps;
  add_radio_read(steps);
  steps.push_back([&] {
    expect_radio_read("the read");
    command(CALL_TIMERS);
  });
  steps.push_back([] { type_into(open_window(CALL_TIMERS), "WFI_CALL_IN_ABSENCE_TIMER", "15", Qt::Key_Tab); });
  steps.push_back([] { click(open_window(CALL_TIMERS), "BTN_CANCEL"); });
  steps.push_back([&] {
    EXPECT_EQ(open_window(CALL_TIMERS), nullptr);
    expect_radios_codeplug("a data window's Cancel");
    command(PERSONALITIES);
  });
  steps.push_back([] { click(open_window(PERSONALITIES), "BTN_OK"); });
  steps.push_back([&] {
    EXPECT_EQ(open_window(PERSONALITIES), nullptr);
    expect_radios_codeplug("the personality list's OK");
    command(PERSONALITIES);
  });
  steps.push_back([] { click(open_window(PERSONALITIES), "BTN_CANCEL"); });
  steps.push_back([&] {
    EXPECT_EQ(open_window(PERSONALITIES), nullptr);
    expect_radios_codeplug("the personality list's Cancel");
    port.boxes.clear();
    command(WRITE_ALL);
  });
  steps.push_back([&] {
    EXPECT_EQ(shown(), std::vector<int>{25});
    port.boxes.clear();
    ask_to_exit();
  });
  EXPECT_EQ(run(steps, true), 0);
  stop_radio();
  expect_written_back(folder_ / "read.img", folder_ / "saved.img", "");
}

// Whatever file is opened over the radio's data, taken or not, the program is
// left at the radio's codeplug version and a radio can be read after it, and
// after a Clear, in the same run. An old network file that is taken leaves
// its older version until a read of all data or a Clear replaces it.
TEST_F(DealerRoad, EveryKindOfFileLeavesTheRadioReadable) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(fs::path(QPA_TEST_DATA_DIR) / "files")) {
    names.push_back(entry.path().filename().string());
    fs::copy_file(entry.path(), folder_ / names.back());
  }
  std::sort(names.begin(), names.end());
  port.answers = {};  // every question answered Yes
  RUN_STEPS steps;
  add_radio_read(steps);
  steps.push_back([&] { expect_radio_read("the first read"); });
  for (const std::string& name : names) {
    add_file_open(steps, name);
    steps.push_back([&, name] {
      EXPECT_EQ(current_codeplug().codeplug_version(), 7) << name;
      port.boxes.clear();
    });
    add_radio_read(steps);
    steps.push_back([&, name] {
      expect_radio_read("a read after " + name);
      command(CLEAR);
    });
    add_radio_read(steps);
    steps.push_back([&, name] { expect_radio_read("a read after " + name + " and a Clear"); });
  }
  // An old network file that is taken leaves its version 4 until a read of
  // all data or a Clear replaces it; after the Clear a radio image file is
  // taken as before.
  const auto take_old_network = [&] {
    add_file_open(steps, "v5-both-kinds.rad");
    add_file_open(steps, "old-network.bin");
    steps.push_back([] {
      ASSERT_EQ(current_codeplug().state_flags.network_loaded, 1);
      EXPECT_EQ(current_codeplug().codeplug_version(), 4);
    });
  };
  take_old_network();
  add_radio_read(steps);
  steps.push_back([&] { expect_radio_read("a read after an old network file was taken"); });
  take_old_network();
  steps.push_back([&] {
    port.boxes.clear();
    command(CLEAR);
  });
  steps.push_back([] { EXPECT_EQ(current_codeplug().codeplug_version(), 7); });
  add_file_open(steps, "v5-both-kinds.rad");
  steps.push_back([&] {
    EXPECT_EQ(shown(), std::vector<int>{3});  // the Clear's question, and nothing about the file
    EXPECT_EQ(current_codeplug().state_flags.network_loaded, 1);
    port.boxes.clear();
  });
  add_radio_read(steps);
  steps.push_back([&] { expect_radio_read("a read after an old network file, a Clear, a .rad"); });
  steps.push_back(ask_to_exit);
  EXPECT_EQ(run(steps, true), 0);
}

// After a read, a radio image file without a model number is opened: writing
// it all is refused before the radio is asked, and OK lists the model number
// in the error list. The model window mends it; then the write goes through
// and the radio holds the file's one personality of that model.
TEST_F(DealerRoad, DataWithoutAModelNumberIsNotWrittenUntilAModelIsChosen) {
  fs::copy_file(fs::path(QPA_TEST_DATA_DIR) / "files" / "no-model-number.rad", folder_ / "nomodel.rad");
  port.answers = {};  // every question answered Yes
  const int result = run(
      {
          [] { command(READ_DIALOG); },
          [] { click(open_window(READ_DIALOG), "BTN_OK"); },
          [&] {
            EXPECT_EQ(shown(), std::vector<int>{25});
            port.boxes.clear();
            port.answers = {NO};  // the radio-wide data is invalid: no walk through its fields
            command(OPEN);
          },
          [] { choose(front(), "WFI_FILE_FILTERS", "WFB_FILTER_R"); },
          [] { type_into(front(), "WFI_FILENAME", "nomodel.rad"); },
          [&] {
            EXPECT_EQ(shown(), std::vector<int>{22});
            port.boxes.clear();
            command(WRITE_ALL);
          },
          [&] {
            EXPECT_EQ(shown(), std::vector<int>{920});
            port.boxes.clear();
            kit::WindowObject* text = object_in(open_window(ERROR_LIST), "WFI_ERROR_TEXT");
            ASSERT_NE(text, nullptr);
            EXPECT_NE(text->text().find("Model number"), std::string::npos) << text->text();
            command(MODEL_NUMBERS);
          },
          [] {
            auto* table = dynamic_cast<kit::Table*>(object_in(open_window(MODEL_NUMBERS), "WFI_MODEL_TABLE"));
            ASSERT_NE(table, nullptr);
            ASSERT_EQ(table->cell_text(table->current_record(), 0), RADIO_MODEL);
            QTest::keyClick(table->columns().front()->widget(), Qt::Key_Return);
          },
          [&] {
            EXPECT_EQ(shown(), std::vector<int>{});
            command(WRITE_ALL);
          },
          [&] {
            EXPECT_EQ(shown(), std::vector<int>{25});
            port.boxes.clear();
            ask_to_exit();
          },
      },
      true);
  EXPECT_EQ(result, 0);
  stop_radio();
  const std::string dump = cpdump_raw(folder_ / "saved.img", 0);
  EXPECT_NE(dump.find("\npersonalities=1\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find(std::string("\nMODEL_NUMBER_IDENTIFIER=") + RADIO_MODEL + "\n"), std::string::npos);
  EXPECT_NE(dump.find("\nvalidation=valid\n"), std::string::npos);
}

// A print file named without a folder goes into the data folder of the
// settings, wherever a file was saved since.
TEST_F(NetplannerMain, ARelativePrintFileGoesIntoTheDataFolderOfTheSettings) {
  constexpr int NEW_NETWORK = 20000, PRINT = 20005;
  const fs::path elsewhere = folder_ / "elsewhere";
  fs::create_directory(elsewhere);
  port.answers = {YES, YES};  // the new network, the exit
  const int result = run({
      [] { command(NEW_NETWORK); },
      [] { command(SAVE); },
      [&] {
        type_into(front(), "WFI_FILENAME",
                  QString::fromStdString((elsewhere / "plan.net").string()));
      },
      [&] {
        EXPECT_TRUE(fs::exists(elsewhere / "plan.net"));
        EXPECT_EQ(data_folder(), elsewhere.string());
        command(PRINT);
      },
      [] {
        EXPECT_EQ(object_in(front(), "SECTION_PRN_LIST")->current()->name(), "WFB_0");
        auto* to_file =
            qobject_cast<QAbstractButton*>(object_in(front(), "WFI_PRN_TO_FILE_ENABLE")->widget());
        ASSERT_NE(to_file, nullptr);
        to_file->click();
      },
      [&] {
        type_into(front(), "WFI_PRN_FILENAME", "plan.txt");  // Enter is OK
        const auto until = program_process::CLOCK::now() + program_process::DEADLINE;
        hold_ = [until] {
          return front() && front()->name() == "W_PRINT_PROGRESS" &&
                 program_process::CLOCK::now() < until;
        };
      },
      [&] {
        EXPECT_TRUE(fs::exists(folder_ / "plan.txt"));
        EXPECT_FALSE(fs::exists(elsewhere / "plan.txt"));
        ask_to_exit();
      },
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(shown(), (std::vector<int>{39, 9}));
}

}  // namespace
}  // namespace program_main_test
