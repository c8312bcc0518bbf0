/*
 * Out-of-line reads and writes of the image cursor, all high byte first. Each checks the room
 * before touching anything, so a failed call leaves position and buffer unchanged. Reads check
 * through fits(), which also raises the decode error flag; writes check through has(), which only
 * answers false.
 */
#include "codeplug/image_cursor.h"

#include <algorithm>

std::optional<std::uint8_t> C_IMAGE_CURSOR::read_byte() {
  auto b = peek_byte();
  if (b) ++position_;
  return b;
}

std::optional<std::uint16_t> C_IMAGE_CURSOR::read_word() {
  auto w = peek_word();
  if (w) position_ += 2;
  return w;
}

std::optional<std::uint32_t> C_IMAGE_CURSOR::read_long() {
  if (!fits(4)) return std::nullopt;
  std::uint32_t v = 0;
  // Shifts in one byte at a time: bytes 12 34 56 78 give 0x12345678.
  for (int i = 0; i < 4; ++i) v = v << 8 | image_[position_++];
  return v;
}

bool C_IMAGE_CURSOR::read_bytes(std::span<std::uint8_t> out) {
  if (!fits(out.size())) return false;
  std::copy_n(image_.begin() + static_cast<std::ptrdiff_t>(position_), out.size(), out.begin());
  position_ += out.size();
  return true;
}

bool C_IMAGE_CURSOR::write_byte(std::uint8_t value) {
  if (!poke_byte(value)) return false;
  ++position_;
  return true;
}

bool C_IMAGE_CURSOR::write_word(std::uint16_t value) {
  if (!poke_word(value)) return false;
  position_ += 2;
  return true;
}

bool C_IMAGE_CURSOR::write_long(std::uint32_t value) {
  // Checked before any byte is stored, so a write that would cross the end stores nothing.
  if (!has(4)) return false;
  for (int shift = 24; shift >= 0; shift -= 8)
    image_[position_++] = static_cast<std::uint8_t>(value >> shift);
  return true;
}

bool C_IMAGE_CURSOR::write_bytes(std::span<const std::uint8_t> bytes) {
  if (!has(bytes.size())) return false;
  std::copy(bytes.begin(), bytes.end(), image_.begin() + static_cast<std::ptrdiff_t>(position_));
  position_ += bytes.size();
  return true;
}
