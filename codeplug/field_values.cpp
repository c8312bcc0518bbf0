/*
 * Tracks what each dictionary field of a codeplug holds, so that the changes between two looks can
 * be reported place by place and written back. FIELD_WATCH::items_of builds the list of distinct
 * items behind the fields, once per codeplug. look hashes each of those items and compares the
 * hash with the one held from the previous look. It reads full content only where the hash
 * differs, and add_changes turns that content into FIELD_CHANGE entries. put_content_at goes the
 * other way: it writes a recorded before or after value back to an item, a whole table or one
 * cell.
 */
#include "codeplug/field_values.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "codeplug/codeplug.h"
#include "codeplug/field_def.h"

namespace {

// Null when the field's definition has no item, before the codeplug is asked; the definition is
// dereferenced, so field must be a valid field number.
C_CODE* item_of(C_CODEPLUG& cp, int field) {
  return find_field_by_number(field)->has_item ? cp.find_item(field) : nullptr;
}

// A table reads as all its rows, so look can later compare it cell by cell; any other item reads
// as its single content.
FIELD_CONTENT content_of(C_CODE& item) {
  if (C_CP_TABLE* table = item.as_table()) return table->rows_content();
  return item.content();
}

// A view over other items (what a class holds never changes its kind).
bool holds_nothing(C_CODE& item) {
  // Tables never count as empty; a non-table whose content is monostate is left out of the watch.
  return !item.as_table() && std::holds_alternative<std::monostate>(item.content());
}

// FNV-1a over what an item holds: reading every field this way costs no copies of tables.
struct HASH {
  std::uint64_t value = 14695981039346656037ull;
  // Each word goes in byte by byte, low byte first: add(0x0102) folds in 0x02, then 0x01, then six
  // zero bytes.
  void add(std::uint64_t word) {
    for (int i = 0; i < 8; ++i) {
      value ^= (word >> (8 * i)) & 0xFF;
      value *= 1099511628211ull;
    }
  }
  void add(const ITEM_CONTENT& content) {
    // The alternative's index goes in first, and lengths go before texts and vectors, so contents
    // of different kinds or splits do not feed the same byte sequence.
    add(content.index());
    if (const int* raw = std::get_if<int>(&content)) {
      // Widening through uint32 makes -1 feed FF FF FF FF followed by four zero bytes.
      add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(*raw)));
    } else if (const auto* text = std::get_if<std::string>(&content)) {
      add(text->size());
      for (const char c : *text) add(static_cast<unsigned char>(c));
    } else if (const auto* elements = std::get_if<std::vector<int>>(&content)) {
      add(elements->size());
      for (const int e : *elements) add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(e)));
    }
  }
};

std::uint64_t hash_of(C_CODE& item) {
  HASH hash;
  if (C_CP_TABLE* table = item.as_table()) {
    const int rows = table->get_row_count();
    // The row count leads, so adding or removing a row changes the hash even when its cells hold
    // nothing; cells the table lacks are skipped.
    hash.add(static_cast<std::uint64_t>(rows));
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < table->columns(); ++c)
        if (C_CODE* cell = table->cell(r, c)) hash.add(cell->content());
  } else {
    hash.add(item.content());
  }
  return hash.value;
}

// The changes from `then` to `now` of one field.
void add_changes(std::vector<FIELD_CHANGE>& changes, int field, const FIELD_CONTENT& then,
                 const FIELD_CONTENT& now) {
  if (then == now) return;
  const auto* rows_then = std::get_if<TABLE_ROWS>(&then);
  const auto* rows_now = std::get_if<TABLE_ROWS>(&now);
  // A value that is not rows on both sides, or a changed row count, is reported whole at the
  // field's place (row -1).
  if (!rows_then || !rows_now || rows_then->size() != rows_now->size()) {
    changes.push_back({{field}, then, now});
    return;
  }
  // With equal row counts, each differing cell is its own change, over the columns both rows have:
  // a difference at row 1, column 2 gives place {field, 1, 2}.
  for (std::size_t r = 0; r < rows_now->size(); ++r)
    for (std::size_t c = 0; c < (*rows_now)[r].size() && c < (*rows_then)[r].size(); ++c)
      if ((*rows_now)[r][c] != (*rows_then)[r][c])
        changes.push_back({{field, static_cast<int>(r), static_cast<int>(c)}, (*rows_then)[r][c], (*rows_now)[r][c]});
}

}  // namespace

const std::vector<FIELD_WATCH::WATCHED>& FIELD_WATCH::items_of(C_CODEPLUG& cp) {
  // Cached by codeplug address, relying on a codeplug's items staying put; a different codeplug
  // rebuilds the list.
  if (items_of_ == &cp) return items_;
  items_.clear();
  std::unordered_set<const C_CODE*> seen;
  // Fields are visited in ascending order, so items_ comes out sorted by field, which look's merge
  // with held_ needs; the first field that shows an item keeps it.
  for (int field = 0; field < FIELD_COUNT; ++field)
    // Several fields may show one item (a table's other view, a detail of a row).
    if (C_CODE* item = item_of(cp, field); item && !holds_nothing(*item) && seen.insert(item).second)
      items_.push_back({field, item});
  items_of_ = &cp;
  return items_;
}

std::vector<FIELD_CHANGE> FIELD_WATCH::look(C_CODEPLUG& cp) {
  std::vector<FIELD_CHANGE> changes;
  std::vector<HELD> now;
  now.reserve(held_.size());
  // held_ and the items are both sorted by field, so one forward pass of then pairs them like a
  // merge, passing over fields that are no longer watched.
  auto then = held_.begin();
  for (const auto& [field, item] : items_of(cp)) {
    const std::uint64_t hash = hash_of(*item);
    while (then != held_.end() && then->field < field) ++then;
    const bool held = then != held_.end() && then->field == field;
    // Same hash: the held content moves over and the item is not read again.
    if (held && then->hash == hash) {
      now.push_back(std::move(*then));
      continue;
    }
    FIELD_CONTENT content = content_of(*item);
    // A field not held before (the first look, or a field newly present) is recorded but reports
    // no change.
    if (held) add_changes(changes, field, then->content, content);
    now.push_back({field, hash, std::move(content)});
  }
  // Replacing held_ drops the fields that were not seen this time.
  held_ = std::move(now);
  return changes;
}

void put_content_at(C_CODEPLUG& cp, const FIELD_PLACE& place, const FIELD_CONTENT& content) {
  C_CODE* item = item_of(cp, place.field);
  if (!item) return;
  C_CP_TABLE* table = item->as_table();
  if (const auto* rows = std::get_if<TABLE_ROWS>(&content)) {
    // Rows are put back only on a table at its whole place; rows aimed at a cell or at a non-table
    // change nothing.
    if (table && place.row < 0) table->put_rows_content(*rows);
    return;
  }
  // With rows ruled out, the variant holds ITEM_CONTENT.
  const ITEM_CONTENT& held = std::get<ITEM_CONTENT>(content);
  if (place.row < 0) {
    item->put_content(held);
  } else if (C_CODE* cell = table ? table->cell(place.row, place.col) : nullptr) {
    cell->put_content(held);
  }
}
