#pragma once
// A section's record written as data: one ITEM_SPEC per entry, in record
// order. Sections pass such a table to C_CP_SECTION::describe.

#include <array>
#include <memory>

#include "codeplug/c_code.h"
#include "codeplug/section.h"

enum class ITEM_CLASS {
  byte,          // C_CODE_BYTE: bit field of one byte
  byte_neg,      // C_CODE_BYTE_NEG: stored negated
  word,          // C_CODE_WORD: bit field of a 16-bit word, high byte first
  array,         // C_CODE_ARRAY: `count` bytes
  freq,          // C_CODE_FREQ: Hz in four bytes; `direction` 0 receive, 1 transmit
  fixed_string,  // C_CODE_FIXED_STRING: `count` bytes of character class `text_class`
  model_number,  // C_CODE_MODEL_NUMBER
  eleven_minus,  // C_CODE_ELEVEN_MINUS
  fpp_mep,       // C_CODE_FPP_MEP (fields 101 and 142)
  stepped,       // C_CODE_STEPPED
  signed_byte,   // C_CODE_SIGNED
  signed_code,   // C_CODE_SIGNED_CODE
  ofs200,        // C_CODE_OFS200
  inverted,      // C_CODE_INVERTED
  power,         // C_CODE_POWER
  length_count,  // C_CODE_LENGTH_COUNT
  version,       // C_CODE_VERSION
  range2,        // C_CODE_2RANGE: further ranges in `ranges`
  range2_word,   // C_CODE_2RANGE_WORD
  range3,        // C_CODE_3RANGE
  range4,        // C_CODE_4RANGE (a word)
  offset,        // C_CODE_OFFSET leading to sub-section `sub`
  skip,          // `count` bytes that only the gated versions hold
};

struct ITEM_SPEC {
  ITEM_CLASS cls = ITEM_CLASS::byte;
  int field = NO_FIELD;
  int minimum = 0;
  int maximum = 0xFF;
  int step = 1;
  unsigned mask = 0xFF;
  int initial = INITIAL_MINIMUM;
  VERSION_GATE gate{};
  int sub = -1;    // offset: index of the sub-section
  int count = 0;   // skip, array and string: bytes
  int text_class = 0;
  int direction = 0;
  std::array<int, 6> ranges{};  // second, third and fourth minimum and maximum
  bool copied = true;
};

// The item an entry describes (nullptr for offsets and skips, which the section makes).
std::unique_ptr<C_CODE> make_item(const ITEM_SPEC& spec, CODEPLUG_CONTEXT* owner);
