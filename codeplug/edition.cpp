/*
 * Keeps the one edition the shared code reads, starting with, and falling back to, only the zero
 * record.
 */
#include "codeplug/edition.h"

namespace {

WINDOW_DEF no_windows[1] = {{}};

EDITION current{.windows = no_windows};

}  // namespace

void set_edition(const EDITION& edition) {
  current = edition;
  if (current.windows.empty()) {
    current = EDITION{};
    current.windows = no_windows;
  }
}

const EDITION& program_edition() { return current; }
