/*
 * Encodes and decodes the frames laid out in frame.h. build_frame writes the header, any opcode
 * and length bytes, the payload and the checksum in one pass. FRAME_ASSEMBLER takes the same bytes
 * one at a time, moving through the states header, opcode, length_high, length_low and body. It
 * records where the header ends, so payload() and checksum_ok() can read the buffer once take()
 * reports complete. bytes_missing tells a reader how many more bytes to wait for, and reset() must
 * run before the next frame is taken.
 */
#include "radiolink/frame.h"

#include <algorithm>

std::uint8_t frame_checksum(std::span<const std::uint8_t> bytes) {
  std::uint8_t sum = 0;
  for (std::uint8_t b : bytes) sum = static_cast<std::uint8_t>(sum + b);
  // The sum wraps at 256, so every byte of a frame, checksum included, adds to 0xFF. Example: 0x12
  // and 0x34 sum to 0x46, giving checksum 0xB9.
  return static_cast<std::uint8_t>(0xFF - sum);
}

std::vector<std::uint8_t> build_frame(int opcode, std::span<const std::uint8_t> payload) {
  const int n = static_cast<int>(payload.size());
  // Example: opcode 0x10 with no payload gives N = 1, so the frame is 0xF1, 0x10 and checksum
  // 0xFE. Opcode 5 with no payload is the lone byte 0x50.
  const int length = n > 0 ? n + 1 : (opcode <= 14 ? 0 : 1);
  std::vector<std::uint8_t> frame;
  frame.reserve(static_cast<std::size_t>(n) + 5);
  frame.push_back(static_cast<std::uint8_t>(((opcode <= 14 ? opcode : 0xF) << 4) |
                                            (length <= 14 ? length : 0xF)));
  if (opcode > 14) frame.push_back(static_cast<std::uint8_t>(opcode));
  // N of 15 or more uses the extension. 20 payload bytes make N = 21, written as 0x00, 0x15 after
  // the header.
  if (length > 14) {
    frame.push_back(static_cast<std::uint8_t>(length >> 8));
    frame.push_back(static_cast<std::uint8_t>(length));
  }
  if (length > 0) {
    frame.insert(frame.end(), payload.begin(), payload.end());
    // The checksum covers every byte already in the frame, header and extension bytes included.
    frame.push_back(frame_checksum(frame));
  }
  return frame;
}

FRAME_ASSEMBLER::STEP FRAME_ASSEMBLER::take(std::uint8_t b) {
  // The check comes before the store, so the buffer never holds more than FRAME_MAX_BYTES.
  if (count_ >= FRAME_MAX_BYTES) return STEP::overflow;
  buffer_[static_cast<std::size_t>(count_++)] = b;
  // What follows the header: opcode byte, length bytes, then the body.
  const auto after_opcode = [this] {
    if (extended_length_) {
      state_ = STATE::length_high;
      return STEP::more;
    }
    header_length_ = count_;
    state_ = STATE::body;
    return length_ == 0 ? STEP::complete : STEP::more;
  };
  switch (state_) {
    case STATE::header: {
      opcode_ = b >> 4;
      length_ = b & 0x0F;
      extended_length_ = length_ > 14;
      if (opcode_ > 14) {
        state_ = STATE::opcode;
        return STEP::more;
      }
      return after_opcode();
    }
    case STATE::opcode: opcode_ = b; return after_opcode();
    case STATE::length_high:
      length_ = b << 8;
      state_ = STATE::length_low;
      return STEP::more;
    case STATE::length_low:
      length_ += b;
      header_length_ = count_;
      state_ = STATE::body;
      return length_ == 0 ? STEP::complete : STEP::more;
    // Completes when the body count reaches N; the last body byte is the checksum.
    case STATE::body: return ++body_ >= length_ ? STEP::complete : STEP::more;
  }
  return STEP::more;
}

int FRAME_ASSEMBLER::bytes_missing() const {
  // In length_high both length bytes are still due, and in body the rest of N. Example: 5 of N =
  // 21 body bytes taken gives 16, clamped to at least 1 and to the room left.
  int missing = 1;
  switch (state_) {
    case STATE::header:
    case STATE::opcode:
    case STATE::length_low: missing = 1; break;
    case STATE::length_high: missing = 2; break;
    case STATE::body: missing = length_ - body_; break;
  }
  return std::clamp(missing, 1, FRAME_MAX_BYTES + 1 - count_);
}

bool FRAME_ASSEMBLER::checksum_ok() const {
  // Nothing taken, or a lone header byte, has no checksum to compare.
  if (count_ <= 1) return true;
  const auto bytes = std::span<const std::uint8_t>(buffer_).first(static_cast<std::size_t>(count_));
  return frame_checksum(bytes.first(bytes.size() - 1)) == bytes.back();
}

std::span<const std::uint8_t> FRAME_ASSEMBLER::payload() const {
  // N = 0 carries nothing, also when extension bytes came before it.
  if (length_ == 0 || count_ < header_length_ + length_) return {};
  // Skips the checksum, so the span holds the N - 1 bytes that follow the header.
  return std::span<const std::uint8_t>(buffer_).subspan(static_cast<std::size_t>(header_length_),
                                                        static_cast<std::size_t>(length_ - 1));
}
