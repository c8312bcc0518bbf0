#include "shell/dealer/inside_window.h"

#include "codeplug/window_table.h"
#include "kit/ui/application.h"
#include "kit/ui/event_manager.h"

namespace {
// The kit's number of the system's own windows.
constexpr int SYSTEM_WINDOW_NUMBER = 255;
}  // namespace

void place_inside_main_window(C_BASE_WINDOW& window, int window_id) {
  const kit::Region own = window.region();
  window.set_region(kit::Region{0, 0, own.width() - 1, own.height() - 1});
  find_window_by_id(window_id)->open_window = &window;
  window.number = SYSTEM_WINDOW_NUMBER;
}

void forget_open_window(const C_BASE_WINDOW& window, int window_id) {
  if (WINDOW_DEF* def = find_window_by_id(window_id); def->open_window == &window)
    def->open_window = nullptr;
}

void close_inside_main_window(C_BASE_WINDOW& window) {
  // -511 closes the active child: this one, whatever the user clicked last.
  if (kit::Application* app = kit::Application::current()) app->windows().bring_to_front(&window);
  kit::post(
      kit::Event{.type = kit::event_code::close_active_child, .route = kit::Route::main_window});
}
