#pragma once
// The configuration window: the COM port, the language and the data folder
// kept in the settings file. The new port and language go to the main window,
// which applies them and stores each only when applying worked; the data
// folder is stored here.

#include <string>

#include "editor/base_window.h"

namespace kit {
class ListBox;
}

inline constexpr int CONFIGURE_COMMAND = 20034;
// To the main window: use the COM port whose index (0 = COM1) is in the flags.
inline constexpr int CONFIG_COM_PORT_EVENT = 30022;
// To the main window: load the language whose code is the event's text.
inline constexpr int CONFIG_LANGUAGE_EVENT = 30023;

class C_CONFIG_WINDOW : public C_BASE_WINDOW {
 public:
  // The window of the command's window-table entry, centred on the screen.
  // When it cannot be loaded it shows message 11 and sets creation_failed.
  explicit C_CONFIG_WINDOW(int command_id = CONFIGURE_COMMAND);

  // Makes the window and adds it to the kit's window manager; nullptr when it
  // could not be loaded.
  static C_CONFIG_WINDOW* open(int command_id = CONFIGURE_COMMAND);

  // Creation shows the settings and offers only the languages whose files are
  // in the program folder; OK checks the data folder, hands the port and a
  // changed language to the main window and stores the folder; Cancel
  // closes; Help (10016) shows the window's help topic.
  int event(const kit::Event& event) override;
  int child_hook(kit::WindowObject&, const kit::Event&, int) override { return 0; }

 private:
  void show_settings();
  void show_com_ports(int index);
  void offer_installed_languages();
  void accept();

  kit::ListBox* com_port_ = nullptr;  // none in the network program
  kit::ListBox* language_ = nullptr;
  kit::WindowObject* data_path_ = nullptr;
};
