#pragma once
// A serial line in simulated time. What the program sends is recorded and, when
// a simulated radio is attached, handed to it; otherwise the line echoes it and
// `on_frame` may answer each complete frame. Waiting jumps the clock to the
// next arriving byte or the deadline, so timeouts of seconds cost nothing.

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <vector>

#include "radiolink/byte_link.h"
#include "radiolink/frame.h"
#include "tools/radiosim/sim_radio.h"

class SIM_LINE : public C_BYTE_LINK, public C_LINK_CLOCK {
 public:
  std::int64_t now_us() override { return now_; }
  void wait_until(C_BYTE_LINK* port, std::int64_t deadline_us, int wanted) override;
  int put_byte(int byte) override;
  int get_byte() override;
  int take_status() override { return 0; }
  int set_line(int) override { return 0; }

  // Bytes that reach the program from at_us on, gap_us apart.
  void arrive(std::span<const std::uint8_t> bytes, std::int64_t at_us, std::int64_t gap_us = 0);
  void arrive_now(std::span<const std::uint8_t> bytes) { arrive(bytes, now_); }

  SIM_RADIO* radio = nullptr;
  bool echo = true;
  // Called with each frame the program sent (without a radio attached).
  std::function<void(int opcode, std::span<const std::uint8_t> payload)> on_frame;
  // A line that always has another byte: each read costs flood_us of time.
  std::int64_t flood_us = 0;

  std::vector<std::uint8_t> sent;
  std::vector<std::int64_t> sent_at;

 private:
  std::int64_t now_ = 0;
  std::multimap<std::int64_t, std::uint8_t> incoming_;  // equal times keep their order
  FRAME_ASSEMBLER outgoing_;
  std::vector<SIM_SEND> sends_;
};
