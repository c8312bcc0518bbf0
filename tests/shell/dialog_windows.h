#pragma once
// The shell's dialogs as the program meets them: the editor's windows'
// setting (the English window file, the dealer edition), a program folder of
// the test's own, and a main window that records the events posted to it.

#include <gtest/gtest.h>

#include <QPixmap>
#include <QString>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/program_state.h"
#include "support/ordinary_user.h"
#include "tests/editor/editor_windows.h"

class DIALOG_WINDOWS : public EDITOR_WINDOWS {
 protected:
  void SetUp() override {
    EDITOR_WINDOWS::SetUp();
    if (HasFatalFailure()) return;
    program_folder() = folder.string();
    data_folder() = folder.string();
  }
  void TearDown() override {
    EDITOR_WINDOWS::TearDown();
    set_edition(EDITION{});
    program_folder().clear();
    data_folder().clear();
  }
  void to_main_window(const kit::Event& event) override { main_window_events.push_back(event); }

  std::vector<int> numbers_shown() const {
    std::vector<int> numbers;
    for (const SHOWN_BOX& box : port.boxes) numbers.push_back(box.text_number);
    return numbers;
  }

  // Saves what the window shows for review by eye.
  static void save_picture(kit::Window& window, const std::string& name) {
    const std::filesystem::path out = std::filesystem::path(QPA_TEST_OUTPUT_DIR) / "w_dealer";
    std::filesystem::create_directories(out);
    const std::filesystem::path png = out / (name + ".png");
    std::filesystem::remove(png);
    ASSERT_TRUE(window.widget()->grab().save(QString::fromStdString(png.string()), "PNG"));
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
  }

  const ordinary_user::FOLDER folder{"shell"};  // the program folder of the test
  std::vector<kit::Event> main_window_events;
};
