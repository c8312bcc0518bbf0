#pragma once
// The open and save windows driven through the main window's commands, as a
// user drives them: the fixture of the file window suites of both programs.

#include <QComboBox>
#include <QListWidget>
#include <deque>
#include <set>

#include "codeplug/file_header.h"
#include "codeplug/file_stores.h"
#include "codeplug/file_stream.h"
#include "codeplug/image_cursor.h"
#include "editor/help_context.h"
#include "shell/file_paths.h"
#include "shell/file_open_window.h"
#include "shell/file_save_window.h"
#include "shell/file_window_rules.h"
#include "tests/shell/shell_windows.h"

class FILE_WINDOWS : public SHELL_WINDOWS {
 protected:
  static constexpr int OPEN = 20001;
  static constexpr int SAVE = 20002;

  void SetUp() override {
    SHELL_WINDOWS::SetUp();
    if (HasFatalFailure()) return;
    files_ = folder_ / "radios";
    fs::create_directories(files_ / "sub");
    for (const char* name : {"one-trunked.rad", "trunked.per", "conventional.per", "network.net",
                             "old-network.bin"})
      fs::copy_file(fs::path(QPA_TEST_DATA_DIR) / "files" / name, files_ / name);
    // A radio that passes every check: four personalities, the second conventional.
    clear_decode_error();
    C_CODEPLUG radio;
    BYTES image = read_bytes(fs::path(QPA_TEST_DATA_DIR) / "codeplugs" / "v7-valid.img");
    ASSERT_TRUE(radio.decode_image(image));
    C_FILE_STREAM stream(files_ / "bench.rad", FILE_OPEN::for_writing);
    ASSERT_EQ(write_file_of_kind(FILE_KIND_RADIO_IMAGE, stream, radio, "Four personalities"), 0);
    data_folder() = files_.string();
    selected_file_name().clear();
  }
  void TearDown() override {
    clear_decode_error();
    data_folder().clear();
    selected_file_name().clear();
    SHELL_WINDOWS::TearDown();
  }

  template <class WINDOW>
  WINDOW* open(int command_id) {
    command(command_id);
    return dynamic_cast<WINDOW*>(app().windows().front());
  }
  static bool is_open(const kit::Window* window) { return app().windows().is_added(window); }
  // Cancels the file window in front, when there is one.
  static void cancel_file_window() {
    if (auto* window = dynamic_cast<C_SELECT_WINDOW*>(app().windows().front())) press(*window, "BTN_CANCEL");
  }
  static std::vector<std::string> texts(kit::Window& window, const char* list) {
    std::vector<std::string> result;
    for (const auto& item : window.find(list)->children()) result.push_back(item->text());
    return result;
  }
  static std::string text(kit::Window& window, const char* name) { return window.find(name)->text(); }
  // Clicks the entry of that text in a list, or double-clicks it.
  static void click(kit::Window& window, const char* list, const std::string& entry, bool twice = false) {
    auto* widget = qobject_cast<QListWidget*>(window.find(list)->widget());
    ASSERT_NE(widget, nullptr) << list;
    const auto found = widget->findItems(QString::fromStdString(entry), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << entry;
    // The list lays its entries out once Qt has run.
    QCoreApplication::processEvents();
    widget->scrollToItem(found.front());
    const QPoint at = widget->visualItemRect(found.front()).center();
    // A double click is a click and then a second press that the system marks.
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, at);
    if (twice) QTest::mouseDClick(widget->viewport(), Qt::LeftButton, {}, at);
    pump();
  }
  // Chooses an entry of a combo box with the arrow keys, as a user does.
  static void choose(kit::Window& window, const char* combo, const char* entry) {
    kit::WindowObject* list = window.find(combo);
    auto* widget = qobject_cast<QComboBox*>(list->widget());
    ASSERT_NE(widget, nullptr) << combo;
    const int row = widget->findText(QString::fromStdString(list->find(entry)->text()));
    ASSERT_GE(row, 0) << entry;
    while (widget->currentIndex() != row)
      QTest::keyClick(widget, widget->currentIndex() < row ? Qt::Key_Down : Qt::Key_Up);
    pump();
  }
  // Opens a file of the data folder through the open window.
  void open_file(const std::string& name, std::deque<int> answers = {}) {
    C_FILE_OPEN_WINDOW* window = open<C_FILE_OPEN_WINDOW>(OPEN);
    ASSERT_NE(window, nullptr);
    type_into(*window->find("WFI_FILENAME"), "*.*");
    click(*window, "WFI_FILE_LIST", name);
    port.boxes.clear();
    port.answers = std::move(answers);
    press(*window, "BTN_OK");
  }
  // Save while the data window `id` is open with the only change since the
  // load typed there, not confirmed: asked first, No keeps everything as it
  // was, OK goes on to the save window.
  void save_asks_first_while_open(int id, const char* field, const QString& typed) {
    ASSERT_EQ(main->modified, 0);
    command(id);
    kit::Window* window = open_window(id);
    ASSERT_NE(window, nullptr);
    type_into(*window->find(field), typed, Qt::Key_Tab);
    ASSERT_EQ(shown(), std::vector<int>{});
    const std::size_t windows = app().windows().count();
    port.answers = {0};
    command(SAVE);
    EXPECT_EQ(shown(), std::vector<int>{6});
    EXPECT_EQ(app().windows().count(), windows);
    port.answers = {BOX_ANSWER_OK};
    command(SAVE);
    EXPECT_EQ(shown(), std::vector<int>{6});
    EXPECT_NE(dynamic_cast<C_FILE_SAVE_WINDOW*>(app().windows().front()), nullptr);
  }
  // No temporary file of a failed save is left behind.
  static std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
  }
  static BYTES image_of(C_CODEPLUG& codeplug) {
    BYTES image;
    EXPECT_TRUE(codeplug.encode_whole_image(image));
    return image;
  }

  fs::path files_;
};
