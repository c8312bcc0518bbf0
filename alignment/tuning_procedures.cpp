#include "alignment/tuning_procedures.h"

#include "alignment/softpot.h"
#include "alignment/tune_window.h"
#include "editor/field_labels.h"
#include "radiolink/radio_link.h"
#include "services/c_error.h"

namespace {

// The argument test mode is switched with.
constexpr int TEST_MODE_ARGUMENT = 2;
// The live softpots the modulation and RF-power tests set.
constexpr int REFERENCE_ATTENUATION = 4;
constexpr int VCO_ATTENUATION = 2;
constexpr int POWER_CONTROL = 6;
constexpr int POWER_BAND = 0;
constexpr int LOW_POWER_BAND_VALUE = 48;
constexpr int VALUE_OUT_OF_RANGE = 13;

int test_mode_on() {
  C_RADIO_LINK* link = tuning_link();
  return link && link->test_mode_on(TEST_MODE_ARGUMENT);
}

int live_softpot(int id, int value) {
  C_RADIO_LINK* link = tuning_link();
  return link && link->set_softpot_live(id, 1, value);
}

// Sent as it is, whatever current_test_selector says.
int selector(int a, int b) {
  C_RADIO_LINK* link = tuning_link();
  return link && link->set_test_selector(a, b);
}

// The field's value sent live again.
int resend(const TUNE_FIELD_DEF* field) {
  if (!field || !field->accessor) return 1;
  C_SOFTPOT& accessor = *field->accessor;
  return accessor.set_live(field->point, field->high, accessor.get(field->high, field->point));
}

int move(const TUNE_FIELD_DEF* field) {
  return !field || !field->accessor || field->accessor->move_to(field->point);
}

// A transmitter that could not be set up is switched off again; the cause
// stays in last_error for the window to show.
int abandon_transmit() {
  const C_ERROR cause = last_error;
  if (C_RADIO_LINK* link = tuning_link()) link->test_mode_off(TEST_MODE_ARGUMENT);
  last_error = cause;
  return 0;
}

int shown(int done) {
  if (!done) show_tuning_failure();
  return done;
}

// The RF-power band setting for the low or the high power of a point.
int power_band_value(const TUNE_FIELD_DEF* field) {
  return field && field->high ? model_band_constant() : LOW_POWER_BAND_VALUE;
}

}  // namespace

int tune_modulation(TUNE_STEP step, TUNE_FIELD_DEF* field) {
  switch (step) {
    case TUNE_TRANSMIT_ON: {
      const int done = test_mode_on() && live_softpot(REFERENCE_ATTENUATION, 127) &&
                       live_softpot(VCO_ATTENUATION, 255) && selector(0x81, 1) && resend(field) &&
                       selector(0x82, 1);
      return done ? 1 : abandon_transmit();
    }
    case TUNE_FIELD_CURRENT:
      return move(field);
    case TUNE_BEFORE_CHANGE: {
      selector(0x81, 1);
      return selector(0x82, 1);
    }
    case TUNE_AFTER_CHANGE:
      return selector(0x82, 1);
    default:
      return 1;
  }
}

int tune_vco(TUNE_STEP step, TUNE_FIELD_DEF* field) {
  switch (step) {
    case TUNE_TRANSMIT_ON:
      return test_mode_on() && resend(field) ? 1 : abandon_transmit();
    case TUNE_FIELD_CURRENT:
      return move(field) && resend(field);
    default:
      return 1;
  }
}

int tune_common(TUNE_STEP step, TUNE_FIELD_DEF* field) {
  if (step != TUNE_FIELD_CURRENT) return tune_vco(step, field);
  if (field && field->accessor && !shown(field->accessor->select_test_condition())) return 0;
  return move(field) && resend(field);
}

int tune_rf_power(TUNE_STEP step, TUNE_FIELD_DEF* field) {
  switch (step) {
    case TUNE_TRANSMIT_ON: {
      const int done = move(field) && test_mode_on() && live_softpot(POWER_CONTROL, 63) &&
                       live_softpot(POWER_BAND, power_band_value(field));
      return done ? 1 : abandon_transmit();
    }
    case TUNE_PROGRAM: {
      if (!field || !field->accessor) return 1;
      C_SOFTPOT& accessor = *field->accessor;
      for (int point = 0; point < TUNING_POINTS; ++point)
        if (!accessor.in_range(accessor.get(0, point)) || !accessor.in_range(accessor.get(1, point))) {
          last_error.set(ERROR_CATEGORY_TUNING, VALUE_OUT_OF_RANGE);
          return 0;
        }
      return 1;
    }
    case TUNE_FIELD_CURRENT:
      return shown(live_softpot(POWER_BAND, power_band_value(field)));
    default:
      return 1;
  }
}
