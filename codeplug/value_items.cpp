/*
 * Reads and writes numeric items against a codeplug image through a cursor. Each item keeps the
 * raw bit-field value with its limits, mask and shift, and get_value and set_value turn it into
 * the shown value through decode and encode. Byte and word items share a byte by masking, and only
 * the item whose mask covers a byte's lowest bit moves the cursor past that byte. Once the decode
 * error flag is set, reads leave items alone, while writes ignore that flag. Checksum items sum
 * the record bytes from a start offset up to the cursor, so they are handled with the cursor at
 * the checksum.
 */
#include "codeplug/value_items.h"

#include <bit>

#include "codeplug/depend_list.h"
#include "services/fatal_error.h"

// The shift is the count of zero bits below the mask, so a mask of 0x70 gives shift 4 and raw
// values 0..7. An initial of INITIAL_MINIMUM stores the minimum as the raw value, without encode.
C_CODE_VALUE::C_CODE_VALUE(CODEPLUG_CONTEXT* owner, int id, int minimum, int maximum, int step,
                           unsigned mask, int initial)
    : C_CODE(id, owner),
      value(initial == INITIAL_MINIMUM ? minimum : initial),
      minimum(minimum),
      maximum(maximum),
      step(step),
      mask(mask),
      shift(mask ? std::countr_zero(mask) : 0) {
  // A zero mask would leave the item with no bits, so it ends the program.
  if (mask == 0) fatal_error("C_CODE", 478);
}

bool C_CODE_VALUE::validate(int report) { return check_value(get_value(), report) == CHECK_VALID; }

// The value must first lie in the item's fixed limits, then in the range get_range gives, which a
// subclass may narrow. Steps count from that range's low end, so with low 0 and step 5 a value of
// 12 is invalid. With report set, the result is reported on the item's field even when it is
// valid.
CHECK_RESULT C_CODE_VALUE::check_value(long v, int report) {
  CHECK_RESULT result;
  if (v < minimum || v > maximum) {
    result = CHECK_INVALID;
  } else {
    long lo = minimum, hi = maximum, grid = step;
    get_range(lo, hi, grid, report);
    if (v < lo || v > hi)
      result = CHECK_DEPENDENT_RANGE;
    else  // a step of 0 or less means no grid
      result = grid <= 0 || (v - lo) % grid == 0 ? CHECK_VALID : CHECK_INVALID;
  }
  if (report) report_field_error(result, get_id());
  return result;
}

void C_CODE_VALUE::get_range(long& min, long& max, long& grid, int) {
  min = minimum;
  max = maximum;
  grid = step;
}

void C_CODE_VALUE::set_default() {
  // The default is the low end of the possibly narrowed range, passed through set_value so that
  // encoding items store it encoded.
  long lo = minimum, hi = maximum, grid = step;
  get_range(lo, hi, grid, 0);
  set_value(lo);
}

void C_CODE_VALUE::copy_from(const C_CODE& other) {
  // Only another value item is copied, raw value to raw value, with no encoding or range check.
  if (const auto* o = other.as_value()) value = o->value;
}

void C_CODE_VALUE::put_content(const ITEM_CONTENT& held) {
  if (const int* raw = std::get_if<int>(&held)) value = *raw;
}

// The base item has no size of its own and ends the program here; the byte, word and array items
// override it.
int C_CODE_VALUE::get_size(int) { fatal_error("c_code", 1220); }

void C_CODE_BYTE::read(C_IMAGE_CURSOR& cursor) {
  if (get_decode_error()) return;
  // With no byte left, the value and the cursor stay as they were.
  const auto byte = cursor.peek_byte();
  if (!byte) return;
  // Example: mask 0x7F on byte 0xC5 gives 0x45, and mask 0x80 on the same byte gives 1.
  value = static_cast<int>((*byte & mask) >> shift);
  // Only the item holding bit 0 advances, so items sharing a byte must be read with that item
  // last.
  if (mask & 1) cursor.skip(1);
}

void C_CODE_BYTE::write(C_IMAGE_CURSOR& cursor) {
  if (!cursor.has(1)) return;  // encoding never touches the decode error flag
  const auto old = cursor.peek_byte();
  if (!old) return;
  // Bits outside the mask keep the old byte: mask 0x0F with value 3 over 0xA7 writes 0xA3. Value
  // bits beyond the mask are dropped.
  const unsigned bits = (mask & (static_cast<unsigned>(value) << shift)) | (~mask & *old);
  cursor.poke_byte(static_cast<std::uint8_t>(bits));
  if (mask & 1) cursor.skip(1);
}

int C_CODE_BYTE::get_size(int) { return (mask & 1) ? 1 : 0; }

C_CODE_BYTE_NEG::C_CODE_BYTE_NEG(CODEPLUG_CONTEXT* owner, int id, int minimum, int maximum,
                                 int step, unsigned mask)
    : C_CODE_BYTE(owner, id, minimum, maximum, step, mask) {
  // Through encode, a minimum of -10 is stored as raw 10.
  set_value(minimum);
}

int C_CODE_BYTE_NEG::encode(long shown) const { return -clamp_to_int(shown); }

namespace {

// A field in the high byte alone needs only that byte, which may be the last
// of the image.
bool high_byte_only(unsigned mask) { return (mask & 0xFF) == 0; }

std::optional<std::uint16_t> peek_field(const C_IMAGE_CURSOR& cursor, unsigned mask) {
  // A high-byte-only field is read from one byte and placed in the high half, so the same mask and
  // shift apply and the low byte reads as 0.
  if (!high_byte_only(mask)) return cursor.peek_word();
  const auto high = cursor.peek_byte();
  if (!high) return std::nullopt;
  return static_cast<std::uint16_t>(*high << 8);
}

}  // namespace

void C_CODE_WORD::read(C_IMAGE_CURSOR& cursor) {
  if (get_decode_error()) return;
  const auto raw = peek_field(cursor, mask);
  if (!raw) return;
  value = static_cast<int>((*raw & mask) >> shift);
  // The cursor moves 0, 1 or 2 bytes, one for each of bits 8 and 0 that the mask holds: 0x1FFF
  // moves two bytes, 0xE000 none.
  cursor.skip(static_cast<std::size_t>(get_size(0)));
}

void C_CODE_WORD::write(C_IMAGE_CURSOR& cursor) {
  if (!cursor.has(high_byte_only(mask) ? 1 : 2)) return;
  const auto old = peek_field(cursor, mask);
  if (!old) return;
  const unsigned raw = (*old & ~mask) | (mask & (static_cast<unsigned>(value) << shift));
  const bool poked = high_byte_only(mask) ? cursor.poke_byte(static_cast<std::uint8_t>(raw >> 8))
                                          : cursor.poke_word(static_cast<std::uint16_t>(raw));
  // The cursor moves only after a successful poke.
  if (poked) cursor.skip(static_cast<std::size_t>(get_size(0)));
}

int C_CODE_WORD::get_size(int) { return ((mask >> 8) & 1) + (mask & 1); }

// Each element is a whole-byte item, so reading or writing one moves the cursor one byte. A
// negative count gives an empty array.
C_CODE_ARRAY::C_CODE_ARRAY(CODEPLUG_CONTEXT* owner, int id, int minimum, int maximum, int step,
                           int count)
    : C_CODE_VALUE(owner, id, 0, 255, 1, 0xFF),
      elements_(static_cast<std::size_t>(std::max(count, 0)),
                C_CODE_BYTE(owner, id, minimum, maximum, step, 0xFF)) {}

C_CODE_BYTE* C_CODE_ARRAY::element(int i) {
  return i >= 0 && i < count() ? &elements_[static_cast<std::size_t>(i)] : nullptr;
}

void C_CODE_ARRAY::read(C_IMAGE_CURSOR& cursor) {
  if (get_decode_error()) return;
  // A run that would pass the image end is not read in part; the decode error flag is set instead.
  if (!cursor.has(elements_.size())) {
    set_decode_error();
    return;
  }
  for (auto& e : elements_) e.read(cursor);
}

void C_CODE_ARRAY::write(C_IMAGE_CURSOR& cursor) {
  // A run that does not fit is not written, and no error is set.
  if (!cursor.has(elements_.size())) return;
  for (auto& e : elements_) e.write(cursor);
}

void C_CODE_ARRAY::copy_from(const C_CODE& other) {
  const auto* o = dynamic_cast<const C_CODE_ARRAY*>(&other);
  if (!o) return;
  // Only the shorter count is copied; further elements keep their values.
  const std::size_t n = std::min(elements_.size(), o->elements_.size());
  for (std::size_t i = 0; i < n; ++i) elements_[i].copy_from(o->elements_[i]);
}

ITEM_CONTENT C_CODE_ARRAY::content() {
  std::vector<int> raw;
  raw.reserve(elements_.size());
  for (const auto& e : elements_) raw.push_back(e.value);
  return raw;
}

void C_CODE_ARRAY::put_content(const ITEM_CONTENT& held) {
  const auto* raw = std::get_if<std::vector<int>>(&held);
  if (!raw) return;
  // A shorter vector leaves the remaining elements as they were.
  const std::size_t n = std::min(elements_.size(), raw->size());
  for (std::size_t i = 0; i < n; ++i) elements_[i].value = (*raw)[i];
}

CHECK_RESULT C_CODE_TYPE::check_value(long v, int) {
  // The type must equal its single allowed value; any other sets the decode error flag. The report
  // flag is not used.
  if (v == minimum) return CHECK_VALID;
  set_decode_error();
  return CHECK_INVALID;
}

namespace {

// The byte sum of `bytes` minus `bias`, kept to `bits`.
unsigned sum_minus(std::span<const std::uint8_t> bytes, unsigned bias, unsigned bits) {
  unsigned sum = 0;
  for (auto b : bytes) sum += b;
  // Unsigned arithmetic wraps below zero before the mask: bytes 0x10 and 0x20 sum to 0x30, and
  // 0x30 - 0x55 kept to 8 bits is 0xDB.
  return (sum - bias) & bits;
}

unsigned checksum_of(std::span<const std::uint8_t> bytes, int width) {
  return width == 1 ? checksum8(bytes) : checksum16(bytes);
}

std::span<const std::uint8_t> record(const C_IMAGE_CURSOR& cursor, std::size_t start) {
  const auto image = cursor.image();
  // The record ends at the cursor, clipped to the image; a start past that end gives an empty
  // record.
  const std::size_t end = std::min(cursor.position(), image.size());
  return start <= end ? image.subspan(start, end - start) : std::span<const std::uint8_t>();
}

}  // namespace

std::uint8_t checksum8(std::span<const std::uint8_t> bytes) {
  return static_cast<std::uint8_t>(sum_minus(bytes, 0x55, 0xFF));
}

std::uint16_t checksum16(std::span<const std::uint8_t> bytes) {
  return static_cast<std::uint16_t>(sum_minus(bytes, 0x5555, 0xFFFF));
}

void C_CODE_CHECKSUM::read_sum(std::size_t start, C_IMAGE_CURSOR& cursor, int width) {
  if (get_decode_error()) return;
  std::optional<long> found;
  if (width == 1) {
    if (auto b = cursor.peek_byte()) found = *b;
  } else if (auto w = cursor.peek_word()) {
    found = *w;
  }
  // With no stored checksum left in the image, computed, stored and the cursor are all left as
  // they were.
  if (!found) return;
  computed = checksum_of(record(cursor, start), width);
  stored = *found;
  cursor.skip(static_cast<std::size_t>(width));
}

void C_CODE_CHECKSUM::write_sum(std::size_t start, C_IMAGE_CURSOR& cursor, int width) {
  // The checksum covers the record up to the cursor, so it is taken before the checksum itself is
  // written.
  computed = checksum_of(record(cursor, start), width);
  stored = computed;
  if (width == 1)
    cursor.write_byte(static_cast<std::uint8_t>(computed));
  else
    cursor.write_word(static_cast<std::uint16_t>(computed));
}
