#pragma once
// A section's record written as data: one ITEM_SPEC per entry, in record
// order. Sections pass such a table to C_CP_SECTION::describe.

#include <array>
#include <memory>
#include <optional>

#include "codeplug/c_code.h"
#include "codeplug/value_items.h"

class C_CP_TABLE;

// Codeplug versions in which something holds: from <= version < below.
// Without a gate an entry exists in every version, also in a newer image's.
struct VERSION_GATE {
  int from = 0;
  int below = 1 << 30;
  constexpr bool holds(int version) const { return version >= from && version < below; }
};

// For spares that are validated but never read or written (encoded 0).
inline constexpr VERSION_GATE NEVER{0, 0};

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
  made,          // whatever `make` makes (classes beyond this list)
  offset,        // C_CODE_OFFSET, leading to sub-section `sub` when there is one
  table,         // a C_CP_TABLE from `make_table`, counted by entry `rows`
  skip,          // `count` bytes that only the gated versions hold
};

// What copy_from does with an entry: the stored form, set_value(get_value())
// (which rounds frequencies), or nothing.
enum class COPY { raw, by_value, none };
// What mark puts into an offset: 1, the row count of the child's table, or
// what it holds.
enum class MARK { one, rows, keep };
// What a read does with a child whose offset is 0: nothing, or empty the
// tables below it.
enum class ABSENT { keep, empty };

inline constexpr int NO_ENTRY = -1;
inline constexpr int LENGTH_ENTRY = -2;  // a table counted by the record's L

struct ITEM_SPEC;
using ITEM_MAKER = std::unique_ptr<C_CODE> (*)(const ITEM_SPEC& spec, CODEPLUG_CONTEXT* owner);
using TABLE_MAKER = std::unique_ptr<C_CP_TABLE> (*)(CODEPLUG_CONTEXT* owner,
                                                    C_CODE_VALUE* row_count);
// A state of the codeplug (beyond its version v) under which validate and
// check look at an entry, such as the network's dialling plan.
using ENTRY_CONDITION = bool (*)(CODEPLUG_CONTEXT* owner, int v);

struct ITEM_SPEC {
  ITEM_CLASS cls = ITEM_CLASS::byte;
  int field = NO_FIELD;
  int minimum = 0;
  int maximum = 0xFF;
  int step = 1;
  unsigned mask = 0;  // 0: the class's whole width
  int initial = INITIAL_MINIMUM;
  const char* text = nullptr;  // a string's initial text
  VERSION_GATE gate{};         // versions whose record holds the entry
  // Versions in which validate and check look at the item (default: `gate`),
  // and whether check does at all. A child behind an offset is validated and
  // checked in the versions of `gate` whatever these say.
  std::optional<VERSION_GATE> validated{};
  bool checked = true;
  // Versions in which check looks at the item when `checked` (default: `validated`).
  std::optional<VERSION_GATE> checked_at{};
  bool reported = true;  // check shows the item's own message when it fails
  COPY copy = COPY::raw;
  // An earlier item or offset entry whose item this one is, at the versions
  // of this gate (an offset's `sub` may then name another child).
  int alias = NO_ENTRY;

  int sub = -1;  // offset: index of its sub-section
  MARK mark = MARK::one;
  VERSION_GATE marked{};    // codeplug versions in which mark sets it; 0 in the others
  // Versions whose read follows it; in the others it becomes 0, also when
  // the record read does not hold it.
  VERSION_GATE followed{};
  ABSENT absent = ABSENT::keep;
  bool required = false;  // absent makes validate false and check 0
  bool inline_child = false;  // the child is read right after the offset, not after K
  bool cleared = true;  // whether clear empties the child and sets the offset 0
  // Versions in which validate and check go into a present child (default: `gate`).
  std::optional<VERSION_GATE> descended{};

  // A failing table: each failing cell is listed, or the table once as (id, 1, -1, -1).
  bool cells_listed = true;

  TABLE_MAKER make_table = nullptr;
  int rows = NO_ENTRY;  // table: the entry holding its row count, or LENGTH_ENTRY
  ITEM_MAKER make = nullptr;

  int count = 0;  // skip, array and string: bytes
  int text_class = 0;
  int direction = 0;
  std::array<int, 6> ranges{};  // second, third and fourth minimum and maximum

  ENTRY_CONDITION validated_if = nullptr;  // validate and check also need this
  // The written layout too takes the gate at the codeplug version: an aliased
  // offset whose child an old codeplug writes in its own form.
  bool written_by_version = false;
};

// The item an entry describes (nullptr for offsets with a sub-section,
// tables and skips, which the section makes).
std::unique_ptr<C_CODE> make_item(const ITEM_SPEC& spec, CODEPLUG_CONTEXT* owner);
