#pragma once
// The start-up window: the program's software version, its date and its
// software kit number. The program opens it at start and by command 20041;
// each opening makes a new one.

#include "editor/base_window.h"

inline constexpr int STARTUP_COMMAND = 20041;
inline constexpr char SOFTWARE_VERSION[] = "R 00.01.05";
inline constexpr char SOFTWARE_DATE[] = "15 Dec 98";

class C_STARTUP : public C_BASE_WINDOW {
 public:
  // W_STARTUP, centred on the screen. When it cannot be loaded it shows
  // message 11 and sets creation_failed.
  C_STARTUP();

  // Makes the window and adds it to the kit's window manager; nullptr when it
  // could not be loaded.
  static C_STARTUP* open();

  // Creation fills the version texts; OK closes.
  int event(const kit::Event& event) override;
  int child_hook(kit::WindowObject&, const kit::Event&, int) override { return 0; }

 private:
  void show_texts();
};
