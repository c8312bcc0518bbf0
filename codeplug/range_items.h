#pragma once
// Fields whose admissible values are a union of ranges. The first range is
// the item's own minimum and maximum; get_range answers with it, and the
// dependent fields built on these classes override get_range to pick the
// range that fits the other fields.

#include <array>
#include <cstddef>

#include "codeplug/depend_list.h"
#include "codeplug/value_items.h"

struct VALUE_RANGE {
  int minimum;
  int maximum;
  bool holds(long v) const { return v >= minimum && v <= maximum; }
};

template <class BASE, std::size_t N>
class C_CODE_RANGES : public BASE {
 public:
  C_CODE_RANGES(CODEPLUG_CONTEXT* owner, int id, const std::array<VALUE_RANGE, N>& ranges,
                int step, unsigned mask)
      : BASE(owner, id, ranges[0].minimum, ranges[0].maximum, step, mask), ranges(ranges) {}

  // 0 in none of the ranges; 4 outside the range in force or off its step
  // (unlike a plain value, where off the step is 0); else 1.
  CHECK_RESULT check_value(long v, int report) override {
    CHECK_RESULT result = CHECK_INVALID;
    if (in_any(v)) {
      long lo = this->minimum, hi = this->maximum, grid = this->step;
      this->get_range(lo, hi, grid, report);
      const bool on_grid = grid <= 0 || (v - lo) % grid == 0;
      result = v >= lo && v <= hi && on_grid ? CHECK_VALID : CHECK_DEPENDENT_RANGE;
    }
    if (report) report_field_error(result, this->get_id());
    return result;
  }

  bool in_any(long v) const {
    for (const VALUE_RANGE& r : ranges)
      if (r.holds(v)) return true;
    return false;
  }

  std::array<VALUE_RANGE, N> ranges;
};

class C_CODE_2RANGE : public C_CODE_RANGES<C_CODE_BYTE, 2> {
 public:
  C_CODE_2RANGE(CODEPLUG_CONTEXT* owner, int id, int minimum, int maximum, int minimum2,
                int maximum2, int step, unsigned mask)
      : C_CODE_RANGES(owner, id, {{{minimum, maximum}, {minimum2, maximum2}}}, step, mask) {}
};

class C_CODE_2RANGE_WORD : public C_CODE_RANGES<C_CODE_WORD, 2> {
 public:
  C_CODE_2RANGE_WORD(CODEPLUG_CONTEXT* owner, int id, int minimum, int maximum, int minimum2,
                     int maximum2, int step, unsigned mask)
      : C_CODE_RANGES(owner, id, {{{minimum, maximum}, {minimum2, maximum2}}}, step, mask) {}
};

class C_CODE_3RANGE : public C_CODE_RANGES<C_CODE_BYTE, 3> {
 public:
  C_CODE_3RANGE(CODEPLUG_CONTEXT* owner, int id, int minimum, int maximum, int minimum2,
                int maximum2, int minimum3, int maximum3, int step, unsigned mask)
      : C_CODE_RANGES(owner, id,
                      {{{minimum, maximum}, {minimum2, maximum2}, {minimum3, maximum3}}}, step,
                      mask) {}
};

class C_CODE_4RANGE : public C_CODE_RANGES<C_CODE_WORD, 4> {
 public:
  C_CODE_4RANGE(CODEPLUG_CONTEXT* owner, int id, int minimum, int maximum, int minimum2,
                int maximum2, int minimum3, int maximum3, int minimum4, int maximum4, int step,
                unsigned mask)
      : C_CODE_RANGES(owner, id,
                      {{{minimum, maximum},
                        {minimum2, maximum2},
                        {minimum3, maximum3},
                        {minimum4, maximum4}}},
                      step, mask) {}
};
