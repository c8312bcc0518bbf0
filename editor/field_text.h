#pragma once
// How the field bindings turn item values into the texts and numbers of
// their fields and back, and into printed text: plain functions of the value,
// the field and its kind, so a window only moves what they give.

#include <cstdint>
#include <string>
#include <string_view>

// What the item of a field holds as it is shown.
// Integers of fields 290 and 291 show their value + 2.
int display_offset(int field);
// Fixed-point fields hold value x divisor: 4, 10 or 40 (1 for any other field).
int fixed_point_divisor(int field);
// Digits a binary or hex byte shows (radix 2 or 16).
int byte_width(int field, int radix);

// Entries in item units. Anything that is no value of the field, a value
// beyond 32 bits among it, gives UNTAKEN_ENTRY, which no item takes.
inline constexpr std::int64_t UNTAKEN_ENTRY = 2147483647;
// MHz to Hz, rounded.
std::int64_t frequency_entry(double mhz);
// A multiple of 1/divisor to value x divisor; any other number is untaken.
std::int64_t fixed_point_entry(double value, int divisor);
// Digits of the radix (2 or 16), letters in either case, blanks around them aside.
std::int64_t byte_entry(std::string_view text, int radix);

// The byte in the radix, zero-filled to `width` digits, or its last `width` digits.
std::string byte_text(std::int64_t value, int radix, int width);

// Printed texts of a value, as the bindings' print functions give them.
std::string print_integer(int field, std::int64_t value);
std::string print_frequency(std::int64_t hz);
std::string print_time(std::int64_t seconds);
// Radix 16: two hex digits; otherwise the low 8 bits in binary.
std::string print_byte(std::int64_t value, int radix);
std::string print_fixed_point(int field, std::int64_t value);

// The range prompts' texts.
std::string range_frequency(std::int64_t hz);       // "%.3f MHz"
std::string range_frequency_step(std::int64_t hz);  // "%.3f kHz"
std::string range_time(std::int64_t seconds);       // "%02ld:%02ld"
std::string range_fixed_point(int field, std::int64_t value);
