/*
 * Implements the text items. A character class is checked against a small table of byte runs plus
 * extra characters. The text is kept in a buffer of exactly `length` bytes that is read, written
 * and copied whole, while its text is taken up to the first NUL. check_string judges only the part
 * before a NUL and within the width, and it reports the first refused character converted to
 * UTF-8. The model-number item instead asks the model table.
 */
#include "codeplug/string_items.h"

#include <algorithm>
#include <array>

#include "codeplug/depend_list.h"
#include "codeplug/model_table.h"
#include "codeplug/text_codec.h"

namespace {

// A character class: one run of bytes plus a few more characters.
struct CHAR_RULE {
  std::uint8_t low;
  std::uint8_t high;
  std::string_view also;
};

// Row i serves CHAR_CLASS value i. Example: row 2 admits '0' to '9' through the run, and blank,
// '#' and '*' through `also`.
constexpr std::array<CHAR_RULE, 5> CHAR_RULES = {{
    {0x20, 0x7F, ""},
    {'0', '9', ""},
    {'0', '9', " #*"},
    {'0', '9', " #*ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
    {0x20, 0xFF, ""},
}};

// Example: width(-3) is 0, so a negative length gives an empty buffer rather than a huge one.
std::size_t width(int length) { return static_cast<std::size_t>(std::max(length, 0)); }

// The text up to its first NUL.
std::string_view up_to_nul(std::string_view text) { return text.substr(0, text.find('\0')); }

}  // namespace

bool char_in_class(int char_class, std::uint8_t c) {
  // A class outside the table admits nothing, so any non-empty text fails.
  if (char_class < 0 || char_class >= static_cast<int>(CHAR_RULES.size())) return false;
  const CHAR_RULE& rule = CHAR_RULES[static_cast<std::size_t>(char_class)];
  return (c >= rule.low && c <= rule.high) || rule.also.find(static_cast<char>(c)) != rule.also.npos;
}

C_CODE_STRING::C_CODE_STRING(CODEPLUG_CONTEXT* owner, int id, int length, int char_class)
    : C_CODE(id, owner), length(std::max(length, 0)), char_class(char_class),
      text_(width(length), '\0') {}

std::string C_CODE_STRING::get_string() { return std::string(up_to_nul(text_)); }

REFUSED_CHARACTER C_CODE_STRING::refused_character(std::string_view text) const {
  // Example: with length 4, "AB\0\x01" is judged as "AB", and "ABCDEFG" as "ABCD".
  const std::string_view judged = up_to_nul(text).substr(0, width(length));
  const auto refused = std::find_if(judged.begin(), judged.end(), [this](char c) {
    return !char_in_class(char_class, static_cast<std::uint8_t>(c));
  });
  if (refused == judged.end()) return {};
  // A refused byte from 0x80 to 0xFF becomes two UTF-8 bytes in `shown`.
  return {.shown = codeplug_to_utf8(std::string_view(&*refused, 1))};
}

CHECK_RESULT C_CODE_STRING::check_string(std::string_view text, int report) {
  const REFUSED_CHARACTER refused = refused_character(text);
  const CHECK_RESULT result = refused.shown.empty() ? CHECK_VALID : CHECK_INVALID;
  if (report) report_field_error(result, get_id(), refused);
  return result;
}

bool C_CODE_STRING::validate(int report) { return check_string(get_string(), report) == CHECK_VALID; }

void C_CODE_STRING::copy_from(const C_CODE& other) {
  if (const auto* o = dynamic_cast<const C_CODE_STRING*>(&other)) {
    // The width is taken together with the bytes, so length keeps matching text_.size().
    length = o->length;
    text_ = o->text_;
  }
}

void C_CODE_STRING::put_content(const ITEM_CONTENT& held) {
  if (const auto* bytes = std::get_if<std::string>(&held)) {
    text_ = *bytes;
    // The width follows the held bytes. Content of any other kind is ignored.
    length = static_cast<int>(text_.size());
  }
}

void C_CODE_STRING::set_length(int n) {
  std::string resized(width(n), '\0');
  // Bytes after the first NUL are not carried over. Example: "AB\0Z" set to length 3 becomes
  // "AB\0".
  const std::string_view kept = up_to_nul(text_).substr(0, resized.size());
  std::copy(kept.begin(), kept.end(), resized.begin());
  text_ = std::move(resized);
  length = std::max(n, 0);
}

void C_CODE_FIXED_STRING::set_string(std::string_view text) {
  if (text.data() == nullptr) return;
  const std::string_view kept = up_to_nul(text).substr(0, text_.size());
  // The tail is zeroed, so bytes from a longer old text do not survive behind a shorter new one.
  std::fill(std::copy(kept.begin(), kept.end(), text_.begin()), text_.end(), '\0');
}

void C_CODE_FIXED_STRING::read(C_IMAGE_CURSOR& cursor) {
  // After a decode error the item reads nothing and keeps its text.
  if (get_decode_error()) return;
  // All or nothing: a run past the end leaves the text as it was.
  cursor.read_bytes(std::span(reinterpret_cast<std::uint8_t*>(text_.data()), text_.size()));
}

void C_CODE_FIXED_STRING::write(C_IMAGE_CURSOR& cursor) {
  // The whole buffer is written, bytes after a NUL included, which keeps the image as read.
  cursor.write_bytes(
      std::span(reinterpret_cast<const std::uint8_t*>(text_.data()), text_.size()));
}

CHECK_RESULT C_CODE_MODEL_NUMBER::check_string(std::string_view text, int report) {
  // A model_id of 0 from the lookup counts as an unknown model number.
  const CHECK_RESULT result =
      find_model_by_number(up_to_nul(text))->model_id != 0 ? CHECK_VALID : CHECK_INVALID;
  if (report) report_field_error(result, get_id());
  return result;
}
