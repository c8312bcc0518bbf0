#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "kit/ui/event.h"
#include "kit/ui/window_object.h"

namespace kit {

// Keeps the top-level windows that are running and the main window's child
// windows. Added windows belong to the manager (or to the main window);
// subtracting hands a window back without deleting it.
class WindowManager {
 public:
  ~WindowManager();

  // Adds a top-level window: it gets -9 at once, is shown and brought to the
  // front, and -204 follows on the queue.
  Window* add(std::unique_ptr<Window> window);
  // Adds a child window inside the main window's area (made the first time),
  // with an item carrying `menu_value` in the Window menu unless the window's
  // flags say otherwise. Without a main window it is added as a top-level one.
  Window* add_child(std::unique_ptr<Window> window, long menu_value = 0);
  // Takes a top-level or child window out and hands it back; nullptr when the
  // window is not added.
  std::unique_ptr<Window> subtract(Window* window);
  bool is_added(const Window* window) const;
  std::size_t count() const { return windows_.size(); }

  // The first added window with the main-window status bit, or nullptr.
  Window* main_window() const;
  // The pop-up menu that lists the main window's child windows.
  void set_window_menu(WindowObject* menu) { window_menu_ = menu; }
  // The active top-level window (the last one added or brought to the front).
  Window* front() const;
  // Shows a window in front, restoring it when minimised.
  void bring_to_front(Window* window);
  void centre(Window* window) { window->centre(); }

  // Called on the exit request (1011): 1000 ends the program, -7 goes on.
  // Without one the request ends the program.
  void set_exit_function(std::function<int()> function) { exit_function_ = std::move(function); }

  // Closes a window: it gets -20, then leaves the screen and is deleted once
  // the current event is done.
  void close(Window* window);

  // Hands the event to its target (see Route). Returns the target's answer,
  // 1000 when the program is to end, or -3 when no window is left.
  int dispatch(const Event& event);

  // While a window runs long work: only painting, timers and that window's
  // own events are dispatched; closes and exit requests wait until it ends.
  void begin_modal(Window* window);
  void end_modal();
  Window* modal() const { return modal_; }

  // Deletes every window; the application calls it before Qt goes away.
  void clear();

 private:
  struct MenuEntry {
    Window* window;
    WindowObject* item;
  };

  int dispatch_to_manager(const Event& event);
  bool held_back(const Event& event);
  void forget_menu_item(Window* window);

  std::vector<std::unique_ptr<Window>> windows_;
  // Windows taken off the screen with -401, kept for a later -400 or close.
  std::vector<std::unique_ptr<Window>> detached_;
  // Windows closed during an event; deleted at the start of the next dispatch.
  std::vector<std::unique_ptr<WindowObject>> closed_;
  std::vector<MenuEntry> menu_entries_;
  WindowObject* window_menu_ = nullptr;
  Window* front_ = nullptr;
  std::function<int()> exit_function_;
  Window* modal_ = nullptr;
  std::vector<Event> deferred_;
};

// Runs long work in a window: dispatches pending events the modal way while
// it lives. Use pump() from the work's progress callback.
class ModalRun {
 public:
  explicit ModalRun(Window* window);
  ~ModalRun();
  ModalRun(const ModalRun&) = delete;
  ModalRun& operator=(const ModalRun&) = delete;

  // Takes every pending event without waiting and dispatches it.
  void pump();
};

}  // namespace kit
