#pragma once
// The window factory's pieces the editions' tables are made of.

#include <memory>
#include <type_traits>

#include "editor/base_window.h"

class C_MAIN_WINDOW;

// Makes a dialog of class WINDOW, on its id when the class takes one.
template <class WINDOW>
std::unique_ptr<C_BASE_WINDOW> make_dialog(C_MAIN_WINDOW&, int id) {
  if constexpr (std::is_constructible_v<WINDOW, int>)
    return std::make_unique<WINDOW>(id);
  else
    return std::make_unique<WINDOW>();
}

// The command a pair of commands means with the data loaded: the window that
// shows the data in its current form.
int resolve_window_pair(int command);

// Checks of dialog rows; each tells the user why it refuses.
namespace dialog_check {
// Message 35: the function is not available.
bool not_available(int id);
}  // namespace dialog_check
