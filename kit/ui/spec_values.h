#pragma once
// What the kit's classes take from an object's description in the window file.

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
