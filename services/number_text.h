#pragma once
// Numbers as typed into fields: each kind of number field shows its values in
// one form, and a text in no other form is taken for a number.

#include <cstdint>
#include <optional>
#include <string_view>

enum class NUMBER_FORM : std::uint8_t {
  whole,    // digits, with a minus in front of a number below 0 (a plus may stand there too)
  decimal,  // digits with a decimal point before any fraction, and a sign as above
  time,     // "m:ss", "h:mm:ss" or seconds, and a sign as above
  hex,      // the digits 0 to 9 and A to F, in either case
  binary,   // the digits 0 and 1
};

// The number `text` writes in `form`, blanks (spaces and tabs) around it
// aside, with a plus or a minus in front where the form has a sign: seconds
// for a time, the value of hex and binary digits. Nothing for a text in no
// such form, an empty one too.
std::optional<double> number_in_form(std::string_view text, NUMBER_FORM form);

// Tells that the field `label` does not take the text `typed`, and the form it takes.
void report_untaken_number(std::string_view label, std::string_view typed, NUMBER_FORM form);
// The number `text` writes in `form`; a text in no such form is told as one
// the field `label` does not take (report_untaken_number), and gives none.
std::optional<double> number_or_report(std::string_view label, std::string_view text, NUMBER_FORM form);
