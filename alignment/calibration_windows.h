#pragma once
// The calibration windows: tuning windows that run a fixed sequence on the
// radio instead of editing softpots point by point. Each is made by its
// window id; one whose first radio commands fail is creation-failed, and its
// maker deletes it. Every radio failure is shown and ends what was under way;
// Cancel closes without sending anything, and closing ends the radio session.

#include "alignment/tune_window.h"

// W_VOLTAGE_LIMIT: fits softpot 6 over the seven tuning points from the
// radio's readings, with the power factor the technician gives (1..2).
class C_POWER_FACTOR_WINDOW : public C_TUNE_WINDOW {
 public:
  explicit C_POWER_FACTOR_WINDOW(int window_id);

  // -9 puts the power-factor spin field in; 10004 calibrates and, when every
  // point is done, closes.
  int event(const kit::Event& event) override;
  int child_hook(kit::WindowObject&, const kit::Event&, int code) override { return code; }

 private:
  void calibrate();

  // The factor of the last calibration, shown again when an entry is refused.
  double factor_;
};

// W_RSSI: records the radio's three RSSI thresholds while the technician
// applies the test signal, and shows what the radio holds.
class C_RSSI_WINDOW : public C_TUNE_WINDOW {
 public:
  explicit C_RSSI_WINDOW(int window_id);

  // -9 shows the codeplug's levels and asks for the radio's thresholds
  // (30029); 10011-10013 record threshold 0-2.
  int event(const kit::Event& event) override;
  int child_hook(kit::WindowObject&, const kit::Event&, int code) override { return code; }

 private:
  // Moves the radio to the signal's tuning point; false when it could not,
  // with the reason shown.
  bool move_to_signal_point();
  void show_levels();
  void record_threshold(int n);
  void show_thresholds();
};

// W_BIAS_VOLTAGE_TUNING: sets the bias softpot live while the technician
// watches the supply current, and stores it. A bias the radio holds outside
// 0..63 is told when the window opens.
class C_SUPPLY_CURRENT_WINDOW : public C_TUNE_WINDOW {
 public:
  explicit C_SUPPLY_CURRENT_WINDOW(int window_id);

  // 10010 sets the bias to 0 live; 10004 stores the entry and closes.
  int event(const kit::Event& event) override;
  // Enter, a click or an arrow in the target field sends its value live.
  int child_hook(kit::WindowObject& object, const kit::Event& event, int code) override;

  const int softpot_id = 18;

 private:
  bool prepare_radio(kit::WindowObject& field);
  // The entry when it lies in 0..63; otherwise (9, 13) is shown, or for a
  // text that is no whole number what the field takes, the field gets the
  // last accepted value back and nothing is returned.
  bool accepted_entry(kit::WindowObject& field, int& value);
  void program();

  // What the field held last that the radio read or took.
  int accepted_ = 0;
};
