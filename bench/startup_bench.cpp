// Start-up time of dealertool and netplanner. First, in this process, the
// parts the time is spent in: load_field_labels, which the main window runs
// when it is made (its first call in a process and the median of ten more),
// and the reading of each language file the start-ups open (median of ten).
// Then, each in a fresh process started here, the time from exec to the first
// paint of each program's main window (startup_bench_dealer and
// startup_bench_netplanner, the programs' own start-up) beside that of an
// empty Qt main window (startup_bench_empty), in turn, median of ten each.
// Goal: each program takes at most twice the empty window's time.
//
// Usage: startup_bench [RUNS]. The children use the platform of
// QT_QPA_PLATFORM, offscreen when it is not set; every COM port of the
// children is a pseudo-terminal of this program, so no port fails.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "codeplug/edition.h"
#include "editor/edit_flow.h"
#include "editor/field_labels.h"
#include "editor/window_storage.h"
#include "kit/ui/application.h"
#include "services/messages.h"
#include "shell/dealer/dealer_hooks.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using MILLISECONDS = std::chrono::duration<double, std::milli>;

long long monotonic_ns() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The offscreen platform warns at every window it cannot raise.
void quiet_platform(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (text.startsWith(QStringLiteral("This plugin does not support"))) return;
  if (type != QtDebugMsg) std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

template <typename WORK>
double milliseconds_of(WORK work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return MILLISECONDS(std::chrono::steady_clock::now() - start).count();
}

// load_field_labels over the window file beside this program, after the
// reading of the language files; false when the window file cannot be read.
bool time_parts(int argc, char** argv, int runs) {
  qInstallMessageHandler(quiet_platform);
  kit::Application app(argc, argv);
  for (const char* file : {"w_dealer.en", "qpahlp_d.en", "qpaumd.en", "qpahlp_n.en", "qpaumn.en"}) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
      times.push_back(milliseconds_of([&] { kit::Storage::open(app.program_folder() / file); }));
    std::printf("reading %-12s %7.1f ms median of %d\n", file, median(times), runs);
  }
  auto storage = std::make_shared<const kit::Storage>(
      kit::Storage::open(app.program_folder() / "w_dealer.en"));
  if (storage->error() != kit::StorageError::none) {
    std::fprintf(stderr, "startup_bench: %s\n", storage->error_text().c_str());
    return false;
  }
  window_storage = storage;
  set_message_table(storage->messages());
  install_editor();
  set_edition(dealer_program_edition());
  const double first = milliseconds_of(load_field_labels);
  std::vector<double> later;
  for (int i = 0; i < runs; ++i) later.push_back(milliseconds_of(load_field_labels));
  std::printf("load_field_labels    %7.1f ms the first time in a process, %.1f ms median of %d more\n", first,
              median(later), runs);
  app.windows().clear();
  window_storage.reset();
  set_message_table(nullptr);
  return true;
}

// Milliseconds from the exec of `program` to the paint it reports; nothing
// when it reports none within 30 s.
std::optional<double> time_start(const fs::path& program) {
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
  const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, null, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, null, 2);
  std::string name = program.string();
  char* argv[] = {name.data(), nullptr};
  pid_t pid = -1;
  const long long start = monotonic_ns();
  const bool started = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  ::close(null);
  std::string line;
  char c = 0;
  pollfd p{out[0], POLLIN, 0};
  while (started && ::poll(&p, 1, 30000) > 0 && ::read(out[0], &c, 1) == 1 && c != '\n') line += c;
  ::close(out[0]);
  if (!started) return std::nullopt;
  ::kill(pid, SIGKILL);  // it has left already unless it hangs
  ::waitpid(pid, nullptr, 0);
  if (line.empty()) return std::nullopt;
  return static_cast<double>(std::atoll(line.c_str()) - start) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 10;
  if (runs < 1 || argc > 2) {
    std::fprintf(stderr, "usage: startup_bench [RUNS]   (RUNS from 1, default 10)\n");
    return 2;
  }
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const int pty = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (pty < 0 || ::grantpt(pty) != 0 || ::unlockpt(pty) != 0) {
    std::perror("startup_bench: pseudo-terminal");
    return 1;
  }
  for (const char* port : {"QPA_COM1", "QPA_COM2", "QPA_COM3", "QPA_COM4"}) ::setenv(port, ::ptsname(pty), 1);

  if (!time_parts(argc, argv, runs)) return 1;

  const fs::path folder = fs::read_symlink("/proc/self/exe").parent_path();
  struct PROGRAM {
    const char* name;
    fs::path path;
    std::vector<double> times;
  };
  std::vector<PROGRAM> programs = {{"dealertool", folder / "startup_bench_dealer", {}},
                                   {"netplanner", folder / "startup_bench_netplanner", {}},
                                   {"empty Qt window", folder / "startup_bench_empty", {}}};
  for (int i = 0; i < runs; ++i) {
    for (PROGRAM& program : programs) {
      const std::optional<double> ms = time_start(program.path);
      if (!ms) {
        std::fprintf(stderr, "startup_bench: %s reported no paint within 30 s (run it by hand to see why)\n",
                     program.path.c_str());
        return 1;
      }
      program.times.push_back(*ms);
    }
  }
  const double empty_ms = median(programs.back().times);
  std::printf("exec to the main window's first paint, median of %d (%s):\n", runs,
              std::getenv("QT_QPA_PLATFORM"));
  for (const PROGRAM& program : programs) {
    const double ms = median(program.times);
    if (&program == &programs.back())
      std::printf("  %-16s %7.1f ms\n", program.name, ms);
    else
      std::printf("  %-16s %7.1f ms  ratio %5.2f (goal: at most 2)\n", program.name, ms, ms / empty_ms);
  }
  ::close(pty);
  return 0;
}
