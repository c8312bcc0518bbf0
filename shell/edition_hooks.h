#pragma once
// What differs between the two programs' main windows, menus and window
// factories: each program's edition record points at one set of these.

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "codeplug/edition.h"

class C_BASE_WINDOW;
class C_MAIN_WINDOW;

// What the menu rules are decided on, taken from current_codeplug.
struct MENU_STATE {
  bool radio = false;        // R: the radio-wide part loaded and valid
  bool personality = false;  // P: a personality loaded and valid
  bool network = false;      // N: the network loaded
  bool both = false;         // F3: network and personality, or an open error list
  bool network_or_list = false;  // NF: the network, or an open error list
  bool radio_read = false;   // RAD: read from the radio, radio-wide part valid
  // Network and personality loaded, the radio-wide part failing only
  // through its model number: the model numbers window mends it.
  bool model_to_choose = false;
  int version = 6;
  int kind = 0;              // of the current personality: 0 trunked, 1 conventional
  int window_count = 0;      // items of the Window menu
};

// One menu item and when it is enabled.
struct MENU_RULE {
  std::string_view item;
  bool (*enabled)(const MENU_STATE& state);
};

// A dialog of the window factory, for the ids first..last. `check` (may be
// null) says whether it may open now and has told the user why not; `make`
// (may be null: nothing opens) makes it.
struct DIALOG_ROW {
  int first_id;
  int last_id;
  bool (*check)(int id);
  std::unique_ptr<C_BASE_WINDOW> (*make)(C_MAIN_WINDOW& main_window, int id);
  // A top-level dialog, or a window inside the main window.
  bool inside_main_window = false;
  // In place of `make`: opens the window the way its class shows itself (a
  // modal one, say) and returns it; nullptr when it failed, already shown.
  C_BASE_WINDOW* (*open)(C_MAIN_WINDOW& main_window, int id) = nullptr;
  // A top-level dialog that keeps every other window from input while it is
  // open.
  bool modal = false;
};

// What the open window does with one kind of file.
struct FILE_OPEN_RULE {
  // Shown instead of reading (0: the file is read).
  int refused_message = 0;
  // The radio-wide part must be loaded and valid (message 153).
  bool needs_radio = false;
  // The current personality must be trunked to take network data (159).
  bool needs_trunked = false;
  // Unsaved changes are confirmed first (message 4).
  bool asks_if_modified = false;
  // What a read brings (a LOAD_SCOPE): all, network or personality.
  int scope = 0;
};

// An item a file window takes out of one of its lists; a window file without
// it is an internal error at that line.
struct LIST_ITEM_CUT {
  std::string_view name;
  int fatal_line;
};

// What the two programs' file windows offer and read.
struct FILE_WINDOW_RULES {
  // The letter of the filter a window opens with (WFB_FILTER_ + letter).
  char first_filter = 'P';
  std::span<const LIST_ITEM_CUT> removed_filters{};
  std::span<const LIST_ITEM_CUT> removed_formats{};
  // The old network format, offered for codeplugs up to this version (0: never).
  LIST_ITEM_CUT old_network_format{};
  int old_network_format_up_to = 0;
  // By file kind; a kind beyond the table is not read (error (1, 6)).
  std::span<const FILE_OPEN_RULE> open_rules{};
  // Saving asks first (message 6) while a changed window of this kind is open.
  int save_asks_for_window_kind = 0;
  // Loading or saving a network file leaves no unsaved changes behind.
  bool network_file_clears_modified = false;
};

struct EDITION_HOOKS {
  // The radio link every radio command goes through, made at start-up before
  // the port opens, and ended after the port is closed at the end of the run.
  void (*start_radio_link)() = nullptr;
  void (*end_radio_link)() = nullptr;
  // Opens COM port index + 1 for the radio link; false when it did not.
  bool (*open_serial_port)(int index) = nullptr;
  // The device COM port index + 1 opens, which the user may have set.
  std::string (*port_device_name)(int index) = nullptr;
  // Closes the port at the end of the run.
  void (*close_serial_port)() = nullptr;
  // Without a valid radio-wide part no data menu is enabled.
  bool radio_gates_data = false;
  // The main menu's items beyond the data windows' ones, which both
  // programs enable by the same rules.
  std::span<const MENU_RULE> menu_rules{};
  // The main window has a service menu whose program-default item a timer
  // keeps removed.
  bool service_timer = false;
  // The network part's source is recorded for the whole codeplug (entry 1).
  bool one_network_source = false;
  // A command this edition's main window runs beyond the shared ones; true
  // when `command` was one of them.
  bool (*main_window_command)(C_MAIN_WINDOW& window, int command) = nullptr;
  // Events of the shared main window that mean nothing in this edition: they
  // go on as any other event.
  std::span<const int> absent_events{};
  // Kind-4 windows by id.
  std::span<const DIALOG_ROW> dialogs{};
  // Kind-5 (tuning) windows: whether one may open now (1; it has asked for
  // the access password otherwise), and the windows by id.
  int (*check_tuning_password)(int command) = nullptr;
  std::span<const DIALOG_ROW> tuning_windows{};
  // The file windows; without them no file is read.
  const FILE_WINDOW_RULES* file_windows = nullptr;
};

// The program edition's hooks; without any, a set that opens no port, has no
// menu items of its own and opens no dialog.
const EDITION_HOOKS& edition_hooks();
