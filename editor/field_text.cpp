#include "editor/field_text.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <limits>

#include "codeplug/field_ids.h"
#include "services/number_text.h"

namespace {

struct FIELD_NUMBER {
  int field;
  int number;
};

constexpr FIELD_NUMBER OFFSETS[] = {{F_TWO_THREE_DIGIT_GROUP_DIAL, 2},
                                    {F_TWO_THREE_DIGIT_INDIV_DIAL, 2}};

constexpr FIELD_NUMBER DIVISORS[] = {
    {F_CALL_BUTTON_DELAY, 4},           {F_EMERGENCY_CALL_BUTTON_DELAY, 4},
    {F_CONV_LINK_ESTABLISH_TIMER, 10},  {F_LINK_ESTABLISH_TIMER, 10},
    {F_NDD_SAMPLE_DURATION, 10},        {F_NPD_TR, 10},
    {F_MINIMUM_DTMF_TONE_DURATION, 40}, {F_MIN_DTMF_INTERTONE_DURATION, 40},
    {F_PIP_DTMF_INTERTONE_DURATION, 40}, {F_PIP_MIN_DTMF_TONE_DURATION, 40},
};

constexpr FIELD_NUMBER BYTE_WIDTHS[] = {
    {F_NETWORK_OPERATOR_ID_B, 7},  {F_NETWORK_OPERATOR_ID_H, 2},  {F_RADIO_CONFIG_BYTE1_4A, 2},
    {F_RADIO_CONFIG_BYTE2_4A, 2},  {F_RADIO_CONFIG_BYTE3_4A, 2},  {F_RADIO_CONFIG_BYTE4_4A, 2},
    {F_RADIO_CONFIG_BYTE5_4A, 2},  {F_RADIO_CONFIG_BYTE1_B_4A, 8}, {F_RADIO_CONFIG_BYTE2_B_4A, 8},
    {F_RADIO_CONFIG_BYTE3_B_4A, 8}, {F_RADIO_CONFIG_BYTE4_B_4A, 8}, {F_RADIO_CONFIG_BYTE5_B_4A, 8},
};

template <std::size_t N>
int number_of(const FIELD_NUMBER (&table)[N], int field, int otherwise) {
  for (const FIELD_NUMBER& f : table)
    if (f.field == field) return f.number;
  return otherwise;
}

std::string printed(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string printed(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int size = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string text(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
  if (size > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  return text;
}

// A real entry that is a 32-bit value, else untaken.
std::int64_t taken(double units) {
  if (!std::isfinite(units) || units >= 2147483648.0 || units < -2147483648.0) return UNTAKEN_ENTRY;
  return static_cast<std::int64_t>(units);
}

// The print and range formats of a fixed-point field.
struct FIXED_FORMAT {
  const char* print;
  const char* range;
};

FIXED_FORMAT fixed_format(int field) {
  FIXED_FORMAT f{"%.0f", "%f"};
  switch (fixed_point_divisor(field)) {
    case 4: f = {"%.2f", "%.2f"}; break;
    case 10: f.print = "%.1f"; break;
    case 40: f.print = "%.4f"; break;
    default: break;
  }
  if (field == F_MINIMUM_DTMF_TONE_DURATION || field == F_MIN_DTMF_INTERTONE_DURATION)
    f.range = "%.3f";
  if (field == F_NDD_SAMPLE_DURATION) f.range = "%.1f";
  return f;
}

}  // namespace

int display_offset(int field) { return number_of(OFFSETS, field, 0); }

int fixed_point_divisor(int field) { return number_of(DIVISORS, field, 1); }

int byte_width(int field, int radix) { return number_of(BYTE_WIDTHS, field, radix == 16 ? 2 : 8); }

std::int64_t frequency_entry(double mhz) { return taken(std::trunc(mhz * 1000000.0 + 0.5)); }

std::int64_t fixed_point_entry(double value, int divisor) {
  const double units = value * divisor;
  const std::int64_t whole = taken(std::floor(units + 0.00001));
  if (whole == UNTAKEN_ENTRY || std::fabs(static_cast<double>(whole) - units) > 0.00001)
    return UNTAKEN_ENTRY;
  return whole;
}

std::int64_t byte_entry(std::string_view text, int radix) {
  const std::optional<double> value = number_in_form(text, radix == 16 ? NUMBER_FORM::hex : NUMBER_FORM::binary);
  return value ? taken(*value) : UNTAKEN_ENTRY;
}

std::string byte_text(std::int64_t value, int radix, int width) {
  static constexpr char DIGITS[] = "0123456789ABCDEF";
  auto v = static_cast<std::uint64_t>(value);
  std::string text;
  do {
    text.insert(text.begin(), DIGITS[v % static_cast<unsigned>(radix)]);
    v /= static_cast<unsigned>(radix);
  } while (v != 0);
  const auto w = static_cast<std::size_t>(width < 0 ? 0 : width);
  if (text.size() > w) return text.substr(text.size() - w);
  return std::string(w - text.size(), '0') + text;
}

std::string print_integer(int field, std::int64_t value) {
  return printed("%lld", static_cast<long long>(value + display_offset(field)));
}

std::string print_frequency(std::int64_t hz) {
  return printed("%.5f MHz", static_cast<double>(hz) * 0.000001);
}

std::string print_time(std::int64_t seconds) {
  return printed("%lld:%2.2lld", static_cast<long long>(seconds / 60),
                 static_cast<long long>(seconds % 60));
}

std::string print_byte(std::int64_t value, int radix) {
  if (radix == 16) return printed("%2.2llX", static_cast<unsigned long long>(value));
  return byte_text(value & 0xFF, 2, 8);
}

std::string print_fixed_point(int field, std::int64_t value) {
  return printed(fixed_format(field).print,
                 static_cast<double>(value) / fixed_point_divisor(field));
}

std::string range_frequency(std::int64_t hz) {
  return printed("%.3f MHz", static_cast<double>(hz) * 0.000001);
}

std::string range_frequency_step(std::int64_t hz) {
  return printed("%.3f kHz", static_cast<double>(hz) * 0.001);
}

std::string range_time(std::int64_t seconds) {
  return printed("%02lld:%02lld", static_cast<long long>(seconds / 60),
                 static_cast<long long>(seconds % 60));
}

std::string range_fixed_point(int field, std::int64_t value) {
  return printed(fixed_format(field).range,
                 static_cast<double>(value) / fixed_point_divisor(field));
}
