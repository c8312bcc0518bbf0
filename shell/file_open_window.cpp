#include "shell/file_open_window.h"

#include <string>

#include "codeplug/file_header.h"
#include "codeplug/file_stores.h"
#include "codeplug/file_stream.h"
#include "codeplug/image_cursor.h"
#include "codeplug/window_table.h"
#include "services/c_error.h"
#include "services/messages.h"
#include "shell/file_window_rules.h"
#include "shell/loaded_data.h"
#include "shell/main_window.h"
#include "shell/program_state.h"

namespace {

constexpr int MODIFIED_QUESTION = 4;
constexpr int FILE_MISSING = 16;
constexpr int NO_RADIO_DATA = 153;
constexpr int DATA_NOT_DECODED = 157;
constexpr int PERSONALITY_CONVENTIONAL = 159;
constexpr int UNKNOWN_FILE_KIND = 6;

}  // namespace

C_FILE_OPEN_WINDOW::C_FILE_OPEN_WINDOW(int command_id)
    : C_SELECT_WINDOW(std::string(find_window_by_id(command_id)->name)) {}

bool C_FILE_OPEN_WINDOW::clear_decode_error_first(int) {
  clear_decode_error();
  return true;
}

int C_FILE_OPEN_WINDOW::read_by_kind(C_FILE_STREAM& stream, int& scope) {
  scope = SCOPE_NONE;
  const int kind = get_file_kind(stream);
  const auto rules = file_window_rules().open_rules;
  if (kind < 0 || static_cast<std::size_t>(kind) >= rules.size()) {
    last_error.set(ERROR_CATEGORY_FILE, UNKNOWN_FILE_KIND);
    return 1;
  }
  const FILE_OPEN_RULE& rule = rules[static_cast<std::size_t>(kind)];
  C_CODEPLUG& current = current_codeplug();
  if (rule.refused_message != 0) {
    show_message_titled(0, rule.refused_message, 0);
    return 0;
  }
  if (rule.needs_radio && !current_codeplug().state_flags.radio_usable()) {
    show_message_titled(0, NO_RADIO_DATA, 0);
    return 0;
  }
  // Network data goes into the current personality, which must be trunked.
  if (rule.needs_trunked && current.current_kind == CONVENTIONAL_KIND) {
    show_message_titled(0, PERSONALITY_CONVENTIONAL, 0);
    return 0;
  }
  if (rule.asks_if_modified && main_window && main_window->data_changed() &&
      !show_message_titled(0, MODIFIED_QUESTION, 1))
    return 0;
  const int status = read_file_of_kind(kind, stream, current);
  if (status == 0) scope = rule.scope;
  return status;
}

void C_FILE_OPEN_WINDOW::show_loaded(int scope, int version) {
  C_MAIN_WINDOW* main = main_window;
  if (!main) return;
  const std::string name = selected_file_name();
  switch (scope) {
    case SCOPE_ALL: {
      read_from_radio = 0;
      main->modified = 0;
      main->on_data_loaded(SCOPE_ALL, SOURCE_FILE, name);
      // Every personality came from the file, whether or not it passed.
      const int count = current_codeplug().personality_count();
      for (int number = 1; number <= count; ++number) {
        main->set_network_source(SOURCE_FILE, name, number);
        main->set_personality_source(SOURCE_FILE, name, number);
      }
      main->update_personality_display();
      break;
    }
    case SCOPE_NETWORK:
      if (file_window_rules().network_file_clears_modified) main->modified = 0;
      main->on_data_loaded(SCOPE_NETWORK, SOURCE_FILE, name);
      break;
    case SCOPE_PERSONALITY:
      main->modified = 0;
      main->on_data_loaded(SCOPE_PERSONALITY, SOURCE_FILE, name);
      break;
    default:
      return;
  }
  // A part the user did not take leaves the codeplug at the version it had:
  // an old network file reads at an older one.
  const CODEPLUG_FLAGS& flags = current_codeplug().state_flags;
  const bool refused = (scope == SCOPE_NETWORK && !flags.network_loaded) ||
                       (scope == SCOPE_PERSONALITY && !flags.personality_loaded);
  if (refused) {
    for (C_CODEPLUG* codeplug : {&current_codeplug(), &backup_codeplug()})
      codeplug->external.version_item().set_version(version);
    main->update_main_menu(0);
  }
  // The file's data is in the codeplug now, and the main window names it,
  // whatever its checks said: the window has done its work.
  post_to_self(kit::event_code::close_window);
}

void C_FILE_OPEN_WINDOW::open_file() {
  C_CODEPLUG& current = current_codeplug();
  const CODEPLUG_FLAGS& flags = current.state_flags;
  // What is being edited goes back into the list before a file replaces any of it.
  if (flags.network_loaded || flags.personality_loaded) current.store_working_copy();
  std::string path;
  if (!selected_path(path)) return;
  if (!file_exists(path)) {
    show_message_titled(0, FILE_MISSING, 0);
    return;
  }
  backup_codeplug().assign(current);
  const int version = current.codeplug_version();
  C_FILE_STREAM stream(path, FILE_OPEN::for_reading);
  if (!stream.is_open()) {
    last_error.show();
    return;
  }
  int scope = SCOPE_NONE;
  const int status = read_by_kind(stream, scope);
  // A body that does not decode records no error of its own: its message says it all.
  if (get_decode_error() != 0) {
    show_message_titled(0, DATA_NOT_DECODED, 0);
    current.assign(backup_codeplug());
    post_to_self(kit::event_code::close_window);
    return;
  }
  if (status != 0) {
    last_error.show();
    return;
  }
  show_loaded(scope, version);
}

int C_FILE_OPEN_WINDOW::event(const kit::Event& event) {
  if (event.type == kit::event_code::ok) open_file();
  return C_SELECT_WINDOW::event(event);
}
