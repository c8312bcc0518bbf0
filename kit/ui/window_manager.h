#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "kit/ui/event.h"
#include "kit/ui/window.h"

namespace kit {

// Keeps the top-level windows that are running and the main window's child
// windows. Added windows belong to the manager (or to the main window);
// subtracting hands a window back without deleting it.
//
// No event reaches a deleted object: closing or subtracting a window forgets
// the queued events for it and everything inside it, deleting any object
// forgets its own, and dispatch drops an event whose target or carried object
// is gone or inside a window that is closed.
class WindowManager {
 public:
  ~WindowManager();

  // Adds a top-level window: the first time a window is added it gets -9 at
  // once; it is shown and brought to the front, and -204 follows on the queue.
  Window* add(std::unique_ptr<Window> window);
  // Adds a top-level window as the modal current window: Qt keeps input from
  // every other window while it is open, and a modal run (begin_modal) lasts
  // until it is closed, subtracted or deleted.
  Window* add_modal(std::unique_ptr<Window> window);
  // Adds a child window inside the main window's area (made the first time),
  // with an item carrying `menu_value` in the Window menu unless the window's
  // flags say otherwise. Without a main window it is added as a top-level one.
  //
  // The kit's item belongs to the kit: it goes when its window is closed,
  // subtracted or deleted. A program that lists windows itself (items it adds
  // to the Window menu with -400 and takes out with -401) owns those items;
  // the kit never touches them and adds no item of its own for a value one of
  // them already carries. Such a program passes flag::no_window_menu.
  Window* add_child(std::unique_ptr<Window> window, long menu_value = 0);
  // Takes a top-level or child window out and hands it back; nullptr when the
  // window is not added. Its queued events are forgotten.
  std::unique_ptr<Window> subtract(Window* window);
  bool is_added(const Window* window) const;
  // Whether the manager owns `object` (an added top-level window, or one that
  // is closed and not yet deleted).
  bool holds(const WindowObject* object) const;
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

  // Closes a window: it gets -20, then leaves the screen, its queued events
  // are forgotten, and it is deleted once the event being dispatched is done
  // (outside any dispatch: when the next one starts). A window with a home
  // (Window::set_home) is not deleted but handed back to it.
  void close(Window* window);

  // Hands the event to its target (see Route). Returns the target's answer,
  // 1000 when the program is to end, or -3 when no window is left.
  // -401 for the manager takes the carried window out and the sender owns it
  // from then on; -400 adds the carried window as add() does.
  int dispatch(const Event& event);

  // A modal run of `window`, until end_modal(run) or until the window goes.
  // Meanwhile painting (-17), timer ticks and every event of the running
  // window, its own close among them, are dispatched. Closes of other windows
  // (-11, -511), the exit request and the program's own events (10000 and up,
  // and those routed to the main window or the manager) wait until the run
  // ends and then come first, in the order they were asked for; any other
  // input for other windows is dropped. Runs nest: an inner run's waiting
  // events go to the outer run when it ends.
  //
  // A top-level window is modal at the Qt level too, so other windows take no
  // input; a visible one is shown again for Qt to take the change. A child
  // window inside the main window cannot be: Qt makes only top-level windows
  // modal, so for it the filtering above is what keeps other windows out.
  int begin_modal(Window* window);
  void end_modal(int run);
  // Ends the innermost run.
  void end_modal();
  // The window of the innermost run, or nullptr.
  Window* modal() const;

  // Deletes every window; the application calls it before Qt goes away.
  void clear();

  // Drops every reference to `object`, which is being deleted (called by the
  // object itself).
  void forget(const WindowObject* object);

 private:
  // Raw pointers: forget() takes every deleted object out of these.
  struct MenuEntry {
    Window* window;
    WindowObject* item;
  };
  struct ModalState {
    int id;
    Window* window;
    std::vector<Event> deferred;
    bool made_modal;  // we set Qt's modality and take it back at the end
  };
  enum class Verdict { deliver, defer, drop };

  int deliver(const Event& event);
  int dispatch_to_manager(const Event& event);
  Verdict modal_verdict(const Event& event) const;
  bool deliverable(const Event& event) const;
  void end_run(std::size_t index);
  void forget_menu_item(const Window* window);
  void forget_tree(const WindowObject* root);
  void delete_closed();

  std::vector<std::unique_ptr<Window>> windows_;
  // Windows closed during an event; deleted when the outermost dispatch ends.
  std::vector<std::unique_ptr<Window>> closed_;
  std::vector<const Window*> closing_;  // getting -20 now
  std::vector<MenuEntry> menu_entries_;
  WindowObject* window_menu_ = nullptr;
  Window* front_ = nullptr;
  std::function<int()> exit_function_;
  std::vector<ModalState> modal_runs_;
  int last_run_ = 0;
  int depth_ = 0;  // dispatches under way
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

 private:
  int run_ = 0;
};

}  // namespace kit
