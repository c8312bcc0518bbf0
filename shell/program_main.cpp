#include "shell/program_main.h"

#include <string>

#include "codeplug/depend_list.h"
#include "editor/edit_flow.h"
#include "editor/window_storage.h"
#include "kit/ui/application.h"
#include "services/busy.h"
#include "services/messages.h"
#include "services/user_port.h"
#include "shell/config_file.h"
#include "shell/edition_hooks.h"
#include "shell/program_routines.h"
#include "shell/program_state.h"
#include "shell/startup_window.h"

namespace {

// The settings as start-up uses them.
struct SETTINGS {
  int com_port = DEFAULT_COM_PORT;
  std::string language = DEFAULT_LANGUAGE;
  std::string data_path;
  CONFIG_REPAIRS repairs;
};

// Reads the settings file, creating it on the first run; it is written back
// whole when it is closed, so a repaired file is sound from now on.
SETTINGS read_settings() {
  const C_CONFIG_FILE file(program_folder());
  SETTINGS settings;
  file.get_com_port(settings.com_port);
  file.get_language(settings.language);
  file.get_data_path(settings.data_path);
  settings.repairs = file.repairs();
  return settings;
}

// Until the user confirms the exit or no window is left. While a long task
// holds the busy count, mouse moves only show the wait cursor.
void run_event_loop(kit::Application& app) {
  for (;;) {
    kit::Event event;
    app.events().get(event, true);
    if (event.raw_code == kit::raw_message::mouse_move && busy_count() != 0) {
      user_port().set_wait_cursor(true);
      continue;
    }
    const int answer = app.windows().dispatch(event);
    if (answer == kit::event_code::exit_program || answer == kit::event_code::no_window_left) return;
  }
}

}  // namespace

int program_main(kit::Application& app) {
  const EDITION_HOOKS& hooks = edition_hooks();
  int result = 0;
  install_editor();
  program_folder() = app.program_folder().string();

  const SETTINGS settings = read_settings();
  if (!load_language(settings.language.c_str())) {
    result = -1;
  } else {
    // The messages come from the window file, so they wait for it.
    if (settings.repairs.language) show_message(119, 0);
    if (settings.repairs.settings) show_message(15, 0);
    if (hooks.start_radio_link) hooks.start_radio_link();
    open_serial_port(settings.com_port);
    data_folder() = settings.data_path;
    settings_data_folder() = settings.data_path;
    C_STARTUP::open();
    run_event_loop(app);
  }
  // The windows go while everything they may use on closing is still there.
  app.windows().clear();
  invalid_field_list.clear();
  if (hooks.close_serial_port) hooks.close_serial_port();
  window_storage.reset();
  set_message_table(nullptr);
  if (hooks.end_radio_link) hooks.end_radio_link();
  return result;
}
