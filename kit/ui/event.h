#pragma once
// Event records of the kit. The system's own numbers (10000 and up, 20000 and
// up, 30000 and up) pass through unchanged; the kit's own codes are negative or
// small, as below.

#include <string>

namespace kit {

class WindowObject;

struct Region {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
  bool operator==(const Region&) const = default;
};

// Who an event is for when it has no target object.
enum class Route {
  target,          // the target object; without one, the front window
  main_window,     // the window manager's main window
  window_manager,  // the window manager itself (exit request, adding windows)
};

struct Event {
  int type = 0;
  int raw_code = 0;  // the input message behind the event, see raw_message
  unsigned long flags = 0;
  long data = 0;
  Region region{};
  int code = 0;  // the kit's code for the event; 0 means the same as type
  WindowObject* target = nullptr;
  // The object an event carries (-400 / -401, a window for the manager). Not owned.
  WindowObject* object = nullptr;
  Route route = Route::target;
  // A text the event carries whole (a language code, a path).
  std::string text = {};

  int kit_code() const { return code != 0 ? code : type; }
};

namespace event_code {
// Answers of the window manager.
inline constexpr int no_window_left = -3;
inline constexpr int go_on = -7;
inline constexpr int exit_program = 1000;
// A field's answer to -13 or 1002: it refused its entry and keeps the keyboard.
inline constexpr int stay = -15;

// Notices the kit gives a window or field.
inline constexpr int create = -9;            // the window is made, before it is first painted
inline constexpr int close_window = -11;     // close this window
inline constexpr int field_left = -13;       // the focus left the object
inline constexpr int window_state = -10;     // minimised, maximised or restored (to the window)
inline constexpr int deactivated = -14;      // the window is no longer the active one
inline constexpr int redraw = -17;
inline constexpr int closing = -20;          // the window is about to be deleted
inline constexpr int restore = -25;          // show a minimised window again
inline constexpr int move = -200;            // move or resize to the event's region
inline constexpr int sized = -201;           // the user resized the window; region: its new place
inline constexpr int child_placed = -202;    // a child now covers the region (to its parent)
inline constexpr int child_uncovered = -203; // a child's region is shown again (to its parent)
inline constexpr int made_current = -204;
inline constexpr int scroll_vertical = -300;    // data: signed 16-bit step
inline constexpr int scroll_horizontal = -301;  // data: signed 16-bit step
inline constexpr int show_current = -304;   // a list or table scrolls to its current item
inline constexpr int table_update = -308;   // a table takes its record count again
inline constexpr int add_object = -400;     // attach or make current the carried object
inline constexpr int subtract_object = -401;  // detach the carried object
inline constexpr int close_active_child = -511;
inline constexpr int row_changed = -700;    // data: the table's new current record
inline constexpr int timer_stop = -1000;
inline constexpr int timer_start = -1001;

// User events a window gives itself (buttons, list items, timers).
inline constexpr int user_first = -2999;
inline constexpr int user_last = -2995;

// Input codes.
inline constexpr int raw = 1;         // a raw input record, see raw_message
inline constexpr int timer_tick = 70;
inline constexpr int select = 1002;   // Enter in a field, an item chosen
inline constexpr int spin_step = 1003;  // a spin control's arrow; data: +1 up, -1 down
inline constexpr int slider_move = 1004;  // a scroll bar's slider is being dragged
inline constexpr int empty_list = 1004;   // to a list or combo box: delete every entry
inline constexpr int mouse_release = 1005;
inline constexpr int exit_request = 1011;
inline constexpr int double_click = 1012;
inline constexpr int line_up = 1050;
inline constexpr int line_down = 1051;
inline constexpr int item_clicked = 1055;  // a list item chosen with the mouse
inline constexpr int page_up = 1058;
inline constexpr int page_down = 1059;

// The system's own commands the kit knows.
inline constexpr int ok = 10000;
inline constexpr int cancel = 10001;
}  // namespace event_code

// Raw input messages (raw_code) and the virtual keys of a key-down (data).
namespace raw_message {
inline constexpr int key_down = 0x100;
inline constexpr int mouse_move = 0x200;
inline constexpr int left_release = 0x202;
}  // namespace raw_message

namespace virtual_key {
inline constexpr long page_up = 33;
inline constexpr long page_down = 34;
inline constexpr long up = 38;
inline constexpr long down = 40;
}  // namespace virtual_key

}  // namespace kit
