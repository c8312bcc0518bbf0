#pragma once
// Breaks a text into printed lines of about `width` characters.

#include <string>
#include <string_view>
#include <vector>

// A line ends at a newline, or at its last blank once it has grown longer
// than `width`; a word longer than `width` stays whole. Carriage returns are
// left out but count toward a line's length. There is always one line.
std::vector<std::string> wrap_text(std::string_view text, std::size_t width);
