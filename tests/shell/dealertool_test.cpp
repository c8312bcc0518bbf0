// dealertool as it ships, copied with its language files into a program
// folder of the test's own and run as a person or a script runs it: its
// options and the access password command, and its windows on a real X server
// (Xvfb) driven by keys through XTEST (xdotool).
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <thread>
#include <string>
#include <vector>

#include "alignment/access_password.h"
#include "shell/config_file.h"
#include "shell/dealertool_fixture.h"
#include "support/ordinary_user.h"
#include "support/program_process.h"
#include "support/radio_memory.h"
#include "support/test_paths.h"
#include "tools/radiosim/launch.h"

namespace dealertool_test {
namespace {

using namespace program_process;
using namespace dealertool_fixture;

// --- Options and the access password --------------------------------------

TEST_F(Dealertool, HelpShowsTheOptionsAndAnUnknownOptionIsRefused) {
  const RUN help = dealertool({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--set-access-password"), std::string::npos) << help.out;
  EXPECT_EQ(dealertool({"-h"}).out, help.out);

  const RUN unknown = dealertool({"--colour"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.err, "dealertool: unknown option --colour (dealertool --help lists the options)\n");
  EXPECT_EQ(dealertool({"--set-access-password", "secret"}).status, 2);
  EXPECT_FALSE(fs::exists(program_ / ACCESS_PASSWORD_FILE));
  EXPECT_FALSE(fs::exists(program_ / CONFIG_FILE_NAME));  // no window was opened
}

// The README runs these programs from the normal build after its run command:
// the command builds each of them.
TEST(RunCommand, BuildsEveryProgramTheReadmeRunsFromTheNormalBuild) {
  const fs::path clone = fs::path(QPA_TEST_DATA_DIR).parent_path().parent_path();
  std::set<std::string> built;
  std::istringstream script(text_of(clone / "scripts" / "run-dealertool"));
  for (std::string line; std::getline(script, line);) {
    const std::string option = "--target";
    const auto at = line.find(option);
    if (line.find("cmake --build") == std::string::npos || at == std::string::npos) continue;
    std::istringstream words(line.substr(at + option.size()));
    for (std::string word; words >> word;) built.insert(word);
  }
  EXPECT_TRUE(built.count("dealertool"));
  const std::string readme = text_of(clone / "README.md");
  const std::regex started("build/normal/bin/([a-z_]+)");
  for (auto it = std::sregex_iterator(readme.begin(), readme.end(), started); it != std::sregex_iterator(); ++it)
    EXPECT_TRUE(built.count((*it)[1].str())) << (*it)[1].str() << " is not built by scripts/run-dealertool";
}

TEST_F(Dealertool, SetsTheAccessPasswordFromALineOfStandardInput) {
  const RUN set = dealertool({"--set-access-password"}, "Secret 1\r\n");
  EXPECT_EQ(set.status, 0) << set.err;
  EXPECT_EQ(set.err, "");
  const ACCESS_PASSWORD stored = stored_password();
  ASSERT_EQ(stored.state, ACCESS_PASSWORD::STATE::set);
  EXPECT_TRUE(access_password_matches(stored.hash, "Secret 1"));
  EXPECT_EQ(text_of(program_ / ACCESS_PASSWORD_FILE).find("Secret"), std::string::npos);

  // 31 characters are taken, and an empty line removes the password.
  const std::string longest(ACCESS_PASSWORD_LIMIT, 'x');
  EXPECT_EQ(dealertool({"--set-access-password"}, longest).status, 0);
  EXPECT_TRUE(access_password_matches(stored_password().hash, longest));
  EXPECT_EQ(dealertool({"--set-access-password"}, "\n").status, 0);
  EXPECT_EQ(stored_password().state, ACCESS_PASSWORD::STATE::none);
}

// A password that is refused leaves the setting as it was, and says why in
// one line.
TEST_F(Dealertool, ARefusedPasswordLeavesTheSettingAsItWas) {
  ASSERT_EQ(dealertool({"--set-access-password"}, "old\n").status, 0);
  const std::string before = text_of(program_ / ACCESS_PASSWORD_FILE);
  struct CASE {
    const char* what;
    std::string input;
    std::string reason;
  };
  const std::vector<CASE> cases = {
      {"too long", std::string(ACCESS_PASSWORD_LIMIT + 1, 'x') + "\n",
       "the access password has more than 31 characters"},
      {"no input", "", "standard input holds no line"},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    const RUN run = dealertool({"--set-access-password"}, c.input);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "dealertool: the access password was not stored: " + c.reason + "\n");
    EXPECT_EQ(text_of(program_ / ACCESS_PASSWORD_FILE), before);
  }
  // A program folder the user cannot write to.
  fs::permissions(program_, fs::perms::owner_write, fs::perm_options::remove);
  const auto checks = [&] {
    const RUN run = dealertool({"--set-access-password"}, "new\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot write in " + program_.string()), std::string::npos) << run.err;
  };
  EXPECT_TRUE(ordinary_user::run_checks(folder_, checks));
  fs::permissions(program_, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(text_of(program_ / ACCESS_PASSWORD_FILE), before);
}

// On a terminal the password is asked twice and never shown; entries that
// differ store nothing.
TEST_F(Dealertool, OnATerminalThePasswordIsTypedTwiceUnseen) {
  struct CASE {
    std::string first;
    std::string second;
    int status;
  };
  for (const CASE& c : {CASE{"Hidden-1", "Hidden-1", 0}, CASE{"Hidden-2", "hidden-2", 1}}) {
    SCOPED_TRACE(c.second);
    int terminal = -1;
    int user_side = -1;
    ASSERT_EQ(::openpty(&terminal, &user_side, nullptr, nullptr, nullptr), 0);
    ::fcntl(terminal, F_SETFD, FD_CLOEXEC);
    ::fcntl(user_side, F_SETFD, FD_CLOEXEC);
    const pid_t pid = spawn(with_program({"--set-access-password"}), {}, user_side, user_side, user_side);
    ::close(user_side);
    ASSERT_GT(pid, 0);
    // What the terminal shows, read until `text` appears.
    std::string screen;
    const auto wait_for = [&](const std::string& text) {
      const auto deadline = CLOCK::now() + DEADLINE;
      while (screen.find(text) == std::string::npos && CLOCK::now() < deadline) {
        pollfd p{terminal, POLLIN, 0};
        char buffer[256];
        if (::poll(&p, 1, 100) > 0) {
          const ssize_t n = ::read(terminal, buffer, sizeof buffer);
          if (n <= 0) break;
          screen.append(buffer, static_cast<std::size_t>(n));
        }
      }
      return screen.find(text) != std::string::npos;
    };
    const auto type = [&](const std::string& line) {
      ASSERT_EQ(::write(terminal, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    };
    ASSERT_TRUE(wait_for("New access password")) << screen;
    type(c.first + "\n");
    ASSERT_TRUE(wait_for("The same again")) << screen;
    type(c.second + "\n");
    wait_for(c.status == 0 ? "stored in" : "differ");
    EXPECT_EQ(wait_for_exit(pid, DEADLINE), c.status) << screen;
    ::close(terminal);
    EXPECT_EQ(screen.find("idden-"), std::string::npos) << screen;
    const ACCESS_PASSWORD stored = stored_password();
    ASSERT_EQ(stored.state, ACCESS_PASSWORD::STATE::set);
    EXPECT_TRUE(access_password_matches(stored.hash, "Hidden-1"));
  }
}

// --- The windows on a real X server -----------------------------------------


TEST_F(DealertoolOnX, FileExitYesEndsTheProgramWithTheSettingsMade) {
  ASSERT_FALSE(main_window().empty()) << log();
  EXPECT_TRUE(visible("^Program version$"));
  exit_by_menu();
  keys(window_titled(QUESTION_TITLE), {"Return"});
  EXPECT_EQ(wait_for_exit(dealertool_, DEADLINE), 0) << log();
  dealertool_ = -1;
  EXPECT_EQ(fs::file_size(program_ / CONFIG_FILE_NAME), CONFIG_RECORD_SIZE);
}

TEST_F(DealertoolOnX, FileExitNoKeepsItRunning) {
  ASSERT_FALSE(main_window().empty()) << log();
  exit_by_menu();
  keys(window_titled(QUESTION_TITLE), {"Escape"});
  EXPECT_TRUE(gone(QUESTION_TITLE));
  EXPECT_EQ(wait_for_exit(dealertool_, 0ms), std::nullopt) << log();
  EXPECT_TRUE(visible(MAIN_TITLE));

  exit_by_menu();
  keys(window_titled(QUESTION_TITLE), {"Return"});
  EXPECT_EQ(wait_for_exit(dealertool_, DEADLINE), 0) << log();
  dealertool_ = -1;
}

// --- The dealer's road by keys ------------------------------------------------


TEST_F(DealertoolRoad, ReadSaveClearOpenEditAndWriteBackByKeys) {
  ASSERT_FALSE(main_window().empty()) << log();
  read_all();

  ASSERT_NO_FATAL_FAILURE(save_radio_image("road.rad"));
  EXPECT_TRUE(fs::exists(program_ / "road.rad"));

  // File, Clear all data, Yes; then File, Open and its name.
  keys(main_window(), {"alt+f", "c"});
  answer(QUESTION_TITLE);
  // An extension too long is refused in an error box, and the window stays.
  open_typed("road.rads");
  answer(ERROR_TITLE);
  x_->type_name(window_titled("^Open file$"), "road.rad");
  ASSERT_TRUE(gone("^Open file$")) << log();

  // Personality, Timers, Call timers: a window inside the main window, with
  // the keyboard on its first field (call limit on). The call in absence
  // timer is six fields on; OK, the next, takes the change.
  keys(main_window(), {"alt+p", "t", "Down", "Return"});
  keys(main_window(), {"Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "ctrl+a"});
  type(main_window(), "15");
  keys(main_window(), {"Tab", "space"});

  write_all_and_exit();
  expect_written_back(folder_ / "read.img", saved(), "--set CALL_IN_ABSENCE_TIMER=15");
}

// Call timers, a call in absence timer of 99 (the radio takes 5 to 60) and
// Enter: the value is refused, and the window stays with the keyboard on the
// field and the 99 there. Its first digit made 1, Enter takes 19 and closes
// the window. Then the address book, whose window opens on its number length:
// letters there and Tab are refused with a message, not taken as a length of
// 0 that empties every number, and the keyboard stays to type 20 again before
// Enter. So the write asks nothing, and the radio gets 19 and nothing else.
TEST_F(DealertoolRoad, EnterAfterARefusedValueKeepsItToBeCorrected) {
  ASSERT_FALSE(main_window().empty()) << log();
  read_all();
  keys(main_window(), {"alt+p", "t", "Down", "Return"});
  keys(main_window(), {"Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "ctrl+a"});
  type(main_window(), "99");
  keys(main_window(), {"Return"});
  answer(ERROR_TITLE);
  keys(main_window(), {"Home", "Delete"});
  type(main_window(), "1");
  keys(main_window(), {"Return"});

  keys(main_window(), {"alt+p", "t", "a", "ctrl+a"});
  type(main_window(), "ab");
  keys(main_window(), {"Tab"});
  answer(ERROR_TITLE);
  keys(main_window(), {"ctrl+a"});
  type(main_window(), "20");
  keys(main_window(), {"Return"});

  write_all_and_exit();
  expect_written_back(folder_ / "read.img", saved(), "--set CALL_IN_ABSENCE_TIMER=19");
}

// MPT personality, an own prefix number of 400 (the radio takes 200 to 327)
// and Enter: refused. Next personality (Alt+X) says so again and waits, with
// the window and the keyboard on the field; 300 typed there without Enter,
// Next takes it into the first personality before it moves on to the second.
// The saved file holds 300 in the first personality only, and the second is
// its current one.
TEST_F(DealertoolRoad, PersonalityStepsWaitForARefusedValueAndTakeATypedOne) {
  ASSERT_NO_FATAL_FAILURE(start_and_read());
  keys(main_window(), {"alt+p", "t", "m", "ctrl+a"});
  type(main_window(), "400");
  keys(main_window(), {"Return"});
  answer(ERROR_TITLE);
  keys(main_window(), {"alt+x"});
  answer(ERROR_TITLE);
  keys(main_window(), {"ctrl+a"});
  type(main_window(), "300");
  // The step is done once the main window shows the second personality.
  x_->keys_drawn(main_window(), {"alt+x"});

  ASSERT_NO_FATAL_FAILURE(save_radio_image("steps.rad"));
  // What cpdump shows of a personality of the file, the current one for "".
  const auto dump = [&](const std::string& personality) {
    std::vector<std::string> args = {CPDUMP_PATH, (program_ / "steps.rad").string()};
    if (!personality.empty()) args.insert(args.begin() + 1, {"--personality", personality});
    return run(args, {}).out;
  };
  EXPECT_NE(dump("").find("\npersonality=2 "), std::string::npos);
  EXPECT_NE(dump("1").find("\nOWN_PREFIX=300\n"), std::string::npos);
  EXPECT_NE(dump("3").find("\nOWN_PREFIX=327\n"), std::string::npos);
  exit_and_wait();
}

// After a read, a radio image file without a model number is opened and
// written by keys: the program refuses it before the radio is asked, and its
// OK opens the error list, where Escape asks before it throws the data away
// and Escape at that question keeps it. Radio, Model number, the table's
// first model (the radio's) with Enter: nothing is invalid then, so no list
// opens and Escape closes the model window. Then the write goes through,
// and the radio holds the file's one personality with that model.
TEST_F(DealertoolRoad, DataWithoutAModelNumberIsWrittenOnlyOnceAModelIsChosen) {
  // The radio-wide data is not valid: Cancel goes on without its fields.
  ASSERT_NO_FATAL_FAILURE(open_and_cancel("no-model-number.rad", "nomodel.rad"));

  // Radio, Write radio, All data: refused, and OK opens the error list.
  keys(main_window(), {"alt+r", "w", "Return"});
  answer(QUESTION_TITLE);
  EXPECT_FALSE(fs::exists(saved())) << "the radio was written";
  keys(main_window(), {"Escape"});
  keys(window_titled(QUESTION_TITLE), {"Escape"});
  ASSERT_TRUE(gone(QUESTION_TITLE)) << log();

  // The model window opens on its current model field; the table is next.
  keys(main_window(), {"alt+r", "m"});
  keys(main_window(), {"Tab", "Return", "Escape"});
  EXPECT_FALSE(visible(QUESTION_TITLE)) << log();
  write_all_and_exit();
  const std::string dump = cpdump_raw(saved(), 0);
  EXPECT_NE(dump.find("\npersonalities=1\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("\nMODEL_NUMBER_IDENTIFIER=R01-V25-00\n"), std::string::npos);
  EXPECT_NE(dump.find("\nvalidation=valid\n"), std::string::npos);
}

// An old network file whose network data does not pass, refused with Cancel,
// leaves a radio as readable as before.
TEST_F(DealertoolRoad, ARefusedOldNetworkFileLeavesTheRadioReadable) {
  // "The network data is not valid ...": Cancel; under a name the open
  // window takes typed.
  ASSERT_NO_FATAL_FAILURE(open_and_cancel("old-network.bin", "oldnet.bin"));

  read_all();
  exit_and_wait();
}

// The file windows by keys: a description typed before the name is saved
// whether Enter ends the name or the description; the arrow keys choose the
// file that Enter in its name then opens; a long name saved opens typed.
TEST_F(DealertoolRoad, FileWindowsByKeysKeepDescriptionsAndOpenWhatTheyShow) {
  ASSERT_FALSE(main_window().empty()) << log();
  // From the name past the lists and the type to the description, and back.
  const std::vector<std::string> to_description(6, "Tab");
  const std::vector<std::string> to_name(6, "shift+Tab");
  const auto description_of = [&](const char* file) {
    const RUN dump = run({CPDUMP_PATH, (program_ / file).string()}, {});
    const auto at = dump.out.find("description=");
    return at == std::string::npos ? dump.out + dump.err
                                   : dump.out.substr(at, dump.out.find('\n', at) - at);
  };

  read_all();

  // Personality files: the description typed first, then the name and Enter.
  keys(main_window(), {"alt+f", "s"});
  std::string save = window_titled("^Save file$");
  keys(save, to_description);
  type(save, "Typed first");
  keys(save, to_name);
  x_->type_name(save, "second.per");
  ASSERT_TRUE(gone("^Save file$")) << log();
  EXPECT_EQ(description_of("second.per"), "description=Typed first");
  // The name first, then the description and Enter.
  keys(main_window(), {"alt+f", "s"});
  save = window_titled("^Save file$");
  keys(save, {"ctrl+a"});
  type(save, "averylongname.per");
  keys(save, to_description);
  // Letters beyond ASCII are kept as the radio's texts keep them, and shown so.
  type(save, "Typed last \u00e9 \u00fc \u00df");
  keys(save, {"Return"});
  ASSERT_TRUE(gone("^Save file$")) << log();
  EXPECT_EQ(description_of("averylongname.per"), "description=Typed last \u00e9 \u00fc \u00df");
  const BYTES saved = read_bytes(program_ / "averylongname.per");
  const std::string stored = std::string("Typed last \xE9 \xFC \xDF") + '\0';
  ASSERT_GT(saved.size(), 11 + stored.size());
  EXPECT_EQ(std::string(saved.begin() + 11, saved.begin() + 11 + static_cast<long>(stored.size())), stored);

  // The list starts on the file saved last; Down moves to the other, whose
  // name Enter opens.
  keys(main_window(), {"alt+f", "o"});
  const std::string open = window_titled("^Open file$");
  keys(open, {"Tab", "Down", "shift+Tab", "Return"});
  EXPECT_TRUE(gone("^Open file$")) << log();
  // The long name, typed.
  keys(main_window(), {"alt+f", "o"});
  x_->type_name(window_titled("^Open file$"), "averylongname.per");
  EXPECT_TRUE(gone("^Open file$")) << log();
  EXPECT_FALSE(visible(QUESTION_TITLE));

  exit_and_wait();
}

// --- Enter and Escape ----------------------------------------------------------

// The radio of the dealer's road, and an access password in the program folder.
class DealertoolKeys : public DealertoolRoad {
 protected:
  static constexpr const char* PASSWORD = "Tune-Me";
  void prepare_program_folder() override { ASSERT_EQ(write_access_password(program_, PASSWORD), ""); }

  // Presses the keys in the window of that title, and waits until it has gone.
  void close_by(const char* title, const std::vector<std::string>& names) {
    keys(window_titled(title), names);
    EXPECT_TRUE(gone(title)) << title << "\n" << log();
  }
  // File, Settings opens, which it does only while no window is open inside
  // the main window; Enter is its OK.
  void settings_open_and_take_enter() {
    keys(main_window(), {"alt+f", "t"});
    EXPECT_TRUE(eventually([&] { return visible("^Settings$"); })) << log();
    if (visible("^Settings$")) close_by("^Settings$", {"Return"});
  }
};

// Enter presses a window's OK and Escape its Cancel, or closes it; Open and
// Save keep the menu from opening them twice; closing the older of two data
// windows leaves the Window menu and the settings as they should be.
TEST_F(DealertoolKeys, WindowsTakeEnterAndEscapeAndTheWindowMenuFollows) {
  ASSERT_FALSE(main_window().empty()) << log();
  close_by("^Program version$", {"Return"});
  keys(main_window(), {"alt+f", "t"});
  close_by("^Settings$", {"Escape"});

  // Radio, Read radio, and Enter is its OK.
  read_all();

  // File, Save, and again from the menu: still one window, which Escape closes.
  keys(main_window(), {"alt+f", "s"});
  ASSERT_FALSE(window_titled("^Save file$").empty()) << log();
  keys(main_window(), {"alt+f", "s"});
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(x_->windows_titled("^Save file$").size(), 1u);
  close_by("^Save file$", {"Escape"});
  keys(main_window(), {"alt+f", "o"});
  close_by("^Open file$", {"Escape"});

  // Call timers, then Call enable; the older one, chosen in the Window menu
  // (two up from its end), is cancelled first, then the other one. Each key
  // for a window goes once the window is drawn.
  x_->keys_drawn(main_window(), {"alt+p", "t", "Down", "Return"});
  x_->keys_drawn(main_window(), {"alt+p", "t", "e"});
  x_->keys_drawn(main_window(), {"alt+w", "Up", "Up", "Return"});
  x_->keys_drawn(main_window(), {"Escape"});
  // The one left is in front already: choosing it changes nothing to see.
  keys(main_window(), {"alt+w", "Up", "Return"});
  keys(main_window(), {"Escape"});
  settings_open_and_take_enter();

  // A network window only shows its data, and Escape is its Cancel; the help
  // index and the radio information close by Escape and Enter.
  for (const std::pair<std::vector<std::string>, std::string>& way :
       {std::pair<std::vector<std::string>, std::string>{{"alt+n", "t"}, "Escape"},
        {{"alt+h", "h"}, "Escape"},
        {{"alt+r", "i"}, "Return"}}) {
    x_->keys_drawn(main_window(), way.first);
    keys(main_window(), {way.second});
  }
  settings_open_and_take_enter();

  // The access password before the first alignment window: Enter is its OK.
  keys(main_window(), {"alt+s", "v"});
  const std::string password = window_titled("^Access password$");
  x_->type(password, PASSWORD);
  close_by("^Access password$", {"Return"});
}

// --- The alignment windows by keys --------------------------------------------

// A radio whose data holds no tuning points: an alignment window that needs
// one says so and opens nothing.
TEST_F(DealertoolRoad, AnAlignmentWindowWithoutItsTuningPointSaysSoByKeys) {
  ASSERT_FALSE(main_window().empty()) << log();
  read_all();
  for (const char* entry : {"v", "r"}) {  // VCO attenuation, RSSI
    SCOPED_TRACE(entry);
    keys(main_window(), {"alt+s", entry});
    answer(ERROR_TITLE);
    EXPECT_FALSE(visible("^VCO attenuation$"));
    EXPECT_FALSE(visible("^RSSI thresholds$"));
  }
}

// A radio that holds its tuning points: an alignment window opens with the
// keyboard on its value, so that what is typed is taken (here refused as
// beyond the softpot's range).
class DealertoolAligned : public DealertoolOnX {
 protected:
  std::vector<std::string> radio_options() override {
    write_radio_memory(folder_ / "radio.img", radio_held_image("v7-tuning-points.img"));
    return {"--image", (folder_ / "radio.img").string()};
  }
};

TEST_F(DealertoolAligned, ATuningWindowTakesTypingAtOnce) {
  ASSERT_FALSE(main_window().empty()) << log();
  read_all();
  keys(main_window(), {"alt+s", "l"});  // Rated volume: 0 to 255
  const std::string window = window_titled("^Rated volume$");
  x_->type(window, "300");
  keys(window, {"Return"});
  x_->answer(ERROR_TITLE);
}

// RF power with the transmitter off: a value typed, and a step of Up, are each
// refused with a message, not dropped without a word.
TEST_F(DealertoolAligned, ATuningValueTheRadioTakesOnlyWhileTransmittingIsRefusedWithTheReason) {
  ASSERT_FALSE(main_window().empty()) << log();
  read_all();
  keys(main_window(), {"alt+s", "p"});
  const std::string window = window_titled("^RF power tuning$");
  ASSERT_FALSE(window.empty()) << log();
  keys(window, {"ctrl+a"});
  type(window, "6.5");
  keys(window, {"Tab"});
  answer(ERROR_TITLE);
  keys(window, {"Up"});
  answer(ERROR_TITLE);
  keys(window, {"Escape"});
  EXPECT_TRUE(gone("^RF power tuning$")) << log();
}

// The radio's line unplugged and plugged back: the adapter comes back under
// its device name (here a link to the new radio's terminal), and File,
// Settings, OK on the same port opens it again, so the radio reads as before.
class DealertoolReplugged : public DealertoolAligned {
 protected:
  std::string port_device(const std::string& terminal) override {
    fs::create_symlink(terminal, adapter());
    return adapter().string();
  }
  fs::path adapter() const { return folder_ / "adapter"; }
};

TEST_F(DealertoolReplugged, SettingsOkOpensThePortAgain) {
  ASSERT_FALSE(main_window().empty()) << log();
  read_all();
  end_process(radiosim_);
  const RADIOSIM_PROCESS sim = start_radiosim(RADIOSIM_PATH, radio_options());
  radiosim_ = sim.pid;
  ASSERT_FALSE(sim.path.empty()) << "radiosim gave no terminal";
  fs::remove(adapter());
  fs::create_symlink(sim.path, adapter());

  keys(main_window(), {"alt+f", "t"});
  keys(window_titled("^Settings$"), {"Return"});
  ASSERT_TRUE(gone("^Settings$")) << log();
  read_all();
  exit_and_wait();
}

// The RSSI window asks the simulated radio for its test channel and reads its
// thresholds from its memory: it opens and raises no error.
TEST_F(DealertoolAligned, TheRssiWindowOpensOnTheSimulatedRadio) {
  ASSERT_FALSE(main_window().empty()) << log();
  read_all();
  keys(main_window(), {"alt+s", "r"});
  const std::string window = window_titled("^RSSI thresholds$");
  ASSERT_FALSE(window.empty()) << log();
  std::this_thread::sleep_for(std::chrono::seconds(2));  // its thresholds are read after it shows
  EXPECT_FALSE(visible(ERROR_TITLE)) << log();
  keys(window, {"Escape"});
  EXPECT_TRUE(gone("^RSSI thresholds$"));
}

}  // namespace
}  // namespace dealertool_test
