#pragma once
// The numeric items: a value with a range and a step in a bit field of one
// byte, of a 16-bit word stored high byte first, or in a 16-bit offset.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "codeplug/c_code.h"

// A value handed in as long, narrowed to the stored int; kept off INT_MIN so
// that every encoding may negate it.
inline int clamp_to_int(long v) {
  constexpr long limit = std::numeric_limits<int>::max();
  return static_cast<int>(std::clamp(v, -limit, limit));
}

// The initial value that stands for the minimum.
inline constexpr int INITIAL_MINIMUM = 32769;

class C_CODE_VALUE : public C_CODE {
 public:
  C_CODE_VALUE(CODEPLUG_CONTEXT* owner, int id, int minimum, int maximum, int step,
               unsigned mask, int initial = INITIAL_MINIMUM);

  long get_value() override { return decode(value); }
  void set_value(long v) override { value = encode(v); }
  bool validate(int report) override;
  CHECK_RESULT check_value(long v, int report) override;
  void get_range(long& min, long& max, long& step, int report) override;
  void set_default() override;
  void clear() override { value = 0; }
  void copy_from(const C_CODE& other) override;
  ITEM_CONTENT content() override { return value; }
  void put_content(const ITEM_CONTENT& held) override;
  int get_size(int flag) override;
  C_CODE_VALUE* as_value() override { return this; }

  // Stores v as the raw value, without any encoding.
  void assign_value(int v) { value = v; }
  int raw_value() const { return value; }

  int value;  // the raw bit-field value as in the image
  int minimum;
  int maximum;
  int step;
  unsigned mask;
  int shift;

 protected:
  // The value shown from the raw value, and back. Encoding items override both.
  virtual long decode(int raw) const { return raw; }
  virtual int encode(long shown) const { return clamp_to_int(shown); }
};

// A bit field of one byte; the item whose mask holds bit 0 moves the cursor on,
// so several items share a byte by reading it in turn.
class C_CODE_BYTE : public C_CODE_VALUE {
 public:
  using C_CODE_VALUE::C_CODE_VALUE;
  void read(C_IMAGE_CURSOR& cursor) override;
  void write(C_IMAGE_CURSOR& cursor) override;
  int get_size(int flag) override;
  // The value as get_value gives it.
  virtual int value_of() { return static_cast<int>(get_value()); }
};

// A byte field holding minus the value shown; limits are in shown (negative)
// terms, and a new item shows its minimum.
class C_CODE_BYTE_NEG : public C_CODE_BYTE {
 public:
  C_CODE_BYTE_NEG(CODEPLUG_CONTEXT* owner, int id, int minimum, int maximum, int step,
                  unsigned mask);

 protected:
  long decode(int raw) const override { return -static_cast<long>(raw); }
  int encode(long shown) const override;
};

// A bit field of a 16-bit word stored high byte first; the cursor moves one
// byte for bit 8 of the mask and one for bit 0.
class C_CODE_WORD : public C_CODE_VALUE {
 public:
  using C_CODE_VALUE::C_CODE_VALUE;
  void read(C_IMAGE_CURSOR& cursor) override;
  void write(C_IMAGE_CURSOR& cursor) override;
  int get_size(int flag) override;
};

// The position of a sub-section from the image base; 0 absent.
class C_CODE_OFFSET : public C_CODE_WORD {
 public:
  explicit C_CODE_OFFSET(CODEPLUG_CONTEXT* owner)
      : C_CODE_WORD(owner, NO_FIELD, 0, 0xFFFF, 1, 0xFFFF, 0xFFFF) {}
  int get_size(int) override { return 2; }
};

// `count` consecutive bytes, each an element item with the array's field
// number and limits. The array's own value (0..255) is all that validate tests.
class C_CODE_ARRAY : public C_CODE_VALUE {
 public:
  C_CODE_ARRAY(CODEPLUG_CONTEXT* owner, int id, int minimum, int maximum, int step, int count);

  // A run that does not fit before the end of the image is not read at all.
  void read(C_IMAGE_CURSOR& cursor) override;
  void write(C_IMAGE_CURSOR& cursor) override;
  void copy_from(const C_CODE& other) override;
  ITEM_CONTENT content() override;
  void put_content(const ITEM_CONTENT& held) override;
  int get_size(int) override { return count(); }

  int count() const { return static_cast<int>(elements_.size()); }
  // Element i, or nullptr outside the array.
  C_CODE_BYTE* element(int i);

 private:
  std::vector<C_CODE_BYTE> elements_;
};

// The type byte of a section: a wrong one sets the decode error flag.
class C_CODE_TYPE : public C_CODE_BYTE {
 public:
  C_CODE_TYPE(CODEPLUG_CONTEXT* owner, std::uint8_t type)
      : C_CODE_BYTE(owner, NO_FIELD, type, type, 0, 0xFF, type) {}
  CHECK_RESULT check_value(long v, int report) override;
};

// The checksum closing a section record: computed over the record, and the
// one found in (or written to) the image.
class C_CODE_CHECKSUM {
 public:
  virtual ~C_CODE_CHECKSUM() = default;
  // Takes the checksum of image[start, cursor) and the stored one at the cursor.
  virtual void read_checksum(std::size_t start, C_IMAGE_CURSOR& cursor) = 0;
  // Computes the checksum of image[start, cursor) and writes it at the cursor.
  virtual void write_checksum(std::size_t start, C_IMAGE_CURSOR& cursor) = 0;
  void start() {}
  // Takes both values from another checksum item.
  void assign_checksum(const C_CODE_CHECKSUM& other) {
    computed = other.computed;
    stored = other.stored;
  }
  long computed = 0;
  long stored = 0;

 protected:
  // The two operations for a checksum `width` bytes wide (1 or 2).
  void read_sum(std::size_t start, C_IMAGE_CURSOR& cursor, int width);
  void write_sum(std::size_t start, C_IMAGE_CURSOR& cursor, int width);
};

// A checksum item on a byte (WIDTH 1) or a word (WIDTH 2); its value is the
// computed checksum, and it is valid when the stored one agrees.
template <class BASE, int WIDTH>
class C_CODE_CHECKSUM_OF : public BASE, public C_CODE_CHECKSUM {
  static constexpr int all_bits = WIDTH == 1 ? 0xFF : 0xFFFF;

 public:
  explicit C_CODE_CHECKSUM_OF(CODEPLUG_CONTEXT* owner)
      : BASE(owner, NO_FIELD, 0, all_bits, 1, all_bits, 0) {}
  long get_value() override { return computed; }
  bool validate(int) override { return stored == computed; }
  CHECK_RESULT check_value(long v, int) override {
    return v == computed ? CHECK_VALID : CHECK_INVALID;
  }
  void copy_from(const C_CODE& other) override {
    if (const auto* o = dynamic_cast<const C_CODE_CHECKSUM_OF*>(&other)) assign_checksum(*o);
  }
  void read_checksum(std::size_t start, C_IMAGE_CURSOR& cursor) override {
    read_sum(start, cursor, WIDTH);
  }
  void write_checksum(std::size_t start, C_IMAGE_CURSOR& cursor) override {
    write_sum(start, cursor, WIDTH);
  }
};

class C_CODE_CHECKSUM8 : public C_CODE_CHECKSUM_OF<C_CODE_BYTE, 1> {
 public:
  using C_CODE_CHECKSUM_OF::C_CODE_CHECKSUM_OF;
};

class C_CODE_CHECKSUM16 : public C_CODE_CHECKSUM_OF<C_CODE_WORD, 2> {
 public:
  using C_CODE_CHECKSUM_OF::C_CODE_CHECKSUM_OF;
};

// Checksums over image bytes: the byte sum minus 0x55 (8 bits) or minus 0x5555 (16 bits).
std::uint8_t checksum8(std::span<const std::uint8_t> bytes);
std::uint16_t checksum16(std::span<const std::uint8_t> bytes);
