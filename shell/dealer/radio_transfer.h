#pragma once
// The radio transfer window: checks that a read or write may start, shows a
// progress bar while the radio image store moves the codeplug over the radio
// link, then closes and tells the main window how it went (30003-30006).
//
// The transfer runs inside the window's event handler, as a modal run of the
// window: painting and the window's own events go on, closes, the exit and
// commands wait until the transfer has been reported, and input for other
// windows is dropped. The wait cursor shows throughout.

#include <memory>
#include <string>

#include "editor/base_window.h"
#include "shell/dealer/transfer_checks.h"

class C_DSI_RADIO;
class C_MAIN_WINDOW;

// The bar for `percent`: one '|' per 2 percent, at most 50.
std::string transfer_progress_bar(unsigned percent);
// The progress callback of a transfer: the open transfer window's bar shows
// `percent`, and pending events are handed on as the transfer's run allows.
void show_transfer_progress(unsigned percent);

class C_RADIO_TRANSFER : public C_BASE_WINDOW {
 public:
  // Commands 20100-20106. Runs every check before anything is shown: an open
  // serial port (message 58), the command's own checks, for a write the
  // radio's model number against the codeplug's (message 146) and unconfirmed
  // changes (message 6). A window that fails is marked creation-failed and
  // ends the radio session. Otherwise backup_codeplug becomes a copy of
  // current_codeplug and the window registers as its record's open window.
  C_RADIO_TRANSFER(C_MAIN_WINDOW& main_window, int id);
  ~C_RADIO_TRANSFER() override;

  // The factory's maker.
  static std::unique_ptr<C_BASE_WINDOW> make(C_MAIN_WINDOW& main_window, int id);

  // The first time the window becomes current the transfer starts (10000).
  int event(const kit::Event& event) override;
  int child_hook(kit::WindowObject&, const kit::Event&, int) override { return 0; }

 private:
  // Step by step, each false when the window may not go on.
  bool radio_takes_codeplug();
  bool make_store();
  void end_session();
  void transfer();
  void report(int result, bool copied);

  int id_;
  TRANSFER_KIND kind_;
  std::unique_ptr<C_DSI_RADIO> store_;
  bool started_ = false;
  bool running_ = false;
};
