#include "alignment/softpot_window.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <new>
#include <optional>
#include <string>

#include "editor/child_iterator.h"
#include "kit/store/object_class.h"
#include "kit/ui/application.h"
#include "kit/ui/event_manager.h"
#include "kit/ui/objects.h"
#include "radiolink/radio_link.h"
#include "services/busy.h"
#include "services/c_error.h"
#include "services/fatal_error.h"
#include "services/format.h"
#include "services/messages.h"
#include "services/number_text.h"

namespace {

constexpr TUNE_WINDOW_DEF TUNE_WINDOWS[] = {
    // window, softpot, argument, accessor, width, scale, procedure
    {20044, 17, 2, TUNE_ACCESSOR_POWER, 2, 100, tune_rf_power},
    {20028, 11, 2, TUNE_ACCESSOR_NONE, 1, 1, tune_common},
    {20027, 3, 1, TUNE_ACCESSOR_PAIR, 1, 1, tune_modulation},
    {20046, 4, 1, TUNE_ACCESSOR_SINGLE, 1, 1, tune_common},
    {20026, 2, 1, TUNE_ACCESSOR_PAIR, 1, 1, tune_vco},
    {20045, 12, 2, TUNE_ACCESSOR_NONE, 1, 1, tune_common},
    {20032, 8, 1, TUNE_ACCESSOR_SINGLE, 1, 1, tune_common},
    {20060, 7, 1, TUNE_ACCESSOR_PAIR, 1, 1, tune_common},
    {20031, 13, 1, TUNE_ACCESSOR_PAIR, 1, 1, tune_common},
    {0, -1, 0, TUNE_ACCESSOR_NONE, 0, 0, nullptr},
};

// Tuning-field kinds that bring an accessor of their own: one byte wide, a
// single value.
struct OWN_ACCESSOR {
  int kind;
  int softpot_id;
};
constexpr std::array<OWN_ACCESSOR, 4> OWN_ACCESSORS{{
    {5, 14},  // DTMF
    {6, 5},   // MPT
    {7, 4},   // RATN12
    {9, 11},  // REF_OSC
}};
constexpr int TUNING_POINT_KIND = 1;

// The softpot whose two bytes are a point's low and high power: a value must
// fit between them (check_pair) rather than only in the range.
constexpr int POWER_SOFTPOT = 17;
constexpr int TEST_MODE_ARGUMENT = 2;
constexpr int WINDOW_NOT_LOADED = 11;
constexpr int VALUE_OUT_OF_RANGE = 13;
constexpr int TRANSMIT_FIRST = 942;
// A page of the step keys: a sixteenth of the range, as the scroll bars page.
constexpr int PAGES_IN_RANGE = 16;
constexpr int NO_MEMORY = 8;
constexpr int WINDOW_COMMAND_PROGRAM = 10004;
constexpr int WINDOW_COMMAND_TRANSMIT = 10005;
// The editor's fixed-point conversions take a real this close below a whole
// number of hundredths as that number (0.29 x 100 is 28.999... in binary).
constexpr double FIXED_POINT_TOLERANCE = 0.00001;

bool is_value_class(int class_id) {
  return class_id == kit::class_id::integer || class_id == kit::class_id::real ||
         class_id == kit::class_id::scroll_bar;
}

bool is_entry_field(const kit::WindowObject& object) {
  return object.class_id() == kit::class_id::integer || object.class_id() == kit::class_id::real;
}

bool is_change(int code) {
  switch (code) {
    case kit::event_code::select:
    case kit::event_code::mouse_release:
    case kit::event_code::line_up:
    case kit::event_code::line_down:
    case kit::event_code::page_up:
    case kit::event_code::page_down:
      return true;
    default:
      return false;
  }
}

// A number in the window's units: whole at scale 1, else in hundredths.
std::string limit_text(int number, int scale) {
  if (scale == 1) return std::to_string(number);
  return format_message("%2.2f", {FORMAT_ARG(static_cast<double>(number) / scale)});
}

void set_selectable(kit::WindowObject& object, bool selectable) {
  if (selectable)
    object.clear_flags(kit::flag::not_selectable);
  else
    object.set_flags(kit::flag::not_selectable);
}

void set_view_only(kit::WindowObject& object, bool view_only) {
  if (view_only)
    object.set_flags(kit::flag::view_only);
  else
    object.clear_flags(kit::flag::view_only);
}

void post_close(kit::WindowObject& window) {
  kit::post(kit::Event{.type = kit::event_code::close_window, .target = &window});
}

// A read records no error when the codeplug lacks the point: the user is told which.
void show_read_failure(const C_SOFTPOT& accessor, int point) {
  if (last_error.category == 0 && !accessor.test_channels[static_cast<std::size_t>(point)].present)
    show_missing_tuning_point(point);
  else
    show_tuning_failure();
}

}  // namespace

const TUNE_WINDOW_DEF& find_tune_window_def(int window_id) {
  for (const TUNE_WINDOW_DEF& row : TUNE_WINDOWS)
    if (row.window_id == 0 || row.window_id == window_id) return row;
  return TUNE_WINDOWS[std::size(TUNE_WINDOWS) - 1];
}

void show_softpot_limits(kit::WindowObject& window, int min, int max, int step, int scale) {
  kit::WindowObject* holder = window.window();
  if (!holder) return;
  const std::pair<const char*, int> limits[] = {{"WFP_MIN", min}, {"WFP_MAX", max}, {"WFP_STEP", step}};
  for (const auto& [name, number] : limits)
    if (kit::WindowObject* prompt = holder->find(name)) prompt->set_text(limit_text(number, scale));
}

C_SOFTPOT_WINDOW::C_SOFTPOT_WINDOW(C_MAIN_WINDOW_LINK*, int window_id) : C_TUNE_WINDOW(window_id) {
  const TUNE_WINDOW_DEF& row = find_tune_window_def(window_id);
  if (row.window_id == 0) fatal_error("C9_TUNE", 290);
  if (row.softpot_id == -1) fatal_error("C9_TUNE", 291);
  reset_tuning_cache();
  scale_ = row.scale;
  procedure_ = row.procedure;
  bool no_memory = false;
  try {
    switch (row.accessor) {
      case TUNE_ACCESSOR_NONE:
        break;
      case TUNE_ACCESSOR_PAIR:
        accessor_ = std::make_unique<C_SOFTPOT_PAIR>(row.softpot_id, row.width, row.selector_argument);
        break;
      case TUNE_ACCESSOR_SINGLE:
        accessor_ = std::make_unique<C_SOFTPOT_SINGLE>(row.softpot_id, row.width);
        break;
      case TUNE_ACCESSOR_POWER:
        accessor_ = std::make_unique<C_SOFTPOT_POWER>(row.softpot_id, row.width);
        break;
      default:
        fatal_error("C9_TUNE", 327);
    }
  } catch (const std::bad_alloc&) {
    no_memory = true;
  }
  busy_begin();
  if (no_memory) {
    last_error.set(ERROR_CATEGORY_MEMORY, NO_MEMORY);
    last_error.show();
    creation_failed = true;
  } else if (!loaded()) {
    show_message(WINDOW_NOT_LOADED, 0);
    creation_failed = true;
  } else {
    last_error.set(0, 0);
    if (setup_fields())
      procedure_(TUNE_OPENED, current_field_);
    else
      creation_failed = true;
  }
  busy_end();
}

C_SOFTPOT_WINDOW::~C_SOFTPOT_WINDOW() { release_accessors(); }

C_SOFTPOT_WINDOW* C_SOFTPOT_WINDOW::open(C_MAIN_WINDOW_LINK* main_window, int window_id) {
  auto window = std::make_unique<C_SOFTPOT_WINDOW>(main_window, window_id);
  if (window->creation_failed) return nullptr;
  window->centre();
  return static_cast<C_SOFTPOT_WINDOW*>(kit::Application::current()->windows().add_modal(std::move(window)));
}

// Opening.

int C_SOFTPOT_WINDOW::setup_fields() {
  C_CHILD_ITERATOR children(*this);
  for (kit::WindowObject* child = children.first(); child; child = children.next()) {
    TUNE_FIELD_DEF& record = *find_tune_field(child->name());
    const int kind = child->class_id();
    if (is_value_class(kind) && !record.accessor) {
      if (record.kind == 0) fatal_error("C9_TUNE", 824);
      if (!give_accessor(record)) return 0;
      if (C_SOFTPOT* accessor = record.accessor;
          accessor && !(accessor->select_test_condition() && accessor->read(record.point))) {
        show_read_failure(*accessor, record.point);
        return 0;
      }
    }
    switch (kind) {
      case kit::class_id::integer:
        if (record.kind == 0) fatal_error("C9_TUNE", 933);
        bind_value_field(*child, record);
        break;
      case kit::class_id::real:
        if (record.kind == 0) fatal_error("C9_TUNE", 951);
        bind_value_field(*child, record);
        break;
      case kit::class_id::prompt:
        if (record.kind != 0 && record.kind != 4 && record.accessor) {
          const long frequency = point_frequency(record);
          child->set_text(frequency == 0 ? std::string()
                                         : format_message("%.5f", {FORMAT_ARG(frequency * 0.000001)}));
        }
        break;
      case kit::class_id::scroll_bar:
        if (record.kind == 0) fatal_error("C9_TUNE", 971);
        bind_scroll_bar(*child, record);
        break;
      default:
        break;
    }
  }
  // The keyboard goes where a value can be typed; a field without one offers its scroll bar.
  if (current_field_) {
    kit::WindowObject* first = current_field_->value_field ? current_field_->value_field : current_field_->scroll_bar;
    if (first && first->parent()) first->parent()->make_current(first);
  }
  show_transmit_state(*this, 0, 0);
  return 1;
}

bool C_SOFTPOT_WINDOW::give_accessor(TUNE_FIELD_DEF& record) {
  if (record.kind == TUNING_POINT_KIND) {
    record.accessor = accessor_.get();
    return true;
  }
  for (const OWN_ACCESSOR& own : OWN_ACCESSORS) {
    if (own.kind != record.kind) continue;
    try {
      field_accessors_.push_back(std::make_unique<C_SOFTPOT_SINGLE>(own.softpot_id, 1));
    } catch (const std::bad_alloc&) {
      last_error.set(ERROR_CATEGORY_MEMORY, NO_MEMORY);
      last_error.show();
      return false;
    }
    record.accessor = field_accessors_.back().get();
  }
  return true;
}

void C_SOFTPOT_WINDOW::make_current_field(TUNE_FIELD_DEF& record) {
  if (current_field_) return;
  current_field_ = &record;
  if (C_SOFTPOT* accessor = record.accessor) {
    int min = 0, max = 0, step = 0;
    accessor->get_limits(min, max, step);
    show_softpot_limits(*this, min, max, step, scale_);
  }
}

void C_SOFTPOT_WINDOW::bind_value_field(kit::WindowObject& field, TUNE_FIELD_DEF& record) {
  make_current_field(record);
  record.value_field = &field;
  show_value(field, record);
}

void C_SOFTPOT_WINDOW::bind_scroll_bar(kit::WindowObject& bar, TUNE_FIELD_DEF& record) {
  make_current_field(record);
  record.scroll_bar = &bar;
  C_SOFTPOT* accessor = record.accessor;
  auto* scroll = dynamic_cast<kit::ScrollBar*>(&bar);
  if (!accessor || !scroll) return;
  scroll->set_scroll(static_cast<long>(scale_) * accessor->min, static_cast<long>(scale_) * accessor->max,
                     static_cast<long>(accessor->max - accessor->min) * scale_ / 16 + 1, 1);
  show_value(bar, record);
}

long C_SOFTPOT_WINDOW::point_frequency(const TUNE_FIELD_DEF& record) const {
  if (!record.accessor || record.point < 0 || record.point >= TUNING_POINTS) return 0;
  return test_channel_frequency(record.accessor->test_channels[static_cast<std::size_t>(record.point)]);
}

void C_SOFTPOT_WINDOW::show_value(kit::WindowObject& object, const TUNE_FIELD_DEF& record) {
  if (C_SOFTPOT* accessor = record.accessor) show_number(object, accessor->get(record.high, record.point));
}

void C_SOFTPOT_WINDOW::show_number(kit::WindowObject& object, long value) const {
  if (object.class_id() == kit::class_id::real)
    object.set_text(limit_text(static_cast<int>(value), scale_));
  else
    object.set_value(value);
}

// States.

void C_SOFTPOT_WINDOW::set_transmitting(bool idle) {
  C_CHILD_ITERATOR children(*this);
  for (kit::WindowObject* child = children.first(); child; child = children.next()) {
    const bool integer = child->class_id() == kit::class_id::integer;
    if (child->name() == "BTN_PROGRAM" || child->name() == "BTN_CANCEL") {
      set_selectable(*child, idle);
    } else if (is_value_class(child->class_id())) {
      const TUNE_FIELD_DEF& record = *find_tune_field(child->name());
      // Idle, every value takes typing, so that a value the radio cannot take
      // now is answered rather than ignored.
      if (record.kind != 0 && current_field_ && record.point == current_field_->point &&
          record.kind == current_field_->kind) {
        set_selectable(*child, true);
        if (integer) set_view_only(*child, false);
      } else if (record.kind != 0) {
        set_selectable(*child, idle);
        if (integer) set_view_only(*child, !idle);
      }
    }
    child->flags_changed();
  }
}

void C_SOFTPOT_WINDOW::release_accessors() {
  C_CHILD_ITERATOR children(*this);
  for (kit::WindowObject* child = children.first(); child; child = children.next()) {
    TUNE_FIELD_DEF& record = *find_tune_field(child->name());
    if (record.kind == 0) continue;
    record.accessor = nullptr;
    record.scroll_bar = nullptr;
    record.value_field = nullptr;
  }
  field_accessors_.clear();
  current_field_ = nullptr;
}

// Commands.

int C_SOFTPOT_WINDOW::event(const kit::Event& event) {
  switch (event.type) {
    case kit::event_code::cancel:
      post_close(*this);
      break;
    case WINDOW_COMMAND_PROGRAM:
      program();
      break;
    case WINDOW_COMMAND_TRANSMIT:
      switch_off_failed_ = false;
      toggle_transmit();
      break;
    case kit::event_code::deactivated:
      // The message of a failed switch-off takes the focus too: one try is enough.
      if (transmitting_ && !switch_off_failed_) {
        toggle_transmit();
        switch_off_failed_ = transmitting_ != 0;
      }
      break;
    case kit::event_code::closing:
      if (transmitting_) toggle_transmit();
      procedure_(TUNE_CLOSING, current_field_);
      break;
    default:
      break;
  }
  return C_TUNE_WINDOW::event(event);
}

void C_SOFTPOT_WINDOW::toggle_transmit() {
  last_error.set(0, 0);
  if (!radio_link_ready()) {
    show_tuning_failure();
    return;
  }
  int state = transmitting_;
  bool done = true;
  if (!transmitting_) {
    done = procedure_(TUNE_TRANSMIT_ON, current_field_);
    if (done) state = 1;
  } else if (tuning_link()->test_mode_off(TEST_MODE_ARGUMENT)) {
    state = 0;
    done = procedure_(TUNE_TRANSMIT_OFF, current_field_);
  } else {
    done = false;
  }
  if (!done) show_tuning_failure();
  // The radio hears the current value again whatever the switch did; a radio
  // that already failed is told once.
  if (TUNE_FIELD_DEF* field = current_field_; field && field->accessor &&
      !field->accessor->set_live(field->point, field->high, field->accessor->get(field->high, field->point)) && done)
    show_tuning_failure();
  if (state == transmitting_) return;
  transmitting_ = state;
  set_transmitting(!transmitting_);
  show_transmit_state(*this, transmitting_, current_field_ ? point_frequency(*current_field_) : 0);
}

void C_SOFTPOT_WINDOW::program() {
  last_error.set(0, 0);
  if (!radio_link_ready()) {
    show_tuning_failure();
    return;
  }
  busy_begin();
  if (!procedure_(TUNE_PROGRAM, current_field_)) {
    show_tuning_failure();
    busy_end();
    post_close(*this);
    return;
  }
  const int stored = store_all();
  if (!stored) show_tuning_failure();
  busy_end();
  if (stored) post_close(*this);
}

int C_SOFTPOT_WINDOW::store_all() {
  C_CHILD_ITERATOR children(*this);
  for (kit::WindowObject* child = children.first(); child; child = children.next()) {
    if (!is_entry_field(*child)) continue;
    const TUNE_FIELD_DEF& record = *find_tune_field(child->name());
    if (record.kind != 0 && record.accessor && !record.accessor->store(record.point)) return 0;
  }
  return 1;
}

// The tuning fields.

int C_SOFTPOT_WINDOW::child_hook(kit::WindowObject& object, const kit::Event&, int code) {
  TUNE_FIELD_DEF& record = *find_tune_field(object.name());
  if (record.kind == 0) fatal_error("C9_TUNE", 584);
  if (code == kit::event_code::made_current) {
    field_made_current(record);
  } else if (code == kit::event_code::field_left) {
    int entry = 0;
    if (is_entry_field(object) && record.accessor &&
        !(entry_of(object, entry) && entry == record.accessor->get(record.high, record.point)))
      change(object, record);
  } else if (is_change(code)) {
    change(object, record);
  } else if (code == kit::event_code::slider_move) {
    if (record.accessor && (transmitting_ || !record.accessor->per_channel) && record.value_field)
      show_number(*record.value_field, object.value());
  }
  return code;
}

bool C_SOFTPOT_WINDOW::child_key(kit::WindowObject& child, long virtual_key) {
  int lines = 0;
  bool page = false;
  switch (virtual_key) {
    case kit::virtual_key::up: lines = 1; break;
    case kit::virtual_key::down: lines = -1; break;
    case kit::virtual_key::page_up: lines = 1; page = true; break;
    case kit::virtual_key::page_down: lines = -1; page = true; break;
    default: break;
  }
  if (lines == 0 || !is_entry_field(child)) return C_TUNE_WINDOW::child_key(child, virtual_key);
  TUNE_FIELD_DEF& record = *find_tune_field(child.name());
  if (record.kind == 0 || !record.accessor || (child.flags() & (kit::flag::view_only | kit::flag::not_selectable)))
    return false;
  step_value(child, record, lines, page);
  return true;
}

void C_SOFTPOT_WINDOW::step_value(kit::WindowObject& field, TUNE_FIELD_DEF& record, int lines, bool page) {
  C_SOFTPOT& accessor = *record.accessor;
  // A number typed is stepped from; otherwise the radio's value.
  int from = accessor.get(record.high, record.point);
  entry_of(field, from);
  const int step = page ? (accessor.max - accessor.min) / PAGES_IN_RANGE + 1 : std::max(accessor.step, 1);
  const int to = std::clamp(from + lines * step, accessor.min, accessor.max);
  if (to == from) return;
  show_number(field, to);
  change(field, record);
}

void C_SOFTPOT_WINDOW::field_made_current(TUNE_FIELD_DEF& record) {
  last_error.set(0, 0);
  if (C_SOFTPOT* accessor = record.accessor) {
    int min = 0, max = 0, step = 0;
    accessor->get_limits(min, max, step);
    show_softpot_limits(*this, min, max, step, scale_);
    accessor->move_to(record.point);
  }
  show_transmit_state(*this, transmitting_, point_frequency(record));
  if (transmitting_ || procedure_(TUNE_FIELD_CURRENT, &record)) current_field_ = &record;
}

bool C_SOFTPOT_WINDOW::entry_of(const kit::WindowObject& field, int& value) const {
  const std::optional<double> entry = kit::typed_number(field);
  if (!entry) return false;
  const double units =
      field.class_id() == kit::class_id::real ? std::floor(scale_ * *entry + FIXED_POINT_TOLERANCE) : *entry;
  if (!(units >= INT_MIN && units <= INT_MAX)) return false;
  value = static_cast<int>(units);
  return true;
}

void C_SOFTPOT_WINDOW::change(kit::WindowObject& object, TUNE_FIELD_DEF& record) {
  C_SOFTPOT* accessor = record.accessor;
  if (!accessor) return;
  const bool entry_field = is_entry_field(object);
  // A text that is no number is told as such, whatever the radio would take;
  // the field shows the radio's value again.
  if (entry_field && !number_or_report(title(), object.text(), *kit::number_form(object.class_id()))) {
    show_value(object, record);
    return;
  }
  if (!transmitting_ && accessor->per_channel) {
    // The radio takes this softpot only while it transmits: a new value is
    // refused with the reason, and the field shows the radio's again.
    int entry = 0;
    const bool unchanged = entry_field ? entry_of(object, entry) && entry == accessor->get(record.high, record.point)
                                       : object.value() == accessor->get(record.high, record.point);
    show_value(object, record);
    if (!unchanged) show_message(TRANSMIT_FIRST, 0);
    return;
  }
  last_error.set(0, 0);
  int value = 0;
  bool done = false;
  if (!entry_field) {
    value = static_cast<int>(object.value());
    done = true;
  } else if (entry_of(object, value) &&
             (accessor->softpot_id == POWER_SOFTPOT ? accessor->check_pair(record.point, record.high, value)
                                                    : accessor->in_range(value))) {
    done = true;
  } else {
    last_error.set(ERROR_CATEGORY_TUNING, VALUE_OUT_OF_RANGE);
    last_error.show();
  }
  if (done) {
    done = (accessor->per_channel || accessor->move_to(record.point)) && accessor->select_test_condition() &&
           procedure_(TUNE_BEFORE_CHANGE, current_field_) &&
           accessor->set_live(record.point, record.high, value) &&
           procedure_(TUNE_AFTER_CHANGE, current_field_);
    if (!done) show_tuning_failure();
  }
  // Refused, the radio's value shows again; taken, a typed entry shows as
  // values show ("+9" as "9").
  if (!done || entry_field) show_value(object, record);
  if (entry_field && record.scroll_bar)
    show_value(*record.scroll_bar, record);
  else if (!entry_field && record.value_field)
    show_value(*record.value_field, record);
}
