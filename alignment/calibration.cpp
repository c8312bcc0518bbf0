#include "alignment/calibration.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

#include "alignment/softpot_table.h"
#include "codeplug/codeplug.h"
#include "radiolink/radio_link.h"
#include "services/c_error.h"

namespace {

constexpr std::int64_t MICROSECONDS_PER_MS = 1000;
constexpr int SETTLE_MS = 1001;

// The softpots of the power-factor calibration.
constexpr int DRIVE = 0;         // set per point from the power reading
constexpr int POWER = 17;        // two bytes: lo and hi
constexpr int LEVEL = 6;         // the value the fit stores
constexpr int MEASUREMENT = 19;  // what the radio reads back
constexpr int LEVEL_MAX = 63;
constexpr int FIT_LOW = 30;
constexpr int FIT_HIGH = 40;
constexpr int FIT_DRIVE = 24;

constexpr int VALUE_OUT_OF_RANGE = 13;
constexpr int TEST_MODE_ARGUMENT = 2;

int fail_with(int category, int code) {
  last_error.set(category, code);
  return 0;
}

int calibrate_point(C_RADIO_LINK& link, int point, const POWER_FACTOR_FIT& fit, long offset,
                    double factor) {
  const int word = tuning_test_channel(point).word;
  int power = 0;
  if (!link.set_test_channel(word >> 15 & 1, word & 0x7FFF) || !link.test_mode_on(TEST_MODE_ARGUMENT) ||
      !link.set_softpot_live(LEVEL, 1, LEVEL_MAX) || !link.read_softpot(POWER, 2, power))
    return 0;
  const int lo = power & 0xFF, hi = power >> 8 & 0xFF;
  if (lo == 0) {
    // No drive can be worked out; leave test mode before saying so.
    link.test_mode_off(TEST_MODE_ARGUMENT);
    return fail_with(ERROR_CATEGORY_TUNING, VALUE_OUT_OF_RANGE);
  }
  int reading = 0;
  if (!link.set_softpot_live(DRIVE, 1, power_factor_drive(lo, hi, offset, factor))) return 0;
  wait_more_than(link, SETTLE_MS);
  return link.read_softpot(MEASUREMENT, 1, reading) &&
         link.store_softpot(LEVEL, 1, power_factor_setting(fit, reading)) &&
         link.test_mode_off(TEST_MODE_ARGUMENT);
}

}  // namespace

void wait_more_than(const C_RADIO_LINK& link, int ms) {
  C_LINK_CLOCK& clock = link.clock();
  const std::int64_t end = clock.now_us() + ms * MICROSECONDS_PER_MS;
  while (clock.now_us() <= end) clock.wait_until(nullptr, end + 1);
}

bool fit_power_factor(int r30, int r40, POWER_FACTOR_FIT& fit) {
  if (r40 <= r30) return false;
  fit.k = static_cast<double>(FIT_HIGH - FIT_LOW) / (r40 - r30);
  fit.b = FIT_HIGH - fit.k * r40;
  return true;
}

int power_factor_drive(int lo, int hi, long offset, double factor) {
  const double drive = (hi - static_cast<double>(offset) * factor) / lo * 50 + 0.5;
  return static_cast<int>(std::clamp(std::trunc(drive), 0.0, static_cast<double>(LEVEL_MAX)));
}

int power_factor_setting(const POWER_FACTOR_FIT& fit, int reading) {
  const double setting = std::trunc(reading * fit.k + fit.b);
  return setting < 0 || setting > LEVEL_MAX ? LEVEL_MAX : static_cast<int>(setting);
}

int calibrate_power_factor(C_RADIO_LINK& link, double factor) {
  int r30 = 0, r40 = 0;
  if (!link.set_test_selector(9, 2)) return 0;
  wait_more_than(link, SETTLE_MS);
  if (!link.set_softpot_live(DRIVE, 1, FIT_DRIVE) || !link.set_softpot_live(LEVEL, 1, FIT_LOW)) return 0;
  wait_more_than(link, SETTLE_MS);
  if (!link.read_softpot(MEASUREMENT, 1, r30) || !link.set_softpot_live(LEVEL, 1, FIT_HIGH)) return 0;
  wait_more_than(link, SETTLE_MS);
  if (!link.read_softpot(MEASUREMENT, 1, r40)) return 0;
  POWER_FACTOR_FIT fit;
  if (!fit_power_factor(r30, r40, fit)) return fail_with(ERROR_CATEGORY_TUNING, VALUE_OUT_OF_RANGE);
  if (!link.set_test_selector(0, 1)) return 0;
  wait_more_than(link, SETTLE_MS);
  const long offset = current_codeplug().internal.section_02.power_factor_offset().get_value();
  for (int point = 0; point < TUNING_POINTS; ++point)
    if (!calibrate_point(link, point, fit, offset, factor)) return 0;
  return 1;
}

int read_rssi_thresholds(C_DATA_STREAM& radio, std::array<int, RSSI_THRESHOLDS>& thresholds) {
  const auto read_at = [&radio](long address, std::span<std::uint8_t> bytes) {
    radio.seek(address);
    return radio.read(bytes) == static_cast<int>(bytes.size());
  };
  std::uint8_t word[2];
  // Address 62 of the root holds where 0x02 lies, high byte first.
  if (!read_at(62, word)) return 0;
  const long section_02 = word[0] << 8 | word[1];
  if (!read_at(section_02 + 2, word)) return 0;
  const long section_07 = word[0] << 8 | word[1];
  if (!read_at(section_07, word)) return 0;
  if (word[1] != 0x07) return fail_with(ERROR_CATEGORY_RADIO, RADIO_ERROR_ANSWER);
  std::uint8_t levels[RSSI_THRESHOLDS];
  if (!read_at(section_07 + 9, levels)) return fail_with(ERROR_CATEGORY_RADIO, RADIO_ERROR_ANSWER);
  std::copy(std::begin(levels), std::end(levels), thresholds.begin());
  return 1;
}
