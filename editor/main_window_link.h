#pragma once
// What the data windows ask of the main window; the shell's main window
// implements it.

#include <string_view>

#include "kit/ui/event.h"

class C_MAIN_WINDOW_LINK {
 public:
  virtual ~C_MAIN_WINDOW_LINK() = default;

  // The main window's area in pixels, which data windows cascade inside.
  virtual kit::Region area() const = 0;
  // Shows the current personality again after the personality list changed.
  virtual void update_personality_display() = 0;
  // Closes every other open window except the error lists and the help and manual browsers.
  virtual void close_other_windows() = 0;
  // Before the windows close without their OK: what they hold stays in the
  // data, which has changed when any held a change.
  virtual void keep_open_changes() = 0;
  // The personality list keeps the source table while it is open, and gives it back on Cancel.
  virtual void save_source_table() = 0;
  virtual void restore_source_table() = 0;
  virtual void discard_source_table() = 0;
  // The personality list's own entry `row` (from 1) leaves the source table.
  virtual void remove_source_entry(int row) = 0;
  // The personality list's Delete button.
  virtual void enable_personality_delete(bool enable) = 0;
  // The Window menu lists the help and manual browsers while they are shown:
  // an item with the browser's title, known by its id (the browser's mode).
  virtual void add_window_menu_item(std::string_view title, long id) = 0;
  virtual void remove_window_menu_item(long id) = 0;
};
