#pragma once
// What is typed into fields and table cells. Codeplug texts: no more
// characters than the text's item stores, taken as the item's bytes (shown
// through codeplug_to_utf8). Numbers: only a text in the field's form.

#include <optional>
#include <string>

#include "services/number_text.h"

class C_CODE;
namespace kit {
class WindowObject;
}

// Holds the field to as many characters as the text item stores, one byte
// each; the field of any other item keeps what it takes.
void hold_to_text_width(kit::WindowObject& field, const C_CODE* text_item);
// The field's text as codeplug bytes. A character the radio's texts have no
// byte for gives none, reported as an invalid entry of the field (of
// `field_number` where the field has no record of its own) naming that character.
std::optional<std::string> entered_codeplug_text(const kit::WindowObject& field, int field_number);
// The number typed into `field` in `form`. A text in no such form gives
// none, reported as an entry the field (of `field_number` where the field
// has no record of its own) does not take, naming the text and the form.
std::optional<double> entered_number(const kit::WindowObject& field, int field_number, NUMBER_FORM form);
