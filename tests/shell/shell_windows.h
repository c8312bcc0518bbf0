#pragma once
// The shell's small windows as the program meets them: the English window
// file, the dealer edition, a program folder of the test's own, and a main
// window that records what is posted to it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QPixmap>
#include <QString>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "codeplug/edition.h"
#include "editor/window_storage.h"
#include "kit/store/storage.h"
#include "kit/ui/application.h"
#include "services/messages.h"
#include "shell/program_state.h"
#include "tests/support/scripted_port.h"
#include "tests/support/test_paths.h"

class SHELL_WINDOWS : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    language = std::make_shared<const kit::Storage>(
        kit::Storage::open(std::filesystem::path(QPA_LANG_SOURCE_DIR) / "w_dealer.en"));
  }
  static void TearDownTestSuite() { language.reset(); }
  void SetUp() override {
    ASSERT_EQ(language->error(), kit::StorageError::none) << language->error_text();
    window_storage = language;
    set_message_table(language->messages());
    set_edition(dealer_edition());
    std::string pattern = (std::filesystem::temp_directory_path() / "qpa-shell-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    program_folder() = folder.string();
    data_folder() = folder.string();
  }
  void TearDown() override {
    app().windows().clear();
    pump();
    window_storage.reset();
    set_message_table(nullptr);
    set_edition(EDITION{});
    program_folder().clear();
    data_folder().clear();
    std::error_code ec;
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(folder, ec);
  }

  static kit::Application& app() { return *kit::Application::current(); }

  // Handles the queued events; those for the main window are only recorded.
  void pump() {
    kit::Event event;
    while (app().events().get(event, false)) {
      if (event.route == kit::Route::main_window)
        to_main_window.push_back(event);
      else
        app().windows().dispatch(event);
    }
  }

  void click(kit::WindowObject& window, const char* button) {
    kit::WindowObject* object = window.find(button);
    ASSERT_NE(object, nullptr) << button;
    auto* widget = qobject_cast<QAbstractButton*>(object->widget());
    ASSERT_NE(widget, nullptr) << button;
    widget->click();
    pump();
  }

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

  static inline std::shared_ptr<const kit::Storage> language;
  std::filesystem::path folder;  // the program folder of the test
  SCRIPTED_PORT port;
  std::vector<kit::Event> to_main_window;
};
