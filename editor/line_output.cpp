#include "editor/line_output.h"

#include "services/padding.h"

std::string cells_line(std::span<const PRINT_CELL> cells) {
  std::string line;
  std::size_t length = 0;  // in characters
  for (const PRINT_CELL& cell : cells) {
    if (cell.text.empty()) continue;
    const std::size_t blanks = cell.column > length ? cell.column - length : (length > 0 ? 1 : 0);
    line.append(blanks, ' ');
    line += cell.text;
    length += blanks + character_count(cell.text);
  }
  return line;
}
