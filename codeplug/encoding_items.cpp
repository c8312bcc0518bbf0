#include "codeplug/encoding_items.h"

#include <cmath>
#include <cstdint>

#include "codeplug/depend_list.h"

namespace {

// Integer part plus the integer part of twice the fraction: half-up for the
// positive values that occur.
long round_half_up(double z) {
  const double whole = std::trunc(z);
  return static_cast<long>(whole) + static_cast<long>(std::trunc(2 * (z - whole)));
}

// Sign and magnitude: bit 7 set for a negative value.
long signed_code(long v) { return v < 0 ? (-static_cast<long>(clamp_to_int(v))) | 0x80 : v; }

}  // namespace

int C_CODE_STEPPED::encode(long shown) const {
  return step > 0 ? clamp_to_int(shown / step) : clamp_to_int(shown);
}

long C_CODE_SIGNED::decode(int raw) const { return (raw & 0x80) ? -(raw & 0x7F) : raw; }

int C_CODE_SIGNED::encode(long shown) const { return clamp_to_int(signed_code(shown)); }

CHECK_RESULT C_CODE_SIGNED_CODE::check_value(long v, int report) {
  // The stored code is compared as unsigned, against limits in stored terms.
  const auto code = static_cast<std::uint32_t>(clamp_to_int(signed_code(v)));
  long lo = minimum, hi = maximum, grid = step;
  get_range(lo, hi, grid, report);
  const auto low = static_cast<std::uint32_t>(lo);
  const auto high = static_cast<std::uint32_t>(hi);
  CHECK_RESULT result;
  if (code < low || code > high)
    result = CHECK_DEPENDENT_RANGE;
  else
    result = grid <= 0 || (code - low) % static_cast<std::uint32_t>(grid) == 0 ? CHECK_VALID
                                                                              : CHECK_INVALID;
  if (report) report_field_error(result, get_id());
  return result;
}

C_CODE_OFS200::C_CODE_OFS200(CODEPLUG_CONTEXT* owner, int id, int minimum, int maximum, int step,
                             unsigned mask)
    : C_CODE_BYTE(owner, id, minimum, maximum, step, mask, minimum) {
  set_value(minimum);
}

C_CODE_POWER::C_CODE_POWER(CODEPLUG_CONTEXT* owner, int id, int minimum, int maximum, int step,
                           unsigned mask, int initial)
    : C_CODE_BYTE(owner, id, minimum, maximum, step, mask, initial) {
  set_value(initial == INITIAL_MINIMUM ? minimum : initial);
}

long C_CODE_POWER::decode(int raw) const {
  const double root = raw * 0.05;
  return round_half_up(root * root);
}

int C_CODE_POWER::encode(long shown) const {
  // No power has a negative root; anything beyond an int is beyond any field.
  if (shown <= 0) return 0;
  const double raw = std::sqrt(static_cast<double>(shown)) * 20;
  return clamp_to_int(round_half_up(std::min(raw, 1e9)));
}
