#include "services/format.h"

#include <cstdio>
#include <vector>

namespace {

// Widths and precisions beyond this are not a message layout but a damaged text.
constexpr int max_width = 512;

struct SPEC {
  std::string_view flags;
  int width = -1;
  int precision = -1;
  bool is_long = false;
  char conversion = 0;
  std::size_t length = 0;  // characters of the conversion in the format
};

// Reads a number of at most three digits; longer runs make the conversion unusable.
bool read_number(std::string_view s, std::size_t& i, int& value) {
  value = 0;
  std::size_t digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
    value = value * 10 + (s[i] - '0');
    ++i;
    if (++digits > 3) return false;
  }
  return true;
}

// Parses the conversion starting at format[start] == '%'. False when it is not
// one we fill; spec.length then still says how much of the text it covers.
bool parse_spec(std::string_view format, std::size_t start, SPEC& spec) {
  std::size_t i = start + 1;
  const std::size_t flags_begin = i;
  while (i < format.size() && std::string_view("-+ #0").find(format[i]) != std::string_view::npos &&
         i - flags_begin < 5)
    ++i;
  spec.flags = format.substr(flags_begin, i - flags_begin);
  bool usable = true;
  if (i < format.size() && format[i] >= '0' && format[i] <= '9')
    usable = read_number(format, i, spec.width) && usable;
  if (i < format.size() && format[i] == '.') {
    ++i;
    usable = read_number(format, i, spec.precision) && usable;
  }
  if (i < format.size() && format[i] == 'l') {
    spec.is_long = true;
    ++i;
  }
  if (i >= format.size()) {
    spec.length = i - start;
    return false;
  }
  spec.conversion = format[i];
  spec.length = i + 1 - start;
  if (spec.width > max_width || spec.precision > max_width) return false;
  switch (spec.conversion) {
    case 'd': case 'i': case 'u': case 'x': case 'X':
      return usable;
    case 's': case 'c': case 'f':
      return usable && !spec.is_long;
    default:
      return false;
  }
}

bool fits(const SPEC& spec, const FORMAT_ARG& arg) {
  switch (spec.conversion) {
    case 's': return arg.kind() == FORMAT_ARG::KIND::text;
    case 'f': return arg.kind() == FORMAT_ARG::KIND::real;
    default: return arg.kind() == FORMAT_ARG::KIND::integer;
  }
}

template <class... V>
void append_printf(std::string& out, const std::string& spec, V... values) {
  const int n = std::snprintf(nullptr, 0, spec.c_str(), values...);
  if (n <= 0) return;
  std::vector<char> buffer(static_cast<std::size_t>(n) + 1);
  std::snprintf(buffer.data(), buffer.size(), spec.c_str(), values...);
  out.append(buffer.data(), static_cast<std::size_t>(n));
}

void append_converted(std::string& out, const SPEC& spec, const FORMAT_ARG& arg) {
  // The spec is rebuilt from parsed parts, so only these characters reach printf.
  std::string c_spec = "%";
  c_spec += spec.flags;
  if (spec.width >= 0) c_spec += std::to_string(spec.width);
  if (spec.precision >= 0) {
    // Appended in two steps: g++ 12 at -O2 warns falsely (-Wrestrict) on "." + std::string.
    c_spec += '.';
    c_spec += std::to_string(spec.precision);
  }
  switch (spec.conversion) {
    case 's':
      append_printf(out, c_spec + 's', arg.text().c_str());
      return;
    case 'f':
      append_printf(out, c_spec + 'f', arg.real());
      return;
    case 'c':
      append_printf(out, c_spec + 'c', static_cast<int>(static_cast<unsigned char>(arg.integer())));
      return;
    case 'd': case 'i':
      if (spec.is_long)
        append_printf(out, c_spec + "ld", static_cast<long>(arg.integer()));
      else
        append_printf(out, c_spec + 'd', static_cast<int>(arg.integer()));
      return;
    default:  // u x X
      if (spec.is_long)
        append_printf(out, c_spec + 'l' + spec.conversion, static_cast<unsigned long>(arg.integer()));
      else
        append_printf(out, c_spec + spec.conversion, static_cast<unsigned>(arg.integer()));
      return;
  }
}

}  // namespace

std::string format_message(std::string_view format, std::span<const FORMAT_ARG> args) {
  std::string out;
  out.reserve(format.size());
  std::size_t next_arg = 0;
  for (std::size_t i = 0; i < format.size();) {
    if (format[i] != '%') {
      out += format[i++];
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '%') {
      out += '%';
      i += 2;
      continue;
    }
    SPEC spec;
    const bool fillable = parse_spec(format, i, spec);
    const std::string_view written = format.substr(i, spec.length);
    i += spec.length;
    if (!fillable || next_arg >= args.size()) {
      out += written;
      continue;
    }
    const FORMAT_ARG& arg = args[next_arg++];
    if (fits(spec, arg))
      append_converted(out, spec, arg);
    else
      out += written;
  }
  return out;
}
