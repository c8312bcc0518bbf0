#include "shell/dealer/command_line.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <string_view>

#include "alignment/access_password.h"

namespace {

constexpr std::string_view PROGRAM = "dealertool";
constexpr std::string_view SET_PASSWORD = "--set-access-password";

void print_usage(std::ostream& out) {
  out << "Usage: dealertool [OPTION]\n"
         "Without an option the dealer's programmer opens its main window.\n"
         "\n"
         "  --set-access-password  read the access password of the alignment windows\n"
         "                         from standard input (one line; an empty line removes\n"
         "                         the password), store it in "
      << ACCESS_PASSWORD_FILE
      << " beside the program\n"
         "                         and exit without opening a window. On a terminal\n"
         "                         it is asked twice and not shown.\n"
         "  -h, --help             show this help and exit\n"
         "\n"
         "Exit status: 0 done; 1 the password was not stored (the setting is unchanged);\n"
         "2 an unknown option; 255 the program could not start (it said why).\n";
}

// The terminal's settings while its echo is off, for the signal handler.
termios saved_terminal{};

void restore_terminal_and_die(int signal_number) {
  ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_terminal);
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

// Keeps the terminal from showing what is typed for as long as it lives,
// also when the user breaks off with Ctrl-C.
class HIDDEN_ECHO {
 public:
  HIDDEN_ECHO() {
    if (::tcgetattr(STDIN_FILENO, &saved_terminal) != 0) return;
    termios quiet = saved_terminal;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    quiet.c_lflag |= ECHONL;
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP})
      ::signal(signal_number, restore_terminal_and_die);
    active_ = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
  }
  ~HIDDEN_ECHO() {
    if (active_) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_terminal);
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP}) ::signal(signal_number, SIG_DFL);
  }
  HIDDEN_ECHO(const HIDDEN_ECHO&) = delete;
  HIDDEN_ECHO& operator=(const HIDDEN_ECHO&) = delete;

 private:
  bool active_ = false;
};

// Overwrites a text that held a password before it is freed.
void forget(std::string& text) {
  std::fill(text.begin(), text.end(), '\0');
  text.clear();
}

// One line of standard input without its line end; false when there is none.
bool read_line(std::string& line) {
  if (!std::getline(std::cin, line)) return false;
  if (line.ends_with('\r')) line.pop_back();
  return true;
}

int fail(std::string_view why) {
  std::cerr << PROGRAM << ": the access password was not stored: " << why << '\n';
  return COMMAND_FAILED;
}

// A person at a terminal types it twice, unseen; a script gives one line.
int set_access_password(const std::filesystem::path& folder) {
  std::string password;
  if (::isatty(STDIN_FILENO)) {
    std::string again;
    bool read = false;
    {
      const HIDDEN_ECHO hidden;
      std::cerr << "New access password (empty for none): " << std::flush;
      read = read_line(password);
      if (read) {
        std::cerr << "The same again: " << std::flush;
        read = read_line(again);
      }
    }
    const bool same = password == again;
    forget(again);
    if (!read) return fail("the input ended before the password was given twice");
    if (!same) {
      forget(password);
      return fail("the two entries differ");
    }
  } else if (!read_line(password)) {
    return fail("standard input holds no line");
  }
  const bool removed = password.empty();
  const std::string why = write_access_password(folder, password);
  forget(password);
  if (!why.empty()) return fail(why);
  if (removed)
    std::cout << PROGRAM << ": the access password is removed: the alignment windows open without one\n";
  else
    std::cout << PROGRAM << ": the access password is stored in " << (folder / ACCESS_PASSWORD_FILE).string()
              << '\n';
  return COMMAND_DONE;
}

}  // namespace

std::optional<int> run_command_line(int argc, char** argv, const std::filesystem::path& program_folder) {
  if (argc < 2) return std::nullopt;
  const std::string_view option = argv[1];
  if (option == "-h" || option == "--help") {
    print_usage(std::cout);
    return COMMAND_DONE;
  }
  if (option != SET_PASSWORD) {
    std::cerr << PROGRAM << ": unknown option " << option << " (dealertool --help lists the options)\n";
    return COMMAND_MISUSED;
  }
  if (argc > 2) {
    std::cerr << PROGRAM << ": " << SET_PASSWORD
              << " takes no value: the password is read from standard input\n";
    return COMMAND_MISUSED;
  }
  if (program_folder.empty()) return fail("the program's folder cannot be found");
  return set_access_password(program_folder);
}
