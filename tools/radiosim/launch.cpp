/*
 * Spawns radiosim with its standard output on a pipe and reads back its first line, the terminal's
 * path.
 */
#include "tools/radiosim/launch.h"

#include <poll.h>
#include <spawn.h>
#include <unistd.h>

extern char** environ;

RADIOSIM_PROCESS start_radiosim(const std::string& program,
                                const std::vector<std::string>& options) {
  RADIOSIM_PROCESS sim;
  int out[2];
  // Without a pipe the default pid of -1 reports failure.
  if (pipe(out) != 0) return sim;
  std::vector<std::string> args{program, "--exit-with-parent"};
  args.insert(args.end(), options.begin(), options.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  // The child keeps only the write end, as its standard output.
  posix_spawn_file_actions_addclose(&actions, out[0]);
  if (posix_spawn(&sim.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) sim.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  // With the write end closed here, read sees end of file once the child closes its output.
  close(out[1]);
  char c = 0;
  pollfd p{out[0], POLLIN, 0};
  // Stops at the newline, end of file, an error or 5 s without a byte; a failed spawn reads
  // nothing.
  while (sim.pid > 0 && poll(&p, 1, 5000) > 0 && read(out[0], &c, 1) == 1 && c != '\n')
    sim.path += c;
  close(out[0]);
  return sim;
}
