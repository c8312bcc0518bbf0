#pragma once
// What every dictionary field of a codeplug holds, watched so that an edit's
// whole effect (the field typed in, and whatever a question or a rule reset
// elsewhere) can be found afterwards, cell by cell, and put back.

#include <cstdint>
#include <variant>
#include <vector>

#include "codeplug/c_code.h"
#include "codeplug/cp_table.h"

class C_CODEPLUG;

// Where a value lives: a field's item (row -1), or one cell of its table.
// A table's item stands for all its rows.
struct FIELD_PLACE {
  int field = 0;
  int row = -1;
  int col = -1;
  bool operator==(const FIELD_PLACE&) const = default;
  // Whether a change at one can alter what the other holds.
  bool overlaps(const FIELD_PLACE& other) const {
    return field == other.field && (row < 0 || other.row < 0 || (row == other.row && col == other.col));
  }
};

// What a place holds: an item's or a cell's content, or a table's rows.
using FIELD_CONTENT = std::variant<ITEM_CONTENT, TABLE_ROWS>;

struct FIELD_CHANGE {
  FIELD_PLACE place;
  FIELD_CONTENT before;
  FIELD_CONTENT after;
};

class FIELD_WATCH {
 public:
  // What changed in `cp` since the last look, field by field: a table whose
  // row count stayed cell by cell, any other table whole. The first look
  // finds nothing; a field that came or went with the data's shape (its
  // version, its kind) is no change. Only what changed is read whole.
  std::vector<FIELD_CHANGE> look(C_CODEPLUG& cp);

 private:
  struct HELD {
    int field;
    std::uint64_t hash;
    FIELD_CONTENT content;
  };
  struct WATCHED {
    int field;
    C_CODE* item;
  };
  // The items of the fields of `cp` that hold something of their own, each
  // once, by field number.
  const std::vector<WATCHED>& items_of(C_CODEPLUG& cp);

  std::vector<HELD> held_;  // by field number
  // Which item each field has: a codeplug's items stay where they are.
  const C_CODEPLUG* items_of_ = nullptr;
  std::vector<WATCHED> items_;
};

// Puts `content` at the place in `cp`; nothing where `cp` has no such place.
void put_content_at(C_CODEPLUG& cp, const FIELD_PLACE& place, const FIELD_CONTENT& content);
