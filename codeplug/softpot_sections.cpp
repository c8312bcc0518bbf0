/*
 * Builds the tuning-point sections: each point section describes a record whose size(0) at version
 * 7 is 10, and the table section holds a one-column offset table whose rows lead to at most seven
 * points it owns. Reading fills points_ only for rows whose offset is not 0. Writing places each
 * row's point behind the record and rewrites the offsets. Validate, check, size, clear and copy
 * add the points to the base section's work. Except for reading and clearing, these passes reach a
 * point only through point(), so a point beyond the row count is ignored.
 */
#include "codeplug/softpot_sections.h"

#include "codeplug/field_ids.h"
#include "codeplug/internal_layout.h"
#include "codeplug/radio_tables.h"
#include "codeplug/unit_tables.h"

namespace {

using enum ITEM_CLASS;

}  // namespace

C_CP_SOFTPOT_POINT::C_CP_SOFTPOT_POINT(CODEPLUG_CONTEXT* owner)
    : C_CP_SECTION(owner, {.type = 0x09, .expected_length = 10}) {
  // The points' gates look at the program-wide codeplug version rather than that of their own
  // codeplug.
  uses_program_version = true;
  static constexpr auto record = version_7_record(17, {
      {.cls = word, .field = F_INTERP_FREQ_INCREMENT, .maximum = 0xFFFF},
      {.field = F_KCP},
      {.field = F_MCP},
      {.field = F_PA_VOLTAGE_LIMIT},
      {.field = F_SQUELCH_ATTENUATOR},
      {.field = F_VCO_ATTENUATOR},
      // Bits 7-6 of byte 9 are never read or written.
      spare({.mask = 0xC0, .gate = NEVER, .validated = ALL_VERSIONS}),
      {.field = F_BALANCE_ATTENUATOR, .mask = 0x3F},
      {.field = F_FRONT_END_FILTER},
  });
  describe(record);
}

C_CP_SOFTPOT_TABLE::C_CP_SOFTPOT_TABLE(CODEPLUG_CONTEXT* owner)
    : C_CP_SECTION(owner, {.type = 0x08, .expected_length = 2}) {
  static constexpr ITEM_SPEC record[] = {
      {},  // the point count
      {.cls = table, .make_table = &make_cp_table<C_TBL_SOFTPOT_OFFSETS>, .rows = 0},
  };
  describe(record);
  // Entry 1 is the offsets table, after the point count. The cast relies on make_table building a
  // C_TBL_SOFTPOT_OFFSETS.
  offsets_ = dynamic_cast<C_TBL_SOFTPOT_OFFSETS*>(item_at(1));
}

C_CP_SOFTPOT_TABLE::~C_CP_SOFTPOT_TABLE() = default;

C_CP_SOFTPOT_POINT* C_CP_SOFTPOT_TABLE::point(int n) const {
  // Example: with a row count of 4, point(5) is nullptr even when points_[5] still holds a
  // section, so points beyond a shrunk count go unused.
  if (n < 0 || n >= POINTS || n >= offsets_->get_row_count()) return nullptr;
  return points_[static_cast<std::size_t>(n)].get();
}

std::array<C_CP_SECTION*, C_CP_SOFTPOT_TABLE::POINTS> C_CP_SOFTPOT_TABLE::points_in_rows() const {
  std::array<C_CP_SECTION*, POINTS> in_rows{};
  for (int n = 0; n < POINTS; ++n) in_rows[static_cast<std::size_t>(n)] = point(n);
  return in_rows;
}

void C_CP_SOFTPOT_TABLE::read_children(C_IMAGE_CURSOR& cursor, int) {
  // Earlier points are dropped first, so a row whose offset is 0 is left with no point.
  for (auto& p : points_) p.reset();
  read_row_children(*offsets_, cursor, POINTS, [this](int row, const C_IMAGE_CURSOR&) {
    auto& slot = points_[static_cast<std::size_t>(row)];
    slot = std::make_unique<C_CP_SOFTPOT_POINT>(owner);
    return slot.get();
  });
}

bool C_CP_SOFTPOT_TABLE::write_children(C_IMAGE_CURSOR& cursor, int, const RECORD& record) {
  // Rows past the count give null in points_in_rows, and write_row_children stores 0 as their
  // offset.
  return write_row_children(*offsets_, points_in_rows(), cursor, record);
}

bool C_CP_SOFTPOT_TABLE::validate(int reserved, C_DEPEND_LIST* list) {
  bool valid = C_CP_SECTION::validate(reserved, list);
  for (C_CP_SECTION* p : points_in_rows())
    if (p && !p->validate(reserved, list)) valid = false;
  return valid;
}

CHECK_RESULT C_CP_SOFTPOT_TABLE::check(int reserved) {
  CHECK_RESULT result = C_CP_SECTION::check(reserved);
  for (C_CP_SECTION* p : points_in_rows()) {
    if (!p) continue;
    // An invalid point makes the whole result invalid. A dependent-range point replaces only a
    // valid result, so any other base result stands.
    const CHECK_RESULT point = p->check(reserved);
    if (point == CHECK_INVALID || (point == CHECK_DEPENDENT_RANGE && result == CHECK_VALID))
      result = point;
  }
  return result;
}

int C_CP_SOFTPOT_TABLE::size(int whole) {
  int bytes = C_CP_SECTION::size(whole);
  // size(0) stays the table record's L. The points count only in the whole size, each with its own
  // frame.
  if (whole)
    for (C_CP_SECTION* p : points_in_rows())
      if (p) bytes += p->size(1);
  return bytes;
}

void C_CP_SOFTPOT_TABLE::clear() {
  C_CP_SECTION::clear();
  for (auto& p : points_) p.reset();
}

// Only rows 0-6 whose point the other table has get one: a longer count
// has no eighth point to copy from.
void C_CP_SOFTPOT_TABLE::copy_content(const C_CP_SECTION& other, COPY_SCOPE scope) {
  const auto* theirs = dynamic_cast<const C_CP_SOFTPOT_TABLE*>(&other);
  // A section of another class, or this one itself, leaves the table unchanged.
  if (!theirs || theirs == this) return;
  for (auto& p : points_) p.reset();
  C_CP_SECTION::copy_content(other, scope);
  for (int n = 0; n < POINTS; ++n) {
    const C_CP_SOFTPOT_POINT* source = theirs->point(n);
    C_CODE* offset = offsets_->cell(n, 0);
    // Example: if their row 3 has a point but this table's row-3 offset is 0 after the base copy,
    // row 3 stays without a point.
    if (!source || !offset || offset->get_value() == 0) continue;
    auto& slot = points_[static_cast<std::size_t>(n)];
    slot = std::make_unique<C_CP_SOFTPOT_POINT>(owner);
    slot->copy_content(*source, scope);
  }
}
