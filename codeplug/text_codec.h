#pragma once
// The one place that says what a codeplug text byte means: the radio's texts
// are ISO-8859-1, byte b being code point U+00b. The model keeps the bytes;
// the screen and print output use UTF-8 through these two functions.

#include <string>
#include <string_view>

// Codeplug bytes as UTF-8; every byte has a character, so this never fails.
std::string codeplug_to_utf8(std::string_view bytes);

struct CODEPLUG_TEXT {
  std::string bytes;
  // Set when a character had no byte (outside U+0000..U+00FF, or malformed
  // UTF-8) and was replaced by '?'.
  bool replaced = false;
  // The first character replaced, as UTF-8 (U+FFFD for malformed UTF-8).
  std::string first_replaced;
};

CODEPLUG_TEXT utf8_to_codeplug(std::string_view utf8);

// How far a text reads as UTF-8.
struct UTF8_SCAN {
  std::size_t valid_length = 0;  // bytes of the longest well-formed start
  bool beyond_ascii = false;     // that start holds a character beyond ASCII
  bool beyond_latin1 = false;    // that start holds a character ISO-8859-1 does not (above U+00FF)
  bool cut_at_end = false;       // what follows it is one character the text's end cuts short
};

UTF8_SCAN scan_utf8(std::string_view bytes);
