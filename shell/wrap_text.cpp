#include "shell/wrap_text.h"

std::vector<std::string> wrap_text(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t count = 0;  // characters of the line, carriage returns included
  std::size_t blank = std::string::npos;
  for (const char c : text) {
    if (c == '\n') {
      lines.push_back(std::move(line));
      line.clear();
      count = 0;
      blank = std::string::npos;
      continue;
    }
    ++count;
    if (c != '\r') {
      if (c == ' ') blank = line.size();
      line += c;
    }
    if (count > width && blank != std::string::npos) {
      lines.push_back(line.substr(0, blank));
      line.erase(0, blank + 1);
      count = line.size();
      blank = std::string::npos;
    }
  }
  lines.push_back(std::move(line));
  return lines;
}
