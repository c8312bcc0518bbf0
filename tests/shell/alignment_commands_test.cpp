// The alignment commands through the dealer program's main window: the access
// password in front of the first one of a run, and each command's window,
// talking to a simulated radio on a simulated line.
#include <QAbstractButton>

#include "alignment/access_password.h"
#include "alignment/calibration_windows.h"
#include "alignment/password_window.h"
#include "alignment/softpot_window.h"
#include "radiolink/radio_stream.h"
#include "services/c_error.h"
#include "shell_windows.h"
#include "tests/alignment/tuning_fixture.h"
#include "tests/radiolink/sim_line.h"

namespace {

constexpr int VCO_ATTENUATION = 20026;
constexpr int VOLTAGE_LIMIT = 20029;
constexpr int RSSI = 20047;
constexpr int BIAS_VOLTAGE = 20049;
const std::string PASSWORD = "Tune-Me";

template <class WINDOW>
bool is(kit::Window* window) {
  return dynamic_cast<WINDOW*>(window) != nullptr;
}

class AlignmentCommands : public SHELL_WINDOWS {
 protected:
  void SetUp() override {
    SHELL_WINDOWS::SetUp();
    if (HasFatalFailure()) return;
    load("v7-tuning-points.img");
    current_codeplug().internal.model_number().set_string(MODEL_K18);
    read_from_radio = 1;
    link.set_clock(line);
    link.set_port(&line);
    radio_link = &link;
    // The radio holds the codeplug the program read from it.
    radio = std::make_unique<SIM_RADIO>(SIM_OPTIONS{});
    const BYTES image =
        read_bytes(fs::path(QPA_TEST_DATA_DIR) / "codeplugs" / "v7-tuning-points.img");
    ASSERT_LE(image.size(), radio->memory().size());
    std::copy(image.begin(), image.end(), radio->memory().begin());
    line.radio = radio.get();
    tuning_unlocked = 0;
    last_error.set(0, 0);
  }
  void TearDown() override {
    SHELL_WINDOWS::TearDown();
    radio_link = nullptr;
    reset_tuning_cache();
    tuning_unlocked = 0;
    read_from_radio = 0;
  }

  static kit::Window* modal() { return app().windows().modal(); }
  static void close(kit::Window* window) {
    ASSERT_NE(window, nullptr);
    kit::post(kit::Event{.type = kit::event_code::close_window, .target = window});
    pump();
    EXPECT_EQ(modal(), nullptr);
  }
  // Types the entry into the open password window and clicks OK.
  static void enter_password(const std::string& entry) {
    auto* window = dynamic_cast<C_PASSWORD_WINDOW*>(modal());
    ASSERT_NE(window, nullptr);
    auto* edit = qobject_cast<QLineEdit*>(window->find("WFI_PASSWORD")->widget());
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, QString::fromStdString(entry));
    qobject_cast<QAbstractButton*>(window->find("BTN_OK")->widget())->click();
    pump();
  }
  // The boxes shown since the last call: {title, text}.
  std::vector<std::pair<int, int>> boxes() {
    std::vector<std::pair<int, int>> seen;
    for (const SHOWN_BOX& box : port.boxes) seen.emplace_back(box.title_number, box.text_number);
    port.boxes.clear();
    return seen;
  }
  bool radio_was_asked() const { return !radio->frames.empty(); }

  SIM_LINE line;
  C_RADIO_STREAM link;
  std::unique_ptr<SIM_RADIO> radio;
};

TEST_F(AlignmentCommands, WithoutAPasswordSetEachCommandOpensItsWindowModalOnTop) {
  struct CASE {
    int command;
    bool (*is_its_window)(kit::Window*);
  };
  const CASE cases[] = {
      {VCO_ATTENUATION, is<C_SOFTPOT_WINDOW>},
      {VOLTAGE_LIMIT, is<C_POWER_FACTOR_WINDOW>},
      {RSSI, is<C_RSSI_WINDOW>},
      {BIAS_VOLTAGE, is<C_SUPPLY_CURRENT_WINDOW>},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.command);
    radio->frames.clear();
    command(c.command);
    kit::Window* window = modal();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(c.is_its_window(window)) << window->name();
    EXPECT_EQ(window->name(), find_window_by_id(c.command)->name);
    EXPECT_TRUE(radio_was_asked());
    EXPECT_EQ(boxes(), (std::vector<std::pair<int, int>>{}));
    // A dialog on top: the Window menu lists only the windows inside the main window.
    EXPECT_EQ(window_items(), std::vector<std::string>{});
    close(window);
  }
  EXPECT_EQ(tuning_unlocked, 0);
}

TEST_F(AlignmentCommands, APasswordIsAskedOnceARunAndTheRightOneOpensTheWindowAsked) {
  ASSERT_EQ(write_access_password(folder_, PASSWORD), "");
  command(VCO_ATTENUATION);
  auto* asking = dynamic_cast<C_PASSWORD_WINDOW*>(modal());
  ASSERT_NE(asking, nullptr);
  EXPECT_EQ(asking->find("WFP_PASSWORD")->text(), *message_text(138));
  EXPECT_FALSE(radio_was_asked());

  // A wrong entry opens nothing, and the next command asks again.
  enter_password("tune-me");
  EXPECT_EQ(boxes(), (std::vector<std::pair<int, int>>{{140, 139}}));
  EXPECT_EQ(modal(), nullptr);
  EXPECT_FALSE(radio_was_asked());
  command(VCO_ATTENUATION);
  ASSERT_TRUE(is<C_PASSWORD_WINDOW>(modal()));

  // The right one opens the window of the command that asked.
  enter_password(PASSWORD);
  EXPECT_EQ(tuning_unlocked, 1);
  auto* tuning = dynamic_cast<C_SOFTPOT_WINDOW*>(modal());
  ASSERT_NE(tuning, nullptr);
  EXPECT_EQ(tuning->name(), find_window_by_id(VCO_ATTENUATION)->name);
  EXPECT_TRUE(radio_was_asked());
  EXPECT_EQ(boxes(), (std::vector<std::pair<int, int>>{}));
  close(tuning);

  // For the rest of the run every alignment window opens without asking,
  // whatever happens to the setting.
  ASSERT_EQ(write_access_password(folder_, "Another"), "");
  command(VOLTAGE_LIMIT);
  EXPECT_TRUE(is<C_POWER_FACTOR_WINDOW>(modal()));
  close(modal());
  fs::remove(folder_ / ACCESS_PASSWORD_FILE);
  fs::create_directory(folder_ / ACCESS_PASSWORD_FILE);
  command(VCO_ATTENUATION);
  EXPECT_TRUE(is<C_SOFTPOT_WINDOW>(modal()));
  EXPECT_EQ(boxes(), (std::vector<std::pair<int, int>>{}));
}

TEST_F(AlignmentCommands, ASettingThatCannotBeReadIsToldAndOpensNothing) {
  write_bytes(folder_ / ACCESS_PASSWORD_FILE, BYTES{'T', 'u', 'n', 'e', '\n'});
  const std::size_t windows = app().windows().count();
  command(VCO_ATTENUATION);
  EXPECT_EQ(last_error.category, ERROR_CATEGORY_MEMORY);
  EXPECT_EQ(last_error.code, 8);
  EXPECT_EQ(boxes(), (std::vector<std::pair<int, int>>{{error_message_for(ERROR_CATEGORY_TABLE, 2),
                                                        error_message_for(ERROR_CODE_TABLE, 8)}}));
  EXPECT_EQ(app().windows().count(), windows);
  EXPECT_FALSE(radio_was_asked());
  EXPECT_EQ(tuning_unlocked, 0);
}

// A window whose radio commands fail has shown why; the factory drops it.
TEST_F(AlignmentCommands, AWindowTheRadioCannotServeShowsOneErrorAndLeavesNothingOpen) {
  line.radio = nullptr;
  const std::size_t windows = app().windows().count();
  for (int id : {VCO_ATTENUATION, VOLTAGE_LIMIT}) {
    SCOPED_TRACE(id);
    command(id);
    EXPECT_EQ(boxes(), (std::vector<std::pair<int, int>>{{46, 64}}));  // the radio does not answer
    EXPECT_EQ(app().windows().count(), windows);
    EXPECT_EQ(modal(), nullptr);
  }
}

}  // namespace
