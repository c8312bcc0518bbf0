#pragma once
// The window that asks for the access password before the first alignment
// window of a run opens. It holds only the password's salted hash; the entry
// is masked, emptied after OK, and never shown, logged or passed on.

#include <string>

#include "editor/base_window.h"

// 1 once the right access password was entered; never cleared during the run.
// The window factory opens alignment windows without asking while it is set.
extern int tuning_unlocked;

class C_PASSWORD_WINDOW : public C_BASE_WINDOW {
 public:
  // W_PASSWORD with the prompt showing `prompt`. A window file without the
  // window shows message 11 and leaves it creation-failed; one whose window
  // lacks WFP_PASSWORD is an internal error.
  C_PASSWORD_WINDOW(std::string expected_hash, const std::string& prompt, int command);

  // Makes the window and adds it to the window manager as the modal current
  // window; nullptr when it could not be loaded.
  static C_PASSWORD_WINDOW* open(std::string expected_hash, const std::string& prompt, int command);

  // OK closes the window and, for the right password, unlocks tuning and
  // posts the command again (to the main window); a wrong one is told with
  // messages 140 / 139. Cancel closes.
  int event(const kit::Event& event) override;
  int child_hook(kit::WindowObject&, const kit::Event&, int code) override { return code; }

 private:
  void check_entry();

  std::string expected_hash_;
  int command_;
};
