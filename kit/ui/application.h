#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kit/ui/event_manager.h"
#include "kit/ui/window_manager.h"

class QApplication;
class QTranslator;

namespace kit {

// The kit's application object: Qt's application, the event queue, the window
// manager and the folders storage files are looked for in. One exists while
// the program runs.
class Application {
 public:
  // The program folder is where the program's own files are looked for; by
  // default the folder of the running executable.
  Application(int& argc, char** argv, std::filesystem::path program_folder = {});
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The running application, or nullptr.
  static Application* current();

  EventManager& events() { return events_; }
  WindowManager& windows() { return windows_; }

  // The current folder first, then the program's folder.
  const std::vector<std::filesystem::path>& search_folders() const { return folders_; }
  const std::filesystem::path& program_folder() const { return folders_[1]; }

  // Qt's own texts (the buttons of message boxes and the like) follow the
  // language code where Qt has a translation; returns false where it has none
  // and the texts stay English.
  bool set_language(std::string_view code);
  const std::string& language() const { return language_; }

  static void beep();
  // Lets Qt paint what waits to be painted, taking no input: for long work
  // that cannot return to the event loop.
  static void repaint_windows();

 private:
  std::unique_ptr<QApplication> qt_;
  std::unique_ptr<QTranslator> translator_;
  std::vector<std::filesystem::path> folders_;
  std::string language_ = "en";
  EventManager events_;
  WindowManager windows_;
};

}  // namespace kit
