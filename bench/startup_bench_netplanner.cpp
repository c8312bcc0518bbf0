// netplanner's start-up up to the first paint of its main window: the
// program's own main, with FIRST_PAINT ending it there.
#include "bench/first_paint.h"
#include "codeplug/edition.h"
#include "kit/ui/application.h"
#include "kit/ui/qt_user_port.h"
#include "netedition/network_hooks.h"
#include "services/user_port.h"
#include "shell/main_window.h"
#include "shell/program_main.h"

int main(int argc, char** argv) {
  set_edition(network_program_edition());
  kit::Application app(argc, argv);
  kit::QtUserPort messages;
  install_user_port(&messages);
  const FIRST_PAINT end_at_paint([]() -> QWidget* { return main_window ? main_window->frame() : nullptr; });
  return program_main(app);
}
