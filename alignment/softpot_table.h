#pragma once
// The radio's softpots (software potentiometers) as the tuning windows know
// them: each one's range and test condition, the seven tuning points the
// radio is moved to, and what the program last told the radio, so that no
// test channel or test condition is sent twice.

#include <array>
#include <span>

inline constexpr int TUNING_POINTS = 7;
// The point number that stands for "the point the radio is on"; as
// current_test_channel it means none is known.
inline constexpr int NO_TUNING_POINT = 7;

struct SOFTPOT_DEF {
  int softpot_id;
  int selector;     // the test condition set before the softpot is read; 128 and up need 0 first
  int per_channel;  // 1: a value per tuning point
  int min;
  int max;
  int step;
};

// The 13 softpots the tuning windows reach.
std::span<const SOFTPOT_DEF> softpot_table();

// The test channel of a tuning point: bit 15 a flag, bits 14-0 the channel.
// A point the codeplug lacks has the word 0 and is missing.
struct TEST_CHANNEL {
  int word = 0;
  bool present = false;
};
using TEST_CHANNELS = std::array<TEST_CHANNEL, TUNING_POINTS>;

// Point n (0..6) of current_codeplug's softpot table.
TEST_CHANNEL tuning_test_channel(int n);
TEST_CHANNELS tuning_test_channels();

// The softpot's row, and the test channels of current_codeplug's tuning points.
struct FOUND_SOFTPOT {
  SOFTPOT_DEF row;
  TEST_CHANNELS test_channels;
};
// An id the table lacks is an internal error.
FOUND_SOFTPOT find_softpot(int softpot_id);

// The pair last sent by C_SOFTPOT::select_test_condition; selector -1: none.
struct TEST_SELECTOR {
  int selector = -1;
  int argument = 2;
  bool operator==(const TEST_SELECTOR&) const = default;
};

// The tuning point whose test channel the radio was last moved to (0..6),
// NO_TUNING_POINT when none is known.
extern int current_test_channel;
extern TEST_SELECTOR current_test_selector;

// Forgets both: the next tuning step sends its channel and condition again.
void reset_tuning_cache();

// 24 for the low bands (the transmit band starts below 200 MHz, or is 300-350
// or 336-390 MHz), 18 for the others; from the model record of
// current_codeplug's model number. The RF-power conversions depend on it.
int model_band_constant();

class C_RADIO_LINK;

// The program's radio link; when there is none, (5, 26) is recorded and
// nullptr returned, so a tuning step fails as with no port.
C_RADIO_LINK* tuning_link();

// Moves the radio to tuning point `point` unless it is there already
// (current_test_channel). 0 for a missing point (no new error) or a failed
// command (its error in last_error).
int move_radio_to_point(const TEST_CHANNELS& channels, int point);
