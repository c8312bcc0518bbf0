#pragma once

#include <memory>
#include <vector>

#include "kit/ui/event.h"
#include "kit/ui/window_object.h"

namespace kit {

// Keeps the top-level windows that are running. Added windows belong to the
// manager; subtracting hands a window back without deleting it.
class WindowManager {
 public:
  ~WindowManager();

  // Shows the window and makes it the front one.
  Window* add(std::unique_ptr<Window> window);
  // nullptr when the window is not added.
  std::unique_ptr<Window> subtract(Window* window);
  bool is_added(const Window* window) const;
  std::size_t count() const { return windows_.size(); }

  // Hands the event to its target. A close request (-11) for a window removes
  // and deletes it once the current event is done. Returns the target's
  // answer, or -3 when no window is left.
  int dispatch(const Event& event);

  // Deletes every window; the application calls it before Qt goes away.
  void clear();

 private:
  void bury(std::unique_ptr<Window> window);

  std::vector<std::unique_ptr<Window>> windows_;
  // Windows closed during an event; deleted at the start of the next dispatch.
  std::vector<std::unique_ptr<Window>> closed_;
};

}  // namespace kit
