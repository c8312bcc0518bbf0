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

std::optional<std::string> entered_codeplug_text(const kit::WindowObject& field, int field_number) {
  CODEPLUG_TEXT text = utf8_to_codeplug(field.text());
  if (text.replaced) {
    // A table's cell is named by its column.
    const FIELD_DEF* own = find_field_by_name(field.name());
    report_field_error(CHECK_INVALID, is_not_found(own) ? field_number : own->number,
                       {.shown = text.first_replaced, .has_byte = false});
    return std::nullopt;
  }
  return std::move(text.bytes);
}
