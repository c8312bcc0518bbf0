#pragma once
// Where a print goes line by line; the shell's print engine implements it.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

// A text of a table line and the character column it starts at.
struct PRINT_CELL {
  std::size_t column = 0;
  std::string text;
};

class C_LINE_OUTPUT {
 public:
  virtual ~C_LINE_OUTPUT() = default;
  // A line of a label and its value.
  virtual void print_field(std::string_view label, std::string_view value) = 0;
  // A line of a table, each cell at its column.
  virtual void print_columns(std::span<const PRINT_CELL> cells) = 0;
  // How many characters a line holds.
  virtual std::size_t line_width() const = 0;
  virtual void new_line() = 0;
};

// The cells as one line of text: blanks up to each cell's column, and at least
// one between two cells should a text reach past the next one's column.
std::string cells_line(std::span<const PRINT_CELL> cells);
