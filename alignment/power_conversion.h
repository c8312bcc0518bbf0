#pragma once
// The RF-power softpot (17) holds two raw bytes per tuning point; the windows
// show them as the point's low and high power figures in hundredths. K is the
// model's band constant (model_band_constant).

struct POWER_FIGURES {
  int low = 0;   // hundredths
  int high = 0;  // hundredths
};

// The figures of a raw two-byte value (low byte lo, high byte hi).
POWER_FIGURES power_from_raw(int raw, int k);

// The raw value that gives these figures back (within the rounding of whole
// raw bytes); false when high does not exceed low or low is negative, as no
// raw value can give them.
bool power_to_raw(const POWER_FIGURES& figures, int k, int& raw);
