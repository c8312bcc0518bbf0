#pragma once
// dealertool as it ships, copied with its language files into a program
// folder of the test's own: run as a script runs it, or on a real X server
// (Xvfb) of its own with a simulated radio on its port, driven by keys and
// clicks through XTEST (xdotool).

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "alignment/access_password.h"
#include "support/ordinary_user.h"
#include "support/program_process.h"
#include "support/radio_memory.h"
#include "support/test_paths.h"
#include "tools/radiosim/launch.h"

namespace dealertool_fixture {

using namespace program_process;

const char MAIN_TITLE[] = "^Dealer programmer$";

class Dealertool : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path copy =
        folder_.copy_program(DEALERTOOL_PATH, {"w_dealer.en", "qpahlp_d.en", "qpaumd.en", "qpa.net"});
    program_ = copy.parent_path();
  }

  // dealertool with `input` as its standard input.
  RUN dealertool(const std::vector<std::string>& options, const std::string& input = "") const {
    std::ofstream(folder_ / "stdin", std::ios::binary) << input;
    return run(with_program(options), {}, folder_ / "stdin");
  }
  std::vector<std::string> with_program(std::vector<std::string> options) const {
    options.insert(options.begin(), (program_ / "dealertool").string());
    return options;
  }
  RUN run(const std::vector<std::string>& args, const std::vector<std::string>& changes,
          const fs::path& input = "/dev/null") const {
    return program_process::run(folder_, args, changes, input);
  }
  ACCESS_PASSWORD stored_password() const { return read_access_password(program_); }

  ordinary_user::FOLDER folder_{"dealertool"};
  fs::path program_;  // the program folder: dealertool and its files
};

class DealertoolOnX : public Dealertool {
 protected:
  void SetUp() override {
    Dealertool::SetUp();
    if (HasFatalFailure()) return;
    x_ = std::make_unique<X_SERVER>(folder_ / "x");
    ASSERT_EQ(x_->failure(), "");

    prepare_program_folder();
    if (HasFatalFailure()) return;
    // COM2, the first run's port, is a simulated radio.
    const RADIOSIM_PROCESS sim = start_radiosim(RADIOSIM_PATH, radio_options());
    radiosim_ = sim.pid;
    ASSERT_FALSE(sim.path.empty()) << "radiosim gave no terminal";
    dealertool_ = x_->start(with_program({}), folder_ / "dealertool.log", {"QPA_COM2=" + port_device(sim.path)});
    ASSERT_GT(dealertool_, 0);
  }
  void TearDown() override {
    end_process(dealertool_);
    end_process(radiosim_);
    x_.reset();
    Dealertool::TearDown();
  }

  std::string window_titled(const char* title) { return x_->window_titled(title); }
  void keys(const std::string& window, const std::vector<std::string>& names) { x_->keys(window, names); }
  void type(const std::string& window, const std::string& text) { x_->type(window, text); }
  void answer(const char* title, const std::string& besides = "") { x_->answer(title, besides); }
  bool visible(const char* title) { return x_->visible(title); }
  bool gone(const char* title) { return x_->gone(title); }
  // The main window, found again at each step.
  std::string main_window() { return window_titled(MAIN_TITLE); }
  // radiosim's options: a radio of its defaults unless a test says otherwise.
  virtual std::vector<std::string> radio_options() { return {}; }
  // What the program folder holds beyond the program's own files when it starts.
  virtual void prepare_program_folder() {}
  // The device COM2 names for the simulated radio on that terminal.
  virtual std::string port_device(const std::string& terminal) { return terminal; }
  void exit_by_menu() {
    keys(main_window(), {"alt+f", "x"});
  }
  // File, Exit, Yes: the program ends of itself.
  void exit_and_wait() {
    exit_by_menu();
    answer(QUESTION_TITLE);
    EXPECT_EQ(wait_for_exit(dealertool_, DEADLINE), 0) << log();
    dealertool_ = -1;
  }
  std::string log() const { return x_->log(); }
  // Radio, Read radio: all data is the choice the dialog starts with, and
  // Enter on it is OK.
  void read_all() {
    keys(main_window(), {"alt+r", "r"});
    const std::string dialog = window_titled("^Read radio$");
    keys(dialog, {"Return"});
    // Done or not, a message follows: the read's report, an error or a question.
    EXPECT_TRUE(eventually([&] {
      return visible(INFORMATION_TITLE) || visible(ERROR_TITLE) || visible(QUESTION_TITLE);
    })) << log();
    for (const char* other : {ERROR_TITLE, QUESTION_TITLE})
      if (visible(other)) {
        ADD_FAILURE() << "the read was not done";
        keys(window_titled(other), {"Return"});
        return;
      }
    answer(INFORMATION_TITLE);  // the transfer completed
  }

  std::unique_ptr<X_SERVER> x_;
  pid_t radiosim_ = -1;
  pid_t dealertool_ = -1;
};

// A radio holding the corpus's valid codeplug (and a value in every entry it
// carries without a field), read, saved to a file, cleared, opened again, a
// field edited in a window inside the main window, and written back, all by
// keys.
class DealertoolRoad : public DealertoolOnX {
 protected:
  std::vector<std::string> radio_options() override {
    const BYTES image = radio_held_image_carrying("v7-valid.img");
    write_bytes(folder_ / "read.img", image);
    write_radio_memory(folder_ / "radio.img", image);
    return {"--image", (folder_ / "radio.img").string(), "--save", saved().string(), "--model", "R01-V25-00"};
  }
  fs::path saved() const { return folder_ / "saved.img"; }

  // The start-up window, on top, closed as a user closes it, then a read of all data.
  void start_and_read() {
    ASSERT_FALSE(main_window().empty()) << log();
    keys(window_titled("^Program version$"), {"Return"});
    ASSERT_TRUE(gone("^Program version$")) << log();
    read_all();
  }

  // File, Open and the name typed.
  void open_typed(const std::string& name) {
    keys(main_window(), {"alt+f", "o"});
    x_->type_name(window_titled("^Open file$"), name);
  }
  // After a read, a test data file copied under the name `typed` is opened
  // typed, and the question it raises is answered Cancel.
  void open_and_cancel(const char* data_file, const std::string& typed) {
    fs::copy_file(fs::path(QPA_TEST_DATA_DIR) / "files" / data_file, program_ / typed);
    ASSERT_FALSE(main_window().empty()) << log();
    read_all();
    open_typed(typed);
    keys(window_titled(QUESTION_TITLE), {"Escape"});
    ASSERT_TRUE(gone("^Open file$") && gone(QUESTION_TITLE)) << log();
  }
  // File, Save: a radio image file by its type's first letter, then its name;
  // `menu` opens the Save window: File, Save by its keys unless a test gives another way.
  void save_radio_image(const std::string& name, const std::function<void()>& menu = {}) {
    if (menu)
      menu();
    else
      keys(main_window(), {"alt+f", "s"});
    const std::string save = window_titled("^Save file$");
    keys(save, {"Tab", "Tab", "Tab", "Tab", "Tab", "r", "shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab",
                "shift+Tab"});
    x_->type_name(save, name);
    ASSERT_TRUE(gone("^Save file$")) << log();
  }
  // Radio, Write radio, All data (the submenu opens on its first entry) until
  // the transfer completed; then File, Exit, and the radio ends, saving its
  // memory.
  void write_all_and_exit() {
    keys(main_window(), {"alt+r", "w", "Return"});
    answer(INFORMATION_TITLE);
    exit_and_wait();
    end_process(radiosim_);
    radiosim_ = -1;
  }
};

}  // namespace dealertool_fixture
