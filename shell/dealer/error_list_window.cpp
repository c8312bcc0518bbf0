#include "shell/dealer/error_list_window.h"

#include "codeplug/codeplug.h"
#include "codeplug/depend_list.h"
#include "codeplug/window_table.h"
#include "kit/ui/application.h"
#include "services/messages.h"
#include "shell/dealer/inside_window.h"
#include "shell/loaded_data.h"
#include "shell/main_window.h"

namespace {
constexpr std::string_view HEADER = "The following fields are no longer valid :-\r\n\r\n";
constexpr int CLEAR_ALL_DATA = 3;
}  // namespace

std::string error_list_text(std::string_view lines) {
  std::string text(HEADER);
  text += '\t';
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] != '\n') {
      text += lines[i];
      continue;
    }
    text += "\r\n";
    if (i + 1 < lines.size()) text += '\t';
  }
  return text;
}

void close_open_error_list() {
  kit::WindowObject* open_list = find_window_by_id(ERROR_LIST_WINDOW)->open_window;
  if (kit::Window* list = open_list ? open_list->as_window() : nullptr)
    if (kit::Application* app = kit::Application::current()) app->windows().close(list);
}

C_ERROR_LIST_WINDOW::C_ERROR_LIST_WINDOW(C_MAIN_WINDOW& main_window, int window_id)
    : C_BASE_WINDOW("W_ERROR_LIST"), main_window_(main_window), window_id_(window_id) {
  if (failed_to_load()) return;
  place_inside_main_window(*this, window_id);
}

C_ERROR_LIST_WINDOW::~C_ERROR_LIST_WINDOW() { forget_open_window(*this, window_id_); }

void C_ERROR_LIST_WINDOW::discard_personalities() {
  current_codeplug().clear_personalities();
  main_window_.modified = 0;
  main_window_.on_data_loaded(SCOPE_NONE, SOURCE_NONE, {});
  main_window_.update_main_menu(0);
}

int C_ERROR_LIST_WINDOW::event(const kit::Event& event) {
  switch (event.type) {
    case kit::event_code::create:
      if (kit::WindowObject* text = find("WFI_ERROR_TEXT"))
        text->set_text(error_list_text(invalid_field_list.list_text()));
      // The data menus stay usable while the list names the fields to mend.
      main_window_.update_main_menu(1);
      break;
    case kit::event_code::ok:
      invalid_field_list.clear();
      close_inside_main_window(*this);
      break;
    case kit::event_code::cancel:
      // Throwing the data away is asked first; No keeps the data and the list.
      if (!show_message_titled(0, CLEAR_ALL_DATA, 1)) return 0;
      discard_personalities();
      close_inside_main_window(*this);
      break;
    default:
      break;
  }
  return kit::Window::event(event);
}
