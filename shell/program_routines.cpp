#include "shell/program_routines.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

#include "codeplug/codeplug.h"
#include "codeplug/file_header.h"
#include "codeplug/file_stores.h"
#include "codeplug/file_stream.h"
#include "codeplug/image_cursor.h"
#include "editor/window_storage.h"
#include "kit/ui/application.h"
#include "kit/ui/qt_user_port.h"
#include "services/c_error.h"
#include "services/language.h"
#include "services/messages.h"
#include "services/user_port.h"
#include "shell/edition_hooks.h"
#include "shell/main_window.h"
#include "shell/program_state.h"

namespace {

constexpr char WINDOW_FILE[] = "w_dealer.";
constexpr char DEFAULT_NETWORK_FILE[] = "qpa.net";
constexpr int CONVENTIONAL = 1;

// The main window a language change took out, until the new one deletes it.
std::unique_ptr<kit::Window>& retired() {
  static std::unique_ptr<kit::Window> window;
  return window;
}

// The window file of `code`, else of English; nullptr when neither opens.
std::shared_ptr<const kit::Storage> open_window_file(kit::Application& app, std::string& code,
                                                     bool& fell_back) {
  for (;;) {
    app.set_language(code);
    auto storage = std::make_shared<const kit::Storage>(
        kit::Storage::open(WINDOW_FILE + code, app.search_folders()));
    if (storage->error() == kit::StorageError::none) return storage;
    if (code == "en") return nullptr;
    fell_back = true;
    code = "en";
  }
}

}  // namespace

int load_language(const char* code) {
  if (code == nullptr) return 1;
  kit::Application* app = kit::Application::current();
  if (!app) return 0;
  // The settings take a code in either case; the language files are named in lower case.
  std::string use = code;
  std::transform(use.begin(), use.end(), use.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  bool fell_back = false;
  std::shared_ptr<const kit::Storage> storage = open_window_file(*app, use, fell_back);
  if (!storage) {
    app->set_language(language_code);
    show_message(14, 0);
    return 0;
  }

  // The old file and window stay in use until the new window is whole.
  C_MAIN_WINDOW* old = main_window;
  std::shared_ptr<const kit::Storage> old_storage = window_storage;
  window_storage = storage;
  auto fresh = std::make_unique<C_MAIN_WINDOW>(std::string(program_edition().main_window), use);
  if (!fresh->whole()) {
    fresh.reset();
    window_storage = old_storage;
    main_window = old;
    app->set_language(language_code);
    return 0;
  }
  if (auto* port = dynamic_cast<kit::QtUserPort*>(&user_port())) port->set_window_storage(storage);
  if (fell_back) show_message(119, 0);

  kit::WindowManager& windows = app->windows();
  C_MAIN_WINDOW* shown = fresh.get();
  if (old && windows.is_added(old)) {
    const kit::Region place = old->region();
    const bool is_main = old->status() & kit::status::main_window;
    retired() = windows.subtract(old);
    shown->set_region(place);
    shown->event(kit::Event{.type = kit::event_code::move, .region = place, .target = shown});
    if (is_main) shown->set_status(kit::status::main_window);
    windows.add(std::move(fresh));
    shown->take_over(*old);
    kit::post(kit::Event{.type = main_event::delete_old_main_window, .target = shown, .object = old});
  } else {
    shown->set_status(kit::status::main_window);
    windows.add(std::move(fresh));
  }
  windows.set_exit_function(confirm_exit);
  return 1;
}

void retire_main_window(const kit::WindowObject* old) {
  if (old && retired().get() == old) retired().reset();
}

bool open_serial_port(int index) {
  const EDITION_HOOKS& hooks = edition_hooks();
  return hooks.open_serial_port && hooks.open_serial_port(index);
}

int confirm_exit() {
  return show_message_titled(0, 9, 1) ? kit::event_code::exit_program : kit::event_code::go_on;
}

int load_default_network_file(C_CODEPLUG* codeplug) {
  if (!codeplug) return 0;
  const std::filesystem::path path = std::filesystem::path(program_folder()) / DEFAULT_NETWORK_FILE;
  std::error_code error;
  if (!std::filesystem::exists(path, error)) {
    show_message_titled(0, 16, 0);
    return 0;
  }
  // A network goes into a trunked personality only.
  if (codeplug->current_index() > 0 && codeplug->current_kind == CONVENTIONAL) {
    show_message_titled(0, 159, 0);
    return 0;
  }
  C_FILE_STREAM stream(path, FILE_OPEN::for_reading);
  if (stream.error()) return 0;
  int status = 1;
  clear_decode_error();
  if (get_file_kind(stream) != FILE_KIND_NETWORK) {
    last_error.set(ERROR_CATEGORY_FILE, 6);
  } else {
    C_DSIF_NET store(stream);
    status = store.read(codeplug);
  }
  if (status != 0) {
    if (get_decode_error()) {
      show_message_titled(0, 157, 0);
      clear_decode_error();  // told; a later failure must not pass for this one
    } else
      last_error.show();
  }
  return status == 0 ? 1 : 0;
}
