#pragma once
// Event records of the kit. The system's own numbers (10000 and up, 20000 and
// up, 30000 and up) pass through unchanged; the kit's own codes are negative or
// small, as below.

namespace kit {

class WindowObject;

struct Region {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

struct Event {
  int type = 0;
  int raw_code = 0;
  unsigned long flags = 0;
  long data = 0;
  Region region{};
  int code = 0;
  // The object the event is for; nullptr addresses the window manager.
  WindowObject* target = nullptr;
};

namespace event_code {
inline constexpr int no_window_left = -3;  // dispatch result: nothing left to run
inline constexpr int create = -9;
inline constexpr int close_window = -11;
inline constexpr int made_current = -204;
inline constexpr int exit_program = 1000;  // dispatch result: the program ends
inline constexpr int ok = 10000;
inline constexpr int cancel = 10001;
}  // namespace event_code

}  // namespace kit
