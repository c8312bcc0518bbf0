#pragma once
// The base of the system's windows: a kit window loaded by name from the
// language's window file or built in code, with its two scroll bars.

#include <string>

#include "kit/ui/window.h"

class C_BASE_WINDOW : public kit::Window {
 public:
  // Loads the window of that name from window_storage; without a storage, or
  // when the file has no such window, it stays marked not loaded.
  explicit C_BASE_WINDOW(std::string name);
  // A window built in code: its place and size in cells and its frame.
  C_BASE_WINDOW(std::string name, const kit::Geometry& cells, unsigned frame_flags);

  int event(const kit::Event& event) override = 0;
  // What the user function hands over for an object that belongs to no field.
  virtual int child_hook(kit::WindowObject& object, const kit::Event& event, int code) = 0;

  // Whether the window only shows its data (a data window may).
  virtual bool view_only() const { return false; }

  // Flips the horizontal or vertical scroll bar between 0 and 1 and returns
  // the value the bar keeps; 0 when the window has no such bar.
  int scroll_bar_query(bool horizontal);

  kit::WindowObject* vertical_scroll_bar() const { return vertical_scroll_bar_.get(); }
  kit::WindowObject* horizontal_scroll_bar() const { return horizontal_scroll_bar_.get(); }

  // Set by a window that could not be loaded, so that its maker deletes it.
  bool creation_failed = false;

 protected:
  // For a window the file does not hold: says so (message 11) and marks the
  // window failed; true then, and the constructor goes no further.
  bool failed_to_load();

 private:
  void find_scroll_bars();

  kit::Watched<kit::WindowObject> vertical_scroll_bar_;
  kit::Watched<kit::WindowObject> horizontal_scroll_bar_;
};
