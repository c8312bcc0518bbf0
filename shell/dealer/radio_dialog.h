#pragma once
// The read-radio dialog: the user picks all data, network data or
// personality data, and OK posts the read command of that scope to the main
// window.

#include <memory>

#include "editor/base_window.h"

class C_MAIN_WINDOW;

class C_RADIO_DIALOG : public C_BASE_WINDOW {
 public:
  // The window of the id's window-table record, registered as its open
  // window. Without the window (message 11) or without an open serial port
  // (message 58) it is marked creation-failed.
  explicit C_RADIO_DIALOG(int id);
  ~C_RADIO_DIALOG() override;

  // The factory's maker.
  static std::unique_ptr<C_BASE_WINDOW> make(C_MAIN_WINDOW& main_window, int id);

  // Cancel (10001) closes; OK (10006) closes and posts 20100, 20101 or 20102
  // by the choice in WFI_DATA_TYPE.
  int event(const kit::Event& event) override;
  int child_hook(kit::WindowObject&, const kit::Event&, int) override { return 0; }

 private:
  void read_chosen();

  int id_;
  kit::WindowObject* data_type_ = nullptr;
};
