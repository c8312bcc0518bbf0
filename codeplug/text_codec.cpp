#include "codeplug/text_codec.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr char REPLACEMENT = '?';

// Length of the UTF-8 sequence a lead byte opens, 0 for a byte that opens none.
std::size_t sequence_length(std::uint8_t lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The code point of a well-formed sequence of `n` bytes at the start of `s`,
// or -1 (truncated, bad continuation, overlong, surrogate, beyond U+10FFFF).
long decode_sequence(std::string_view s, std::size_t n) {
  if (n == 0 || s.size() < n) return -1;
  const auto lead = static_cast<std::uint8_t>(s[0]);
  if (n == 1) return lead;
  long cp = lead & (0x7F >> n);
  for (std::size_t i = 1; i < n; ++i) {
    const auto c = static_cast<std::uint8_t>(s[i]);
    if ((c & 0xC0) != 0x80) return -1;
    cp = cp << 6 | (c & 0x3F);
  }
  constexpr long smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < smallest[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
  return cp;
}

}  // namespace

std::string codeplug_to_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char ch : bytes) {
    const auto b = static_cast<std::uint8_t>(ch);
    if (b < 0x80) {
      out += ch;
    } else {
      out += static_cast<char>(0xC0 | b >> 6);
      out += static_cast<char>(0x80 | (b & 0x3F));
    }
  }
  return out;
}

CODEPLUG_TEXT utf8_to_codeplug(std::string_view utf8) {
  CODEPLUG_TEXT text;
  text.bytes.reserve(utf8.size());
  while (!utf8.empty()) {
    const std::size_t n = sequence_length(static_cast<std::uint8_t>(utf8[0]));
    const long cp = decode_sequence(utf8, n);
    if (cp >= 0 && cp <= 0xFF) {
      text.bytes += static_cast<char>(cp);
    } else {
      text.bytes += REPLACEMENT;
      if (!text.replaced) text.first_replaced = cp >= 0 ? std::string(utf8.substr(0, n)) : "\uFFFD";
      text.replaced = true;
    }
    // A malformed sequence costs one byte, so the next character is found again.
    utf8.remove_prefix(cp >= 0 ? n : 1);
  }
  return text;
}

UTF8_SCAN scan_utf8(std::string_view bytes) {
  UTF8_SCAN scan;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::string_view rest = bytes.substr(at);
    const std::size_t n = sequence_length(static_cast<std::uint8_t>(rest[0]));
    const long cp = decode_sequence(rest, n);
    if (cp < 0) {
      scan.cut_at_end = n > rest.size() && std::all_of(rest.begin() + 1, rest.end(), [](char c) {
                          return (static_cast<std::uint8_t>(c) & 0xC0) == 0x80;
                        });
      break;
    }
    if (n > 1) scan.beyond_ascii = true;
    if (cp > 0xFF) scan.beyond_latin1 = true;
    at += n;
  }
  scan.valid_length = at;
  return scan;
}
