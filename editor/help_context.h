#pragma once
// The small help window a window's Help button opens on one topic of the help
// file. It lives until it is closed.

#include <string>
#include <string_view>

#include "editor/help_window.h"

// A window's help topic: "HLP" and the window's name without its first letter.
std::string window_help_topic(std::string_view window_name);

// What the window says for a topic the help file lacks, or without a help file.
inline constexpr std::string_view NO_HELP_TEXT = "There is no help";

class C_HELP_CONTEXT : public C_HELP_WINDOW {
 public:
  // Reads `topic` (usually window_help_topic) from the program's help file.
  explicit C_HELP_CONTEXT(std::string topic);
  // Makes the window and adds it to the window manager.
  static C_HELP_CONTEXT* open(std::string topic);

  // Shows another topic of the file; a number without a topic only beeps.
  void display_help(int context) override;
  // Its button (10001) closes it.
  int event(const kit::Event& event) override;

  bool no_help() const { return no_help_; }

 private:
  bool no_help_ = false;
};
