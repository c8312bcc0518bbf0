#pragma once
// Radio frames on the serial line:
//   header   high nibble: opcode when <= 14, else 0xF; low nibble: N when <= 14, else 0xF
//   opcode   when the opcode is above 14
//   N        two bytes, high first, when N is above 14
//   payload  N - 1 bytes, then a checksum byte, when N > 0
// N counts the payload and the checksum. The checksum is 0xFF minus the 8-bit
// sum of every earlier byte of the frame.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// The receiver keeps at most this many bytes of one frame.
inline constexpr int FRAME_MAX_BYTES = 261;

inline constexpr int RADIO_ACK = 5;  // the lone byte 0x50
inline constexpr int RADIO_NAK = 6;  // the lone byte 0x60

std::uint8_t frame_checksum(std::span<const std::uint8_t> bytes);

// The bytes of one frame. Without payload an opcode up to 14 is the lone
// header byte; a larger one still carries N = 1 and a checksum.
std::vector<std::uint8_t> build_frame(int opcode, std::span<const std::uint8_t> payload);

// Takes a frame byte by byte, as the receiver of either side of the line does.
class FRAME_ASSEMBLER {
 public:
  enum class STEP { more, complete, overflow };

  // overflow when FRAME_MAX_BYTES were already taken (the byte is dropped).
  STEP take(std::uint8_t byte);
  void reset() { *this = FRAME_ASSEMBLER{}; }

  int count() const { return count_; }
  // At least how many more bytes the frame needs (no more than it may still take).
  int bytes_missing() const;
  int opcode() const { return opcode_; }
  // True for a lone header byte, which has no checksum.
  bool single_byte() const { return count_ == 1; }
  bool checksum_ok() const;
  // The payload of a complete frame; empty when N is 0.
  std::span<const std::uint8_t> payload() const;

 private:
  enum class STATE { header, opcode, length_high, length_low, body };

  std::array<std::uint8_t, FRAME_MAX_BYTES> buffer_{};
  int count_ = 0;
  STATE state_ = STATE::header;
  int opcode_ = 0;
  int length_ = 0;  // N
  int body_ = 0;
  int header_length_ = 0;
  bool extended_length_ = false;
};
