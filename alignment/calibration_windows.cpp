#include "alignment/calibration_windows.h"

#include <array>
#include <optional>
#include <string>

#include "alignment/calibration.h"
#include "alignment/softpot_table.h"
#include "codeplug/codeplug.h"
#include "codeplug/field_def.h"
#include "codeplug/model_table.h"
#include "editor/spin_fields.h"
#include "kit/store/object_class.h"
#include "kit/ui/event_manager.h"
#include "radiolink/radio_stream.h"
#include "services/busy.h"
#include "services/c_error.h"
#include "services/fatal_error.h"
#include "services/format.h"
#include "services/messages.h"
#include "services/number_text.h"

namespace {

constexpr int PROGRAM = 10004;
constexpr int BIAS_OFF = 10010;
constexpr int RECORD_THRESHOLD_0 = 10011;
constexpr int SHOW_THRESHOLDS = 30029;

constexpr int WINDOW_NOT_LOADED = 11;
constexpr int READING_TOO_LOW = 111;
constexpr int SIGNAL_TOO_LOW = 142;
constexpr int VALUE_OUT_OF_RANGE = 13;
constexpr int BIAS_OUT_OF_RANGE = 941;

// The tuning point whose frequency the power-factor and supply-current windows show.
constexpr int SHOWN_POINT = 3;
// The point the RSSI test signal is applied on.
constexpr int SIGNAL_POINT = 4;

// The RSSI window: the signal softpot the radio reads and records
// thresholds through, and the least reading of a proper test signal.
constexpr int SIGNAL_SOFTPOT = 9;
constexpr int SIGNAL_EXPECTED = 55;
// The least measurement (softpot 19) of a radio fit for the supply-current adjustment.
constexpr int READING_EXPECTED = 144;

constexpr double FACTOR_MIN = 1.0;
constexpr double FACTOR_MAX = 2.0;
constexpr double FACTOR_INITIAL = 1.3;
constexpr int BIAS_MAX = 63;

// The busy cursor while a radio step runs.
class BUSY {
 public:
  BUSY() { busy_begin(); }
  ~BUSY() { busy_end(); }
  BUSY(const BUSY&) = delete;
  BUSY& operator=(const BUSY&) = delete;
};

void post_close(kit::Window& window) {
  kit::post(kit::Event{.type = kit::event_code::close_window, .target = &window});
}

void show_error(int category, int code) {
  last_error.set(category, code);
  last_error.show();
}

// Puts a tuning spin field where the placeholder `name` is, under its name;
// a window without the placeholder is an internal error.
kit::WindowObject& replace_with_spin(kit::Window& window, const char* name, const char* spin_class,
                                     int class_id, const char* range, const char* value, int line) {
  kit::WindowObject* placeholder = window.find(name);
  if (!placeholder) fatal_error("C9_TUNE2", line);
  kit::ObjectSpec field;
  field.class_name = spin_class;
  field.class_id = class_id;
  field.range = range;
  field.value = value;
  field.user_function = "callback";
  kit::WindowObject* made = replace_with_spin_control(*placeholder, field);
  if (!made) fatal_error("C9_TUNE2", line);
  return *made;
}

// The window opens with the keyboard in its value field.
void put_keyboard_on(kit::WindowObject& field) {
  if (kit::WindowObject* holder = field.parent()) holder->make_current(&field);
}

// The number typed into a spin field in its class's form. A text in no such
// form is told, naming the field by the prompt of its spin control, and gives none.
std::optional<double> entered(kit::Window& window, const kit::WindowObject& field) {
  const std::optional<NUMBER_FORM> form = kit::number_form(field.class_id());
  if (!form) return std::nullopt;
  const kit::WindowObject* control = field.parent();
  const kit::WindowObject* prompt = control ? window.find("WFP_" + control->name().substr(4)) : nullptr;
  return number_or_report(prompt ? prompt->text() : window.title(), field.text(), *form);
}

// The spin field inside the spin control `name`; an internal error without it.
kit::WindowObject& spin_field(kit::Window& window, const char* name, int line) {
  kit::WindowObject* control = window.find(name);
  if (!control || !control->first_child()) fatal_error("C9_TUNE2", line);
  return *control->first_child();
}

// The object of that name; an internal error without it.
kit::WindowObject& object_of(kit::Window& window, const std::string& name, int line) {
  kit::WindowObject* object = window.find(name);
  if (!object) fatal_error("C9_TUNE2", line);
  return *object;
}

}  // namespace

// The power-factor window.

C_POWER_FACTOR_WINDOW::C_POWER_FACTOR_WINDOW(int window_id)
    : C_TUNE_WINDOW(window_id), factor_(FACTOR_INITIAL) {
  if (failed_to_load()) return;
  BUSY busy;
  C_RADIO_LINK* link = tuning_link();
  if (!link || !link->set_test_selector(0, 0)) {
    last_error.show();
    creation_failed = true;
  }
}

int C_POWER_FACTOR_WINDOW::event(const kit::Event& event) {
  switch (event.type) {
    case kit::event_code::create:
      put_keyboard_on(
          replace_with_spin(*this, "WFI_POWER_FACTOR", "C_TUNE_SPIN_FP", kit::class_id::real, "1..2", "1.3", 194));
      show_transmit_state(*this, 0, test_channel_frequency(tuning_test_channel(SHOWN_POINT)));
      break;
    case kit::event_code::cancel:
      post_close(*this);
      return event.type;
    case PROGRAM:
      calibrate();
      return event.type;
    default:
      break;
  }
  return C_TUNE_WINDOW::event(event);
}

void C_POWER_FACTOR_WINDOW::calibrate() {
  kit::WindowObject& field = spin_field(*this, "WFI_POWER_FACTOR", 194);
  const std::optional<double> factor = entered(*this, field);
  if (!factor || *factor < FACTOR_MIN || *factor > FACTOR_MAX) {
    field.set_real_value(factor_);
    if (factor) show_error(ERROR_CATEGORY_TUNING, VALUE_OUT_OF_RANGE);
    return;
  }
  factor_ = *factor;
  int done = 0;
  {
    BUSY busy;
    C_RADIO_LINK* link = tuning_link();
    done = link && calibrate_power_factor(*link, *factor);
  }
  if (done)
    post_close(*this);
  else
    last_error.show();
}

// The RSSI window.

C_RSSI_WINDOW::C_RSSI_WINDOW(int window_id) : C_TUNE_WINDOW(window_id) {
  if (!loaded()) {
    show_message(WINDOW_NOT_LOADED, 0);
    creation_failed = true;
  } else if (BUSY busy; !move_to_signal_point()) {
    creation_failed = true;
  }
  // The threshold reads are a few bytes each: no progress to draw.
  if (radio_link) radio_link->set_progress_callback({});
}

bool C_RSSI_WINDOW::move_to_signal_point() {
  C_RADIO_LINK* link = tuning_link();
  if (!link || !link->set_test_selector(0, 1)) {
    last_error.show();
    return false;
  }
  const TEST_CHANNEL channel = tuning_test_channel(SIGNAL_POINT);
  if (!channel.present) {
    show_missing_tuning_point(SIGNAL_POINT);
    return false;
  }
  if (!link->set_test_channel(channel.word >> 15 & 1, channel.word & 0x7FFF)) {
    last_error.show();
    return false;
  }
  current_test_channel = SIGNAL_POINT;
  return true;
}

int C_RSSI_WINDOW::event(const kit::Event& event) {
  switch (event.type) {
    case kit::event_code::create:
      show_levels();
      // The radio receives the test signal here: nothing switches its transmitter on.
      show_transmit_state(*this, 0, test_channel_frequency(tuning_test_channel(SIGNAL_POINT)));
      kit::post(kit::Event{.type = SHOW_THRESHOLDS, .target = this});
      break;
    case kit::event_code::cancel:
      post_close(*this);
      return event.type;
    case RECORD_THRESHOLD_0:
    case RECORD_THRESHOLD_0 + 1:
    case RECORD_THRESHOLD_0 + 2:
      record_threshold(event.type - RECORD_THRESHOLD_0);
      return event.type;
    case SHOW_THRESHOLDS:
      show_thresholds();
      return event.type;
    default:
      break;
  }
  return C_TUNE_WINDOW::event(event);
}

void C_RSSI_WINDOW::show_levels() {
  // Codeplugs before version 5 keep no levels.
  const bool kept = current_codeplug_version() >= 5;
  for (int n = 0; n < RSSI_THRESHOLDS; ++n) {
    kit::WindowObject& shown = object_of(*this, "WFD_RSSI_LEVEL_" + std::to_string(n), 504 + 10 * n);
    shown.set_text(kept ? format_message("%2.2ld", {current_codeplug().internal.rssi_levels.level(n).get_value()})
                        : std::string());
  }
}

void C_RSSI_WINDOW::record_threshold(int n) {
  C_RADIO_LINK* link = tuning_link();
  int reading = 0;
  if (BUSY busy; !link || !link->read_softpot(SIGNAL_SOFTPOT, 1, reading)) {
    last_error.show();
    return;
  }
  // Asked without the busy cursor: the technician may first correct the signal.
  if (reading < SIGNAL_EXPECTED && !show_message(SIGNAL_TOO_LOW, 1)) return;
  if (BUSY busy; !link->store_softpot(SIGNAL_SOFTPOT, 1, n)) {
    last_error.show();
    return;
  }
  kit::post(kit::Event{.type = SHOW_THRESHOLDS, .target = this});
}

void C_RSSI_WINDOW::show_thresholds() {
  std::array<int, RSSI_THRESHOLDS> thresholds{};
  int done = 0;
  {
    BUSY busy;
    // The radio updates its memory a moment after the command.
    if (radio_link) wait_more_than(*radio_link, 251);
    done = tuning_link() && read_rssi_thresholds(*radio_link, thresholds);
  }
  if (!done) {
    last_error.show();
    return;
  }
  for (int n = 0; n < RSSI_THRESHOLDS; ++n)
    object_of(*this, "WFD_RSSI_T" + std::to_string(n), 691 + 5 * n)
        .set_text(std::to_string(thresholds[static_cast<std::size_t>(n)]));
}

// The supply-current window.

C_SUPPLY_CURRENT_WINDOW::C_SUPPLY_CURRENT_WINDOW(int window_id) : C_TUNE_WINDOW(window_id) {
  if (failed_to_load()) return;
  kit::WindowObject& field = replace_with_spin(*this, "WFI_SUPPLY_CURRENT_TARGET", "C_TUNE_SPIN_INT",
                                               kit::class_id::integer, "0..63", "0", 746);
  creation_failed = !prepare_radio(field);
  if (creation_failed) return;
  put_keyboard_on(field);
  if (accepted_ < 0 || accepted_ > BIAS_MAX) show_message(BIAS_OUT_OF_RANGE, 0, accepted_);
}

bool C_SUPPLY_CURRENT_WINDOW::prepare_radio(kit::WindowObject& field) {
  // Bands that start below 200 MHz are adjusted on tuning point 6, the others on point 0.
  const MODEL_RECORD* model =
      find_model_by_number(current_codeplug().internal.model_number().get_string());
  const int point = model->tx_band_low >= 200'000'000 ? 0 : 6;
  const int word = tuning_test_channel(point).word;
  BUSY busy;
  C_RADIO_LINK* link = tuning_link();
  if (!link || !link->set_test_selector(9, 1) || !link->set_test_channel(0, word) ||
      !link->set_softpot_live(softpot_id, 1, 0) || !link->set_softpot_live(6, 1, 63) ||
      !link->set_softpot_live(0, 1, 0)) {
    last_error.show();
    return false;
  }
  wait_more_than(*link, 501);  // until the radio's measurement settles
  int reading = 0, bias = 0;
  if (!link->read_softpot(19, 1, reading)) {
    last_error.show();
    return false;
  }
  if (reading < READING_EXPECTED) {
    busy_reset();  // as an error box does
    show_message(READING_TOO_LOW, 0);
    return false;
  }
  if (!link->read_softpot(softpot_id, 1, bias)) {
    last_error.show();
    return false;
  }
  field.set_value(bias);
  accepted_ = bias;
  return true;
}

int C_SUPPLY_CURRENT_WINDOW::event(const kit::Event& event) {
  switch (event.type) {
    case kit::event_code::create:
      show_transmit_state(*this, 0, test_channel_frequency(tuning_test_channel(SHOWN_POINT)));
      break;
    case kit::event_code::cancel:
      post_close(*this);
      return event.type;
    case BIAS_OFF: {
      BUSY busy;
      C_RADIO_LINK* link = tuning_link();
      if (!link || !link->set_softpot_live(softpot_id, 1, 0)) last_error.show();
      return event.type;
    }
    case PROGRAM:
      program();
      return event.type;
    default:
      break;
  }
  return C_TUNE_WINDOW::event(event);
}

bool C_SUPPLY_CURRENT_WINDOW::accepted_entry(kit::WindowObject& field, int& value) {
  const std::optional<double> entry = entered(*this, field);
  if (!entry || *entry < 0 || *entry > BIAS_MAX) {
    field.set_value(accepted_);
    if (entry) show_error(ERROR_CATEGORY_TUNING, VALUE_OUT_OF_RANGE);
    return false;
  }
  value = static_cast<int>(*entry);
  return true;
}

int C_SUPPLY_CURRENT_WINDOW::child_hook(kit::WindowObject& object, const kit::Event&, int code) {
  switch (code) {
    case kit::event_code::select:
    case kit::event_code::mouse_release:
    case TUNE_SPIN_DOWN:
    case TUNE_SPIN_UP:
      break;
    default:
      return code;
  }
  int value = 0;
  if (!accepted_entry(object, value)) return code;
  C_RADIO_LINK* link = tuning_link();
  const bool sent = link && link->set_softpot_live(softpot_id, 1, value);
  if (sent) accepted_ = value;
  // The value the radio has shows, one typed as values show ("+9" as "9").
  object.set_value(accepted_);
  if (!sent) last_error.show();
  return code;
}

void C_SUPPLY_CURRENT_WINDOW::program() {
  kit::WindowObject& field = spin_field(*this, "WFI_SUPPLY_CURRENT_TARGET", 881);
  int value = 0;
  if (!accepted_entry(field, value)) return;
  int done = 0;
  {
    BUSY busy;
    C_RADIO_LINK* link = tuning_link();
    done = link && link->store_softpot(softpot_id, 1, value);
  }
  if (done)
    post_close(*this);
  else
    last_error.show();
}
