#pragma once
// Where a print goes line by line; the shell's print engine implements it.

#include <string_view>

class C_LINE_OUTPUT {
 public:
  virtual ~C_LINE_OUTPUT() = default;
  // A line of a label and its value.
  virtual void print_field(std::string_view label, std::string_view value) = 0;
  // A line already laid out in columns.
  virtual void print_columns(std::string_view line) = 0;
  virtual void new_line() = 0;
};
