#include "alignment/power_conversion.h"

#include <cmath>

namespace {

// The radio's rounding: add one half, then drop the fraction (toward zero).
int rounded(double value) { return static_cast<int>(value + 0.5); }

}  // namespace

POWER_FIGURES power_from_raw(int raw, int k) {
  const int lo = raw & 0xFF, hi = raw >> 8 & 0xFF;
  const double a = -0.001 * lo;
  const double s = std::pow(0.05 * hi + 48 * a, 2);
  const double p = std::pow(std::sqrt(s) + (k - 48) * a, 2);
  return {rounded(100 * s), rounded(100 * p)};
}

bool power_to_raw(const POWER_FIGURES& figures, int k, int& raw) {
  const double low = figures.low / 100.0, high = figures.high / 100.0;
  if (low < 0 || high <= low) return false;
  const double e = std::sqrt(low);
  const double x = e - std::sqrt(high);
  const double l = x / (48 - k);
  const int high_byte = rounded((e - 48 * l) * 20) & 0xFF;
  const int low_byte = rounded(-1000 * l) & 0xFF;
  raw = high_byte << 8 | low_byte;
  return true;
}
