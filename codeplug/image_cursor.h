#pragma once
// A position in a codeplug image that knows where the image ends. Every item
// and section reads and writes through one; running past the end touches
// nothing outside the buffer (and, when reading, sets the decode error flag).
// Offsets in the image count from the start of the buffer (the image base).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// The program-wide decode error flag: once set, every read returns at once.
// Inline, as every item read asks for it.
inline int decode_error_flag = 0;
inline void set_decode_error() { decode_error_flag = 1; }
inline void clear_decode_error() { decode_error_flag = 0; }
inline int get_decode_error() { return decode_error_flag; }

class C_IMAGE_CURSOR {
 public:
  C_IMAGE_CURSOR() = default;
  explicit C_IMAGE_CURSOR(std::span<std::uint8_t> image, std::size_t position = 0)
      : image_(image), position_(position) {}

  std::size_t position() const { return position_; }
  std::span<std::uint8_t> image() const { return image_; }
  // A cursor of its own at `offset` from the image base.
  C_IMAGE_CURSOR at(std::size_t offset) const { return C_IMAGE_CURSOR(image_, offset); }
  bool has(std::size_t count) const {
    return position_ <= image_.size() && image_.size() - position_ >= count;
  }

  // Each read or write of `count` bytes either fits whole or leaves cursor and
  // buffer as they were; a read that does not fit also sets the decode error
  // flag, a write only answers false.
  std::optional<std::uint8_t> peek_byte() const;
  std::optional<std::uint8_t> read_byte();
  std::optional<std::uint16_t> peek_word() const;  // high byte first
  std::optional<std::uint16_t> read_word();
  std::optional<std::uint32_t> read_long();  // four bytes, high byte first
  bool read_bytes(std::span<std::uint8_t> out);

  bool write_byte(std::uint8_t value);
  bool poke_byte(std::uint8_t value);  // without advancing
  bool write_word(std::uint16_t value);
  bool poke_word(std::uint16_t value);
  bool write_long(std::uint32_t value);
  bool write_bytes(std::span<const std::uint8_t> bytes);

  bool skip(std::size_t count);

 private:
  bool fits(std::size_t count) const;

  std::span<std::uint8_t> image_;
  std::size_t position_ = 0;
};

// The accessors every item read and write goes through are defined here, so
// that they inline into the items.

inline bool C_IMAGE_CURSOR::fits(std::size_t count) const {
  if (has(count)) return true;
  set_decode_error();
  return false;
}

inline std::optional<std::uint8_t> C_IMAGE_CURSOR::peek_byte() const {
  if (!fits(1)) return std::nullopt;
  return image_[position_];
}

inline std::optional<std::uint16_t> C_IMAGE_CURSOR::peek_word() const {
  if (!fits(2)) return std::nullopt;
  return static_cast<std::uint16_t>(image_[position_] << 8 | image_[position_ + 1]);
}

inline bool C_IMAGE_CURSOR::poke_byte(std::uint8_t value) {
  if (!has(1)) return false;
  image_[position_] = value;
  return true;
}

inline bool C_IMAGE_CURSOR::poke_word(std::uint16_t value) {
  if (!has(2)) return false;
  image_[position_] = static_cast<std::uint8_t>(value >> 8);
  image_[position_ + 1] = static_cast<std::uint8_t>(value);
  return true;
}

inline bool C_IMAGE_CURSOR::skip(std::size_t count) {
  if (!fits(count)) return false;
  position_ += count;
  return true;
}
