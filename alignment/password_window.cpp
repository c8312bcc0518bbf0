#include "alignment/password_window.h"

#include <algorithm>

#include "alignment/access_password.h"
#include "kit/ui/application.h"
#include "kit/ui/event_manager.h"
#include "services/fatal_error.h"
#include "services/messages.h"

int tuning_unlocked = 0;

namespace {

constexpr int ACCESS_DENIED_TITLE = 140;
constexpr int WRONG_PASSWORD = 139;

}  // namespace

C_PASSWORD_WINDOW::C_PASSWORD_WINDOW(std::string expected_hash, const std::string& prompt,
                                     int command)
    : C_BASE_WINDOW("W_PASSWORD"), expected_hash_(std::move(expected_hash)), command_(command) {
  if (failed_to_load()) return;
  kit::WindowObject* prompt_object = find("WFP_PASSWORD");
  if (!prompt_object) fatal_error("PASSWORD", 57);
  prompt_object->set_text(prompt);
}

C_PASSWORD_WINDOW* C_PASSWORD_WINDOW::open(std::string expected_hash, const std::string& prompt,
                                           int command) {
  auto window = std::make_unique<C_PASSWORD_WINDOW>(std::move(expected_hash), prompt, command);
  if (window->creation_failed) return nullptr;
  window->centre();
  auto* shown =
      static_cast<C_PASSWORD_WINDOW*>(kit::Application::current()->windows().add_modal(std::move(window)));
  if (kit::WindowObject* entry = shown->find("WFI_PASSWORD")) shown->make_current(entry);
  return shown;
}

void C_PASSWORD_WINDOW::check_entry() {
  // The window closes after every OK, right or wrong.
  kit::post(kit::Event{.type = kit::event_code::close_window, .target = this});
  std::string entry;
  if (kit::WindowObject* field = find("WFI_PASSWORD")) {
    entry = field->text();
    field->set_text("");
  }
  const bool right = access_password_matches(expected_hash_, entry);
  std::fill(entry.begin(), entry.end(), '\0');
  if (!right) {
    show_message_titled(ACCESS_DENIED_TITLE, WRONG_PASSWORD, 0);
    return;
  }
  tuning_unlocked = 1;
  kit::post(kit::Event{.type = command_, .route = kit::Route::main_window});
}

int C_PASSWORD_WINDOW::event(const kit::Event& event) {
  switch (event.type) {
    case kit::event_code::ok:
      check_entry();
      break;
    case kit::event_code::cancel:
      kit::post(kit::Event{.type = kit::event_code::close_window, .target = this});
      break;
    default:
      break;
  }
  return kit::Window::event(event);
}
