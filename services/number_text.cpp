#include "services/number_text.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "services/messages.h"

namespace {

// A form: an optional minus, then up to `runs` runs of digits of the radix
// between separators.
struct FORM {
  NUMBER_FORM form;
  int radix;
  bool minus;
  char separator;  // '.' before a fraction, ':' between a time's parts, 0 none
  int runs;
  bool empty_run;  // a run may be empty ("5." and ".5"), as long as one is not
  int message;     // what a refusal says, with the last digit of the radix for 925
  const char* last_digit;
};

constexpr FORM FORMS[] = {
    {NUMBER_FORM::whole, 10, true, 0, 1, false, 919, ""},
    {NUMBER_FORM::decimal, 10, true, '.', 2, true, 923, ""},
    {NUMBER_FORM::time, 10, true, ':', 3, false, 924, ""},
    {NUMBER_FORM::hex, 16, false, 0, 1, false, 925, "F"},
    {NUMBER_FORM::binary, 2, false, 0, 1, false, 925, "1"},
};

const FORM& form_of(NUMBER_FORM form) {
  for (const FORM& f : FORMS)
    if (f.form == form) return f;
  return FORMS[0];
}

int digit_of(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 99;
}

// The value of the runs of digits, each run after the first a digit of base
// 60 (a time's minutes and seconds); nothing when the text is not in the form.
std::optional<double> runs_value(std::string_view text, const FORM& form) {
  double value = 0;
  int runs = 0;
  bool any_digit = false;
  for (std::size_t start = 0;;) {
    const std::size_t end = form.separator ? text.find(form.separator, start) : std::string_view::npos;
    const std::string_view run = text.substr(start, end == std::string_view::npos ? end : end - start);
    if (++runs > form.runs || (run.empty() && !form.empty_run)) return std::nullopt;
    double run_value = 0;
    for (const char c : run) {
      const int digit = digit_of(c);
      if (digit >= form.radix) return std::nullopt;
      run_value = run_value * form.radix + digit;
    }
    any_digit = any_digit || !run.empty();
    value = value * 60 + run_value;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  if (!any_digit) return std::nullopt;
  return value;
}

}  // namespace

std::optional<double> number_in_form(std::string_view text, NUMBER_FORM form) {
  constexpr std::string_view blanks = " \t";
  const auto first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(blanks) + 1 - first);
  const FORM& f = form_of(form);
  // A plus goes where a minus may: in front of the digits, once.
  const bool signed_number = f.minus && (text.front() == '-' || text.front() == '+');
  const bool negative = signed_number && text.front() == '-';
  if (signed_number) text.remove_prefix(1);
  std::optional<double> value = runs_value(text, f);
  // A number with a fraction is read whole, rounded once.
  if (value && form == NUMBER_FORM::decimal) std::from_chars(text.data(), text.data() + text.size(), *value);
  if (value && negative) *value = -*value;
  return value;
}

void report_untaken_number(std::string_view label, std::string_view typed, NUMBER_FORM form) {
  const FORM& f = form_of(form);
  show_message(f.message, 0, label, typed, f.last_digit);
}

std::optional<double> number_or_report(std::string_view label, std::string_view text, NUMBER_FORM form) {
  const std::optional<double> number = number_in_form(text, form);
  if (!number) report_untaken_number(label, text, form);
  return number;
}
