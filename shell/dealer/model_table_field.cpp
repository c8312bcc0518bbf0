#include "shell/dealer/model_table_field.h"

#include <cstdio>

#include "codeplug/codeplug.h"
#include "codeplug/depend_list.h"
#include "kit/ui/event_manager.h"
#include "shell/dealer/error_list_window.h"
#include "shell/main_window.h"

namespace {

std::string megahertz(int hz) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", hz / 1e6);
  return text;
}

std::string band(int low, int high) { return megahertz(low) + "-" + megahertz(high) + " MHz"; }

}  // namespace

std::string model_column_text(std::string_view column, const MODEL_RECORD& model) {
  if (column == "WFD_MODEL_NUMBER") return std::string(model.model_number);
  if (column == "WFD_TRANSMIT_BAND") return band(model.tx_band_low, model.tx_band_high);
  if (column == "WFD_RECEIVE_BAND") return band(model.rx_band_low, model.rx_band_high);
  if (column == "WFD_RF_POWER")
    return std::to_string(model.power_min) + "-" + std::to_string(model.power_max) + " W";
  return {};
}

void choose_model(const MODEL_RECORD& model) {
  for (C_CODEPLUG* codeplug : {&current_codeplug(), &backup_codeplug()})
    codeplug->internal_model_number()->set_string(model.model_number);
  // The bands and power range come with the model: the error list names the
  // fields that no longer fit it.
  C_CODEPLUG& current = current_codeplug();
  invalid_field_list.clear();
  current.validate_internal_part(&invalid_field_list);
  current.validate_network_parts(&invalid_field_list);
  current.validate_personality_parts(&invalid_field_list);
  // The list of an earlier choice goes: 30031 opens the list of this one.
  close_open_error_list();
  kit::post(
      kit::Event{.type = main_event::model_chosen, .flags = 0, .route = kit::Route::main_window});
}

C_MODEL_TABLE::C_MODEL_TABLE(const kit::ObjectSpec& spec) : C_TABLE(spec) {
  set_record_count(MODEL_COUNT);
  for (int row = 0; row < MODEL_COUNT; ++row)
    for (std::size_t column = 0; column < columns().size(); ++column)
      set_cell_text(row, static_cast<int>(column),
                    model_column_text(columns()[column]->name(), *model_by_index(row)));
  show_row(current_record());
}

std::unique_ptr<C_TABLE> C_MODEL_TABLE::make(const kit::ObjectSpec& spec) {
  return std::make_unique<C_MODEL_TABLE>(spec);
}

C_MODEL_TABLE* C_MODEL_TABLE::of(kit::WindowObject& object) {
  for (kit::WindowObject* step = &object; step; step = step->parent())
    if (auto* table = dynamic_cast<C_MODEL_TABLE*>(step)) return table;
  return nullptr;
}

void C_MODEL_TABLE::show_row(int row) {
  if (row < 0 || row >= MODEL_COUNT) return;
  for (kit::WindowObject* column : columns())
    column->set_text(model_column_text(column->name(), *model_by_index(row)));
}

void C_MODEL_TABLE::show_model(std::string_view model_number) {
  const MODEL_RECORD* model = find_model_by_number(model_number);
  if (model->model_id == 0) return;
  set_current_record(static_cast<int>(model - model_table().data()));
  show_row(current_record());
}

bool C_MODEL_TABLE::part_event(kit::WindowObject& object, const kit::Event& event) {
  switch (event.type) {
    case kit::event_code::row_changed:
      if (&object == record()) show_row(static_cast<int>(event.data));
      return false;
    case kit::event_code::double_click:
    case kit::event_code::select:
      if (current_record() < 0) return false;
      choose_model(*model_by_index(current_record()));
      return true;
    default:
      return false;
  }
}

void register_model_table() { register_table_class(MODEL_TABLE_OBJECT, C_MODEL_TABLE::make); }
