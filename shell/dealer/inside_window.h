#pragma once
// What the dealer's own windows inside the main window share: how the factory
// makes them, and what they do when they open and close.

#include <memory>

#include "editor/base_window.h"

class C_MAIN_WINDOW;

// Makes a window of class WINDOW inside the main window, on its id.
template <class WINDOW>
std::unique_ptr<C_BASE_WINDOW> make_inside(C_MAIN_WINDOW& main_window, int id) {
  return std::make_unique<WINDOW>(main_window, id);
}

// Moves the window to the top left corner of the main window's area, keeping
// its size, and registers it as the open window of its record.
void place_inside_main_window(C_BASE_WINDOW& window, int window_id);
// Takes the registration away again, if it is still the window's.
void forget_open_window(const C_BASE_WINDOW& window, int window_id);
// Closes the window: it becomes the main window's active child, which then
// gets -511.
void close_inside_main_window(C_BASE_WINDOW& window);
