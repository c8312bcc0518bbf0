#include "editor/scroll_bar.h"

namespace {

long partner(long key) {
  switch (key) {
    case kit::virtual_key::page_up: return kit::virtual_key::page_down;
    case kit::virtual_key::page_down: return kit::virtual_key::page_up;
    case kit::virtual_key::up: return kit::virtual_key::down;
    case kit::virtual_key::down: return kit::virtual_key::up;
    default: return key;
  }
}

}  // namespace

int C_SCROLL_BAR::event(const kit::Event& event) {
  if (event.type != kit::event_code::raw || event.raw_code != kit::raw_message::key_down)
    return kit::ScrollBar::event(event);
  kit::Event exchanged = event;
  exchanged.data = partner(event.data);
  return kit::ScrollBar::event(exchanged);
}

std::unique_ptr<kit::WindowObject> C_SCROLL_BAR::make(const kit::ObjectSpec& spec) {
  return std::make_unique<C_SCROLL_BAR>(spec);
}
