#pragma once
// What a spin field's arrows make of its value, from the range of its item:
// steps on the item's grid from its minimum, wrapping at the ends. All in 64
// bits, so no step of a stored value overflows.

#include <cstdint>

#include "editor/field_text.h"

// An integer field; a step of -1 (every value) or below 1 counts as 1.
std::int64_t spin_int_step(std::int64_t value, std::int64_t min, std::int64_t max,
                           std::int64_t step, bool up);
// A time field in seconds. The call limits (`CLIM`, `CLIME`) start at 1 s,
// skip from 254 s to 300 s and above that step by whole minutes.
std::int64_t spin_time_step(int field, std::int64_t seconds, std::int64_t min, std::int64_t max,
                            std::int64_t step, bool up);
// A fixed-point field's shown value in item units: the integer part of
// value x divisor + 0.001; a value that is not finite or lies outside the
// 32-bit range gives UNTAKEN_ENTRY.
std::int64_t fixed_point_units(double value, std::int64_t divisor);
