/*
 * Looks up and walks the program edition's window table. Every search that finds nothing returns
 * the last record, the zero record, so the table must hold at least that record. first_window and
 * next_window share one file-level position, so only one walk can run at a time.
 */
#include "codeplug/window_table.h"

#include "codeplug/edition.h"

namespace {

// The position next_window returns from; first_window sets it to 1 because it returns record 0
// itself.
std::size_t iteration_index = 0;

WINDOW_DEF& zero_record(std::span<WINDOW_DEF> table) { return table.back(); }

}  // namespace

std::span<WINDOW_DEF> window_table() { return program_edition().windows; }

WINDOW_DEF* find_window_by_name(std::string_view name, int* index) {
  const std::span<WINDOW_DEF> table = window_table();
  // The search stops at the first record with an empty name.
  for (std::size_t i = 0; i < table.size() && !table[i].name.empty(); ++i) {
    if (table[i].name == name) {
      if (index) *index = static_cast<int>(i);
      return &table[i];
    }
  }
  // When nothing is found, index gets the zero record's position, size - 1.
  if (index) *index = static_cast<int>(table.size()) - 1;
  return &zero_record(table);
}

WINDOW_DEF* find_window_by_id(int id) {
  const std::span<WINDOW_DEF> table = window_table();
  for (auto& record : table) {
    if (record.id == 0) break;
    // Ids 0x10003 and 0x3 match, because only the low 16 bits are compared.
    if ((record.id & 0xFFFF) == (id & 0xFFFF)) return &record;
  }
  return &zero_record(table);
}

WINDOW_DEF* find_window_by_object(const kit::WindowObject* window) {
  const std::span<WINDOW_DEF> table = window_table();
  for (auto& record : table) {
    if (record.id == 0) break;
    // A null window never matches, so it always yields the zero record.
    if (window && record.open_window == window) return &record;
  }
  return &zero_record(table);
}

WINDOW_DEF* first_window() {
  iteration_index = 1;
  return &window_table().front();
}

WINDOW_DEF* next_window() {
  const std::span<WINDOW_DEF> table = window_table();
  // Past the end, each call returns the zero record without moving the position.
  if (iteration_index >= table.size()) return &zero_record(table);
  return &table[iteration_index++];
}

void free_window_titles() {
  for (auto& record : window_table()) record.title.clear();
}
