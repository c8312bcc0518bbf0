#pragma once
// What each kind of tuning window does to the radio around the user's steps:
// the test condition for transmitting, preparing a tuning point, and checks
// before programming. Each returns 1 done, 0 failed (with last_error set
// unless a tuning point was missing).

struct TUNE_FIELD_DEF;

// The moments a tuning window hands to its procedure.
enum TUNE_STEP {
  TUNE_OPENED = 0,
  TUNE_CLOSING = 1,
  TUNE_TRANSMIT_ON = 2,
  TUNE_TRANSMIT_OFF = 3,
  TUNE_PROGRAM = 4,         // before the values are stored
  TUNE_FIELD_CURRENT = 5,   // a tuning field became current
  TUNE_BEFORE_CHANGE = 6,   // before a live change
  TUNE_AFTER_CHANGE = 7,
};

// `field` is the window's current tuning field (may be null or without an
// accessor; then nothing is sent for it). A failure while switching the
// transmitter on switches it off again and leaves the first cause in
// last_error for the window to show; a failure while preparing a point is
// shown here.
using TUNE_PROCEDURE = int (*)(TUNE_STEP step, TUNE_FIELD_DEF* field);

int tune_modulation(TUNE_STEP step, TUNE_FIELD_DEF* field);
int tune_vco(TUNE_STEP step, TUNE_FIELD_DEF* field);
int tune_common(TUNE_STEP step, TUNE_FIELD_DEF* field);
int tune_rf_power(TUNE_STEP step, TUNE_FIELD_DEF* field);
