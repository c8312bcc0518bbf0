#pragma once
// Printing as the program does it: the English window file, a codeplug of the
// corpus, the data folder in a folder of the test's own, a printer that
// records what it prints, and a main window that does what the real one does
// with a new progress window (30019): centre it and add it to the window manager.

#include <QListWidget>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "codeplug/codeplug.h"
#include "codeplug/image_cursor.h"
#include "editor/field_labels.h"
#include "kit/ui/printer.h"
#include "shell/print_progress.h"
#include "shell/print_window.h"
#include "shell/program_state.h"
#include "support/ordinary_user.h"
#include "tests/editor/editor_windows.h"

namespace fs = std::filesystem;

// Keeps what it printed after the print engine deletes it; `on_text` sees each text as it goes.
class TEST_PRINTER : public kit::RecordingPrinter {
 public:
  explicit TEST_PRINTER(std::vector<std::string>& log) : log_(log) {}
  ~TEST_PRINTER() override { log_ = calls; }
  void text(int left, int top, std::string_view text) override {
    kit::RecordingPrinter::text(left, top, text);
    if (on_text) on_text(text);
  }
  std::function<void(std::string_view)> on_text;

 private:
  std::vector<std::string>& log_;
};

class PRINT_TEST : public EDITOR_WINDOWS {
 protected:
  void SetUp() override {
    EDITOR_WINDOWS::SetUp();
    settings_data_folder() = folder.string();
    load_field_labels();
    set_printer_maker([this](const fs::path& pdf) -> std::unique_ptr<kit::Printer> {
      pdf_asked = pdf;
      auto made = std::make_unique<TEST_PRINTER>(printed);
      made->is_ready = printer_ready;
      made->on_text = on_text;
      return made;
    });
  }
  void TearDown() override {
    EDITOR_WINDOWS::TearDown();
    set_printer_maker({});
    settings_data_folder().clear();
  }
  void to_main_window(const kit::Event& event) override {
    to_main.push_back(event.type);
    if (event.type == print_event::add_progress_window) {
      kit::Window* window = event.object->as_window();
      window->centre();
      app().windows().add(std::unique_ptr<kit::Window>(window));
    }
  }

  // Reads the corpus image "v<version>-..." into current_codeplug.
  static void load(const char* image) {
    std::ifstream in(fs::path(QPA_TEST_DATA_DIR) / "codeplugs" / image, std::ios::binary);
    std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
    ASSERT_FALSE(bytes.empty()) << image;
    // The layout follows the version the image's name gives.
    clear_decode_error();
    current_codeplug().set_version(image[1] - '0');
    ASSERT_TRUE(current_codeplug().decode_image(bytes)) << image;
  }

  C_PRINT_WINDOW* open_setup(std::uint32_t sections = DEALER_PRINT_SECTIONS) {
    C_PRINT_WINDOW* window = C_PRINT_WINDOW::open(20005, sections);
    pump();
    return window;
  }
  static QListWidget* section_list(C_PRINT_WINDOW& window) {
    return qobject_cast<QListWidget*>(window.find("SECTION_PRN_LIST")->widget());
  }
  // Clicks the section's entry of the list, as the user does.
  void choose(C_PRINT_WINDOW& window, int section) {
    QListWidget* list = section_list(window);
    for (int row = 0; row < list->count(); ++row) {
      if (window.find("SECTION_PRN_LIST")->children()[static_cast<std::size_t>(row)]->name() !=
          "WFB_" + std::to_string(section))
        continue;
      const QRect at = list->visualItemRect(list->item(row));
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at.center());
      pump();
      return;
    }
    FAIL() << "no section " << section;
  }
  // The whole way from the set-up window: the section, the header, a print
  // file when `file` is given (Enter after its name is OK), else OK; the run
  // to its end.
  void print(int section, const std::string& header, const std::string& file = {}) {
    C_PRINT_WINDOW* window = open_setup();
    ASSERT_NE(window, nullptr);
    choose(*window, section);
    window->find("WFI_HEADER")->set_text(header);
    if (file.empty()) {
      click(*window, "BTN_OK");
      return;
    }
    click(*window, "WFI_PRN_TO_FILE_ENABLE");
    type_into(*window->find("WFI_PRN_FILENAME"), QString::fromStdString(file));
  }
  std::vector<std::string> file_lines(const std::string& name) const {
    std::ifstream in(folder / name, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  std::string file_text(const std::string& name) const {
    std::ifstream in(folder / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // The texts the printer printed, in order.
  std::vector<std::string> printed_texts() const {
    std::vector<std::string> texts;
    for (const std::string& call : printed)
      if (call.rfind("text ", 0) == 0) texts.push_back(call.substr(call.find(' ', call.find(' ', 5) + 1) + 1));
    return texts;
  }

  const ordinary_user::FOLDER folder{"print"};
  std::vector<int> to_main;
  std::vector<std::string> printed;
  fs::path pdf_asked;
  bool printer_ready = true;
  std::function<void(std::string_view)> on_text;
};
