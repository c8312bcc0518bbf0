// Each tuning window through real widgets and the real serial code, against
// radiosim on a pseudo-terminal: it opens with the radio's values, takes a
// new value live and Program stores it in the radio.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <QLineEdit>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "alignment/power_conversion.h"
#include "alignment/softpot_window.h"
#include "radiolink/radio_stream.h"
#include "radiolink/serial_port.h"
#include "tests/editor/editor_windows.h"
#include "tools/radiosim/launch.h"
#include "tuning_fixture.h"

namespace tuning_radiosim_test {
namespace {

namespace fs = std::filesystem;
constexpr int PORT = 8;  // COM9, named by QPA_COM9
// The power figures radiosim's softpot 17 starts from, in hundredths.
constexpr POWER_FIGURES START_POWER{500, 2000};

// One window to drive: the named field takes the entry, and after Program the test reads softpot
// `softpot` back from radiosim and expects `stored`.
struct CASE {
  const char* name;
  int window;
  const char* field;   // the field that takes the new value
  bool transmit;       // a value per channel changes only while the radio transmits
  const char* entry;
  int softpot;
  int stored;          // what the radio then holds (-1: the RF-power figures below)
};

// Each case opens its window on the corpus codeplug and talks to a radiosim process over a real
// serial port, so SetUp has to launch radiosim before the port is opened.
class TuningRadiosim : public EDITOR_WINDOWS, public ::testing::WithParamInterface<CASE> {
 protected:
  void SetUp() override {
    EDITOR_WINDOWS::SetUp();
    if (HasFatalFailure()) return;
    const fs::path image = fs::path(QPA_TEST_DATA_DIR) / "codeplugs" / "v7-tuning-points.img";
    std::ifstream in(image, std::ios::binary);
    BYTES bytes{std::istreambuf_iterator<char>(in), {}};
    ASSERT_TRUE(current_codeplug().decode_image(bytes));
    // The model sets band constant 24, which the power conversions in SetUp and in the test
    // assume.
    current_codeplug().internal.model_number().set_string(MODEL_K24);
    ASSERT_TRUE(power_to_raw(START_POWER, 24, start_power_raw));
    std::vector<std::string> options{"--image", image.string()};
    // Each start value differs from its case's entry, so the read-back proves Program stored it.
    // For example, softpot 2 starts at 100, and the VcoAttenuation case types 101 and expects 101.
    for (const auto& [id, value] : std::vector<std::pair<int, int>>{
             {2, 100}, {3, 20}, {7, 30}, {13, 40}, {8, 50}, {14, 10}, {5, 11}, {4, 60}, {11, 70},
             {17, start_power_raw}})
      options.insert(options.end(), {"--softpot", std::to_string(id) + "=" + std::to_string(value)});
    const RADIOSIM_PROCESS sim = start_radiosim(RADIOSIM_PATH, options);
    pid = sim.pid;
    ASSERT_FALSE(sim.path.empty()) << "radiosim did not start";
    // The variable must name radiosim's pseudo-terminal before the port is built, because the port
    // is found through it.
    setenv("QPA_COM9", sim.path.c_str(), 1);
    serial = std::make_unique<C_SERIAL_PORT>(PORT, 9600);
    ASSERT_EQ(serial->take_status(), 0);
    link.set_port(serial.get());
    radio_link = &link;
    last_error.set(0, 0);
  }
  // The link drops the port before the port is destroyed, and radiosim is reaped after it is
  // terminated; the environment, tuning caches and codeplug are then reset for the next case.
  void TearDown() override {
    EDITOR_WINDOWS::TearDown();
    radio_link = nullptr;
    link.set_port(nullptr);
    serial.reset();
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
    unsetenv("QPA_COM9");
    reset_tuning_cache();
    C_CODEPLUG fresh;
    current_codeplug().assign(fresh);
  }

  // The field takes the focus as a click would give it.
  void focus(kit::WindowObject& field) {
    // The window is activated first, so the focus given to the field makes it the window's current
    // field.
    field.window()->widget()->activateWindow();
    field.widget()->setFocus(Qt::MouseFocusReason);
    pump();
  }
  // The picture goes to tuning/<window name>.png under the test output folder.
  static void save_picture(kit::Window& window) {
    const fs::path folder = fs::path(QPA_TEST_OUTPUT_DIR) / "tuning";
    fs::create_directories(folder);
    const fs::path png = folder / (window.name() + ".png");
    EXPECT_TRUE(window.widget()->grab().save(QString::fromStdString(png.string()), "PNG"));
  }

  pid_t pid = -1;
  std::unique_ptr<C_SERIAL_PORT> serial;
  C_RADIO_STREAM link;
  int start_power_raw = 0;
};

TEST_P(TuningRadiosim, OpensChangesAValueLiveAndStoresIt) {
  const CASE& c = GetParam();
  C_SOFTPOT_WINDOW* window = C_SOFTPOT_WINDOW::open(&main_window, c.window);
  ASSERT_NE(window, nullptr);
  pump();
  if (c.window == 20026 || c.window == 20044) save_picture(*window);
  kit::WindowObject* field = window->find(c.field);
  ASSERT_NE(field, nullptr);
  focus(*field);
  ASSERT_EQ(window->current_field(), find_tune_field(c.field));
  // The transmitter is only switched on for cases whose value changes while the radio transmits.
  if (c.transmit) click(*window, "BTN_TRANSMIT");
  EXPECT_EQ(window->transmitting(), c.transmit ? 1 : 0);
  type_into(*field, c.entry);
  EXPECT_EQ(field->text(), c.entry);
  // The transmitter is switched off again before Program, because Program cannot be selected while
  // the radio transmits.
  if (c.transmit) click(*window, "BTN_TRANSMIT");
  kit::Watched<kit::WindowObject> watched(window);
  click(*window, "BTN_PROGRAM");
  // A successful Program closes the window, and any message box counts as a failure.
  EXPECT_FALSE(watched);
  for (const SHOWN_BOX& box : port.boxes) ADD_FAILURE() << box.text;

  int expected = c.stored;
  // RF power keeps radiosim's low figure and takes the entry as the high one. For example, "25.00"
  // gives stoi 25, so the figures are {500, 2500}, and power_to_raw converts them for band 24 into
  // the raw value expected.
  if (expected < 0) {
    const POWER_FIGURES figures{power_from_raw(start_power_raw, 24).low, std::stoi(c.entry) * 100};
    ASSERT_TRUE(power_to_raw(figures, 24, expected));
  }
  int value = -1;
  // The value is read back on the same link after the window has closed. Softpot 17 is read with 2
  // as the second argument and the others with 1, and a return of 1 means the read succeeded.
  ASSERT_EQ(link.read_softpot(c.softpot, c.softpot == 17 ? 2 : 1, value), 1);
  EXPECT_EQ(value, expected);
}

// Each test is named after its case's name field.
INSTANTIATE_TEST_SUITE_P(
    Windows, TuningRadiosim,
    ::testing::Values(CASE{"VcoAttenuation", 20026, "WFI_TUNEFP7L", true, "101", 2, 101},
                      // The coarse value is stored last, with point 4's own value.
                      CASE{"ModulationAttenuation", 20027, "WFI_TUNEFP4L", true, "21", 3, 21},
                      CASE{"SquelchAttenuation", 20060, "WFI_TUNEFP7L", false, "31", 7, 31},
                      CASE{"FrontEndFilter", 20031, "WFI_TUNEFP7L", false, "41", 13, 41},
                      CASE{"RatedVolume", 20032, "WFI_TUNEFP4L", false, "51", 8, 51},
                      CASE{"SignallingDeviation", 20045, "WFI_TUNEDTMF", true, "12", 14, 12},
                      CASE{"ReferenceOscillator", 20028, "WFI_TUNEREF_OSC", true, "71", 11, 71},
                      CASE{"ReferenceAttenuation", 20046, "WFI_TUNERATN12", true, "61", 4, 61},
                      CASE{"RfPowerTuning", 20044, "WFI_TUNEFP7H", true, "25.00", 17, -1}),
    [](const ::testing::TestParamInfo<CASE>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tuning_radiosim_test
