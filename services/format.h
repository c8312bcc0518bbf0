#pragma once
// Fills a message text (which comes from a language file) with the caller's
// arguments. Only the conversions %s %d %i %u %x %X %c %f, with flags, width,
// precision and the length l, are filled, and only from an argument of the
// right kind; any other conversion, and one without an argument, stays in the
// text as written. Nothing is ever read beyond the arguments given.

#include <concepts>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

class FORMAT_ARG {
 public:
  enum class KIND { integer, real, text };

  template <std::integral T>
  FORMAT_ARG(T value) : kind_(KIND::integer), integer_(static_cast<long long>(value)) {}
  template <std::floating_point T>
  FORMAT_ARG(T value) : kind_(KIND::real), real_(static_cast<double>(value)) {}
  FORMAT_ARG(const char* text) : kind_(KIND::text), text_(text ? text : "") {}
  FORMAT_ARG(std::string_view text) : kind_(KIND::text), text_(text) {}
  FORMAT_ARG(const std::string& text) : kind_(KIND::text), text_(text) {}

  KIND kind() const { return kind_; }
  long long integer() const { return integer_; }
  double real() const { return real_; }
  const std::string& text() const { return text_; }

 private:
  KIND kind_;
  long long integer_ = 0;
  double real_ = 0;
  std::string text_;
};

std::string format_message(std::string_view format, std::span<const FORMAT_ARG> args);

inline std::string format_message(std::string_view format,
                                  std::initializer_list<FORMAT_ARG> args = {}) {
  return format_message(format, std::span<const FORMAT_ARG>(args.begin(), args.size()));
}
