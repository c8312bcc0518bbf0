// Each calibration window on real widgets against radiosim on a
// pseudo-terminal: the real serial code in real time, the radio's memory
// from the corpus image, and what the radio holds read back at the end.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QToolButton>
#include <filesystem>
#include <fstream>

#include "alignment/calibration_windows.h"
#include "radiolink/serial_port.h"
#include "tools/radiosim/launch.h"
#include "calibration_fixture.h"

namespace calibration_radiosim_test {
namespace {

namespace fs = std::filesystem;

constexpr int PORT = 7;  // COM8, named by QPA_COM8

class CalibrationOnRadiosim : public CalibrationTest {
 protected:
  void SetUp() override {
    CalibrationTest::SetUp();
    folder = fs::temp_directory_path() /
             ("qpa-calibration-" + std::to_string(getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder);
  }
  void TearDown() override {
    CalibrationTest::TearDown();
    link.set_port(nullptr);
    port.reset();
    stop();
    unsetenv("QPA_COM8");
    fs::remove_all(folder);
  }

  // radiosim with the image (thresholds 16, 32, 48) as its memory, saving it
  // at its end, and these options; the program's link on its terminal.
  void start(std::vector<std::string> options) {
    memory = image;
    const std::size_t section_02 = static_cast<std::size_t>(image[62] << 8 | image[63]);
    const std::size_t thresholds = static_cast<std::size_t>(image[section_02 + 2] << 8 | image[section_02 + 3]) + 9;
    memory[thresholds] = 16, memory[thresholds + 1] = 32, memory[thresholds + 2] = 48;
    std::ofstream(folder / "in.img", std::ios::binary)
        .write(reinterpret_cast<const char*>(memory.data()), static_cast<std::streamsize>(memory.size()));
    options.insert(options.begin(), {"--image", (folder / "in.img").string(), "--save", (folder / "out.img").string()});
    const RADIOSIM_PROCESS sim = start_radiosim(RADIOSIM_PATH, options);
    pid = sim.pid;
    ASSERT_FALSE(sim.path.empty()) << "radiosim did not start";
    setenv("QPA_COM8", sim.path.c_str(), 1);
    port = std::make_unique<C_SERIAL_PORT>(PORT, 9600);
    ASSERT_EQ(port->take_status(), 0);
    link.set_clock(monotonic_link_clock());
    link.set_port(port.get());
  }
  // Ends radiosim; the start of its memory as it saved it.
  BYTES stop() {
    if (pid <= 0) return {};
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
    std::ifstream in(folder / "out.img", std::ios::binary);
    BYTES saved(std::istreambuf_iterator<char>(in), {});
    saved.resize(std::min(saved.size(), memory.size()));
    return saved;
  }
  int stored(int softpot) {
    int value = -1;
    EXPECT_EQ(link.read_softpot(softpot, 1, value), 1) << softpot;
    return value;
  }

  fs::path folder;
  pid_t pid = -1;
  std::unique_ptr<C_SERIAL_PORT> port;
  BYTES memory;
};

// About 11 s of settling waits in real time.
TEST_F(CalibrationOnRadiosim, PowerFactorStoresTheFittedSetting) {
  start({"--softpot", "6=10"});
  auto* window = open_window<C_POWER_FACTOR_WINDOW>(20029);
  ASSERT_NE(window, nullptr);
  const kit::Watched<kit::WindowObject> watched(window);
  click(*window, "BTN_PROGRAM");
  EXPECT_TRUE(boxes().empty());
  EXPECT_FALSE(watched);
  // radiosim reads 4 x v - 20 for a live softpot 6 of v: k 0.25, b 5, and 232 at 63.
  EXPECT_EQ(stored(6), 63);
}

TEST_F(CalibrationOnRadiosim, RssiRecordsAThresholdAndShowsTheRadiosOwn) {
  start({"--softpot", "9=60"});
  auto* window = open_window<C_RSSI_WINDOW>(20047);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->find("WFD_RSSI_T1")->text(), "32");
  click(*window, "BTN_RECORD_2");
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(window->find("WFD_RSSI_T2")->text(), "48");
  EXPECT_EQ(stored(9), 2);
  app().windows().clear();
  EXPECT_EQ(stop(), memory);
}

TEST_F(CalibrationOnRadiosim, SupplyCurrentSendsEntriesLiveAndStoresTheLast) {
  current_codeplug().internal.model_number().set_string(MODEL_K24);
  start({"--softpot", "18=20"});
  auto* window = open_window<C_SUPPLY_CURRENT_WINDOW>(20049);
  ASSERT_NE(window, nullptr);
  kit::WindowObject* control = window->find("WFI_SUPPLY_CURRENT_TARGET");
  EXPECT_EQ(control->value(), 20);
  type_into(*control->first_child(), "30");
  QTest::mouseClick(control->widget()->findChild<QToolButton*>("kit_up"), Qt::LeftButton);
  pump();
  EXPECT_EQ(control->value(), 31);
  const kit::Watched<kit::WindowObject> watched(window);
  click(*window, "BTN_PROGRAM");
  EXPECT_TRUE(boxes().empty());
  EXPECT_FALSE(watched);
  EXPECT_EQ(stored(18), 31);
}

}  // namespace
}  // namespace calibration_radiosim_test
