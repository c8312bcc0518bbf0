#pragma once
// The error list: the fields the last validation found invalid, one line per
// field, opened inside the main window. OK keeps the data and empties the
// list; Cancel throws the loaded personalities away once the user says so.

#include <string>
#include <string_view>

#include "editor/base_window.h"

class C_MAIN_WINDOW;

inline constexpr int ERROR_LIST_WINDOW = 30030;

// The text the list shows for the invalid-field list's text `lines` (one line
// per field, each ended by "\n"): a header line, an empty line, then each line
// after a TAB, with CR LF between lines.
std::string error_list_text(std::string_view lines);

// Closes the error list when it is open, so that the next one opened shows
// the fields of the latest validation.
void close_open_error_list();

class C_ERROR_LIST_WINDOW : public C_BASE_WINDOW {
 public:
  // W_ERROR_LIST at the main window's top left corner, registered as the
  // record's open window. A window the file lacks shows message 11 and sets
  // creation_failed.
  C_ERROR_LIST_WINDOW(C_MAIN_WINDOW& main_window, int window_id);
  ~C_ERROR_LIST_WINDOW() override;

  // Creation fills the text and keeps the data menus usable; OK (10000)
  // closes the list, and so does Cancel (10001) when its question (message 3)
  // is answered Yes.
  int event(const kit::Event& event) override;
  int child_hook(kit::WindowObject&, const kit::Event&, int) override { return 0; }

 private:
  void discard_personalities();
  void close();

  C_MAIN_WINDOW& main_window_;
  int window_id_;
};
