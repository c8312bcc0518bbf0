#pragma once
// A pseudo-terminal for the driver tests: the test holds the far end, and the
// port under test opens the near end as COM port index + 1 through $QPA_COMn.

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

class PTY_PAIR {
 public:
  explicit PTY_PAIR(int port_index) : variable_("QPA_COM" + std::to_string(port_index + 1)) {
    far = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (far < 0 || grantpt(far) != 0 || unlockpt(far) != 0) {
      ADD_FAILURE() << "no pseudo-terminal could be made: these tests need /dev/ptmx and a mounted "
                       "/dev/pts";
      return;
    }
    path = ptsname(far);
    termios t{};
    if (tcgetattr(far, &t) == 0) {
      cfmakeraw(&t);
      tcsetattr(far, TCSANOW, &t);
    }
    setenv(variable_.c_str(), path.c_str(), 1);
  }
  ~PTY_PAIR() {
    close_far();
    unsetenv(variable_.c_str());
  }
  PTY_PAIR(const PTY_PAIR&) = delete;
  PTY_PAIR& operator=(const PTY_PAIR&) = delete;

  void close_far() {
    if (far >= 0) ::close(far);
    far = -1;
  }

  // Reads what the port sent, waiting up to a second for it to come through.
  std::string read_far(std::size_t n) {
    std::string got;
    for (int turn = 0; turn < 100 && got.size() < n; ++turn) {
      pollfd p{far, POLLIN, 0};
      if (poll(&p, 1, 10) <= 0) continue;
      char buffer[256];
      const ssize_t r = ::read(far, buffer, sizeof buffer);
      if (r > 0) got.append(buffer, static_cast<std::size_t>(r));
    }
    return got;
  }

  int far = -1;
  std::string path;

 private:
  std::string variable_;
};
