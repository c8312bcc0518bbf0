// The alignment commands through the dealer program's main window: the access
// password in front of the first one of a run, and each command's window,
// talking to a simulated radio on a simulated line.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>

#include <map>

#include "alignment/access_password.h"
#include "alignment/calibration_windows.h"
#include "alignment/password_window.h"
#include "alignment/softpot_window.h"
#include "radiolink/radio_stream.h"
#include "services/busy.h"
#include "services/c_error.h"
#include "shell_windows.h"
#include "tests/alignment/tuning_fixture.h"
#include "tests/radiolink/sim_line.h"

namespace alignment_commands_test {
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
    // The radio holds the codeplug the program read from it, and a bias within its range.
    radio = std::make_unique<SIM_RADIO>(SIM_OPTIONS{.softpots = {{18, 20}}});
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

// The Service menu's entries with the alignment window each opens.
std::vector<const kit::WindowObject*> service_entries(kit::Window& main) {
  std::vector<const kit::WindowObject*> entries;
  for (const auto& item : main.find("WFM_SERVICE")->children())
    if (const WINDOW_DEF* def = find_window_by_id(item->command); def && def->kind == WINDOW_KIND_TUNING)
      entries.push_back(item.get());
  return entries;
}

std::string without_access_key(std::string text) {
  std::erase(text, '&');
  return text;
}

// Each entry of the Service menu opens its window modal on top, titled with the
// entry's words, with the keyboard on the value to adjust (the RSSI window has
// buttons only).
TEST_F(AlignmentCommands, WithoutAPasswordSetEachEntryOpensItsWindowUnderItsWordsWithTheKeyboardOnItsValue) {
  const std::vector<const kit::WindowObject*> entries = service_entries(*main);
  ASSERT_EQ(entries.size(), 12u);
  for (const kit::WindowObject* entry : entries) {
    const std::string words = without_access_key(entry->text());
    SCOPED_TRACE(words);
    radio->frames.clear();
    command(entry->command);
    kit::Window* window = modal();
    ASSERT_NE(window, nullptr);
    bool (*is_its_window)(kit::Window*) = entry->command == VOLTAGE_LIMIT ? is<C_POWER_FACTOR_WINDOW>
                                                : entry->command == RSSI       ? is<C_RSSI_WINDOW>
                                                : entry->command == BIAS_VOLTAGE ? is<C_SUPPLY_CURRENT_WINDOW>
                                                                                 : is<C_SOFTPOT_WINDOW>;
    EXPECT_TRUE(is_its_window(window)) << window->name();
    EXPECT_EQ(window->name(), find_window_by_id(entry->command)->name);
    EXPECT_TRUE(window->title().starts_with(words)) << window->title();
    EXPECT_TRUE(radio_was_asked());
    EXPECT_EQ(boxes(), (std::vector<std::pair<int, int>>{}));
    // A dialog on top: the Window menu lists only the windows inside the main window.
    EXPECT_EQ(window_items(), std::vector<std::string>{});
    if (entry->command != RSSI) {
      auto* value = qobject_cast<QLineEdit*>(QApplication::focusWidget());
      ASSERT_NE(value, nullptr) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                                                 : std::string("nothing has the keyboard"));
      // A spin field's entry is named by its spin control.
      const QWidget* named = value->objectName().isEmpty() ? value->parentWidget() : value;
      EXPECT_TRUE(named->objectName().startsWith("WFI_")) << named->objectName().toStdString();
      EXPECT_EQ(value->window(), window->widget());
    }
    close(window);
  }
  EXPECT_EQ(tuning_unlocked, 0);
}

// A codeplug without tuning points (read from a radio never aligned, or a
// file's): each window that needs one says which and opens nothing; the
// calibrations that take channel 0 for a missing point open.
TEST_F(AlignmentCommands, AWindowThatNeedsATuningPointTheCodeplugLacksSaysWhichAndOpensNothing) {
  load("v7-valid.img");
  read_from_radio = 1;
  const std::map<std::string, int> first_missing = {
      {"W_RF_POWER_TUNING", 1},          {"W_VCO_ATTENUATION", 1},
      {"W_MODULATION_ATTENUATION", 1},   {"W_REFERENCE_OSCILLATOR", 7},
      {"W_REFERENCE_ATTENUATION", 7},    {"W_SIGNALLING_DEVIATION", 1},
      {"W_RSSI", 5},                     {"W_SQUELCH_ATTENUATION_12_5", 1},
      {"W_FRONT_END_FILTER", 1},         {"W_RATED_VOLUME", 4},
      {"W_VOLTAGE_LIMIT", 0},            {"W_BIAS_VOLTAGE_TUNING", 0},
  };
  const std::vector<const kit::WindowObject*> entries = service_entries(*main);
  ASSERT_EQ(entries.size(), first_missing.size());
  for (const kit::WindowObject* entry : entries) {
    const std::string name(find_window_by_id(entry->command)->name);
    SCOPED_TRACE(name);
    const int point = first_missing.at(name);
    command(entry->command);
    if (point == 0) {
      EXPECT_NE(modal(), nullptr);
      EXPECT_TRUE(port.boxes.empty());
      close(modal());
      continue;
    }
    EXPECT_EQ(modal(), nullptr);
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_NE(port.boxes[0].text.find("no tuning point " + std::to_string(point) + ","), std::string::npos)
        << port.boxes[0].text;
    EXPECT_EQ(boxes(), (std::vector<std::pair<int, int>>{{50, 940}}));
    EXPECT_EQ(busy_count(), 0);
  }
}

// The bias the radio holds is shown as it is, and a value outside the
// field's range is told.
TEST_F(AlignmentCommands, ABiasOutsideItsRangeIsToldWhenTheSupplyCurrentWindowOpens) {
  for (const int bias : {63, 130}) {
    SCOPED_TRACE(bias);
    radio = std::make_unique<SIM_RADIO>(SIM_OPTIONS{.softpots = {{18, bias}}});
    line.radio = radio.get();
    command(BIAS_VOLTAGE);
    auto* window = dynamic_cast<C_SUPPLY_CURRENT_WINDOW*>(modal());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->find("WFI_SUPPLY_CURRENT_TARGET")->value(), bias);
    if (bias == 63) {
      EXPECT_TRUE(port.boxes.empty());
    } else {
      ASSERT_EQ(port.boxes.size(), 1u);
      EXPECT_EQ(port.boxes[0].text_number, 941);
      EXPECT_NE(port.boxes[0].text.find("holds 130 "), std::string::npos) << port.boxes[0].text;
      port.boxes.clear();
    }
    close(window);
  }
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
}  // namespace alignment_commands_test
