#pragma once
// Texts of the codeplug: a fixed number of the radio's 8-bit bytes, the text
// followed by NULs up to the width. The bytes are kept as read, so writing
// back gives the image exactly what was read (anything after a NUL too).
// text_codec.h turns them into Unicode for display.

#include <cstdint>
#include <string>
#include <string_view>

#include "codeplug/c_code.h"
#include "codeplug/depend_list.h"

// Which characters a text field admits. Bytes 0x01-0x1F are never admitted,
// 0x80-0xFF only in CHARS_ANY; a NUL ends the text.
enum CHAR_CLASS : int {
  CHARS_PRINTABLE = 0,  // 0x20-0x7F
  CHARS_DIGITS = 1,
  CHARS_DIAL = 2,       // digits, blank, '#', '*'
  CHARS_DIAL_UPPER = 3, // digits, A-Z, blank, '#', '*'
  CHARS_ANY = 4,        // everything but 0x01-0x1F
};

bool char_in_class(int char_class, std::uint8_t c);

// A text of `length` bytes in a character class. Only its fixed-width form
// below is ever made.
class C_CODE_STRING : public C_CODE {
 public:
  // The text up to its first NUL.
  std::string get_string() override;
  // 1 when every character up to the end (or a NUL), at most `length` of
  // them, is in the class: a longer text is judged by its first `length`.
  CHECK_RESULT check_string(std::string_view text, int report) override;
  // The first character check_string judges that the class does not admit;
  // none (empty) when every one is admitted.
  REFUSED_CHARACTER refused_character(std::string_view text) const;
  bool validate(int report) override;
  CHECK_RESULT check_content(int report) override { return check_string(get_string(), report); }
  void set_default() override { set_string(""); }
  void clear() override { set_string(""); }
  void copy_from(const C_CODE& other) override;
  // The whole buffer: its width with the text.
  ITEM_CONTENT content() override { return text_; }
  void put_content(const ITEM_CONTENT& held) override;
  int get_size(int) override { return length; }

  virtual int get_length() const { return length; }
  // A new width; the text is cut to it.
  virtual void set_length(int n);

  // The whole buffer, `length` bytes.
  const std::string& bytes() const { return text_; }

  int length;
  int char_class;

 protected:
  C_CODE_STRING(CODEPLUG_CONTEXT* owner, int id, int length, int char_class);

  std::string text_;  // exactly `length` bytes
};

// Every text field of the codeplug: exactly `length` bytes in the image.
class C_CODE_FIXED_STRING : public C_CODE_STRING {
 public:
  C_CODE_FIXED_STRING(CODEPLUG_CONTEXT* owner, int id, int length, int char_class)
      : C_CODE_STRING(owner, id, length, char_class) {}

  // Copies at most `length` characters (up to a NUL) and fills the rest with
  // NULs. A text view without data (not merely empty) leaves the buffer alone.
  void set_string(std::string_view text) override;
  // A run that does not fit before the end of the image is not read at all.
  void read(C_IMAGE_CURSOR& cursor) override;
  void write(C_IMAGE_CURSOR& cursor) override;
};

// The model number of a root section: valid only when the model-number table
// knows it.
class C_CODE_MODEL_NUMBER : public C_CODE_FIXED_STRING {
 public:
  using C_CODE_FIXED_STRING::C_CODE_FIXED_STRING;
  CHECK_RESULT check_string(std::string_view text, int report) override;
};
