// netplanner as it ships, copied with its language files into a program
// folder of the test's own: its options, and its windows on a real X server
// (Xvfb) driven by keys through XTEST (xdotool).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "shell/config_file.h"
#include "support/program_process.h"
#include "support/test_paths.h"

namespace netplanner_test {
namespace {

using namespace program_process;

const char MAIN_TITLE[] = "^Network planner$";

class Netplanner : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "qpa-netplanner-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    program_ = folder_ / "program";
    fs::create_directory(program_);
    fs::copy_file(NETPLANNER_PATH, program_ / "netplanner");
    for (const char* file : {"w_dealer.en", "qpahlp_n.en", "qpaumn.en", "qpa.net"})
      fs::copy_file(fs::path(QPA_LANG_BUILD_DIR) / file, program_ / file);
  }
  void TearDown() override {
    end_process(netplanner_);
    x_.reset();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  // Starts netplanner on an X server of its own with the environment
  // `changes`; false when either cannot be started (the server's failure
  // says why).
  bool start_on_x(const std::vector<std::string>& changes = {}) {
    x_ = std::make_unique<X_SERVER>(folder_ / "x");
    EXPECT_EQ(x_->failure(), "");
    if (x_->failure().empty())
      netplanner_ = x_->start({(program_ / "netplanner").string()}, folder_ / "netplanner.log", changes);
    return netplanner_ > 0;
  }
  RUN netplanner(const std::vector<std::string>& options) const {
    std::vector<std::string> args = {(program_ / "netplanner").string()};
    args.insert(args.end(), options.begin(), options.end());
    return run(folder_, args, {});
  }

  fs::path folder_;
  fs::path program_;  // the program folder: netplanner and its files
  std::unique_ptr<X_SERVER> x_;
  pid_t netplanner_ = -1;
};

TEST_F(Netplanner, HelpShowsTheUsageAndAnythingElseIsRefusedWithoutOpeningAWindow) {
  const RUN help = netplanner({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Usage: netplanner"), std::string::npos) << help.out;
  EXPECT_EQ(netplanner({"-h"}).out, help.out);

  struct CASE {
    const char* argument;
    const char* says;
  };
  for (const CASE& c : {CASE{"--set-access-password", "netplanner: unknown option --set-access-password"},
                        CASE{"plan.net", "netplanner: plan.net: no file is named on the command line"}}) {
    SCOPED_TRACE(c.argument);
    const RUN refused = netplanner({c.argument});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err.rfind(c.says, 0), 0u) << refused.err;
    EXPECT_EQ(refused.out, "");
  }
  EXPECT_FALSE(fs::exists(program_ / CONFIG_FILE_NAME));
}

TEST_F(Netplanner, OnAnXServerFileExitYesEndsItWithTheSettingsMade) {
  ASSERT_TRUE(start_on_x()) << x_->log();
  const std::string main = x_->window_titled(MAIN_TITLE);
  EXPECT_FALSE(main.empty()) << x_->log();
  EXPECT_TRUE(x_->visible("^Program version$"));
  if (!main.empty()) {
    x_->keys(main, {"alt+f", "x"});
    x_->keys(x_->window_titled(QUESTION_TITLE), {"Return"});
  }
  EXPECT_EQ(wait_for_exit(netplanner_, DEADLINE), 0) << x_->log();
  netplanner_ = -1;
  EXPECT_EQ(fs::file_size(program_ / CONFIG_FILE_NAME), CONFIG_RECORD_SIZE);
}

// --- The planner's road by keys ---------------------------------------------

// The planner's road is taken in a locale whose numbers have a decimal
// comma, made for the test (the system may have none): the planner still
// shows, reads, prints and saves its numbers with a point.
class NetplannerRoad : public Netplanner {
 protected:
  void SetUp() override {
    Netplanner::SetUp();
    if (HasFatalFailure()) return;
    const fs::path locales = folder_ / "locales";
    fs::create_directory(locales);
    const RUN made = run(folder_, {"localedef", "-i", "de_DE", "-f", "UTF-8", (locales / COMMA_LOCALE).string()}, {});
    ASSERT_TRUE(fs::exists(locales / COMMA_LOCALE / "LC_NUMERIC"))
        << "localedef: " << made.err << "(scripts/install-deps installs locales)";
    ASSERT_TRUE(start_on_x({"LOCPATH=" + locales.string(), std::string("LC_ALL=") + COMMA_LOCALE}))
        << x_->log();
  }
  static constexpr char COMMA_LOCALE[] = "de_DE.UTF-8";
  // The main window, found again at each step.
  std::string main_window() const { return x_->window_titled(MAIN_TITLE); }
  // Types the name into the file window of that title and takes it with Enter.
  void name_file(const char* title, const std::string& name) const {
    x_->type_name(x_->window_titled(title), name);
    EXPECT_TRUE(x_->gone(title)) << title << "\n" << x_->log();
  }
};

// Whether the printout shows the timer by its label with that value.
bool prints(const fs::path& printout, const std::string& label, const std::string& value) {
  std::ifstream in(printout);
  for (std::string line; std::getline(in, line);)
    if (line.starts_with(label + " ") && line.ends_with(" " + value)) return true;
  return false;
}

// A new network, a timer changed in its window by keys typed ahead, a
// frequency typed with a decimal point, the network saved, cleared away,
// opened again and printed to a file, then the end.
TEST_F(NetplannerRoad, ANetworkIsMadeSavedOpenedAgainAndPrintedByKeys) {
  ASSERT_FALSE(main_window().empty()) << x_->log();

  // File, New network, Yes: the default network.
  x_->keys(main_window(), {"alt+f", "n"});
  x_->answer(QUESTION_TITLE);

  // Network, Timers, and the keys for it typed ahead, all sent at once: the
  // window opens inside the main window with the keyboard on its first field,
  // TA; 60 there, two Tabs out of TA and TB, and Enter, the window's OK.
  x_->burst(main_window(), {"alt+n", "t", "ctrl+a", "6", "0", "Tab", "Tab", "Return"});
  // Network, Channel frequency plan: row 1's Receive, after its Channel, takes
  // 0.5 (MHz) typed over it.
  x_->keys_drawn(main_window(), {"alt+n", "f"});
  x_->keys(main_window(), {"Tab", "0", "period", "5", "Tab", "Return"});

  // File, Save: a network file is the type the window starts with.
  x_->keys(main_window(), {"alt+f", "s"});
  name_file("^Save file$", "plan.net");
  const fs::path saved = program_ / "plan.net";
  ASSERT_TRUE(fs::exists(saved)) << x_->log();
  const RUN dump = run(folder_, {CPDUMP_PATH, "--network", saved.string()}, {});
  EXPECT_NE(dump.out.find("\nTA=60\n"), std::string::npos) << dump.out << dump.err;
  EXPECT_NE(dump.out.find("\nCHANNEL_FREQUENCY_PLAN[0][1]=500000\n"), std::string::npos) << dump.out;

  // File, Clear all data, Yes; then File, Open and its name.
  x_->keys(main_window(), {"alt+f", "c"});
  x_->answer(QUESTION_TITLE);
  // A name too long is refused in an error box, and the window stays.
  x_->keys(main_window(), {"alt+f", "o"});
  x_->type_name(x_->window_titled("^Open file$"), "planning.net1");
  x_->answer(ERROR_TITLE);
  name_file("^Open file$", "plan.net");

  // File, Print: network data is the first entry of the list, which has the
  // keyboard; then print to a text file, its name, and past the header to OK.
  const fs::path printout = folder_ / "plan.txt";
  x_->keys(main_window(), {"alt+f", "p"});
  const std::string setup = x_->window_titled("^Print$");
  x_->keys(setup, {"space", "Tab", "space", "Tab", "ctrl+a"});
  x_->type(setup, printout.string());
  x_->keys(setup, {"Tab", "Tab", "space"});
  EXPECT_TRUE(eventually([&] { return !x_->visible("^Print") && prints(printout, "TA", "60"); }))
      << text_of(printout) << x_->log();
  // The frequencies as the window shows them, with a point.
  const std::string printed = text_of(printout);
  EXPECT_NE(printed.find(" 0.50000 MHz"), std::string::npos) << printed;
  EXPECT_EQ(printed.find(",00000 MHz"), std::string::npos) << printed;

  x_->keys(main_window(), {"alt+f", "x"});
  x_->answer(QUESTION_TITLE);
  EXPECT_EQ(wait_for_exit(netplanner_, DEADLINE), 0) << x_->log();
  netplanner_ = -1;
}

// The default network's control channel list worked by keys alone: row 2
// deleted, a row added and given channel 700, the window confirmed, the
// network saved; the file holds exactly those rows. The rows are (shared,
// home, channel) 1 1 1023, 0 0 512, 1 1 3; a row added copies the last.
TEST_F(NetplannerRoad, ATableIsWorkedByKeysAlone) {
  ASSERT_FALSE(main_window().empty()) << x_->log();
  x_->keys(main_window(), {"alt+f", "n"});
  x_->answer(QUESTION_TITLE);
  // Network, Control channel list: the keyboard in row 1's first cell.
  x_->keys(main_window(), {"alt+n", "c"});
  x_->keys(main_window(), {"Tab", "Tab", "Tab", "alt+d"});
  x_->keys(main_window(), {"alt+a"});
  x_->keys(main_window(), {"Tab", "Tab", "ctrl+a"});
  x_->type(main_window(), "700");
  x_->keys(main_window(), {"Return", "Return"});
  x_->keys(main_window(), {"alt+f", "s"});
  name_file("^Save file$", "plan.net");
  const RUN dump = run(folder_, {CPDUMP_PATH, "--network", (program_ / "plan.net").string()}, {});
  for (const char* line : {"\nCONTROL_CHANNEL_LIST[0][2]=1023\n", "\nCONTROL_CHANNEL_LIST[1][2]=3\n",
                           "\nCONTROL_CHANNEL_LIST[2][0]=1\n", "\nCONTROL_CHANNEL_LIST[2][2]=700\n"})
    EXPECT_NE(dump.out.find(line), std::string::npos) << line << dump.out << dump.err;
  EXPECT_EQ(dump.out.find("CONTROL_CHANNEL_LIST[3]"), std::string::npos) << dump.out;

  x_->keys(main_window(), {"alt+f", "x"});
  x_->answer(QUESTION_TITLE);
  EXPECT_EQ(wait_for_exit(netplanner_, DEADLINE), 0) << x_->log();
  netplanner_ = -1;
}

}  // namespace
}  // namespace netplanner_test
