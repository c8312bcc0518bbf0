#include "editor/base_window.h"

#include <memory>
#include <utility>

#include "editor/window_storage.h"
#include "services/messages.h"

C_BASE_WINDOW::C_BASE_WINDOW(std::string name) : kit::Window(std::move(name)) {
  // A copy, so the storage outlives the load even if the program replaces it.
  const std::shared_ptr<const kit::Storage> storage = window_storage;
  if (storage)
    kit::load_window(*storage, *this);
  else
    set_load_error("no window file is open for window " + this->name());
  find_scroll_bars();
}

C_BASE_WINDOW::C_BASE_WINDOW(std::string name, const kit::Geometry& cells, unsigned frame_flags)
    : kit::Window(std::move(name)) {
  kit::make_window(*this, cells, frame_flags);
  find_scroll_bars();
}

void C_BASE_WINDOW::find_scroll_bars() {
  vertical_scroll_bar_ = find("NUMID_VT_SCROLL");
  horizontal_scroll_bar_ = find("NUMID_HZ_SCROLL");
}

bool C_BASE_WINDOW::failed_to_load() {
  if (loaded()) return false;
  show_message(11, 0);
  creation_failed = true;
  return true;
}

int C_BASE_WINDOW::scroll_bar_query(bool horizontal) {
  kit::WindowObject* bar = horizontal ? horizontal_scroll_bar() : vertical_scroll_bar();
  if (!bar) return 0;
  bar->set_value(bar->value() == 0 ? 1 : 0);
  return static_cast<int>(bar->value());
}
