#pragma once
// The calibrations the calibration windows run: a power-factor fit over the
// tuning points from the radio's own readings, and the RSSI thresholds the
// radio holds. The radio steps return 1 done, 0 failed with the reason in
// last_error; they show nothing.

#include <array>

class C_RADIO_LINK;
class C_DATA_STREAM;

// Waits more than `ms` milliseconds on the link's clock, so that the radio's
// readings settle. The one wait of the calibrations.
void wait_more_than(const C_RADIO_LINK& link, int ms);

// The line through the readings at softpot-6 settings 30 and 40: the setting
// that gives a reading r is k x r + b.
struct POWER_FACTOR_FIT {
  double k = 0;
  double b = 0;
};
// False when r40 does not exceed r30: the readings do not rise with the
// setting, and no line through them is usable.
bool fit_power_factor(int r30, int r40, POWER_FACTOR_FIT& fit);
// The softpot-0 setting for a point whose power reads lo and hi, with the
// codeplug's power-factor offset and the technician's factor:
// (hi - offset x factor) / lo x 50 + 0.5 truncated, held in 0..63. lo > 0.
int power_factor_drive(int lo, int hi, long offset, double factor);
// The softpot-6 setting stored for a point that reads `reading`: k x r + b
// truncated toward zero; 63 when that lies outside 0..63.
int power_factor_setting(const POWER_FACTOR_FIT& fit, int reading);

// The whole calibration: the fit, then every tuning point driven, measured
// and its softpot 6 stored. Stops at the first failed step; a fit or a power
// reading that gives no usable value fails with (9, 13) before anything is
// stored for it. A failed step may leave the radio in test mode.
int calibrate_power_factor(C_RADIO_LINK& link, double factor);

inline constexpr int RSSI_THRESHOLDS = 3;
// The three thresholds from the radio's memory: its internal root names
// where section 0x02 lies, which names section 0x07, whose bytes 9-11 they
// are. A record that is not 0x07 gives (5, 28).
int read_rssi_thresholds(C_DATA_STREAM& radio, std::array<int, RSSI_THRESHOLDS>& thresholds);
