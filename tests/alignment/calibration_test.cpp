// The calibration windows against a scripted simulated radio, on real
// widgets: what each sends, in which order, what it stores, and how a radio
// failure, a reading that gives no usable value or a bad entry stops it.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QToolButton>
#include <algorithm>
#include <array>
#include <functional>

#include "alignment/calibration.h"
#include "alignment/calibration_windows.h"
#include "codeplug/section_images.h"
#include "editor/field_labels.h"
#include "editor/help_context.h"
#include "editor/spin_fields.h"
#include "kit/store/object_class.h"
#include "services/busy.h"
#include "calibration_fixture.h"

namespace calibration_test {
namespace {

constexpr int POWER_FACTOR_WINDOW = 20029;
constexpr int RSSI_WINDOW = 20047;
constexpr int SUPPLY_CURRENT_WINDOW = 20049;

// A radio whose measurement (softpot 19) reads r30 and r40 at the fit's two
// settings outside test mode, and reading[n] on tuning point n in test mode,
// where its power (softpot 17) reads power[n].
struct POWER_SCRIPT {
  int r30 = 100;
  int r40 = 140;
  std::array<int, TUNING_POINTS> reading{};
  std::array<int, TUNING_POINTS> power{};
};

SIM_READING scripted(const POWER_SCRIPT& script) {
  return [script](const SIM_RADIO& radio, int id) {
    const auto point = static_cast<std::size_t>(std::clamp(radio.test_channel() - 100, 0, 6));
    if (id == 17) return script.power[point];
    if (id != 19) return radio.softpot(id);
    if (radio.test_mode()) return script.reading[point];
    return radio.live_softpot(6) == 30 ? script.r30 : script.r40;
  };
}

constexpr int power(int hi, int lo) { return hi << 8 | lo; }

BYTES read_frame(int id) { return {0x20, static_cast<std::uint8_t>(id), 0}; }
BYTES store_frame(int id, int value) { return {0x20, static_cast<std::uint8_t>(id), 1, static_cast<std::uint8_t>(value)}; }
BYTES live_frame(int id, int value) { return {0x20, static_cast<std::uint8_t>(id), 2, static_cast<std::uint8_t>(value)}; }
const BYTES TEST_MODE_ON{0x19, 1};
const BYTES TEST_MODE_OFF{0x19, 0};
const BYTES END_SESSION{0x10};

// What the power-factor calibration sends before the first tuning point.
const std::vector<BYTES> FIT_FRAMES{{0x22, 9, 2},   live_frame(0, 24), live_frame(6, 30), read_frame(19),
                                    live_frame(6, 40), read_frame(19), {0x22, 0, 1}};

// The frames of tuning point n driven with `drive` and stored with `setting`.
std::vector<BYTES> point_frames(int n, int drive, int setting) {
  return {move_to_point(n),     TEST_MODE_ON,        live_frame(6, 63), read_frame(17), live_frame(0, drive),
          read_frame(19), store_frame(6, setting), TEST_MODE_OFF};
}

std::vector<BYTES> joined(std::vector<std::vector<BYTES>> parts) {
  std::vector<BYTES> all;
  for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

using Calibration = CalibrationTest;

TEST_F(Calibration, PowerFactorArithmeticTruncatesTowardZeroAndKeepsEveryValueIn0To63) {
  POWER_FACTOR_FIT fit;
  EXPECT_FALSE(fit_power_factor(100, 100, fit));
  EXPECT_FALSE(fit_power_factor(140, 100, fit));
  ASSERT_TRUE(fit_power_factor(100, 140, fit));
  EXPECT_DOUBLE_EQ(fit.k, 0.25);
  EXPECT_DOUBLE_EQ(fit.b, 5);
  POWER_FACTOR_FIT steep;
  ASSERT_TRUE(fit_power_factor(100, 120, steep));  // k 0.5, b -20
  struct SETTING {
    const POWER_FACTOR_FIT& fit;
    int reading;
    int stored;
  };
  for (const SETTING& c : {SETTING{fit, 150, 42}, SETTING{fit, 300, 63}, SETTING{fit, 0, 5},
                           SETTING{fit, 231, 62}, SETTING{steep, 39, 0},  // -0.5 truncates to 0
                           SETTING{steep, 37, 63}}) {                      // -1.5 truncates to -1
    EXPECT_EQ(power_factor_setting(c.fit, c.reading), c.stored) << c.reading;
  }
  struct DRIVE {
    int lo, hi;
    long offset;
    double factor;
    int drive;
  };
  for (const DRIVE& c : {DRIVE{20, 100, 20, 1.3, 63},    // 185.5
                         DRIVE{100, 50, 20, 1.3, 12},    // 12.5
                         DRIVE{50, 26, 20, 1.3, 0},      // 0.5
                         DRIVE{10, 0, 20, 1.3, 0},       // below 0
                         DRIVE{255, 255, 255, 2, 0}}) {  // far below
    EXPECT_EQ(power_factor_drive(c.lo, c.hi, c.offset, c.factor), c.drive) << c.lo << " " << c.hi;
  }
}

TEST_F(Calibration, PowerFactorWindowFitsEveryPointStoresItsSettingAndCloses) {
  current_codeplug().internal.section_02.power_factor_offset().set_value(20);
  POWER_SCRIPT script;
  script.reading = {150, 255, 0, 100, 140, 40, 232};
  script.power = {power(100, 20), power(50, 100), power(0, 10), power(26, 50), power(60, 40),
                  power(60, 40), power(60, 40)};
  attach_radio({.reading = scripted(script)});
  auto* window = open_window<C_POWER_FACTOR_WINDOW>(POWER_FACTOR_WINDOW);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(frames(), (std::vector<BYTES>{{0x22, 0, 0}}));
  EXPECT_EQ(window->find("WFP_TX")->text(), *message_text(101));
  // Point 3: test channel 103 x 5 kHz above the image's band base of 63 MHz.
  EXPECT_EQ(window->find("WFP_FREQ")->text(), "63.515 MHz");
  kit::WindowObject* control = window->find("WFI_POWER_FACTOR");
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->class_id(), kit::class_id::spin_control);
  ASSERT_NE(control->first_child(), nullptr);
  EXPECT_EQ(control->first_child()->table_id(), TUNE_SPIN_FP_CLASS_ID);
  EXPECT_DOUBLE_EQ(control->first_child()->real_value(), 1.3);
  save_picture(*window);

  const kit::Watched<kit::WindowObject> watched(window);
  const std::int64_t started = line.now_us();
  click(*window, "BTN_PROGRAM");
  // (hi - 26) / lo x 50 + 0.5 and k x r + b, with k 0.25 and b 5.
  EXPECT_EQ(frames(), joined({FIT_FRAMES, point_frames(0, 63, 42), point_frames(1, 12, 63),
                              point_frames(2, 0, 5), point_frames(3, 0, 30), point_frames(4, 43, 40),
                              point_frames(5, 43, 15), point_frames(6, 43, 63), {END_SESSION}}));
  // Eleven settling waits, all on the link's clock.
  EXPECT_GT(line.now_us() - started, 11 * 1'001'000);
  EXPECT_FALSE(watched);
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(busy_count(), 0);
}

TEST_F(Calibration, PowerFactorStopsWithoutStoringWhenReadingsGiveNoUsableValue) {
  struct CASE {
    const char* what;
    POWER_SCRIPT script;
    std::vector<BYTES> sent;
  };
  POWER_SCRIPT flat;  // r40 not above r30
  flat.r40 = 100;
  current_codeplug().internal.section_02.power_factor_offset().set_value(20);
  POWER_SCRIPT no_drive;  // the power's low byte is 0 on point 1
  no_drive.reading.fill(100);
  no_drive.power.fill(power(60, 40));
  no_drive.power[1] = power(60, 0);
  const CASE cases[] = {
      {"r30 = r40", flat, {FIT_FRAMES.begin(), FIT_FRAMES.end() - 1}},
      {"lo = 0",
       no_drive,
       joined({FIT_FRAMES, point_frames(0, 43, 30),
               {move_to_point(1), TEST_MODE_ON, live_frame(6, 63), read_frame(17), TEST_MODE_OFF}})},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    attach_radio({.reading = scripted(c.script)});
    auto* window = open_window<C_POWER_FACTOR_WINDOW>(POWER_FACTOR_WINDOW);
    ASSERT_NE(window, nullptr);
    frames();
    click(*window, "BTN_PROGRAM");
    EXPECT_EQ(frames(), c.sent);
    EXPECT_EQ(boxes(), (std::vector{OUT_OF_RANGE_BOX}));
    EXPECT_TRUE(app().windows().is_added(window));
    app().windows().clear();
  }
}

TEST_F(Calibration, PowerFactorOutsideOneToTwoIsRefusedAndTheFactorUsedLastShown) {
  attach_radio({.reading = scripted({})});
  auto* window = open_window<C_POWER_FACTOR_WINDOW>(POWER_FACTOR_WINDOW);
  ASSERT_NE(window, nullptr);
  frames();
  kit::WindowObject& field = *window->find("WFI_POWER_FACTOR")->first_child();
  // A text that is no number is told as such, naming the field by its prompt.
  const std::pair<int, int> no_number{-1, 923};
  const std::pair<const char*, std::pair<int, int>> entries[] = {
      {"2.5", OUT_OF_RANGE_BOX}, {"0.99", OUT_OF_RANGE_BOX}, {"abc", no_number},
      {"", no_number},           {"1.5x", no_number},        {"nan", no_number}};
  for (const auto& [entry, box] : entries) {
    SCOPED_TRACE(entry);
    edit_only(field, entry);
    click(*window, "BTN_PROGRAM");
    if (box == no_number) {
      ASSERT_EQ(port.boxes.size(), 1u);
      EXPECT_EQ(port.boxes[0].text.rfind("\"Power factor (1 to 2)\" does not take \"" + std::string(entry) + "\"", 0), 0u)
          << port.boxes[0].text;
    }
    EXPECT_EQ(boxes(), (std::vector{box}));
    EXPECT_TRUE(frames().empty());
    EXPECT_DOUBLE_EQ(field.real_value(), 1.3);
  }
  // The ends of the range are factors like any other.
  edit_only(field, "2");
  click(*window, "BTN_PROGRAM");
  EXPECT_EQ(frames().front(), (BYTES{0x22, 9, 2}));
}

TEST_F(Calibration, PowerFactorStopsAtTheFirstRadioFailureAndSaysWhy) {
  struct CASE {
    const char* what;
    SIM_OPTIONS options;
    int code;
    BYTES failed;  // the command that failed, the last one sent
  };
  const CASE cases[] = {
      {"five NAKs", {.nak_count = 5}, RADIO_ERROR_NAK, {0x22, 9, 2}},
      {"bad checksum", {.bad_checksum = true}, RADIO_ERROR_CHECKSUM, read_frame(19)},
      {"refused", {.refuse = true}, RADIO_ERROR_REFUSED, read_frame(19)},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    attach_radio(c.options);
    EXPECT_EQ(calibrate_power_factor(link, 1.3), 0);
    EXPECT_EQ(last_error.category, ERROR_CATEGORY_RADIO);
    EXPECT_EQ(last_error.code, c.code);
    const std::vector<BYTES> sent = frames();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), c.failed);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), BYTES{0x22, 0, 1}), 0);
  }
  // No answer at all: the window says so and stays open.
  attach_radio({.reading = scripted({})});
  auto* window = open_window<C_POWER_FACTOR_WINDOW>(POWER_FACTOR_WINDOW);
  ASSERT_NE(window, nullptr);
  line.radio = nullptr;
  click(*window, "BTN_PROGRAM");
  EXPECT_EQ(boxes(), (std::vector{radio_box(64)}));
  EXPECT_TRUE(app().windows().is_added(window));
  EXPECT_EQ(busy_count(), 0);
}

TEST_F(Calibration, EachWindowClosesOnCancelEndingTheSessionAndOpensItsHelp) {
  struct CASE {
    int id;
    const char* topic_title;
  };
  attach_radio({.softpots = {{18, 20}}});
  std::copy(image.begin(), image.end(), radio->memory().begin());
  for (const CASE& c : {CASE{POWER_FACTOR_WINDOW, "Power factor calibration"},
                        CASE{RSSI_WINDOW, "RSSI thresholds"},
                        CASE{SUPPLY_CURRENT_WINDOW, "Supply current adjustment"}}) {
    SCOPED_TRACE(c.id);
    std::unique_ptr<C_TUNE_WINDOW> made;
    if (c.id == POWER_FACTOR_WINDOW) made = std::make_unique<C_POWER_FACTOR_WINDOW>(c.id);
    if (c.id == RSSI_WINDOW) made = std::make_unique<C_RSSI_WINDOW>(c.id);
    if (c.id == SUPPLY_CURRENT_WINDOW) made = std::make_unique<C_SUPPLY_CURRENT_WINDOW>(c.id);
    ASSERT_FALSE(made->creation_failed);
    auto* window = app().windows().add_modal(std::move(made));
    pump();
    click(*window, "BTN_HELP");
    auto* help = dynamic_cast<C_HELP_CONTEXT*>(app().windows().front());
    ASSERT_NE(help, nullptr);
    EXPECT_FALSE(help->no_help());
    EXPECT_EQ(help->topic_title().text(), c.topic_title);
    // The help takes input over the modal window.
    const kit::Watched<kit::WindowObject> help_watched(help);
    click(*help, "BTN_CLOSE");
    EXPECT_FALSE(help_watched);
    ASSERT_TRUE(app().windows().is_added(window));

    frames();
    const kit::Watched<kit::WindowObject> watched(window);
    click(*window, "BTN_CANCEL");
    EXPECT_FALSE(watched);
    EXPECT_EQ(frames(), (std::vector<BYTES>{END_SESSION}));
    EXPECT_TRUE(boxes().empty());
  }
}

TEST_F(Calibration, AWindowWhoseFirstRadioCommandFailsIsNotMade) {
  for (const int id : {POWER_FACTOR_WINDOW, RSSI_WINDOW, SUPPLY_CURRENT_WINDOW}) {
    SCOPED_TRACE(id);
    std::unique_ptr<C_TUNE_WINDOW> made;
    if (id == POWER_FACTOR_WINDOW) made = std::make_unique<C_POWER_FACTOR_WINDOW>(id);
    if (id == RSSI_WINDOW) made = std::make_unique<C_RSSI_WINDOW>(id);
    if (id == SUPPLY_CURRENT_WINDOW) made = std::make_unique<C_SUPPLY_CURRENT_WINDOW>(id);
    EXPECT_TRUE(made->creation_failed);
    EXPECT_EQ(boxes(), (std::vector{radio_box(64)}));  // no answer
    EXPECT_EQ(busy_count(), 0);
  }
}

// Find field lists each window by its title, as a field of its own window.
TEST_F(Calibration, EachWindowsTitleBecomesATuningWindowRecord) {
  load_field_labels();
  for (const auto& [id, title] : {std::pair{POWER_FACTOR_WINDOW, "Power factor calibration"},
                                  std::pair{RSSI_WINDOW, "RSSI thresholds"},
                                  std::pair{SUPPLY_CURRENT_WINDOW, "Supply current adjustment"}}) {
    int records = 0;
    for (int n = 0; n < tuning_window_count; ++n) {
      const FIELD_DEF* record = find_field_by_number(TUNING_FIELD_FIRST + n);
      if (record->window_id != id) continue;
      ++records;
      EXPECT_EQ(record->kind, FIELD_KIND_TUNING_WINDOW);
      EXPECT_EQ(record->label, title);
    }
    EXPECT_EQ(records, 1) << id;
  }
  free_field_labels();
}

// A codeplug without a tuning point: the power-factor calibration takes
// channel 0 there, the RSSI window does not open and says which point it lacks.
TEST_F(Calibration, AMissingTuningPointIsChannel0OrKeepsTheRssiWindowShut) {
  std::vector<bool> rows(TUNING_POINTS, true);
  rows[4] = false;
  section_images::decode(current_codeplug().internal.section_02.softpot_table, section_images::softpot_image(rows));
  POWER_SCRIPT script;
  script.reading.fill(100);
  script.power.fill(power(60, 40));
  attach_radio({.reading = scripted(script)});
  EXPECT_TRUE(C_RSSI_WINDOW(RSSI_WINDOW).creation_failed);
  EXPECT_EQ(frames(), (std::vector<BYTES>{{0x22, 0, 1}}));
  ASSERT_EQ(port.boxes.size(), 1u);
  EXPECT_NE(port.boxes[0].text.find("tuning point 5"), std::string::npos) << port.boxes[0].text;
  EXPECT_EQ(boxes(), (std::vector<std::pair<int, int>>{{50, 940}}));

  auto* window = open_window<C_POWER_FACTOR_WINDOW>(POWER_FACTOR_WINDOW);
  ASSERT_NE(window, nullptr);
  click(*window, "BTN_PROGRAM");
  const std::vector<BYTES> sent = frames();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), BYTES{0x21, 0, 0, 0}), 1);
  EXPECT_EQ(std::count(sent.begin(), sent.end(), move_to_point(4)), 0);
  EXPECT_FALSE(app().windows().is_added(window));
}

// The thresholds as the radio keeps them in the image: its root names
// section 0x02, which names 0x07, whose bytes 9-11 they are.
class RssiThresholds : public CalibrationTest {
 protected:
  void SetUp() override {
    CalibrationTest::SetUp();
    if (HasFatalFailure()) return;
    attach_radio();
    std::copy(image.begin(), image.end(), radio->memory().begin());
    const std::size_t section_02 = static_cast<std::size_t>(image[62] << 8 | image[63]);
    section_07 = image[section_02 + 2] << 8 | image[section_02 + 3];
    ASSERT_EQ(radio->memory()[static_cast<std::size_t>(section_07) + 1], 0x07);
    set_thresholds(16, 32, 48);
  }
  void set_thresholds(int t0, int t1, int t2) {
    auto at = radio->memory().begin() + section_07 + 9;
    at[0] = static_cast<std::uint8_t>(t0);
    at[1] = static_cast<std::uint8_t>(t1);
    at[2] = static_cast<std::uint8_t>(t2);
  }
  std::vector<std::string> shown(kit::Window& window, const char* prefix) {
    std::vector<std::string> texts;
    for (int n = 0; n < 3; ++n) texts.push_back(window.find(prefix + std::to_string(n))->text());
    return texts;
  }
  long section_07 = 0;
};

TEST_F(RssiThresholds, AreFollowedThroughTheRadiosMemory) {
  struct CASE {
    const char* what;
    std::function<void(SIM_RADIO&)> memory;
    int category, code;
  };
  const CASE cases[] = {
      {"the usual layout",
       [](SIM_RADIO& r) {
         auto& m = r.memory();
         m.fill(0);
         m[62] = 0x00, m[63] = 0x50, m[0x52] = 0x00, m[0x53] = 0x90, m[0x90] = 0x14, m[0x91] = 0x07;
         m[0x99] = 0x10, m[0x9A] = 0x20, m[0x9B] = 0x30;
       },
       0, 0},
      {"not a 0x07 record", [](SIM_RADIO& r) { r.memory()[0x91] = 0x08; }, ERROR_CATEGORY_RADIO, 28},
      {"thresholds past the memory's end",
       [](SIM_RADIO& r) {
         auto& m = r.memory();
         m[0x52] = 0x42, m[0x53] = 0x7C;  // 0x427C + 9 is past 17024
         m[0x427C + 1] = 0x07;
       },
       ERROR_CATEGORY_RADIO, 28},
      {"a root past the memory's end", [](SIM_RADIO& r) { r.memory()[62] = 0xFF; }, ERROR_CATEGORY_RADIO, 22},
  };
  std::array<int, RSSI_THRESHOLDS> thresholds{};
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    c.memory(*radio);
    last_error.set(0, 0);
    thresholds = {};
    EXPECT_EQ(read_rssi_thresholds(link, thresholds), c.category == 0);
    EXPECT_EQ(last_error.category, c.category);
    EXPECT_EQ(last_error.code, c.code);
    if (c.category == 0) {
      EXPECT_EQ(thresholds, (std::array<int, 3>{16, 32, 48}));
    }
  }
}

TEST_F(RssiThresholds, WindowMovesToPointFiveAndShowsTheLevelsAndTheRadiosThresholds) {
  for (int n = 0; n < 3; ++n) current_codeplug().internal.rssi_levels.level(n).set_value(-5 * (n + 1));
  bool progress_drawn = false;
  link.set_progress_callback([&](int) { progress_drawn = true; });
  auto* window = open_window<C_RSSI_WINDOW>(RSSI_WINDOW);
  ASSERT_NE(window, nullptr);
  const std::vector<BYTES> sent = frames();
  ASSERT_GE(sent.size(), 2u);
  EXPECT_EQ(sent[0], (BYTES{0x22, 0, 1}));
  EXPECT_EQ(sent[1], move_to_point(4));
  EXPECT_EQ(current_test_channel, 4);
  EXPECT_FALSE(progress_drawn);
  EXPECT_EQ(shown(*window, "WFD_RSSI_LEVEL_"), (std::vector<std::string>{"-05", "-10", "-15"}));
  EXPECT_EQ(shown(*window, "WFD_RSSI_T"), (std::vector<std::string>{"16", "32", "48"}));
  // The window never switches the transmitter on, and says so.
  EXPECT_EQ(std::count(sent.begin(), sent.end(), TEST_MODE_ON), 0);
  EXPECT_EQ(window->find("WFP_TX")->text(), *message_text(101));
  EXPECT_EQ(window->find("WFP_FREQ")->text(), "63.520 MHz");
  save_picture(*window);
  EXPECT_TRUE(boxes().empty());
  app().windows().clear();

  // Codeplugs before version 5 keep no levels.
  current_codeplug().set_version(4);
  window = open_window<C_RSSI_WINDOW>(RSSI_WINDOW);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(shown(*window, "WFD_RSSI_LEVEL_"), (std::vector<std::string>{"", "", ""}));
}

TEST_F(RssiThresholds, RecordingAsksFirstOnAWeakSignalAndShowsTheThresholdsAgain) {
  struct CASE {
    int signal;
    int answer;  // to message 142; 32 is OK
    bool asked, stored;
  };
  for (const CASE& c : {CASE{55, 0, false, true}, CASE{54, 32, true, true}, CASE{40, 0, true, false}}) {
    SCOPED_TRACE(c.signal);
    attach_radio({.softpots = {{9, c.signal}}});
    std::copy(image.begin(), image.end(), radio->memory().begin());
    set_thresholds(1, 2, 3);
    auto* window = open_window<C_RSSI_WINDOW>(RSSI_WINDOW);
    ASSERT_NE(window, nullptr);
    frames();
    set_thresholds(7, 2, 3);  // the radio's new threshold 0
    port.answers = {c.answer};
    click(*window, "BTN_RECORD_1");
    const std::vector<BYTES> sent = frames();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0], read_frame(9));
    EXPECT_EQ(sent.size() > 1 && sent[1] == store_frame(9, 1), c.stored);
    EXPECT_EQ(boxes().size(), c.asked ? 1u : 0u);
    EXPECT_EQ(shown(*window, "WFD_RSSI_T"),
              (std::vector<std::string>{c.stored ? "7" : "1", "2", "3"}));
    app().windows().clear();
  }
  // A radio that refuses: said, nothing stored, the window stays.
  auto* window = open_window<C_RSSI_WINDOW>(RSSI_WINDOW);
  ASSERT_NE(window, nullptr);
  frames();
  attach_radio({.refuse = true});
  click(*window, "BTN_RECORD_0");
  EXPECT_EQ(frames(), (std::vector<BYTES>{read_frame(9)}));
  EXPECT_EQ(boxes(), (std::vector{radio_box(68)}));
  EXPECT_TRUE(app().windows().is_added(window));
}

class SupplyCurrent : public CalibrationTest {
 protected:
  C_SUPPLY_CURRENT_WINDOW* open_on(const char* model, SIM_OPTIONS options) {
    current_codeplug().internal.model_number().set_string(model);
    attach_radio(std::move(options));
    return open_window<C_SUPPLY_CURRENT_WINDOW>(SUPPLY_CURRENT_WINDOW);
  }
  static kit::WindowObject& target(kit::Window& window) {
    return *window.find("WFI_SUPPLY_CURRENT_TARGET")->first_child();
  }
};

TEST_F(SupplyCurrent, OpensOnTheBandsTuningPointWithTheBiasOffAndShowsTheStoredBias) {
  struct CASE {
    const char* model;
    int point;
  };
  for (const CASE& c : {CASE{MODEL_K24, 6}, CASE{MODEL_K18, 0}}) {
    SCOPED_TRACE(c.model);
    auto* window = open_on(c.model, {.softpots = {{18, 20}}});
    ASSERT_NE(window, nullptr);
    // The whole test channel word goes out as the channel.
    EXPECT_EQ(frames(), (std::vector<BYTES>{{0x22, 9, 1}, move_to_point(c.point), live_frame(18, 0),
                                            live_frame(6, 63), live_frame(0, 0), read_frame(19), read_frame(18)}));
    EXPECT_EQ(target(*window).value(), 20);
    EXPECT_EQ(target(*window).table_id(), TUNE_SPIN_INT_CLASS_ID);
    EXPECT_EQ(window->find("WFP_TX")->text(), *message_text(101));
    if (c.point == 0) save_picture(*window);
    app().windows().clear();
  }
}

TEST_F(SupplyCurrent, AReadingBelow144ShowsMessage111AndTheWindowDoesNotOpen) {
  for (const int reading : {143, 144}) {
    SCOPED_TRACE(reading);
    SIM_OPTIONS options{.softpots = {{18, 20}}};
    options.reading = [reading](const SIM_RADIO& r, int id) { return id == 19 ? reading : r.softpot(id); };
    auto* window = open_on(MODEL_K24, options);
    EXPECT_EQ(window != nullptr, reading >= 144);
    const std::vector<std::pair<int, int>> said = boxes();
    EXPECT_EQ(said.size(), reading < 144 ? 1u : 0u);
    if (!said.empty()) {
      EXPECT_EQ(said[0].second, 111);
    }
    app().windows().clear();
  }
}

TEST_F(SupplyCurrent, EntriesGoLiveWithin0To63AndProgramStoresAndCloses) {
  auto* window = open_on(MODEL_K24, {.softpots = {{18, 20}}});
  ASSERT_NE(window, nullptr);
  frames();
  kit::WindowObject& field = target(*window);
  type_into(field, "30");
  EXPECT_EQ(frames(), (std::vector<BYTES>{live_frame(18, 30)}));
  QTest::mouseClick(window->find("WFI_SUPPLY_CURRENT_TARGET")->widget()->findChild<QToolButton*>("kit_up"),
                    Qt::LeftButton);
  pump();
  EXPECT_EQ(frames(), (std::vector<BYTES>{live_frame(18, 31)}));
  const std::pair<int, int> no_number{-1, 919};
  const std::pair<const char*, std::pair<int, int>> entries[] = {
      {"200", OUT_OF_RANGE_BOX}, {"-1", OUT_OF_RANGE_BOX}, {"64", OUT_OF_RANGE_BOX},
      {"x", no_number},          {"12.5", no_number}};
  for (const auto& [entry, box] : entries) {
    SCOPED_TRACE(entry);
    type_into(field, entry);
    EXPECT_TRUE(frames().empty());
    EXPECT_EQ(boxes(), (std::vector{box}));
    EXPECT_EQ(field.text(), "31");
  }
  // An arrow after letters steps from no number: the letters are refused, nothing is sent.
  edit_only(field, "ab");
  QTest::mouseClick(window->find("WFI_SUPPLY_CURRENT_TARGET")->widget()->findChild<QToolButton*>("kit_up"),
                    Qt::LeftButton);
  pump();
  EXPECT_TRUE(frames().empty());
  EXPECT_EQ(boxes(), (std::vector{no_number}));
  EXPECT_EQ(field.text(), "31");
  // An entry with a plus, sent, shows as values show.
  type_into(field, "+32");
  EXPECT_EQ(frames(), (std::vector<BYTES>{live_frame(18, 32)}));
  EXPECT_EQ(field.text(), "32");
  type_into(field, "0");
  type_into(field, "63");
  EXPECT_EQ(frames(), (std::vector<BYTES>{live_frame(18, 0), live_frame(18, 63)}));
  click(*window, "BTN_BIAS_OFF");
  EXPECT_EQ(frames(), (std::vector<BYTES>{live_frame(18, 0)}));

  // A typed value is stored as it stands, once it is in range.
  edit_only(field, "200");
  click(*window, "BTN_PROGRAM");
  EXPECT_TRUE(frames().empty());
  EXPECT_EQ(boxes(), (std::vector{OUT_OF_RANGE_BOX}));
  const kit::Watched<kit::WindowObject> watched(window);
  edit_only(field, "25");
  click(*window, "BTN_PROGRAM");
  EXPECT_EQ(frames(), (std::vector<BYTES>{store_frame(18, 25), END_SESSION}));
  EXPECT_FALSE(watched);
  EXPECT_EQ(radio->softpot(18), 25);
}

TEST_F(SupplyCurrent, ARadioFailureIsSaidAndTheWindowStays) {
  auto* window = open_on(MODEL_K24, {.softpots = {{18, 20}}});
  ASSERT_NE(window, nullptr);
  attach_radio({.nak_count = 10});
  kit::WindowObject& field = target(*window);
  type_into(field, "30");
  EXPECT_EQ(boxes(), (std::vector{radio_box(63)}));
  EXPECT_EQ(field.text(), "20");  // what the radio took last
  click(*window, "BTN_PROGRAM");
  EXPECT_EQ(boxes(), (std::vector{radio_box(63)}));
  EXPECT_TRUE(app().windows().is_added(window));
  EXPECT_EQ(busy_count(), 0);
}

}  // namespace
}  // namespace calibration_test
