#include "editor/help_context.h"

#include <memory>
#include <utility>

#include "kit/store/storage.h"
#include "kit/ui/application.h"

namespace {

constexpr int HELP_TITLE = 80;
constexpr int HELP_CAPTION = 82;
constexpr int CLOSE_TEXT = 83;
constexpr int CLOSE_CELLS = 14;

}  // namespace

C_HELP_CONTEXT::C_HELP_CONTEXT(std::string topic)
    : C_HELP_WINDOW("W_HELP_CONTEXT", kit::frame::border | kit::frame::system_menu, HELP_TITLE,
                    HELP_CAPTION) {
  set_storage(open_file(help_file_name()));
  const kit::HelpTopic* found = storage() ? storage()->topic(topic) : nullptr;
  no_help_ = found == nullptr;
  if (found)
    show_topic_texts(*found);
  else
    show_topic_texts(topic, NO_HELP_TEXT);
  left_button =
      add_button("BTN_CLOSE", kit::event_code::cancel, CLOSE_CELLS, {message(CLOSE_TEXT)});
  lay_out();
}

std::string window_help_topic(std::string_view window_name) {
  return "HLP" + std::string(window_name.empty() ? window_name : window_name.substr(1));
}

C_HELP_CONTEXT* C_HELP_CONTEXT::open(std::string topic) {
  auto window = std::make_unique<C_HELP_CONTEXT>(std::move(topic));
  kit::WindowManager& windows = kit::Application::current()->windows();
  // Over a modal window it is modal too, so that it takes input while the window waits.
  return static_cast<C_HELP_CONTEXT*>(windows.modal() ? windows.add_modal(std::move(window))
                                                      : windows.add(std::move(window)));
}

void C_HELP_CONTEXT::display_help(int context) {
  const kit::HelpTopic* topic = storage() ? storage()->topic(context) : nullptr;
  if (!topic) {
    kit::Application::beep();
    return;
  }
  no_help_ = false;
  show_topic_texts(*topic);
}

int C_HELP_CONTEXT::event(const kit::Event& event) {
  if (event.type == kit::event_code::cancel) {
    kit::post(kit::Event{.type = kit::event_code::close_window, .target = this});
    return 0;
  }
  return C_HELP_WINDOW::event(event);
}
