#pragma once
// Conversions the kit's classes share: text for Qt, values from the window file.

#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace kit {

// UTF-8 text as Qt holds it.
QString q(std::string_view text);
// A value from the window file: a number, or true / yes for 1.
long file_value(const std::optional<std::string>& text);

}  // namespace kit
