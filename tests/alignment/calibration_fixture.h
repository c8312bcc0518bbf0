#pragma once
// The calibration windows' world: the English window and help files on real
// widgets, current_codeplug read from the corpus image with seven tuning
// points (test channels 100 to 106), and the program's radio link on a
// simulated line, in simulated time.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "alignment/softpot_table.h"
#include "codeplug/codeplug.h"
#include "kit/ui/window_manager.h"
#include "tests/editor/editor_windows.h"
#include "tests/radiolink/sim_line.h"
#include "tuning_fixture.h"

class CalibrationTest : public EDITOR_WINDOWS {
 protected:
  void SetUp() override {
    EDITOR_WINDOWS::SetUp();
    if (HasFatalFailure()) return;
    EDITION edition = dealer_edition();
    edition.help_file = help_prefix;
    set_edition(edition);
    ASSERT_TRUE(load_tuning_codeplug(MODEL_K18, image));
    link.set_clock(line);
    link.set_port(&line);
    radio_link = &link;
    reset_tuning_cache();
    last_error.set(0, 0);
  }
  void TearDown() override {
    EDITOR_WINDOWS::TearDown();
    forget_tuning_codeplug();
  }

  SIM_RADIO& attach_radio(SIM_OPTIONS options = {}) {
    radio = std::make_unique<SIM_RADIO>(std::move(options));
    line.radio = radio.get();
    taken_ = 0;
    return *radio;
  }

  // Each frame the radio took since the last call: the opcode, then the payload.
  std::vector<BYTES> frames() { return frames_taken(*radio, taken_); }

  // Makes the window as the factory does: modal when it did not fail, then
  // the kit's create event and whatever it posts.
  template <class WINDOW>
  WINDOW* open_window(int window_id) {
    auto window = std::make_unique<WINDOW>(window_id);
    if (window->creation_failed) return nullptr;
    auto* shown = static_cast<WINDOW*>(app().windows().add_modal(std::move(window)));
    pump();
    return shown;
  }

  // The numbers of the boxes shown since the last call: {title, text}.
  std::vector<std::pair<int, int>> boxes() {
    std::vector<std::pair<int, int>> shown;
    for (const SHOWN_BOX& box : port.boxes) shown.emplace_back(box.title_number, box.text_number);
    port.boxes.clear();
    return shown;
  }

  // Replaces the field's text by keys, without pressing Enter.
  static void edit_only(kit::WindowObject& field, const char* text) {
    auto* edit = qobject_cast<QLineEdit*>(field.widget());
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
  }

  // The window as a picture, for review by eye.
  static void save_picture(kit::Window& window) {
    const std::filesystem::path folder = std::filesystem::path(QPA_TEST_OUTPUT_DIR) / "calibration";
    std::filesystem::create_directories(folder);
    const std::string file = (folder / (window.name() + ".png")).string();
    EXPECT_TRUE(window.widget()->grab().save(QString::fromStdString(file), "PNG"));
  }

  static inline const std::string help_prefix = std::string(QPA_LANG_BUILD_DIR) + "/qpahlp_d.";

  SIM_LINE line;
  C_RADIO_STREAM link;
  std::unique_ptr<SIM_RADIO> radio;
  BYTES image;

 private:
  std::size_t taken_ = 0;
};

// The boxes of a radio error and of a value outside its range.
inline std::pair<int, int> radio_box(int message) { return {46, message}; }
inline const std::pair<int, int> OUT_OF_RANGE_BOX{50, 62};
