#include "netedition/new_network.h"

#include "codeplug/codeplug.h"
#include "services/messages.h"
#include "shell/loaded_data.h"
#include "shell/main_window.h"
#include "shell/program_routines.h"

void start_new_network(C_MAIN_WINDOW& window) {
  if (!show_message_titled(0, 39, 1)) return;
  if (window.data_changed() && !show_message_titled(0, 4, 1)) return;
  if (load_default_network_file(&current_codeplug()) != 1) return;
  window.modified = 0;
  window.on_data_loaded(SCOPE_NETWORK, SOURCE_DEFAULT_NETWORK, {});
}
