#pragma once
// The byte pipe under the radio protocol, and the clock its waits run on.

#include <cstdint>

struct COMM_PORT;

class C_BYTE_LINK {
 public:
  virtual ~C_BYTE_LINK() = default;
  // 1 when the byte was accepted, else 0.
  virtual int put_byte(int byte) = 0;
  // The next received byte (0-255), or a negative value when nothing is waiting.
  // Never blocks.
  virtual int get_byte() = 0;
  // The status flags; every flag but 0x80 is cleared by taking them.
  virtual int take_status() = 0;
  virtual int set_line(int flag) = 0;
  // Returns when `wanted` bytes may be waiting (or at least one when fewer are
  // due), or after timeout_us. A link that cannot tell just sleeps a little, so
  // callers must test get_byte again.
  virtual void wait_input(std::int64_t timeout_us, int wanted);
};

class C_COMM_LINK : public C_BYTE_LINK {
 public:
  virtual COMM_PORT* driver_port() = 0;
};

// Time for the radio link's deadlines and pauses. The program uses the
// monotonic clock; tests substitute simulated time.
class C_LINK_CLOCK {
 public:
  virtual ~C_LINK_CLOCK() = default;
  virtual std::int64_t now_us() = 0;
  // Returns at deadline_us, or earlier when `port` (may be null) may have
  // input waiting; `wanted` is how many bytes the caller is waiting for.
  virtual void wait_until(C_BYTE_LINK* port, std::int64_t deadline_us, int wanted = 1) = 0;
};

// CLOCK_MONOTONIC; waits sleep in poll() on the port, or to the deadline.
C_LINK_CLOCK& monotonic_link_clock();
