#pragma once
// The base of the alignment windows that drive the radio in test mode, and
// what they show of the radio's state.

#include "editor/base_window.h"

class C_TUNE_WINDOW : public C_BASE_WINDOW {
 public:
  // Loads the window the window table names for `window_id`; an id the table
  // lacks leaves it not loaded.
  explicit C_TUNE_WINDOW(int window_id);

  // 10016 opens the window's help topic; closing (-20) ends the radio
  // session, showing the error when that fails.
  int event(const kit::Event& event) override;

  int window_id() const { return window_id_; }

 private:
  int window_id_;
};

// The frequency in Hz of a tuning point's test channel: the band base of
// current_codeplug's band code plus the whole test channel word x 5 kHz.
long long tuning_point_frequency(int point);

// WFP_TX says whether the radio transmits (messages 100 / 101); WFP_FREQ
// shows the frequency in MHz, or nothing for 0. A missing prompt is skipped.
void show_transmit_state(kit::WindowObject& window, bool transmitting, long long frequency_hz);
