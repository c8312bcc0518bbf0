#include "editor/spin_fields.h"

#include <QWidget>
#include <array>
#include <optional>
#include <string>

#include "codeplug/field_def.h"
#include "editor/data_window.h"
#include "editor/edit_flow.h"
#include "editor/field_text.h"
#include "editor/spin_steps.h"
#include "kit/store/object_class.h"
#include "kit/store/storage.h"
#include "kit/ui/registry.h"

namespace {

constexpr unsigned long SPIN_FIELD_FLAGS = 0x804;

// What a spin class is in the kit: a field of this kit class.
struct SPIN_CLASS {
  const char* name;
  int table_id;
  int kit_class_id;
  const char* kit_class_name;
  kit::ObjectMaker maker;
};

template <typename T, int KitClassId, const char* KitClassName>
std::unique_ptr<kit::WindowObject> make_spin(const kit::ObjectSpec& spec) {
  kit::ObjectSpec field = spec;
  field.class_id = KitClassId;
  field.class_name = KitClassName;
  return std::make_unique<T>(field);
}

constexpr char INTEGER[] = "integer";
constexpr char TIME[] = "time";
constexpr char REAL[] = "real";

const std::array<SPIN_CLASS, 5> SPIN_CLASSES{{
    {"C_SPIN_INT", SPIN_INT_CLASS_ID, kit::class_id::integer, INTEGER,
     make_spin<C_SPIN_INT, kit::class_id::integer, INTEGER>},
    {"C_SPIN_TIME", SPIN_TIME_CLASS_ID, kit::class_id::time, TIME,
     make_spin<C_SPIN_TIME, kit::class_id::time, TIME>},
    {"C_SPIN_FIXED_POINT", SPIN_FIXED_POINT_CLASS_ID, kit::class_id::real, REAL,
     make_spin<C_SPIN_FIXED_POINT, kit::class_id::real, REAL>},
    {"C_TUNE_SPIN_INT", TUNE_SPIN_INT_CLASS_ID, kit::class_id::integer, INTEGER,
     make_spin<C_TUNE_SPIN_INT, kit::class_id::integer, INTEGER>},
    {"C_TUNE_SPIN_FP", TUNE_SPIN_FP_CLASS_ID, kit::class_id::real, REAL,
     make_spin<C_TUNE_SPIN_FP, kit::class_id::real, REAL>},
}};

// The data windows' spin class for each record kind.
struct KIND_SPIN {
  FIELD_KIND kind;
  const SPIN_CLASS& spin;
};
const std::array<KIND_SPIN, 3> KIND_SPINS{{
    {FIELD_KIND_FIXED_POINT, SPIN_CLASSES[2]},
    {FIELD_KIND_INTEGER, SPIN_CLASSES[0]},
    {FIELD_KIND_TIME, SPIN_CLASSES[1]},
}};

bool is_data_spin_event(int type) {
  return type == kit::event_code::select || type == kit::event_code::spin_step;
}

// A view-only window marks the spin controls it reaches, not the fields inside.
bool shown_only(const kit::WindowObject& field) {
  const kit::WindowObject* control = field.parent();
  return ((field.flags() | (control ? control->flags() : 0)) & kit::flag::view_only) != 0;
}

}  // namespace

void register_spin_fields() {
  for (const SPIN_CLASS& spin : SPIN_CLASSES) kit::register_object_class(spin.name, spin.table_id, spin.maker);
}

// Data windows' spin fields.

FIELD_DEF* C_DATA_SPIN_FIELD::record() const {
  if (!parent()) return nullptr;
  FIELD_DEF* found = find_field_by_name(parent()->name());
  return is_not_found(found) ? nullptr : found;
}

int C_DATA_SPIN_FIELD::event(const kit::Event& event) {
  if (is_data_spin_event(event.type) && shown_only(*this)) return event.type;
  return kit::Field::event(event);
}

void C_DATA_SPIN_FIELD::step(int count) {
  FIELD_DEF* found = record();
  if (count == 0 || !found || !steps_kind(*found) || shown_only(*this)) return;
  C_CODE* item = found->item();
  if (!item) return;
  post_field_focus(*found);
  // A text that is no number is not stepped from: the commit refuses it.
  if (kit::typed_number(*this)) {
    long min = 0, max = 0, step = 0;
    item->get_range(min, max, step, 0);
    step_value(*found, min, max, step, count > 0);
  }
  post_field_commit(*found);
}

bool C_SPIN_INT::steps_kind(const FIELD_DEF& record) const { return record.kind == FIELD_KIND_INTEGER; }

void C_SPIN_INT::step_value(const FIELD_DEF&, long min, long max, long step, bool up) {
  set_value(static_cast<long>(spin_int_step(value(), min, max, step, up)));
}

bool C_SPIN_TIME::steps_kind(const FIELD_DEF& record) const { return record.kind == FIELD_KIND_TIME; }

void C_SPIN_TIME::step_value(const FIELD_DEF& record, long min, long max, long step, bool up) {
  set_value(static_cast<long>(spin_time_step(record.number, value(), min, max, step, up)));
}

bool C_SPIN_FIXED_POINT::steps_kind(const FIELD_DEF& record) const {
  return record.kind == FIELD_KIND_FIXED_POINT;
}

void C_SPIN_FIXED_POINT::step_value(const FIELD_DEF& record, long min, long max, long step, bool up) {
  const int divisor = fixed_point_divisor(record.number);
  const std::int64_t units = spin_int_step(fixed_point_units(real_value(), divisor), min, max, step, up);
  set_real_value(static_cast<double>(units) / divisor);
}

// Tuning windows' spin fields.

void C_TUNE_SPIN_INT::step(int count) {
  kit::Field::step(count);
  if (count == 0) return;
  kit::Event tune;
  tune.type = count > 0 ? TUNE_SPIN_UP : TUNE_SPIN_DOWN;
  tune.target = this;
  // The kit base hands it to the user function, and so to the window.
  event(tune);
}

void C_TUNE_SPIN_FP::step(int count) {
  const std::optional<double> from = kit::typed_number(*this);
  if (count == 0 || !from || (flags() & (kit::flag::view_only | kit::flag::not_selectable))) return;
  const double value = *from + count * 0.001;
  const auto range = kit::parse_range(range_text());
  if (in_range(value) || !range)
    set_real_value(value);
  else
    set_real_value(count > 0 ? range->first : range->second);
}

// The placeholder's replacement.

kit::WindowObject* replace_with_spin_control(kit::WindowObject& placeholder, const kit::ObjectSpec& field) {
  if (!placeholder.parent()) return nullptr;
  // The placeholder's widths, as the window's layout fitted them.
  const QWidget* old_control = placeholder.widget();
  const QWidget* old_field = placeholder.first_child() ? placeholder.first_child()->widget() : nullptr;
  const int control_width = old_control ? old_control->maximumWidth() : QWIDGETSIZE_MAX;
  const int field_width = old_field ? old_field->maximumWidth() : QWIDGETSIZE_MAX;
  kit::ObjectSpec control;
  control.class_name = "spin_control";
  control.class_id = kit::class_id::spin_control;
  control.name = placeholder.name();
  control.objects.push_back(field);
  std::unique_ptr<kit::WindowObject> spin = kit::make_object(control);
  if (!spin || !spin->first_child()) return nullptr;
  kit::WindowObject* made = spin.get();
  // The placeholder goes with the unique_ptr replace hands back.
  if (!placeholder.parent()->replace(&placeholder, std::move(spin))) return nullptr;
  if (QWidget* w = made->first_child()->widget(); w && field_width < QWIDGETSIZE_MAX) w->setFixedWidth(field_width);
  if (QWidget* w = made->widget(); w && control_width < QWIDGETSIZE_MAX) w->setFixedWidth(control_width);
  return made->first_child();
}

int C_DATA_WINDOW::add_spin_field(const std::string& name) {
  const std::string full_name = "WFI_" + name;
  FIELD_DEF* record = find_field_by_name(full_name);
  if (is_not_found(record) || record->kind == FIELD_KIND_NONE) return 0;
  const KIND_SPIN* chosen = nullptr;
  for (const KIND_SPIN& k : KIND_SPINS)
    if (k.kind == record->kind) chosen = &k;
  kit::WindowObject* placeholder = find(full_name);
  if (!chosen || !placeholder) return 0;
  std::string range;
  if (C_CODE* item = record->item()) {
    long min = 0, max = 0, step = 0;
    item->get_range(min, max, step, 0);
    range = std::to_string(min) + ".." + std::to_string(max);
  }
  kit::ObjectSpec field;
  field.class_name = chosen->spin.name;
  field.class_id = chosen->spin.kit_class_id;
  field.value = "";
  field.range = range;
  field.flags = SPIN_FIELD_FLAGS;
  field.user_function = "callback";
  return replace_with_spin_control(*placeholder, field) ? 1 : 0;
}
