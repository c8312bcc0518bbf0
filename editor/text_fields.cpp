#include "editor/text_fields.h"

#include "codeplug/depend_list.h"
#include "codeplug/field_def.h"
#include "codeplug/string_items.h"
#include "codeplug/text_codec.h"
#include "kit/ui/objects.h"

void hold_to_text_width(kit::WindowObject& field, const C_CODE* text_item) {
  auto* edit = dynamic_cast<kit::Field*>(&field);
  if (const auto* text = dynamic_cast<const C_CODE_STRING*>(text_item); edit && text)
    edit->set_max_length(text->get_length());
}

namespace {

// The record that names a typed field: a table's cell is named by its column,
// a spin field by its spin control's record.
int naming_field(const kit::WindowObject& field, int field_number) {
  const FIELD_DEF* own = find_field_by_name(field.name());
  return is_not_found(own) ? field_number : own->number;
}

}  // namespace

std::optional<std::string> entered_codeplug_text(const kit::WindowObject& field, int field_number) {
  CODEPLUG_TEXT text = utf8_to_codeplug(field.text());
  if (text.replaced) {
    report_field_error(CHECK_INVALID, naming_field(field, field_number),
                       {.shown = text.first_replaced, .has_byte = false});
    return std::nullopt;
  }
  return std::move(text.bytes);
}

std::optional<double> entered_number(const kit::WindowObject& field, int field_number, NUMBER_FORM form) {
  return number_or_report(find_field_by_number(naming_field(field, field_number))->label, field.text(), form);
}
