// The softpot tuning windows on real widgets of the English window file,
// against a simulated radio on a simulated line: what each step sends, in
// which order, and what the fields show and cache.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "alignment/power_conversion.h"
#include "alignment/softpot_window.h"
#include "codeplug/section_images.h"
#include "editor/help_context.h"
#include "tests/editor/editor_windows.h"
#include "tests/radiolink/sim_line.h"
#include "radiolink/radio_stream.h"
#include "services/busy.h"
#include "tuning_fixture.h"

namespace softpot_window_test {
namespace {

constexpr int VCO_ATTENUATION = 20026;
constexpr int RF_POWER_TUNING = 20044;
constexpr int TUNING_ERROR_TITLE = 50;
constexpr int OUT_OF_RANGE_TEXT = 62;
constexpr int TRANSMIT_FIRST_TEXT = 942;
constexpr int WHOLE_NUMBER_TEXT = 919;

class SoftpotWindow : public EDITOR_WINDOWS {
 protected:
  void SetUp() override {
    EDITOR_WINDOWS::SetUp();
    if (HasFatalFailure()) return;
    BYTES image;
    ASSERT_TRUE(load_tuning_codeplug(MODEL_K24, image));
    link.set_clock(line);
    link.set_port(&line);
    radio_link = &link;
    last_error.set(0, 0);
  }
  void TearDown() override {
    EDITOR_WINDOWS::TearDown();
    forget_tuning_codeplug();
  }

  void attach_radio(SIM_OPTIONS options = {}) {
    radio = std::make_unique<SIM_RADIO>(std::move(options));
    line.radio = radio.get();
    taken_ = 0;
  }
  C_SOFTPOT_WINDOW* open_window(int id) {
    C_SOFTPOT_WINDOW* window = C_SOFTPOT_WINDOW::open(&main_window, id);
    pump();
    return window;
  }
  // Each frame the radio took since the last call: the opcode, then the payload.
  std::vector<BYTES> frames() { return frames_taken(*radio, taken_); }
  static kit::WindowObject& object(C_SOFTPOT_WINDOW& window, const char* name) {
    kit::WindowObject* found = window.find(name);
    EXPECT_NE(found, nullptr) << name;
    return *found;
  }
  static std::string text(C_SOFTPOT_WINDOW& window, const char* name) { return object(window, name).text(); }
  // Moves a scroll bar one line towards its end, as its arrow does.
  void line_down(C_SOFTPOT_WINDOW& window, const char* bar) {
    qobject_cast<QScrollBar*>(object(window, bar).widget())->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    pump();
  }
  // The field tells its window it was left, as the focus moving on does.
  void leave(kit::WindowObject& field) {
    app().windows().dispatch(kit::Event{.type = kit::event_code::field_left, .target = &field});
    pump();
  }
  void make_current(kit::WindowObject& field) {
    app().windows().dispatch(kit::Event{.type = kit::event_code::made_current, .target = &field});
    pump();
  }
  static int cached(const char* field, int byte_point_override = -1) {
    const TUNE_FIELD_DEF* record = find_tune_field(field);
    const int point = byte_point_override < 0 ? record->point : byte_point_override;
    return record->accessor ? record->accessor->get(record->high, point) : -1;
  }
  void expect_one_box(int title, int text) {
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].title_number, title);
    EXPECT_EQ(port.boxes[0].text_number, text);
    port.boxes.clear();
  }
  // The one box since the last look says the radio must transmit first.
  void expect_transmit_first() {
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].text_number, TRANSMIT_FIRST_TEXT);
    port.boxes.clear();
  }

  SIM_LINE line;
  C_RADIO_STREAM link;
  std::unique_ptr<SIM_RADIO> radio;

 private:
  std::size_t taken_ = 0;
};

// Point n reads 10 x (n + 1).
SIM_READING per_point() {
  return [](const SIM_RADIO& radio, int) { return 10 * (radio.test_channel() - 99); };
}

TEST_F(SoftpotWindow, VcoAttenuationReadsEveryPointOnceAndShowsTheFirstPoint) {
  attach_radio({.reading = per_point()});
  C_SOFTPOT_WINDOW* window = open_window(VCO_ATTENUATION);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(app().windows().modal(), window);
  std::vector<BYTES> expected{{0x22, 0x00, 0x01}, {0x22, 0x80, 0x01}};
  for (int n = 0; n < TUNING_POINTS; ++n) {
    expected.push_back(move_to_point(n));
    expected.push_back({0x20, 2, 0});
  }
  std::vector<BYTES> sent = frames();
  ASSERT_GE(sent.size(), expected.size());
  EXPECT_EQ(std::vector<BYTES>(sent.begin(), sent.begin() + static_cast<long>(expected.size())), expected);
  // The first field bound is current, so the radio goes back to point 1 and hears its value.
  EXPECT_EQ(std::vector<BYTES>(sent.begin() + static_cast<long>(expected.size()), sent.end()),
            (std::vector<BYTES>{move_to_point(0), {0x20, 2, 2, 10}}));
  EXPECT_EQ(window->current_field(), find_tune_field("WFI_TUNEFP1L"));
  EXPECT_EQ(window->current(), window->find("WFI_TUNEFP1L"));
  EXPECT_EQ(text(*window, "WFP_MIN"), "0");
  EXPECT_EQ(text(*window, "WFP_MAX"), "255");
  EXPECT_EQ(text(*window, "WFP_STEP"), "1");
  EXPECT_EQ(text(*window, "WFP_TX"), "Transmitter off");
  EXPECT_EQ(text(*window, "WFI_TUNEFP3L"), "30");
  EXPECT_EQ(object(*window, "WFI_SCRLFP7L").value(), 70);
  // Idle, a value takes typing, so that the window can answer it.
  EXPECT_EQ(object(*window, "WFI_TUNEFP1L").flags() & kit::flag::view_only, 0u);
  EXPECT_EQ(text(*window, "WFP_FREQFP1L"), "63.50000");
  EXPECT_EQ(text(*window, "WFP_FREQFP7L"), "63.53000");
  EXPECT_TRUE(port.boxes.empty());
}


TEST_F(SoftpotWindow, VcoValuesGoLiveOnlyWhileTransmittingAndProgramStoresEveryPoint) {
  attach_radio({.reading = per_point()});
  C_SOFTPOT_WINDOW* window = open_window(VCO_ATTENUATION);
  ASSERT_NE(window, nullptr);
  frames();
  kit::WindowObject& field = object(*window, "WFI_TUNEFP1L");
  kit::WindowObject& bar = object(*window, "WFI_SCRLFP1L");

  // Idle, the bar snaps back, the user is told why, and nothing is sent.
  line_down(*window, "WFI_SCRLFP1L");
  EXPECT_EQ(bar.value(), 10);
  expect_transmit_first();
  EXPECT_TRUE(frames().empty());

  // The procedure sends the value once test mode is on; the window again after it.
  click(*window, "BTN_TRANSMIT");
  EXPECT_EQ(frames(), (std::vector<BYTES>{{0x19, 1}, {0x20, 2, 2, 10}, {0x20, 2, 2, 10}}));
  EXPECT_EQ(text(*window, "WFP_TX"), "Transmitting");
  EXPECT_EQ(text(*window, "WFP_FREQ"), "63.500 MHz");
  // Only the point being tuned can be used while the radio transmits.
  EXPECT_NE(object(*window, "BTN_PROGRAM").flags() & kit::flag::not_selectable, 0u);
  EXPECT_NE(object(*window, "WFI_SCRLFP2L").flags() & kit::flag::not_selectable, 0u);
  EXPECT_EQ(field.flags() & (kit::flag::view_only | kit::flag::not_selectable), 0u);

  line_down(*window, "WFI_SCRLFP1L");
  EXPECT_EQ(frames(), (std::vector<BYTES>{{0x20, 2, 2, 11}}));
  EXPECT_EQ(field.text(), "11");
  // Dragging shows each position; letting go sends the last one.
  auto* slider = qobject_cast<QScrollBar*>(bar.widget());
  slider->setSliderDown(true);
  slider->setSliderPosition(40);
  slider->setSliderPosition(20);
  pump();
  EXPECT_EQ(field.text(), "20");
  EXPECT_TRUE(frames().empty());
  slider->setSliderDown(false);
  pump();
  EXPECT_EQ(frames(), (std::vector<BYTES>{{0x20, 2, 2, 20}}));
  type_into(field, "300");
  expect_one_box(TUNING_ERROR_TITLE, OUT_OF_RANGE_TEXT);
  EXPECT_EQ(field.text(), "20");
  // A text that is no whole number is told as such, naming the window, and
  // nothing is sent: a fraction or an exponent no more than letters.
  for (const char* entry : {"ab", "1.5", "1e1"}) {
    SCOPED_TRACE(entry);
    type_into(field, entry);
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].text.rfind("\"" + window->title() + "\" does not take \"" + entry + "\"", 0), 0u)
        << port.boxes[0].text;
    expect_one_box(-1, WHOLE_NUMBER_TEXT);
    EXPECT_EQ(field.text(), "20");
  }
  EXPECT_TRUE(frames().empty());
  type_into(field, "12");
  EXPECT_EQ(frames(), (std::vector<BYTES>{{0x20, 2, 2, 12}}));
  EXPECT_EQ(bar.value(), 12);
  EXPECT_EQ(radio->live_softpot(2), 12);

  click(*window, "BTN_TRANSMIT");
  EXPECT_EQ(frames(), (std::vector<BYTES>{{0x19, 0}, {0x20, 2, 2, 12}}));
  EXPECT_EQ(object(*window, "BTN_PROGRAM").flags() & kit::flag::not_selectable, 0u);
  kit::Watched<kit::WindowObject> watched(window);
  click(*window, "BTN_PROGRAM");
  std::vector<BYTES> stored{{0x20, 2, 1, 12}};
  for (int n = 1; n < TUNING_POINTS; ++n) {
    stored.push_back(move_to_point(n));
    stored.push_back({0x20, 2, 1, static_cast<std::uint8_t>(10 * (n + 1))});
  }
  stored.push_back({0x10});
  EXPECT_EQ(frames(), stored);
  EXPECT_FALSE(watched);
  EXPECT_TRUE(port.boxes.empty());
  // The window's records hold nothing of it any more.
  EXPECT_EQ(find_tune_field("WFI_TUNEFP1L")->accessor, nullptr);
  EXPECT_EQ(find_tune_field("WFI_TUNEFP1L")->value_field, nullptr);
}

// Up and Down step a value by the softpot's step, Page Up and Page Down by a
// sixteenth of its range, within it, each sent live as an entry is; idle, a
// step is refused with the reason.
TEST_F(SoftpotWindow, StepKeysStepTheValueLiveAndIdleSayWhyNot) {
  attach_radio({.reading = per_point()});
  C_SOFTPOT_WINDOW* window = open_window(VCO_ATTENUATION);
  ASSERT_NE(window, nullptr);
  kit::WindowObject& field = object(*window, "WFI_TUNEFP1L");
  const auto press_key = [&](Qt::Key key) {
    QTest::keyClick(field.widget(), key);
    pump();
  };
  frames();
  press_key(Qt::Key_Up);
  expect_transmit_first();
  EXPECT_EQ(field.text(), "10");
  EXPECT_TRUE(frames().empty());

  click(*window, "BTN_TRANSMIT");
  frames();
  const struct {
    Qt::Key key;
    int value;
  } steps[] = {{Qt::Key_Up, 11}, {Qt::Key_PageUp, 27}, {Qt::Key_Down, 26}, {Qt::Key_PageDown, 10},
               {Qt::Key_PageDown, 0}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.value);
    press_key(step.key);
    EXPECT_EQ(field.text(), std::to_string(step.value));
    EXPECT_EQ(frames(), (std::vector<BYTES>{{0x20, 2, 2, static_cast<std::uint8_t>(step.value)}}));
    EXPECT_EQ(object(*window, "WFI_SCRLFP1L").value(), step.value);
  }
  // At the end of the range a step goes no further and sends nothing.
  press_key(Qt::Key_Down);
  EXPECT_EQ(field.text(), "0");
  EXPECT_TRUE(frames().empty());
  EXPECT_TRUE(port.boxes.empty());
}

TEST_F(SoftpotWindow, ModulationTestConditionsSurroundTransmittingAndEveryLiveChange) {
  attach_radio({.reading = per_point()});
  C_SOFTPOT_WINDOW* window = open_window(20027);
  ASSERT_NE(window, nullptr);
  frames();
  click(*window, "BTN_TRANSMIT");
  EXPECT_EQ(frames(), (std::vector<BYTES>{{0x19, 1},
                                          {0x20, 4, 2, 127},
                                          {0x20, 2, 2, 255},
                                          {0x22, 0x81, 1},
                                          {0x20, 3, 2, 10},
                                          {0x22, 0x82, 1},
                                          {0x20, 3, 2, 10}}));
  line_down(*window, "WFI_SCRLFP1L");
  EXPECT_EQ(frames(), (std::vector<BYTES>{{0x22, 0x81, 1}, {0x22, 0x82, 1}, {0x20, 3, 2, 11}, {0x22, 0x82, 1}}));
}

// DTMF and MPT deviation are softpots of their own, each with its test condition.
TEST_F(SoftpotWindow, SignallingDeviationSetsEachFieldsOwnConditionWhenItBecomesCurrent) {
  attach_radio({.reading = per_point()});
  C_SOFTPOT_WINDOW* window = open_window(20045);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(frames(), (std::vector<BYTES>{{0x22, 3, 2}, move_to_point(0), {0x20, 14, 0},
                                          {0x22, 5, 2}, {0x20, 5, 0},
                                          // DTMF is current
                                          {0x22, 3, 2}, {0x20, 14, 2, 10}}));
  make_current(object(*window, "WFI_SCRLMPT"));
  EXPECT_EQ(frames(), (std::vector<BYTES>{{0x22, 5, 2}, {0x20, 5, 2, 10}}));
  EXPECT_EQ(window->current_field(), find_tune_field("WFI_TUNEMPT"));
  EXPECT_EQ(text(*window, "WFP_MAX"), "31");
}

TEST_F(SoftpotWindow, AFailedStoreIsShownAndTheWindowCanBeProgrammedAgain) {
  attach_radio({.reading = per_point()});
  C_SOFTPOT_WINDOW* window = open_window(VCO_ATTENUATION);
  ASSERT_NE(window, nullptr);
  kit::Watched<kit::WindowObject> watched(window);
  line.radio = nullptr;  // the radio stops answering
  click(*window, "BTN_PROGRAM");
  expect_one_box(46, 64);
  EXPECT_TRUE(watched);
  EXPECT_EQ(busy_count(), 0);
  line.radio = radio.get();
  frames();
  click(*window, "BTN_PROGRAM");
  EXPECT_FALSE(watched);
  EXPECT_EQ(frames().size(), 2u * TUNING_POINTS);
  EXPECT_TRUE(port.boxes.empty());
}

TEST_F(SoftpotWindow, TheTransmitterIsSwitchedOffBeforeTheWindowGoesOrLosesTheFocus) {
  attach_radio({.reading = per_point()});
  C_SOFTPOT_WINDOW* window = open_window(VCO_ATTENUATION);
  ASSERT_NE(window, nullptr);
  click(*window, "BTN_TRANSMIT");
  frames();
  app().windows().dispatch(kit::Event{.type = kit::event_code::deactivated, .target = window});
  pump();
  EXPECT_EQ(frames(), (std::vector<BYTES>{{0x19, 0}, {0x20, 2, 2, 10}}));
  EXPECT_EQ(window->transmitting(), 0);

  // A radio that does not answer is told once, not again for the focus its
  // message took; the window stays transmitting until the user tries again.
  click(*window, "BTN_TRANSMIT");
  line.radio = nullptr;
  for (int i = 0; i < 2; ++i) {
    app().windows().dispatch(kit::Event{.type = kit::event_code::deactivated, .target = window});
    pump();
  }
  expect_one_box(46, 64);
  EXPECT_EQ(window->transmitting(), 1);
  line.radio = radio.get();
  frames();
  kit::Watched<kit::WindowObject> watched(window);
  kit::post(kit::Event{.type = kit::event_code::close_window, .target = window});
  pump();
  EXPECT_FALSE(watched);
  EXPECT_EQ(frames(), (std::vector<BYTES>{{0x19, 0}, {0x20, 2, 2, 10}, {0x10}}));
  EXPECT_FALSE(radio->test_mode());
  EXPECT_TRUE(port.boxes.empty());
}

// Whether the switch worked or not, the radio hears the current value again.
TEST_F(SoftpotWindow, TheValueIsSentAgainAfterAFailedSwitchOnOrOff) {
  attach_radio({.reading = per_point()});
  C_SOFTPOT_WINDOW* window = open_window(VCO_ATTENUATION);
  ASSERT_NE(window, nullptr);
  frames();
  const BYTES nak_five_times[] = {{0x19, 1}, {0x19, 0}};
  for (const BYTES& refused : nak_five_times) {
    SCOPED_TRACE(static_cast<int>(refused[1]));
    const int was = window->transmitting();
    attach_radio({.nak_count = 5, .reading = per_point()});
    click(*window, "BTN_TRANSMIT");
    std::vector<BYTES> expected(5, refused);
    if (refused[1] == 1) expected.push_back({0x19, 0});  // the procedure leaves test mode
    expected.push_back({0x20, 2, 2, 10});
    EXPECT_EQ(frames(), expected);
    expect_one_box(46, 63);
    EXPECT_EQ(window->transmitting(), was);
    // Switched on for the next round.
    if (!was) {
      click(*window, "BTN_TRANSMIT");
      ASSERT_EQ(window->transmitting(), 1);
      frames();
    }
  }
}

TEST_F(SoftpotWindow, HelpShowsTheWindowsTopicAboveIt) {
  attach_radio({.reading = per_point()});
  C_SOFTPOT_WINDOW* window = open_window(VCO_ATTENUATION);
  ASSERT_NE(window, nullptr);
  click(*window, "BTN_HELP");
  auto* help = dynamic_cast<C_HELP_CONTEXT*>(app().windows().modal());
  ASSERT_NE(help, nullptr);
  EXPECT_FALSE(help->no_help());
  EXPECT_EQ(help->topic_title().text(), "VCO attenuation");
  click(*help, "BTN_CLOSE");
  EXPECT_EQ(app().windows().modal(), window);
}

TEST_F(SoftpotWindow, ARadioThatFailsAtOpeningLeavesNoWindowAndNoBoundRecord) {
  struct CASE {
    SIM_OPTIONS options;
    bool answers;
    int text;
  };
  const CASE cases[] = {
      {{}, false, 64},                // no answer
      {{.refuse = true}, true, 68},   // 0x86 to the read
      {{.nak_count = 5}, true, 63},   // five NAKs
      {{.bad_checksum = true}, true, 67},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.text);
    attach_radio(c.options);
    if (!c.answers) line.radio = nullptr;
    EXPECT_EQ(open_window(VCO_ATTENUATION), nullptr);
    expect_one_box(46, c.text);
    EXPECT_EQ(find_tune_field("WFI_TUNEFP1L")->accessor, nullptr);
    EXPECT_EQ(find_tune_field("WFI_TUNEFP1L")->scroll_bar, nullptr);
    EXPECT_EQ(busy_count(), 0);
  }
}

// The reads stop at the first point the codeplug lacks, and the user is told which.
TEST_F(SoftpotWindow, ACodeplugWithoutAPointTheWindowReadsNamesItAndOpensNothing) {
  std::vector<bool> rows(TUNING_POINTS, true);
  rows[3] = false;
  section_images::decode(current_codeplug().internal.section_02.softpot_table, section_images::softpot_image(rows));
  attach_radio({.reading = per_point()});
  EXPECT_EQ(open_window(VCO_ATTENUATION), nullptr);
  const std::vector<BYTES> sent = frames();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), BYTES{0x20, 2, 0}), 3);
  ASSERT_EQ(port.boxes.size(), 1u);
  EXPECT_NE(port.boxes[0].text.find("no tuning point 4,"), std::string::npos) << port.boxes[0].text;
  expect_one_box(TUNING_ERROR_TITLE, 940);
  EXPECT_EQ(busy_count(), 0);
}

TEST_F(SoftpotWindow, AFieldWithoutAnAccessorShowsAndSendsNothing) {
  window_storage = std::make_shared<const kit::Storage>(kit::Storage::parse(R"(windows:
  - name: W_REFERENCE_ATTENUATION
    title: Reference attenuation
    objects:
      - {class: C_TUNE_SPIN_INT, name: WFI_TUNERATN20, user_function: callback}
      - {class: UIW_SCROLL_BAR, name: WFI_SCRLRATN20, user_function: callback}
      - {class: button, name: BTN_TRANSMIT, text: Transmit, command: 10005}
      - {class: button, name: BTN_PROGRAM, text: Program, command: 10004}
)"));
  attach_radio();
  C_SOFTPOT_WINDOW* window = open_window(20046);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(frames().empty());
  kit::WindowObject& field = object(*window, "WFI_TUNERATN20");
  EXPECT_EQ(field.text(), "");
  click(*window, "BTN_TRANSMIT");
  EXPECT_EQ(frames(), (std::vector<BYTES>{{0x19, 1}}));
  type_into(field, "5");
  line_down(*window, "WFI_SCRLRATN20");
  EXPECT_TRUE(frames().empty());
  click(*window, "BTN_TRANSMIT");
  click(*window, "BTN_PROGRAM");
  EXPECT_EQ(frames(), (std::vector<BYTES>{{0x19, 0}, {0x10}}));
  EXPECT_TRUE(port.boxes.empty());
}

TEST_F(SoftpotWindow, AFieldOfAnUnknownKeyOrAWindowWithoutARowIsAnInternalError) {
  attach_radio();
  window_storage = std::make_shared<const kit::Storage>(kit::Storage::parse(R"(windows:
  - name: W_RATED_VOLUME
    title: Rated volume
    objects:
      - {class: C_TUNE_SPIN_INT, name: WFI_TUNEFP9L, user_function: callback}
)"));
  EXPECT_EXIT(C_SOFTPOT_WINDOW(&main_window, 20032), ::testing::ExitedWithCode(255), "C9_TUNE, 824");
  // The voltage limit is a tuning window of the calibration kind.
  EXPECT_EXIT(C_SOFTPOT_WINDOW(&main_window, 20029), ::testing::ExitedWithCode(255), "C9_TUNE, 290");
}

// The raw value whose low figure is 0.29 (29 hundredths) with a high figure
// above 1.15, for the band constant 24.
int raw_with_low_029() {
  for (int raw = 0; raw < 0x10000; ++raw) {
    const POWER_FIGURES figures = power_from_raw(raw, 24);
    if (figures.low == 29 && figures.high > 200 && figures.high <= 3500) return raw;
  }
  return -1;
}

TEST_F(SoftpotWindow, RfPowerShowsHundredthsAndTakesEntriesToTheHundredth) {
  const int raw = raw_with_low_029();
  ASSERT_GE(raw, 0);
  attach_radio({.reading = [raw](const SIM_RADIO&, int) { return raw; }});
  C_SOFTPOT_WINDOW* window = open_window(RF_POWER_TUNING);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(text(*window, "WFP_MIN"), "0.00");
  EXPECT_EQ(text(*window, "WFP_MAX"), "35.00");
  EXPECT_EQ(text(*window, "WFP_STEP"), "0.01");
  kit::WindowObject& low = object(*window, "WFI_TUNEFP1L");
  EXPECT_EQ(low.text(), "0.29");

  // Idle, an entry snaps back, and the user is told why.
  type_into(low, "1.15");
  EXPECT_EQ(low.text(), "0.29");
  expect_transmit_first();
  EXPECT_EQ(cached("WFI_TUNEFP1L"), 29);
  frames();

  click(*window, "BTN_TRANSMIT");
  EXPECT_EQ(frames(), (std::vector<BYTES>{{0x19, 1}, {0x20, 6, 2, 63}, {0x20, 0, 2, 48}}));
  // 0.29 x 100 is 28.999... in binary: left untouched it is still 29.
  leave(low);
  EXPECT_EQ(cached("WFI_TUNEFP1L"), 29);
  type_into(low, "1.15");
  EXPECT_EQ(cached("WFI_TUNEFP1L"), 115);
  // The low figure must stay below the point's high one.
  type_into(low, "35");
  expect_one_box(TUNING_ERROR_TITLE, OUT_OF_RANGE_TEXT);
  EXPECT_EQ(low.text(), "1.15");
  // Up steps a hundredth.
  QTest::keyClick(low.widget(), Qt::Key_Up);
  pump();
  EXPECT_EQ(low.text(), "1.16");
  EXPECT_EQ(cached("WFI_TUNEFP1L"), 116);
  // An entry with a plus, taken, shows as the radio's values show.
  type_into(low, "+1.2");
  EXPECT_EQ(cached("WFI_TUNEFP1L"), 120);
  EXPECT_EQ(low.text(), "1.20");
  EXPECT_TRUE(frames().empty());  // the power figures are sent by Program only
}

TEST_F(SoftpotWindow, EveryTuningWindowGivesTheFindFieldListItsTitle) {
  load_field_labels();
  std::set<std::string> titles;
  for (int number = TUNING_FIELD_FIRST; number < TUNING_FIELD_FIRST + tuning_window_count; ++number) {
    const FIELD_DEF* record = find_field_by_number(number);
    if (find_tune_window_def(record->window_id).window_id != 0) titles.insert(record->label);
  }
  EXPECT_EQ(titles, (std::set<std::string>{"VCO attenuation", "Modulation attenuation", "RF power tuning",
                                            "Reference oscillator", "Reference attenuation",
                                            "Signalling deviation", "Rated volume",
                                            "Squelch attenuation 12.5 kHz", "Front-end filter"}));
}

}  // namespace
}  // namespace softpot_window_test
