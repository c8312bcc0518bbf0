#include "services/busy.h"

#include "services/user_port.h"

namespace {
int count = 0;
}

void busy_begin() {
  if (count++ == 0) user_port().set_wait_cursor(true);
}

void busy_end() {
  if (count > 0) --count;
  if (count == 0) user_port().set_wait_cursor(false);
}

void busy_reset() {
  count = 0;
  user_port().set_wait_cursor(false);
}

int busy_count() { return count; }
