// Every window of both programs takes the keyboard when it opens, met as a
// user meets it: the shipped program on a real X server (Xvfb), the window
// opened by its menu keys, and the keys sent through the X server (xdotool)
// to whatever holds the keyboard. Escape closes each window and Enter presses
// its default button; a window that comes forward when another closes takes
// the keyboard too, and it is the one used last; the printout's window, whose
// one button is Cancel, does not take Enter as Cancel. The X server says why
// it cannot serve the tests when the keyboard it needs cannot be set up.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "codeplug/edition.h"
#include "support/ordinary_user.h"
#include "support/program_process.h"
#include "support/radio_memory.h"
#include "support/test_paths.h"
#include "tools/radiosim/launch.h"

namespace window_keyboard_test {
namespace {

using namespace program_process;

const char SETTINGS_TITLE[] = "^Settings$";

// What the program holds when a window is opened: nothing, the data most
// windows show, then other data for the windows the first does not reach.
enum class STAGE { start, data, other_data };

struct ROW {
  const char* name;  // the window table's name
  STAGE stage = STAGE::start;
  std::vector<std::string> menu = {};  // the keys on the main window that open it
  const char* title = nullptr;         // a window of its own: its title; else it is inside the main window
  bool enter_closes = false;           // Enter presses its default button, which closes the window
  const char* not_opened = nullptr;    // why the test opens no window for the record
};

using enum STAGE;

// Enter is not pressed where it starts work the road tests do (open, save,
// print, find, read), where a table or the model list takes it for its row,
// and where the window has no default button: a view-only network window,
// whose one button is Cancel, and an alignment window.
const ROW DEALER_ROWS[] = {
    {"W_STARTUP", start, {"alt+h", "a"}, "^Program version$", true},
    {"W_CONFIGURE", start, {"alt+f", "t"}, SETTINGS_TITLE, true},
    {"W_FILE_OPEN", start, {"alt+f", "o"}, "^Open file$"},
    {"W_RADIO_DIALOG", start, {"alt+r", "r"}, "^Read radio$"},
    {"W_FILE_SAVE", data, {"alt+f", "s"}, "^Save file$"},
    {"W_PRINT_START", data, {"alt+f", "p"}, "^Print$"},
    {"W_FIND_FIELD", data, {"alt+h", "i"}, "^Find field$"},
    {"W_RADIO_INFO", data, {"alt+r", "i"}, nullptr, true},
    {"W_MODEL_NUMBERS", data, {"alt+r", "m"}},
    {"W_MPT_NETWORK_SPECIFIC_4", data, {"alt+n", "m"}},
    {"W_HUNT_OPTIONS", data, {"alt+n", "h"}},
    {"W_RADIO_FLAGS", data, {"alt+n", "r"}},
    {"W_CONFIG_BYTES", data, {"alt+n", "b"}},
    {"W_ACCESS_AUTHORISATION", data, {"alt+n", "a"}},
    {"W_CONTROL_CHANNEL_LIST", data, {"alt+n", "c"}},
    {"W_CHANNEL_FREQUENCY_PLAN", data, {"alt+n", "f"}},
    {"W_COUNTERS", data, {"alt+n", "o"}},
    {"W_TIMERS", data, {"alt+n", "t"}},
    {"W_PREFERENTIAL_NDD_DATA", data, {"alt+n", "p"}},
    {"W_NETWORK_PROGRAMMER_DATA", data, {"alt+n", "n"}},
    {"W_MPT_PERSONALITY_DATA", data, {"alt+p", "t", "m"}, nullptr, true},
    {"W_CALL_TIMERS", data, {"alt+p", "t", "t"}, nullptr, true},
    {"W_CALL_ENABLE", data, {"alt+p", "t", "e"}, nullptr, true},
    {"W_OWN_GROUP_NUMBERS", data, {"alt+p", "t", "o"}},
    {"W_ADDRESS_BOOK", data, {"alt+p", "t", "a"}, nullptr, true},
    {"W_TEXT_RELATED_STATUS", data, {"alt+p", "t", "x"}},
    {"W_MAP27", data, {"alt+p", "t", "2"}, nullptr, true},
    {"W_COMMON_RADIO_PARAMETERS", data, {"alt+p", "t", "c"}, nullptr, true},
    {"W_DEALER_PROGRAMMER_DATA", data, {"alt+p", "t", "d"}},
    {"W_MPTCONVENTIONAL_PERSONALITY", data, {"alt+p", "s"}, nullptr, true},
    {"W_INDEPENDENT_PERSONALITY", data, {"alt+p", "r"}, nullptr, true},
    {"W_RF_POWER_TUNING", data, {"alt+s", "p"}, "^RF power tuning$"},
    {"W_VCO_ATTENUATION", data, {"alt+s", "v"}, "^VCO attenuation$"},
    {"W_MODULATION_ATTENUATION", data, {"alt+s", "m"}, "^Modulation attenuation$"},
    {"W_REFERENCE_OSCILLATOR", data, {"alt+s", "o"}, "^Reference oscillator$"},
    {"W_REFERENCE_ATTENUATION", data, {"alt+s", "e"}, "^Reference attenuation$"},
    {"W_SIGNALLING_DEVIATION", data, {"alt+s", "s"}, "^Signalling deviation$"},
    {"W_VOLTAGE_LIMIT", data, {"alt+s", "t"}, "^Power factor calibration$"},
    {"W_RSSI", data, {"alt+s", "r"}, "^RSSI thresholds$"},
    {"W_BIAS_VOLTAGE_TUNING", data, {"alt+s", "c"}, "^Supply current adjustment$"},
    {"W_SQUELCH_ATTENUATION_12_5", data, {"alt+s", "q"}, "^Squelch attenuation 12.5 kHz$"},
    {"W_FRONT_END_FILTER", data, {"alt+s", "f"}, "^Front-end filter$"},
    {"W_RATED_VOLUME", data, {"alt+s", "l"}, "^Rated volume$"},
    {"W_CONVENTIONAL_PERSONALITY", other_data, {"alt+p", "c", "c"}},
    {"W_CONV_MAP27", other_data, {"alt+p", "c", "o"}, nullptr, true},
    {.name = "W_FILE_NEW", .not_opened = "opens nothing in this program"},
    {.name = "W_PROGRAM_DEFAULT", .not_opened = "opens nothing: its command says it is not available"},
    {.name = "W_RADIO_READ", .not_opened = "takes no keys: it shows a read and closes itself (the read opens it)"},
    {.name = "W_RADIO_WRITE", .not_opened = "takes no keys: it shows a write and closes itself"},
    {.name = "W_ERROR_LIST", .not_opened = "no menu: a model chosen or a refused write opens it"},
    {.name = "W_CONV_PERSONALITY_DETAILS", .not_opened = "no menu: the conventional channels open it for a row"},
    {.name = "W_MPT_NETWORK_SPECIFIC", .not_opened = "its menu opens it for data older than version 5"},
    {.name = "W_ANN_PERSONALITY_DATA", .not_opened = "its menu opens it for the ANN dialling plan"},
    {.name = "W_ANN_OWN_GROUP_NUMBERS", .not_opened = "its menu opens it for the ANN dialling plan"},
    {.name = "W_SHORTFORM_DIALLING", .not_opened = "its menu opens it without enhanced short forms"},
    {.name = "W_DATA_WINDOW", .not_opened = "never opens: it holds labels"},
    {.name = "W_PRINT_ALIGN", .not_opened = "never opens: printing reads it"},
    {.name = "W_PRINT_SOFTPOT", .not_opened = "never opens: printing reads it"},
};

// The planner's network windows can be edited: each takes Enter as its OK
// unless a table takes it.
const ROW NETWORK_ROWS[] = {
    {"W_STARTUP", start, {"alt+h", "a"}, "^Program version$", true},
    {"W_CONFIGURE_NETWORK", start, {"alt+f", "t"}, SETTINGS_TITLE, true},
    {"W_FILE_OPEN", start, {"alt+f", "o"}, "^Open file$"},
    {"W_FILE_SAVE", data, {"alt+f", "s"}, "^Save file$"},
    {"W_PRINT_START", data, {"alt+f", "p"}, "^Print$"},
    {"W_FIND_FIELD", data, {"alt+h", "i"}, "^Find field$"},
    {"W_MPT_NETWORK_SPECIFIC_4", data, {"alt+n", "m"}, nullptr, true},
    {"W_HUNT_OPTIONS", data, {"alt+n", "h"}, nullptr, true},
    {"W_RADIO_FLAGS", data, {"alt+n", "r"}, nullptr, true},
    {"W_CONFIG_BYTES", data, {"alt+n", "b"}, nullptr, true},
    {"W_ACCESS_AUTHORISATION", data, {"alt+n", "a"}},
    {"W_CONTROL_CHANNEL_LIST", data, {"alt+n", "c"}},
    {"W_CHANNEL_FREQUENCY_PLAN", data, {"alt+n", "f"}},
    {"W_COUNTERS", data, {"alt+n", "o"}, nullptr, true},
    {"W_TIMERS", data, {"alt+n", "t"}, nullptr, true},
    {"W_PREFERENTIAL_NDD_DATA", data, {"alt+n", "p"}, nullptr, true},
    {"W_NETWORK_PROGRAMMER_DATA", data, {"alt+n", "n"}},
    {.name = "W_MPT_NETWORK_SPECIFIC", .not_opened = "its menu opens it for data older than version 5"},
    {.name = "W_DATA_WINDOW", .not_opened = "never opens: it holds labels"},
    {.name = "W_PRINT_ALIGN", .not_opened = "never opens: printing reads it"},
    {.name = "W_PRINT_SOFTPOT", .not_opened = "never opens: printing reads it"},
};

// Every record of the program's window table has its row, and every row its record.
void expect_rows_for(const EDITION& edition, std::span<const ROW> rows) {
  std::set<std::string_view> records;
  for (const WINDOW_DEF& def : edition.windows)
    if (!def.name.empty()) records.insert(def.name);
  std::set<std::string_view> named;
  for (const ROW& row : rows) named.insert(row.name);
  EXPECT_EQ(named, records);
}

// A program as it ships, in a program folder of the test's own, on an X server
// of its own.
class ProgramOnX : public ::testing::Test {
 protected:
  void SetUp() override {
    x_ = std::make_unique<X_SERVER>(folder_ / "x");
    ASSERT_EQ(x_->failure(), "");
  }
  void TearDown() override {
    end_process(program_pid_);
    end_process(radiosim_);
    x_.reset();
  }

  // Copies the program and its files into the program folder and starts it
  // with `changes` to its environment; its start-up window is closed by Enter.
  void start_program(const char* path, std::initializer_list<const char*> files, const char* main_title,
                     const std::vector<std::string>& changes = {}) {
    const fs::path program = folder_.copy_program(path, files);
    program_ = program.parent_path();
    main_title_ = main_title;
    program_pid_ = x_->start({program.string()}, folder_ / "program.log", changes);
    ASSERT_GT(program_pid_, 0);
    ASSERT_FALSE(main_window().empty()) << x_->log();
    x_->keys(x_->window_titled("^Program version$"), {"Return"});
    ASSERT_TRUE(x_->gone("^Program version$")) << x_->log();
  }
  std::string main_window() const { return x_->window_titled(main_title_.c_str()); }
  void keys(const std::vector<std::string>& names) const { x_->keys(main_window(), names); }

  // Whether no window is open inside the main window.
  bool none_inside() const { return x_->none_inside(main_title_.c_str()); }

  // Opens the row's window by its menu keys and presses `key` where the
  // keyboard is; whether the window has gone.
  bool closed_by(const ROW& row, const std::string& key) const {
    if (row.title) {
      keys(row.menu);
      // A window of its own has the keyboard once it is given it, as a window
      // manager gives it to the window that comes up.
      x_->keys(x_->window_titled(row.title), {key});
      return x_->gone(row.title);
    }
    // A window inside the main window takes the key once it is drawn.
    x_->keys_drawn(main_window(), row.menu);
    keys({key});
    return none_inside();
  }

  // The rows of that stage; false at the first window that did not close,
  // since the ones after it would meet it still open.
  bool check_rows(std::span<const ROW> rows, STAGE stage) const {
    for (const ROW& row : rows) {
      if (row.not_opened || row.stage != stage) continue;
      SCOPED_TRACE(row.name);
      if (!closed_by(row, "Escape")) {
        ADD_FAILURE() << row.name << " stays open after Escape\n" << x_->log();
        return false;
      }
      if (row.enter_closes && !closed_by(row, "Return")) {
        ADD_FAILURE() << row.name << " stays open after Enter\n" << x_->log();
        return false;
      }
    }
    return true;
  }

  // Two windows inside the main window: when the later one closes, the
  // earlier one comes forward with the keyboard, and Escape closes it too.
  void check_next_takes_keyboard(const std::vector<std::string>& first, const std::vector<std::string>& second) const {
    x_->keys_drawn(main_window(), first);
    x_->keys_drawn(main_window(), second);
    x_->keys_drawn(main_window(), {"Escape"});
    keys({"Escape"});
    EXPECT_TRUE(none_inside()) << x_->log();
  }

  // File, Open, the name typed and Enter: the OKs before changed nothing,
  // so the file replaces the data without a question.
  void open_typed(const std::string& name) const {
    keys({"alt+f", "o"});
    x_->type_name(x_->window_titled("^Open file$"), name);
    ASSERT_TRUE(x_->gone("^Open file$")) << x_->log();
    EXPECT_FALSE(x_->visible(QUESTION_TITLE));
  }

  // The dealer program with a simulated radio that holds its tuning points.
  void start_dealer() {
    write_radio_memory(folder_ / "radio.img", radio_held_image("v7-tuning-points.img"));
    // A supply-current bias (softpot 18) within its range, which the window shows without a word.
    const RADIOSIM_PROCESS sim =
        start_radiosim(RADIOSIM_PATH, {"--image", (folder_ / "radio.img").string(), "--softpot", "18=30"});
    radiosim_ = sim.pid;
    ASSERT_FALSE(sim.path.empty()) << "radiosim gave no terminal";
    start_program(DEALERTOOL_PATH, {"w_dealer.en", "qpahlp_d.en", "qpaumd.en", "qpa.net"}, "^Dealer programmer$",
                  {"QPA_COM2=" + sim.path});
  }
  // Radio, Read radio: all data is the choice, and Enter is OK.
  void read_all() const {
    keys({"alt+r", "r"});
    x_->keys(x_->window_titled("^Read radio$"), {"Return"});
    x_->answer(INFORMATION_TITLE);
  }

  // File, Print, the user manual into a text file of that name.
  void print_manual_to(const fs::path& file) const {
    keys({"alt+f", "p"});
    const std::string setup = x_->window_titled("^Print$");
    // The manual is the list's last entry in both programs; then the box for
    // a text file, and its name.
    x_->keys(setup, {"End", "space", "Tab", "space", "Tab", "ctrl+a"});
    x_->type(setup, file.string());
    x_->keys(setup, {"Tab", "Tab", "space"});
  }
  // The printout of the manual into a pipe, with `key` (if any) pressed in
  // the printing window while the printout waits for the pipe to be read.
  // The pipe's end tells when the printout has ended, as a file cannot.
  std::string printout_after(const std::string& key) const {
    const fs::path pipe = folder_ / "printout.pipe";
    fs::remove(pipe);
    const int fd =
        ::mkfifo(pipe.c_str(), 0600) == 0 ? ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    if (fd < 0) {
      ADD_FAILURE() << "no pipe to read at " << pipe;
      return {};
    }
    ::fcntl(fd, F_SETPIPE_SZ, 4096);  // the smallest pipe: the printout waits soon
    print_manual_to(pipe);
    const std::string printing = x_->window_titled("^Printing$");
    if (!key.empty()) x_->keys(printing, {key});
    std::string text;
    const auto deadline = CLOCK::now() + DEADLINE;
    while (CLOCK::now() < deadline) {
      pollfd ready{fd, POLLIN, 0};
      ::poll(&ready, 1, 100);
      char buffer[4096];
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n == 0) break;  // the printout has ended and closed the pipe
      if (n > 0) text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    EXPECT_TRUE(x_->gone("^Printing$")) << x_->log();
    return text;
  }
  // While the manual is printed into a pipe that is not read yet, Enter in
  // the printing window, whose one button is Cancel, leaves the printout
  // whole; Escape is its Cancel and stops it. Qt by itself would put the
  // keyboard on that Cancel, where Enter presses it.
  void check_printout_keys() const {
    const std::string whole = printout_after("");
    ASSERT_GT(whole.size(), 16384u) << "the manual is too short for the test";
    const std::string after_enter = printout_after("Return");
    EXPECT_EQ(after_enter.size(), whole.size()) << "Enter stopped the printout";
    EXPECT_TRUE(after_enter == whole);
    const std::string cancelled = printout_after("Escape");
    EXPECT_LT(cancelled.size(), whole.size()) << x_->log();
    EXPECT_EQ(whole.rfind(cancelled, 0), 0u);
  }

  const ordinary_user::FOLDER folder_{"keyboard"};
  fs::path program_;  // the program folder, once the program is copied there
  std::unique_ptr<X_SERVER> x_;
  std::string main_title_;
  pid_t program_pid_ = -1;
  pid_t radiosim_ = -1;
};

TEST_F(ProgramOnX, EveryDealerWindowTakesTheKeyboard) {
  expect_rows_for(dealer_edition(), DEALER_ROWS);
  ASSERT_NO_FATAL_FAILURE(start_dealer());
  if (!check_rows(DEALER_ROWS, start)) return;

  read_all();
  if (!check_rows(DEALER_ROWS, data)) return;
  check_next_takes_keyboard({"alt+n", "h"}, {"alt+p", "t", "t"});

  // A personality file of conventional channels.
  fs::copy_file(fs::path(QPA_TEST_DATA_DIR) / "files" / "conventional.per", program_ / "conventional.per");
  ASSERT_NO_FATAL_FAILURE(open_typed("conventional.per"));
  check_rows(DEALER_ROWS, other_data);
}

// The planner's windows can all be edited, and Qt by itself puts the keyboard
// on the first field of such a window when it opens or comes forward: the
// rows check that Escape and Enter reach each window and do what its buttons
// say. What fails without the program's own choice of the keyboard is its
// printing window, whose one button, Cancel, Enter must leave alone.
TEST_F(ProgramOnX, EveryPlannerWindowTakesTheKeyboard) {
  expect_rows_for(network_edition(), NETWORK_ROWS);
  ASSERT_NO_FATAL_FAILURE(
      start_program(NETPLANNER_PATH, {"w_dealer.en", "qpahlp_n.en", "qpaumn.en", "qpa.net"}, "^Network planner$"));
  if (!check_rows(NETWORK_ROWS, start)) return;

  // File, New network, OK: the default network.
  keys({"alt+f", "n"});
  x_->answer(QUESTION_TITLE);
  if (!check_rows(NETWORK_ROWS, data)) return;
  check_next_takes_keyboard({"alt+n", "h"}, {"alt+n", "t"});
  check_printout_keys();
}

// Three windows inside the main window, the first and then the second
// brought forward from the Window menu: when the second closes, the first,
// used last before it, comes forward with the keyboard and takes Enter as
// its OK; the third is then the one left.
TEST_F(ProgramOnX, TheWindowUsedLastComesForwardWhenTheFrontOneCloses) {
  ASSERT_NO_FATAL_FAILURE(start_dealer());
  read_all();
  // Call timers, whose OK Enter presses, then two network windows, which
  // only show their data: Enter does nothing there.
  keys({"alt+p", "t", "t"});
  keys({"alt+n", "h"});
  keys({"alt+n", "t"});
  // The Window menu lists them last, in the order they opened.
  keys({"alt+w", "Up", "Up", "Up", "Return"});
  keys({"alt+w", "Up", "Up", "Return"});
  keys({"Escape"});
  keys({"Return"});
  keys({"Escape"});
  EXPECT_TRUE(none_inside()) << x_->log();
}

// While the manual is printed into a pipe that is not read yet, Enter in the
// printing window, whose one button is Cancel, leaves the printout whole;
// Escape is its Cancel and stops it.
TEST_F(ProgramOnX, EnterDoesNotCancelAPrintout) {
  ASSERT_NO_FATAL_FAILURE(start_dealer());
  read_all();
  check_printout_keys();
}

// The X server the tests type on serves them only with the letters xmodmap
// puts on its keyboard: without them it says why, naming xmodmap, whether
// that is missing or fails.
TEST(TestXServer, WithoutItsKeyboardMapItSaysWhy) {
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  fs::path xvfb;
  std::istringstream folders(path);
  for (std::string folder; xvfb.empty() && std::getline(folders, folder, ':');)
    if (::access((fs::path(folder) / "Xvfb").c_str(), X_OK) == 0) xvfb = fs::path(folder) / "Xvfb";
  ASSERT_FALSE(xvfb.empty()) << "no Xvfb on PATH (scripts/install-deps installs it)";
  const ordinary_user::FOLDER folder("xserver");
  struct CASE {
    const char* what;
    const char* xmodmap;  // the script of the one on PATH, nullptr for none
    const char* says;
  };
  for (const CASE& c : {CASE{"missing", nullptr, "xmodmap cannot be run"},
                        CASE{"failing", "#!/bin/sh\necho 'bad keysym' >&2\nexit 1\n", "xmodmap ended with 1"}}) {
    SCOPED_TRACE(c.what);
    // Tools where PATH finds Xvfb and that xmodmap alone.
    const fs::path tools = folder / c.what;
    fs::create_directories(tools);
    fs::create_symlink(xvfb, tools / "Xvfb");
    if (c.xmodmap) {
      std::ofstream(tools / "xmodmap") << c.xmodmap;
      fs::permissions(tools / "xmodmap", fs::perms::owner_all);
    }
    ::setenv("PATH", tools.c_str(), 1);
    const X_SERVER x(folder / c.what / "x");
    ::setenv("PATH", path.c_str(), 1);
    EXPECT_NE(x.failure().find(c.says), std::string::npos) << x.failure();
  }
}

}  // namespace
}  // namespace window_keyboard_test
