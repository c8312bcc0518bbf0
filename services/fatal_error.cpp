#include "services/fatal_error.h"

#include <cstdio>
#include <cstdlib>

#include "services/busy.h"
#include "services/format.h"
#include "services/user_port.h"

void fatal_error(const char* source_file, int line) {
  const std::string info = format_message("%s, %d", {source_file, line});
  // Also on standard error, so the place survives when no window can be shown.
  std::fprintf(stderr, "fatal error: %s\n", info.c_str());
  busy_reset();
  user_port().show_fatal_window(info);
  std::exit(-1);
}
