#pragma once

#include <string>
#include <string_view>

// Appends `text` and pads it with blanks to `column` characters, always with at
// least one blank, so a label and its value never run together in a print line.
void append_padded(std::string& buffer, std::string_view text, int column);
