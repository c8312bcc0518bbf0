#include "services/padding.h"

#include <algorithm>

namespace {

bool continues_character(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

void append_padded(std::string& buffer, std::string_view text, int column) {
  buffer += text;
  const long blanks = std::max(1L, static_cast<long>(column) - static_cast<long>(character_count(text)));
  buffer.append(static_cast<std::size_t>(blanks), ' ');
}

std::size_t character_count(std::string_view utf8) {
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char b) { return !continues_character(b); }));
}
