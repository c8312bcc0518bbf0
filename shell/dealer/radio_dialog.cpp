#include "shell/dealer/radio_dialog.h"

#include <string>

#include "codeplug/window_table.h"
#include "editor/edit_flow.h"
#include "kit/ui/event_manager.h"
#include "kit/ui/objects.h"
#include "radiolink/serial_port.h"
#include "services/fatal_error.h"
#include "services/messages.h"

namespace {

constexpr int NO_SERIAL_PORT = 58;
constexpr int DIALOG_OK = 10006;
constexpr int WINDOW_NUMBER = 255;

// The read command of each choice.
struct CHOICE {
  const char* name;
  int command;
};
constexpr CHOICE CHOICES[] = {
    {"WFP_ALL", 20100},
    {"WFP_NETWORK", 20101},
    {"WFP_PERSONALITY", 20102},
};

// The radio button that is chosen, else the group's current child.
kit::WindowObject* chosen(kit::WindowObject& group) {
  if (auto* choice_group = dynamic_cast<kit::Group*>(&group))
    if (kit::WindowObject* button = choice_group->choice()) return button;
  return group.current();
}

}  // namespace

C_RADIO_DIALOG::C_RADIO_DIALOG(int id) : C_BASE_WINDOW(std::string(find_window_by_id(id)->name)), id_(id) {
  if (failed_to_load()) return;
  if (!serial_port) {
    show_message(NO_SERIAL_PORT, 0);
    creation_failed = true;
    return;
  }
  data_type_ = find("WFI_DATA_TYPE");
  if (!data_type_) fatal_error("C_RADIO", 367);
  find_window_by_id(id_)->open_window = this;
  number = WINDOW_NUMBER;
}

C_RADIO_DIALOG::~C_RADIO_DIALOG() {
  if (WINDOW_DEF* def = find_window_by_id(id_); def->open_window == this) def->open_window = nullptr;
}

std::unique_ptr<C_BASE_WINDOW> C_RADIO_DIALOG::make(C_MAIN_WINDOW&, int id) {
  return std::make_unique<C_RADIO_DIALOG>(id);
}

void C_RADIO_DIALOG::read_chosen() {
  kit::WindowObject* choice = chosen(*data_type_);
  if (!choice) return;
  post_to_window(*this, kit::event_code::close_window);
  for (const CHOICE& c : CHOICES)
    if (choice->name() == c.name) {
      kit::post(kit::Event{.type = c.command, .route = kit::Route::main_window});
      return;
    }
  fatal_error("C_RADIO", 439);
}

int C_RADIO_DIALOG::event(const kit::Event& event) {
  if (event.type == kit::event_code::cancel)
    post_to_window(*this, kit::event_code::close_window);
  else if (event.type == DIALOG_OK)
    read_chosen();
  return kit::Window::event(event);
}
