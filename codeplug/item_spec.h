#pragma once
// A section's record written as data: one ITEM_SPEC per entry, in record
// order. Sections pass such a table to C_CP_SECTION::describe.

#include <memory>

#include "codeplug/c_code.h"
#include "codeplug/section.h"

enum class ITEM_CLASS {
  byte,    // C_CODE_BYTE: bit field of one byte
  word,    // C_CODE_WORD: bit field of a 16-bit word, high byte first
  offset,  // C_CODE_OFFSET leading to sub-section `sub`
  skip,    // `count` bytes that only the gated versions hold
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
  int count = 0;   // skip: bytes
  bool copied = true;
};

// The item an entry describes (nullptr for offsets and skips, which the section makes).
std::unique_ptr<C_CODE> make_item(const ITEM_SPEC& spec, CODEPLUG_CONTEXT* owner);
