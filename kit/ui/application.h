#pragma once

#include <memory>

#include "kit/ui/event_manager.h"
#include "kit/ui/window_manager.h"

class QApplication;

namespace kit {

// The kit's application object: Qt's application, the event queue and the
// window manager. One exists while the program runs.
class Application {
 public:
  Application(int& argc, char** argv);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The running application, or nullptr.
  static Application* current();

  EventManager& events() { return events_; }
  WindowManager& windows() { return windows_; }

 private:
  std::unique_ptr<QApplication> qt_;
  EventManager events_;
  WindowManager windows_;
};

}  // namespace kit
