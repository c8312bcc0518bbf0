#pragma once
// The print engine: a window that, while it shows the run's progress, walks
// the window table and prints each window of the chosen section with its
// fields' values as the window would show them (or the user manual), to the
// printer or into a text file. The run lasts one event (30020), during which
// the window alone takes input; its Cancel stops the run after the current step.

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/base_window.h"
#include "editor/line_output.h"
#include "kit/ui/printer.h"

namespace kit {
class Storage;
}
struct WINDOW_DEF;

// What the user can print.
enum PRINT_SECTION : int {
  PRINT_NETWORK = 0,
  PRINT_PERSONALITY = 1,
  PRINT_ALIGNMENT = 2,
  PRINT_MANUAL = 3,
};

// Events of a print run.
namespace print_event {
inline constexpr int add_progress_window = 30019;  // to the main window, carrying the progress window
inline constexpr int run = 30020;                   // the progress window prints
}  // namespace print_event

// Makes the printer a print goes to; `pdf` is where a printer that writes a
// PDF (there is no printer set up) puts it.
using PRINTER_MAKER = std::function<std::unique_ptr<kit::Printer>(const std::filesystem::path& pdf)>;
// An empty maker puts back the default: the default printer, else a PDF.
void set_printer_maker(PRINTER_MAKER maker);

// Where a print file named `name` goes: a relative name lies in the data
// folder of the settings, wherever a file was opened or saved since.
std::filesystem::path print_file_path(const std::string& name);

// A window loaded only so that the engine can reach its fields; never shown.
class C_PRINT_SOURCE_WINDOW : public C_BASE_WINDOW {
 public:
  using C_BASE_WINDOW::C_BASE_WINDOW;
  int event(const kit::Event& event) override { return kit::Window::event(event); }
  int child_hook(kit::WindowObject&, const kit::Event&, int code) override { return code; }
};

class C_PRINT_PROGRESS : public C_BASE_WINDOW, public C_LINE_OUTPUT {
 public:
  // Opens the output (message 36 for a file that cannot be created, 37 for a
  // printer that cannot take the job) and, for the manual, the manual file
  // (message 38); any failure leaves the window creation-failed.
  C_PRINT_PROGRESS(std::string name, int section, int port, bool to_file, const std::string& file_name,
                   std::string_view header);
  // Ends the printer's page and job, or closes the file.
  ~C_PRINT_PROGRESS() override;

  // -9 starts the run (30020); the run ends by closing the window. Cancel or
  // a close of the window during the run stops it after the current step.
  int event(const kit::Event& event) override;
  int child_hook(kit::WindowObject&, const kit::Event&, int) override { return 0; }

  // The line output; a printer's page breaks before a line that would not fit.
  void new_line() override;
  void print_line(std::string_view text);
  void print_field(std::string_view label, std::string_view value) override;
  // A line of a table; on a printer each cell is placed at its column.
  void print_columns(std::span<const PRINT_CELL> cells) override;
  // 80 characters in a file, what the page holds on a printer.
  std::size_t line_width() const override;

 private:
  // Prints the chosen section from the first step to the last, dispatching
  // pending events between steps.
  void print_sections();
  // Names the personality a personality printout holds.
  void print_personality_heading();
  void print_window(const WINDOW_DEF& record);
  // The conventional-details window for one row of the conventional table.
  void print_table_row(const WINDOW_DEF& record, int row);
  // The tuning-point window once for every tuning point of the codeplug.
  void print_tuning_tables(const WINDOW_DEF& record);
  // Ends the printer's page and job, or closes the file.
  void finish_output();
  void check_page();
  void new_page();
  // The printer moves down a line.
  void advance();
  void write_line(std::string_view text);
  // Hands pending events on as the run allows; false once the run is to stop.
  bool poll_events();
  // One window, one tuning window or one manual topic; false when the section is done.
  bool print_step();
  bool print_window_step();
  bool print_manual_step();
  // The title lines every printed window begins with.
  void print_window_title(const WINDOW_DEF& record, const C_BASE_WINDOW& window, int row);

  int section_;
  bool to_file_;
  std::vector<std::string> header_;
  std::ofstream file_;
  std::unique_ptr<kit::Printer> printer_;
  int line_position_ = 0;
  std::shared_ptr<const kit::Storage> manual_;
  std::filesystem::path pdf_path_;  // where a printer that writes a PDF puts it

  std::size_t next_step_ = 0;  // the next window record or manual topic
  bool running_ = false;
  bool ran_ = false;  // a window prints once
  bool cancelled_ = false;
};
