// netplanner: the network planner's program. It edits the network data of a
// codeplug and keeps it in network files; it talks to no radio.
#include <iostream>
#include <string_view>

#include "codeplug/edition.h"
#include "kit/ui/application.h"
#include "kit/ui/qt_user_port.h"
#include "netedition/network_hooks.h"
#include "services/user_port.h"
#include "shell/program_main.h"

namespace {

constexpr int DONE = 0;
constexpr int MISUSED = 2;

void print_usage(std::ostream& out) {
  out << "Usage: netplanner [OPTION]\n"
         "Without an option the network planner opens its main window: network data is\n"
         "loaded from network files (.net) or the default network, edited and saved.\n"
         "\n"
         "  -h, --help  show this help and exit\n"
         "\n"
         "Exit status: 0 done; 2 an unknown option or argument; 255 the program could\n"
         "not start (it said why).\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    const std::string_view option = argv[1];
    if (option == "-h" || option == "--help") {
      print_usage(std::cout);
      return DONE;
    }
    if (option.starts_with('-'))
      std::cerr << "netplanner: unknown option " << option << " (netplanner --help lists the options)\n";
    else
      std::cerr << "netplanner: " << option
                << ": no file is named on the command line; open it with File, Open (netplanner --help"
                   " lists the options)\n";
    return MISUSED;
  }
  // The edition decides which settings, language files and windows the
  // program reads, so it comes before anything else.
  set_edition(network_program_edition());
  kit::Application app(argc, argv);
  kit::QtUserPort messages;
  install_user_port(&messages);
  // -1 ends the process with status 255.
  const int status = program_main(app);
  install_user_port(nullptr);
  return status;
}
