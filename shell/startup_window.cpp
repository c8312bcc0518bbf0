#include "shell/startup_window.h"

#include <memory>
#include <string_view>

#include "codeplug/edition.h"
#include "editor/edit_flow.h"
#include "kit/ui/application.h"
#include "services/messages.h"

C_STARTUP::C_STARTUP() : C_BASE_WINDOW("W_STARTUP") {
  if (failed_to_load()) return;
  centre();
}

C_STARTUP* C_STARTUP::open() {
  auto window = std::make_unique<C_STARTUP>();
  if (window->creation_failed) return nullptr;
  return static_cast<C_STARTUP*>(kit::Application::current()->windows().add(std::move(window)));
}

void C_STARTUP::show_texts() {
  const auto show = [this](std::string_view name, std::string_view text) {
    if (kit::WindowObject* field = find(name)) field->set_text(text);
  };
  show("WFD_SWVER_NO", SOFTWARE_VERSION);
  show("WFD_SWVER_DATE", SOFTWARE_DATE);
  show("WFD_KIT", program_edition().kit_number);
}

int C_STARTUP::event(const kit::Event& event) {
  switch (event.type) {
    case kit::event_code::create: {
      const int answer = kit::Window::event(event);
      show_texts();
      return answer;
    }
    case kit::event_code::ok:
      post_to_window(*this, kit::event_code::close_window);
      return 0;
    default:
      return kit::Window::event(event);
  }
}
