#include "services/padding.h"

#include <algorithm>

void append_padded(std::string& buffer, std::string_view text, int column) {
  buffer += text;
  const long blanks = std::max(1L, static_cast<long>(column) - static_cast<long>(text.size()));
  buffer.append(static_cast<std::size_t>(blanks), ' ');
}
