/*
 * Runs the simulated line: arriving bytes wait in a multimap keyed by arrival time, get_byte hands
 * out only those whose time has come, and wait_until moves the simulated clock instead of
 * sleeping. Written bytes go to an attached radio, whose replies are scheduled as arrivals, or
 * else through echo and a frame assembler to on_frame.
 */
#include "sim_line.h"

#include <algorithm>

void SIM_LINE::wait_until(C_BYTE_LINK* port, std::int64_t deadline_us, int) {
  std::int64_t next = deadline_us;
  // The clock jumps to the earliest queued arrival or the deadline, whichever is sooner, and the
  // max keeps it from going backwards.
  if (port && !incoming_.empty()) next = std::min(next, incoming_.begin()->first);
  now_ = std::max(now_, next);
}

int SIM_LINE::put_byte(int byte) {
  const auto b = static_cast<std::uint8_t>(byte);
  sent.push_back(b);
  sent_at.push_back(now_);
  if (radio) {
    // The buffer is reused for each byte, so only this byte's replies are scheduled.
    sends_.clear();
    radio->take_byte(b, now_, sends_);
    for (const SIM_SEND& s : sends_) arrive(s.bytes, now_ + s.delay_us);
    return 1;
  }
  if (echo) arrive_now(std::span(&b, 1));
  if (outgoing_.take(b) == FRAME_ASSEMBLER::STEP::complete) {
    const std::vector<std::uint8_t> payload(outgoing_.payload().begin(), outgoing_.payload().end());
    const int opcode = outgoing_.opcode();
    outgoing_.reset();
    if (on_frame) on_frame(opcode, payload);
  }
  return 1;
}

int SIM_LINE::get_byte() {
  // A flooding line returns 0xFF on every read and spends flood_us each time, so a reader looping
  // on input still sees time pass.
  if (flood_us > 0) {
    now_ += flood_us;
    return 0xFF;
  }
  if (incoming_.empty() || incoming_.begin()->first > now_) return -1;
  const int b = incoming_.begin()->second;
  incoming_.erase(incoming_.begin());
  return b;
}

void SIM_LINE::arrive(std::span<const std::uint8_t> bytes, std::int64_t at_us,
                      std::int64_t gap_us) {
  for (std::uint8_t b : bytes) {
    incoming_.emplace(at_us, b);
    at_us += gap_us;
  }
}
