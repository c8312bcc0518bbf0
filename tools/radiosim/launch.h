#pragma once
// Starts the radiosim program for a test or a benchmark. It ends with its
// parent (--exit-with-parent); its first output line is the terminal's path.

#include <sys/types.h>

#include <string>
#include <vector>

struct RADIOSIM_PROCESS {
  pid_t pid = -1;    // -1 when it could not be started
  std::string path;  // empty when it printed no path within 5 s
};

RADIOSIM_PROCESS start_radiosim(const std::string& program,
                                const std::vector<std::string>& options);
