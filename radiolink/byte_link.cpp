#include "radiolink/byte_link.h"

#include <algorithm>
#include <cerrno>
#include <ctime>

namespace {

std::int64_t monotonic_us() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000;
}

void sleep_until(std::int64_t deadline_us) {
  timespec at{};
  at.tv_sec = deadline_us / 1'000'000;
  at.tv_nsec = (deadline_us % 1'000'000) * 1000;
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
  }
}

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
