#include "editor/row_bindings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "codeplug/cp_table.h"
#include "codeplug/field_ids.h"
#include "editor/edit_flow.h"
#include "editor/field_callbacks.h"
#include "editor/field_state.h"
#include "editor/field_text.h"
#include "kit/ui/objects.h"
#include "kit/ui/table.h"
#include "services/messages.h"

namespace {

std::string button_name(long value) { return "WFB_" + std::to_string(value); }

// The number after "WFB_" of a list item's name; -1 for another name.
long button_value(const kit::WindowObject* object) {
  if (!object || object->name().rfind("WFB_", 0) != 0) return -1;
  return std::strtol(object->name().c_str() + 4, nullptr, 10);
}

std::string formatted(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

C_CP_TABLE* conventional_table() {
  C_CODE* item = find_field_by_number(F_CONVENTIONAL_PERSONALITIES)->item();
  return item ? item->as_table() : nullptr;
}

int conventional_row() {
  const auto* table = dynamic_cast<const kit::Table*>(find_field_by_number(F_CONVENTIONAL_PERSONALITIES)->field_object);
  return table ? table->current_record() : -1;
}

long C_ROW_BINDING::cell(const FIELD_DEF& record, int row) {
  C_CP_TABLE* table = conventional_table();
  return table && row >= 0 ? table->get_cell_value(row, record.link()) : 0;
}

int C_ROW_BINDING::handle_event(kit::WindowObject& object, const kit::Event& event, int code,
                                FIELD_DEF& record) {
  const int row = conventional_row();
  if (record.field_object && conventional_table() && row >= 0) {
    if (is_entry(code)) {
      const int result = enter(record, row);
      if (code == edit_event::commit_field && result != CHECK_VALID) {
        post_to_window(*record.field_object, edit_event::button_release);
        post_to_window(*record.field_object, edit_event::redraw_group);
      }
    } else if (code == -204 || code == edit_event::show_range) {
      show_range(record, row);
    } else if (code == kit::event_code::field_left) {
      if (has_range()) show_field_range(*record.field_object, "", "", "");
      commit_field(record);
    }
  }
  run_field_callback(object, event, record);
  return 0;
}

int C_ROW_BINDING::store(FIELD_DEF& record, int row, long value, int result, std::initializer_list<int> accepted) {
  if (std::find(accepted.begin(), accepted.end(), result) == accepted.end()) {
    if (typed())
      keep_refused(*record.field_object);
    else
      display(record);
    return result;
  }
  entry_taken();
  C_CP_TABLE& table = *conventional_table();
  const long old = table.get_cell_value(row, record.link());
  table.set_cell_value(value, row, record.link());
  if (table.get_cell_value(row, record.link()) != old) post_to_window(*record.field_object, edit_event::modified);
  // A typed number taken shows as stored values show ("+9" as "9", rounded to its grid).
  if (typed()) display(record);
  return result;
}

// Integers.

C_ROW_BIND_INT::C_ROW_BIND_INT(FIELD_DEF& record, bool show) {
  if (show) display(record);
}

void C_ROW_BIND_INT::display(FIELD_DEF& record) {
  apply_field_state(record);
  if (record.field_object) record.field_object->set_value(cell(record, conventional_row()));
}

int C_ROW_BIND_INT::enter(FIELD_DEF& record, int row) {
  const std::optional<double> typed = number_or_refuse(*record.field_object, record.number, NUMBER_FORM::whole);
  if (!typed) return CHECK_INVALID;
  const long value = kit::to_long(*typed);
  return store(record, row, value, conventional_table()->check_cell_value(value, row, record.link(), 1), {1, 3, 6});
}

void C_ROW_BIND_INT::show_range(FIELD_DEF& record, int row) {
  long min = 0, max = 0, step = 0;
  conventional_table()->get_cell_range(min, max, step, row, record.link(), 0);
  show_field_range(*record.field_object, std::to_string(min), std::to_string(max),
                   step >= 1 ? std::to_string(step) : std::string());
}

std::string C_ROW_BIND_INT::print_text(const FIELD_DEF& record, kit::WindowObject&, int row) {
  return std::to_string(cell(record, row));
}

// Frequencies.

C_ROW_BIND_FREQ::C_ROW_BIND_FREQ(FIELD_DEF& record, bool show) {
  if (show) display(record);
}

void C_ROW_BIND_FREQ::display(FIELD_DEF& record) {
  apply_field_state(record);
  if (record.field_object)
    record.field_object->set_real_value(static_cast<double>(cell(record, conventional_row())) * 0.000001);
}

int C_ROW_BIND_FREQ::enter(FIELD_DEF& record, int row) {
  const std::optional<double> mhz = number_or_refuse(*record.field_object, record.number, NUMBER_FORM::decimal);
  if (!mhz) return CHECK_INVALID;
  const auto hz = static_cast<long>(frequency_entry(*mhz));
  const int result = conventional_table()->check_cell_value(hz, row, record.link(), 1);
  return store(record, row, hz, result, {1, 2, 3, 6});
}

void C_ROW_BIND_FREQ::show_range(FIELD_DEF& record, int row) {
  long min = 0, max = 0, step = 0;
  conventional_table()->get_cell_range(min, max, step, row, record.link(), 0);
  show_field_range(*record.field_object, range_frequency(min), range_frequency(max),
                   step >= 1 ? range_frequency_step(step) : std::string());
}

std::string C_ROW_BIND_FREQ::print_text(const FIELD_DEF& record, int row) {
  return formatted("%f MHz", static_cast<double>(cell(record, row)) * 0.000001);
}

// Check boxes.

C_ROW_BIND_CHECK::C_ROW_BIND_CHECK(FIELD_DEF& record, bool show) {
  if (show) display(record);
}

void C_ROW_BIND_CHECK::display(FIELD_DEF& record) {
  apply_field_state(record);
  if (record.field_object) record.field_object->set_value(cell(record, conventional_row()) != 0 ? 1 : 0);
}

int C_ROW_BIND_CHECK::enter(FIELD_DEF& record, int row) {
  if (record.field_object->flags() & kit::flag::view_only) {
    display(record);
    return 0;
  }
  const long value = record.field_object->value() != 0 ? 1 : 0;
  return store(record, row, value, conventional_table()->check_cell_value(value, row, record.link(), 1), {1, 3});
}

std::string C_ROW_BIND_CHECK::print_text(const FIELD_DEF& record, int row) {
  const std::string* text = message_text(cell(record, row) != 0 ? 93 : 94);
  return text ? *text : std::string();
}

// Choices.

C_ROW_BIND_CHOICE::C_ROW_BIND_CHOICE(FIELD_DEF& record, bool show) {
  if (show) display(record);
}

void C_ROW_BIND_CHOICE::display(FIELD_DEF& record) {
  apply_field_state(record);
  if (!record.field_object) return;
  if (kit::WindowObject* item = record.field_object->find(button_name(cell(record, conventional_row()))))
    record.field_object->make_current(item);
}

int C_ROW_BIND_CHOICE::enter(FIELD_DEF& record, int row) {
  const long value = button_value(record.field_object->current());
  if (value < 0) {
    display(record);
    return 0;
  }
  return store(record, row, value, conventional_table()->check_cell_value(value, row, record.link(), 1), {1, 3, 6});
}

std::string C_ROW_BIND_CHOICE::print_text(const FIELD_DEF& record, kit::WindowObject& window, int row) {
  kit::WindowObject* field = window.find("WFI_" + std::string(record.name));
  kit::WindowObject* button = field ? field->find(button_name(cell(record, row))) : nullptr;
  return button ? button->text() : std::string();
}

std::unique_ptr<C_FIELD_BINDING> make_row_binding(FIELD_DEF& record) {
  switch (record.kind) {
    case FIELD_KIND_INTEGER: return std::make_unique<C_ROW_BIND_INT>(record, true);
    case FIELD_KIND_FREQUENCY: return std::make_unique<C_ROW_BIND_FREQ>(record, true);
    case FIELD_KIND_CHECK_BOX: return std::make_unique<C_ROW_BIND_CHECK>(record, true);
    case FIELD_KIND_CHOICE: return std::make_unique<C_ROW_BIND_CHOICE>(record, true);
    default: return nullptr;
  }
}
