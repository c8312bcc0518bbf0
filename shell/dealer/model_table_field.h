#pragma once
// The model-number table on screen: one row per model the program knows, from
// which the user picks the model the codeplug is for.

#include <memory>
#include <string>
#include <string_view>

#include "codeplug/model_table.h"
#include "editor/table_field.h"

// The table object the window file names for it.
inline constexpr std::string_view MODEL_TABLE_OBJECT = "WFI_MODEL_TABLE";

// What the column field of that name shows for a model; empty for a name
// that is not a column of the model table.
std::string model_column_text(std::string_view column, const MODEL_RECORD& model);

// Makes the codeplug one for `model`: the internal part's model number in
// current_codeplug and backup_codeplug, the fields the new model makes invalid
// in invalid_field_list, and 30031 (flags 0) to the main window, which opens
// the error list in place of one still open from an earlier choice.
void choose_model(const MODEL_RECORD& model);

class C_MODEL_TABLE : public C_TABLE {
 public:
  // A row for each model; its texts are the table's own.
  explicit C_MODEL_TABLE(const kit::ObjectSpec& spec);
  static std::unique_ptr<C_TABLE> make(const kit::ObjectSpec& spec);
  // The model table that `object` is or is part of; nullptr when none.
  static C_MODEL_TABLE* of(kit::WindowObject& object);

  // The events of the table and its parts, which its window hands over: a
  // new current row is shown in the column fields; a double click on a row or
  // Enter in it chooses the row's model. True when a model was chosen.
  bool part_event(kit::WindowObject& object, const kit::Event& event);
  // Makes the row of that model number current; nothing for an unknown one.
  void show_model(std::string_view model_number);

 private:
  void show_row(int row);
};

// Registers the table class for the model table's object name.
void register_model_table();
