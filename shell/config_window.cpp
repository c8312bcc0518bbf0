#include "shell/config_window.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>
#include <vector>

#include "codeplug/edition.h"
#include "codeplug/field_def.h"
#include "codeplug/window_table.h"
#include "editor/edit_flow.h"
#include "editor/help_context.h"
#include "kit/ui/application.h"
#include "kit/ui/event_manager.h"
#include "kit/ui/objects.h"
#include "services/fatal_error.h"
#include "services/messages.h"
#include "shell/config_file.h"
#include "shell/edition_hooks.h"
#include "shell/program_state.h"

namespace fs = std::filesystem;

namespace {

constexpr int HELP_COMMAND = 10016;
constexpr std::string_view COM_PREFIX = "WFB_COM";
constexpr std::string_view LANGUAGE_PREFIX = "WFB_";
constexpr int WINDOW_NUMBER = 255;

std::string window_name(int command_id) { return std::string(find_window_by_id(command_id)->name); }

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// The network program talks to no radio: its window has no COM port.
bool uses_com_port() { return !(program_edition().edition_mask & EDITION_NETWORK); }

bool same_code(std::string_view a, std::string_view b) { return lower(std::string(a)) == lower(std::string(b)); }

// The COM index (0 = COM1) of a port button "WFB_COM" + number; -1 for another name.
int com_index_of(const kit::WindowObject* button) {
  if (!button || !button->name().starts_with(COM_PREFIX)) return -1;
  const std::string_view digits = std::string_view(button->name()).substr(COM_PREFIX.size());
  int number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (error != std::errc() || end != digits.data() + digits.size() || number < 1) return -1;
  return number - 1;
}

// The language code of an item "WFB_" + upper-case code; empty for another name.
std::string code_of(const kit::WindowObject* item) {
  if (!item || !item->name().starts_with(LANGUAGE_PREFIX)) return {};
  return lower(item->name().substr(LANGUAGE_PREFIX.size()));
}

kit::WindowObject* child_named(kit::ListBox& list, std::string_view name) {
  for (const auto& child : list.children())
    if (child->name() == name) return child.get();
  return nullptr;
}

// A language is offered only when its window, help and manual files are all
// in the program folder: choosing it without them would fall back to English.
bool language_installed(const std::string& code) {
  const EDITION& edition = program_edition();
  const fs::path folder = program_folder();
  for (const std::string& file : {"w_dealer." + code, std::string(edition.help_file) + code,
                                  std::string(edition.manual_file) + code}) {
    std::error_code error;
    if (!fs::is_regular_file(folder / file, error)) return false;
  }
  return true;
}

}  // namespace

C_CONFIG_WINDOW::C_CONFIG_WINDOW(int command_id) : C_BASE_WINDOW(window_name(command_id)) {
  if (failed_to_load()) return;
  com_port_ = dynamic_cast<kit::ListBox*>(find("WFI_COMPORT"));
  if (!com_port_ && uses_com_port()) fatal_error("CONFIG", 268);
  language_ = dynamic_cast<kit::ListBox*>(find("WFI_LANGUAGE"));
  if (!language_) fatal_error("CONFIG", 271);
  data_path_ = find("WFI_DATA_FILE_PATH");
  if (!data_path_) fatal_error("CONFIG", 274);
  centre();
  number = WINDOW_NUMBER;
}

C_CONFIG_WINDOW* C_CONFIG_WINDOW::open(int command_id) {
  auto window = std::make_unique<C_CONFIG_WINDOW>(command_id);
  if (window->creation_failed) return nullptr;
  return static_cast<C_CONFIG_WINDOW*>(kit::Application::current()->windows().add(std::move(window)));
}

void C_CONFIG_WINDOW::offer_installed_languages() {
  std::vector<kit::WindowObject*> missing;
  for (const auto& item : language_->children())
    if (!language_installed(code_of(item.get()))) missing.push_back(item.get());
  for (kit::WindowObject* item : missing) language_->destroy(item);
}

void C_CONFIG_WINDOW::show_com_ports(int index) {
  // Each port shows the device it opens, which the user may have set.
  if (const auto device_name = edition_hooks().port_device_name)
    for (const auto& button : com_port_->children())
      if (const int n = com_index_of(button.get()); n >= 0)
        button->set_text(button->text() + " (" + device_name(n) + ")");
  if (kit::WindowObject* button = child_named(*com_port_, std::string(COM_PREFIX) + std::to_string(index + 1)))
    com_port_->make_current(button);
}

void C_CONFIG_WINDOW::show_settings() {
  const C_CONFIG_FILE settings(program_folder());
  int index = 0;
  std::string code;
  std::string path;
  settings.get_com_port(index);
  settings.get_language(code);
  settings.get_data_path(path);

  if (com_port_) show_com_ports(index);

  // A stored language that is no longer offered shows the first one offered,
  // so that what OK takes is what the window shows.
  offer_installed_languages();
  kit::WindowObject* item = child_named(*language_, std::string(LANGUAGE_PREFIX) + upper(code));
  if (!item) item = language_->first_child();
  if (item) language_->make_current(item);

  data_path_->set_text(path);
}

void C_CONFIG_WINDOW::accept() {
  std::string path = data_path_->text();
  if (!validate_data_path(path)) {
    show_message(137, 0);
    return;
  }
  post_to_window(*this, kit::event_code::close_window);

  C_CONFIG_FILE settings(program_folder());
  std::string stored_code;
  std::string stored_path;
  settings.get_language(stored_code);
  settings.get_data_path(stored_path);

  if (const int index = com_port_ ? com_index_of(com_port_->current()) : -1; index >= 0)
    kit::post(kit::Event{.type = CONFIG_COM_PORT_EVENT,
                         .flags = static_cast<unsigned long>(index),
                         .route = kit::Route::main_window});
  if (const std::string code = code_of(language_->current()); !code.empty() && !same_code(code, stored_code))
    kit::post(kit::Event{.type = CONFIG_LANGUAGE_EVENT, .route = kit::Route::main_window, .text = code});

  // The folder is used for this run even when the settings cannot keep it;
  // the user is told only when a new folder is lost with the run.
  if (!settings.set_data_path(path) && path != stored_path) show_message(12, 0);
  data_folder() = path;
  settings_data_folder() = path;
}

int C_CONFIG_WINDOW::event(const kit::Event& event) {
  switch (event.type) {
    case kit::event_code::create: {
      const int answer = kit::Window::event(event);
      show_settings();
      return answer;
    }
    case kit::event_code::ok:
      accept();
      return 0;
    case kit::event_code::cancel:
      post_to_window(*this, kit::event_code::close_window);
      return 0;
    case HELP_COMMAND:
      C_HELP_CONTEXT::open(window_help_topic(name()));
      return 0;
    default:
      return kit::Window::event(event);
  }
}
