#include "editor/spin_steps.h"

#include <cmath>

#include "codeplug/field_ids.h"

namespace {

// The arithmetic asks for a remainder: a step the item calls -1 (any value), or
// none at all, steps by 1.
std::int64_t usable(std::int64_t step) { return step < 1 ? 1 : step; }

// Raised to the grid first when off it, then one step lower.
std::int64_t down_from(std::int64_t v, std::int64_t min, std::int64_t step) {
  const std::int64_t off = (v - min) % step;
  if (off != 0) v += step - off;
  return v - step;
}

std::int64_t up_from(std::int64_t v, std::int64_t min, std::int64_t step) {
  return v + step - (v - min) % step;
}

// The call limits skip 255..299 s and count whole minutes from 300 s.
constexpr std::int64_t LAST_SECONDS = 254;
constexpr std::int64_t FIRST_MINUTES = 300;

}  // namespace

std::int64_t spin_int_step(std::int64_t value, std::int64_t min, std::int64_t max,
                           std::int64_t step, bool up) {
  step = usable(step);
  if (up) {
    const std::int64_t v = up_from(value, min, step);
    return v < min || v > max ? min : v;
  }
  const std::int64_t v = down_from(value, min, step);
  return v < min || v > max ? max : v;
}

std::int64_t spin_time_step(int field, std::int64_t seconds, std::int64_t min, std::int64_t max,
                            std::int64_t step, bool up) {
  const bool limit = field == F_CLIM || field == F_CLIME;
  if (limit && min == 0) min = 1;
  step = usable(step);
  std::int64_t v = seconds;
  const std::int64_t part = (v - FIRST_MINUTES) % 60;
  const std::int64_t next_minute = v - part + 60;
  if (up) {
    if (limit && v == LAST_SECONDS)
      v = FIRST_MINUTES;
    else if (!limit || v < FIRST_MINUTES)
      v = up_from(v, min, step);
    else
      v = next_minute;
  } else {
    if (limit && v == FIRST_MINUTES)
      v = LAST_SECONDS;
    else if (!limit || v <= FIRST_MINUTES)
      v = down_from(v, min, step);
    else
      v = (part != 0 ? next_minute : v) - 60;
  }
  if (v < min) return max;
  return v > max ? min : v;
}

std::int64_t fixed_point_units(double value, std::int64_t divisor) {
  const double units = value * static_cast<double>(divisor) + 0.001;
  if (!std::isfinite(units) || units >= 2147483648.0 || units <= -2147483649.0)
    return UNTAKEN_ENTRY;
  return static_cast<std::int64_t>(units);
}
