#include "netedition/network_hooks.h"

#include "codeplug/codeplug.h"
#include "editor/find_field.h"
#include "netedition/new_network.h"
#include "services/messages.h"
#include "shell/config_window.h"
#include "shell/edition_hooks.h"
#include "shell/file_open_window.h"
#include "shell/file_save_window.h"
#include "shell/file_window_rules.h"
#include "shell/main_menu.h"
#include "shell/main_window.h"
#include "shell/print_window.h"
#include "shell/startup_window.h"
#include "shell/window_factory.h"

namespace {

using namespace menu_when;

// The main menu's items beyond the data windows'. The planner's window has
// no radio, alignment, model-number or write items, so no rule names them.
constexpr MENU_RULE menu_rules[] = {
    {"WFM_PRINT", network},
    {"WFM_OPEN", always},
    {"WFM_CLEAR", always},
    {"WFM_CONFIGURE", no_windows},
    {"WFM_CHANGE_NETWORK", network_v4},
    {"WFM_SPACE_USED", network},
    {"WFM_SAVE", network},
    {"WFM_HELP_FIND_FIELD", network},
};

// No timer, no COM port and no model-number window.
constexpr int absent_events[] = {70, 30022, 30031};

// The planner talks to no radio: the COM index stays in the settings, unused.
bool no_serial_port(int) { return true; }

bool network_loaded(int) {
  if (current_codeplug().state_flags.network_loaded) return true;
  show_message(125, 0);
  return false;
}

// The planner prints only the network data and its manual.
C_BASE_WINDOW* open_print_window(C_MAIN_WINDOW&, int id) {
  return C_PRINT_WINDOW::open(id, NETWORK_PRINT_SECTIONS);
}

bool run_command(C_MAIN_WINDOW& window, int command) {
  if (command != NEW_NETWORK_COMMAND) return false;
  start_new_network(window);
  return true;
}

// Kind-4 windows by id.
const DIALOG_ROW dialogs[] = {
    {.first_id = 20001, .last_id = 20001, .check = C_FILE_OPEN_WINDOW::clear_decode_error_first,
     .make = make_dialog<C_FILE_OPEN_WINDOW>, .modal = true},
    {.first_id = 20002, .last_id = 20002, .check = network_loaded, .make = make_dialog<C_FILE_SAVE_WINDOW>,
     .modal = true},
    {20005, 20005, nullptr, nullptr, false, open_print_window},
    {20034, 20034, nullptr, make_dialog<C_CONFIG_WINDOW>},
    {20037, 20037, nullptr, make_dialog<C_FIND_FIELD>},
    {20041, 20041, nullptr, make_dialog<C_STARTUP>},
};

const EDITION_HOOKS hooks{
    .open_serial_port = no_serial_port,
    .radio_gates_data = false,
    .menu_rules = menu_rules,
    .service_timer = false,
    .one_network_source = true,
    .main_window_command = run_command,
    .absent_events = absent_events,
    .dialogs = dialogs,
    .check_tuning_password = nullptr,
    .tuning_windows = {},
    .file_windows = &network_file_windows,
};

}  // namespace

EDITION network_program_edition() {
  EDITION edition = network_edition();
  edition.hooks = &hooks;
  return edition;
}
