#include "radiolink/byte_link.h"

#include <algorithm>

#include "radiolink/comm_driver.h"

namespace {

std::int64_t monotonic_us() { return comm_monotonic_us(); }
void sleep_until(std::int64_t deadline_us) { comm_sleep_until_us(deadline_us); }

class MONOTONIC_CLOCK final : public C_LINK_CLOCK {
 public:
  std::int64_t now_us() override { return monotonic_us(); }
  void wait_until(C_BYTE_LINK* port, std::int64_t deadline_us, int wanted) override {
    const std::int64_t left = deadline_us - monotonic_us();
    if (left <= 0) return;
    if (port)
      port->wait_input(left, wanted);
    else
      sleep_until(deadline_us);
  }
};

}  // namespace

void C_BYTE_LINK::wait_input(std::int64_t timeout_us, int) {
  sleep_until(monotonic_us() + std::min<std::int64_t>(timeout_us, 1000));
}

C_LINK_CLOCK& monotonic_link_clock() {
  static MONOTONIC_CLOCK clock;
  return clock;
}
