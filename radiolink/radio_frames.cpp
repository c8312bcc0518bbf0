// The link object, and sending and receiving one frame.
#include "radiolink/radio_link.h"
#include "services/c_error.h"

namespace {

constexpr std::int64_t MS = 1000;
// Once a frame has begun, at most this long may pass between two bytes.
constexpr int INTER_BYTE_GAP_MS = 1001;

void record(int category, int code) { last_error.set(category, code); }

}  // namespace

C_RADIO_LINK::C_RADIO_LINK() : clock_(&monotonic_link_clock()) {}

C_RADIO_LINK::~C_RADIO_LINK() = default;

long C_RADIO_LINK::seek(long address) {
  current_address_ = address;
  return current_address_;
}

C_BYTE_LINK* C_RADIO_LINK::set_port(C_BYTE_LINK* port) {
  port_ = port;
  return port_;
}

void C_RADIO_LINK::set_progress_callback(PROGRESS_CALLBACK callback) {
  progress_ = std::move(callback);
}

void C_RADIO_LINK::pause_more_than(int ms) {
  const std::int64_t end = clock_->now_us() + ms * MS;
  while (clock_->now_us() <= end) clock_->wait_until(nullptr, end + 1);
}

// Throws away what is waiting. A line that keeps sending would never let
// "until nothing is waiting" end, so the drain also ends after one byte gap.
void C_RADIO_LINK::drain() {
  const std::int64_t end = clock_->now_us() + INTER_BYTE_GAP_MS * MS;
  while (port_->get_byte() >= 0 && clock_->now_us() <= end) {
  }
}

FRAME_RESULT C_RADIO_LINK::send_frame(int opcode, std::span<const std::uint8_t> payload) {
  if (!port_) {
    record(ERROR_CATEGORY_RADIO, RADIO_ERROR_NO_PORT);
    return FRAME_NO_PORT;
  }
  pause_more_than(2);
  drain();
  for (std::uint8_t b : build_frame(opcode, payload)) port_->put_byte(b);

  // The line echoes what was sent; its content is not compared.
  int echo_opcode = 0;
  const int n = static_cast<int>(payload.size());
  const FRAME_RESULT echo = receive_frame(echo_opcode, nullptr, 5 * n + 500);
  if (echo == FRAME_TIMEOUT) {
    record(ERROR_CATEGORY_RADIO, RADIO_ERROR_NO_ECHO);
    return FRAME_NO_ECHO;
  }
  return echo;
}

FRAME_RESULT C_RADIO_LINK::receive_frame(int& opcode, std::vector<std::uint8_t>* payload,
                                         int timeout_ms) {
  std::int64_t deadline = clock_->now_us() + (timeout_ms + 1) * MS;
  if (!port_) {
    record(ERROR_CATEGORY_RADIO, RADIO_ERROR_NO_PORT);
    return FRAME_NO_PORT;
  }
  FRAME_ASSEMBLER frame;
  bool complete = false;
  bool overflow = false;
  for (;;) {
    const int b = port_->get_byte();
    if (b < 0) {
      if (clock_->now_us() > deadline) break;
      clock_->wait_until(port_, deadline + 1, frame.bytes_missing());
      continue;
    }
    const FRAME_ASSEMBLER::STEP step = frame.take(static_cast<std::uint8_t>(b));
    if (step == FRAME_ASSEMBLER::STEP::overflow) {
      overflow = true;
      break;
    }
    deadline = clock_->now_us() + INTER_BYTE_GAP_MS * MS;
    if (step == FRAME_ASSEMBLER::STEP::complete) {
      complete = true;
      break;
    }
  }

  if (!complete) {
    if (overflow || frame.count() >= FRAME_MAX_BYTES) {
      record(ERROR_CATEGORY_RADIO, RADIO_ERROR_OVERFLOW);
      return FRAME_OVERFLOW;
    }
    if (frame.count() == 0) {
      record(ERROR_CATEGORY_RADIO, RADIO_ERROR_TIMEOUT);
      return FRAME_TIMEOUT;
    }
    drain();
    record(ERROR_CATEGORY_RADIO, RADIO_ERROR_INCOMPLETE);
    return FRAME_INCOMPLETE;
  }
  if (!frame.checksum_ok()) {
    record(ERROR_CATEGORY_RADIO, RADIO_ERROR_CHECKSUM);
    return FRAME_BAD_CHECKSUM;
  }
  opcode = frame.opcode();
  if (payload) payload->assign(frame.payload().begin(), frame.payload().end());
  return FRAME_OK;
}
