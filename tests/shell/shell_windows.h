#pragma once
// The dealer program's main window as the program makes it: the English
// language files beside the test program, the dealer edition with its hooks,
// empty codeplugs of version 7, a program folder of the test's own (holding
// the default network file) that is also the current folder.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "codeplug/codeplug.h"
#include "codeplug/edition.h"
#include "codeplug/window_table.h"
#include "editor/edit_flow.h"
#include "editor/field_state.h"
#include "editor/window_storage.h"
#include "kit/ui/application.h"
#include "kit/ui/objects.h"
#include "services/language.h"
#include "services/messages.h"
#include "shell/dealer/dealer_hooks.h"
#include "shell/main_window.h"
#include "shell/program_routines.h"
#include "shell/program_state.h"
#include "tests/support/scripted_port.h"
#include "tests/support/test_paths.h"
#include "tests/support/typed_keys.h"

namespace fs = std::filesystem;
using BYTES = std::vector<std::uint8_t>;

inline BYTES read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return BYTES(std::istreambuf_iterator<char>(in), {});
}

inline void write_bytes(const fs::path& path, const BYTES& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class SHELL_WINDOWS : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("qpa-shell-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    old_cwd_ = fs::current_path();
    fs::current_path(folder_);
    fs::copy_file(fs::path(QPA_LANG_BUILD_DIR) / "qpa.net", folder_ / "qpa.net");
    program_folder() = folder_.string();
    install_codeplug_hooks();
    install_editor();
    set_edition(edition());
    empty_codeplugs();
    read_from_radio = 0;
    ASSERT_EQ(load_language("en"), 1);
    main = main_window;
    ASSERT_NE(main, nullptr);
    pump();
    port.boxes.clear();
  }
  void TearDown() override {
    app().windows().clear();
    pump();
    window_storage.reset();
    set_message_table(nullptr);
    reset_edition_mask();
    empty_codeplugs();
    set_edition(dealer_edition());
    language_code = "en";
    program_folder().clear();
    fs::current_path(old_cwd_);
    fs::remove_all(folder_);
  }

  // The edition the program is made with.
  virtual EDITION edition() const { return dealer_program_edition(); }

  static kit::Application& app() { return *kit::Application::current(); }
  static void empty_codeplugs() {
    for (C_CODEPLUG* cp : {&current_codeplug(), &backup_codeplug()}) {
      cp->clear_personalities();
      cp->current_kind = TRUNKED_KIND;  // as a new process starts, whatever a test selected
      cp->set_version(7);
      cp->state_flags = {};
    }
  }
  // Handles every queued event, as the program's loop does.
  static void pump() {
    kit::Event event;
    while (app().events().get(event, false)) app().windows().dispatch(event);
  }
  // What a menu item or button does: posts its command to the main window.
  static void command(int id) {
    kit::post(kit::Event{.type = id, .route = kit::Route::main_window});
    pump();
  }
  // A corpus image as the whole codeplug, loaded as a radio image file is.
  int load(const char* image, int scope = 1, const std::string& name = "radio.rad") {
    BYTES bytes = read_bytes(fs::path(QPA_TEST_DATA_DIR) / "codeplugs" / image);
    EXPECT_TRUE(current_codeplug().decode_image(bytes)) << image;
    backup_codeplug().assign(current_codeplug());
    const int result = main->on_data_loaded(scope, SOURCE_FILE, name);
    pump();
    return result;
  }
  bool enabled(const char* item) const {
    const kit::WindowObject* object = main->find(item);
    EXPECT_NE(object, nullptr) << item;
    return object && !(object->flags() & kit::flag::not_selectable);
  }
  std::string text_of(const char* name) const {
    const kit::WindowObject* object = main->find(name);
    return object ? object->text() : "(missing " + std::string(name) + ")";
  }
  // The numbers of the messages shown since the last call.
  std::vector<int> shown() {
    std::vector<int> numbers;
    for (const SHOWN_BOX& box : port.boxes) numbers.push_back(box.text_number);
    port.boxes.clear();
    return numbers;
  }
  // The titles of the Window menu's window items.
  std::vector<std::string> window_items() const {
    std::vector<std::string> titles;
    for (const auto& item : main->find("WFM_WINDOW")->children())
      if (item->name() == "WFM_WINDOW_ITEM") titles.push_back(item->text());
    return titles;
  }
  static kit::Window* open_window(int id) {
    kit::WindowObject* open = find_window_by_id(id)->open_window;
    return open ? open->as_window() : nullptr;
  }
  // Replaces the field's text by a key for each character, letters beyond
  // ASCII too, and leaves it with Enter or another key.
  static void type_into(kit::WindowObject& field, const QString& text, Qt::Key leave = Qt::Key_Return) {
    QLineEdit* edit = type_keys(field, text);
    ASSERT_NE(edit, nullptr) << field.name();
    QTest::keyClick(edit, leave);
    pump();
  }
  // Replaces the field's text by keys and leaves the keyboard there; its
  // line edit, nullptr for a field of another kind.
  static QLineEdit* type_keys(kit::WindowObject& field, const QString& text) {
    auto* edit = qobject_cast<QLineEdit*>(field.widget());
    if (!edit) return nullptr;
    // Keys reach a field as typed only in the active window, and the program
    // takes the field's focus before the first key, as its event loop would.
    QApplication::setActiveWindow(edit->window());
    edit->setFocus();
    pump();
    edit->selectAll();
    typed_keys::type_text(*edit, text);
    return edit;
  }
  // Clicks a row of the window's table, as the user does: the click makes
  // the window active first, as it would on a desktop.
  static void click_row(kit::Window& window, int row) {
    auto* grid = window.widget()->findChild<QTableWidget*>("kit_rows");
    ASSERT_NE(grid, nullptr);
    QApplication::setActiveWindow(grid->window());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 1)).center());
    pump();
  }
  // Clicks the button of that name in the window, as the user does.
  static void press(kit::WindowObject& window, const char* button) {
    auto* widget = qobject_cast<QAbstractButton*>(window.find(button)->widget());
    ASSERT_NE(widget, nullptr) << button;
    widget->click();
    pump();
  }
  static void save_picture(QWidget* widget, const std::string& name) {
    const fs::path folder = QPA_TEST_OUTPUT_DIR;
    fs::create_directories(folder);
    const fs::path png = folder / (name + ".png");
    ASSERT_TRUE(widget->grab().save(QString::fromStdString(png.string()), "PNG"));
  }

  SCRIPTED_PORT port;
  C_MAIN_WINDOW* main = nullptr;
  fs::path folder_;
  fs::path old_cwd_;
};
