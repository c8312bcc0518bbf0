#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Appends `text` and pads it with blanks to `column` characters, always with at
// least one blank, so a label and its value never run together in a print line.
void append_padded(std::string& buffer, std::string_view text, int column);

// The characters of a UTF-8 text, which print columns count (not its bytes).
std::size_t character_count(std::string_view utf8);
