// dealertool: the dealer's programmer.
#include <filesystem>
#include <optional>
#include <system_error>

#include "codeplug/edition.h"
#include "kit/ui/application.h"
#include "kit/ui/qt_user_port.h"
#include "services/user_port.h"
#include "shell/dealer/command_line.h"
#include "shell/dealer/dealer_hooks.h"
#include "shell/program_main.h"

namespace {

// The folder of the running executable, where its settings and language files
// live; empty when the system cannot say.
std::filesystem::path executable_folder() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : executable.parent_path();
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path folder = executable_folder();
  if (const std::optional<int> status = run_command_line(argc, argv, folder)) return *status;
  set_edition(dealer_program_edition());
  kit::Application app(argc, argv, folder);
  kit::QtUserPort messages;
  install_user_port(&messages);
  // -1 ends the process with status 255.
  const int status = program_main(app);
  install_user_port(nullptr);
  return status;
}
