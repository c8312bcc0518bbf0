#pragma once
// The base of the alignment windows (tuning and calibration): a window of the
// window file that talks to the radio in test mode, with a Help button and a
// transmit state it shows in WFP_TX and WFP_FREQ.

#include "editor/base_window.h"
#include "alignment/softpot_table.h"

// The command of the alignment windows' Help button.
inline constexpr int TUNE_HELP_COMMAND = 10016;

class C_TUNE_WINDOW : public C_BASE_WINDOW {
 public:
  // Loads the window the window table names for `window_id`.
  explicit C_TUNE_WINDOW(int window_id);

  // Help opens the context help on "HLP" + the window's name without its
  // first letter; closing ends the radio session (a failure is shown).
  int event(const kit::Event& event) override;
  int child_hook(kit::WindowObject& object, const kit::Event& event, int code) override = 0;
};

// Whether the windows may talk to the radio: false, with (5, 26) recorded,
// when the program has no radio link.
int radio_link_ready();

// Shows last_error, unless the failure recorded none: a tuning point the
// codeplug lacks ends a step without an error of its own. The windows clear
// last_error before each action, so nothing older is shown.
void show_tuning_failure();

// Says that the window cannot open because current_codeplug lacks tuning
// point `point` (0..6, shown from 1 as the windows number them).
void show_missing_tuning_point(int point);

// The transmit frequency of a test channel word in Hz: the band base of
// current_codeplug's band code plus the whole word in 5 kHz steps; 0 for a
// tuning point the codeplug lacks.
long test_channel_frequency(const TEST_CHANNEL& channel);

// WFP_TX says whether the radio transmits (message 100 or 101); WFP_FREQ
// shows the frequency in MHz, or nothing for 0. A missing prompt is skipped.
void show_transmit_state(kit::WindowObject& window, int transmitting, long frequency);
