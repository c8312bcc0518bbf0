#pragma once
// The radio's tuning points: section 0x08, a table of offsets, and one
// section 0x09 per point with its test channel and alignment values.

#include <array>
#include <memory>

#include "codeplug/section.h"

class C_TBL_SOFTPOT_OFFSETS;

// One tuning point (0x09). Its items carry the fields the softpot print and
// the accessors name (INTERP_FREQ_INCREMENT, KCP, ...).
class C_CP_SOFTPOT_POINT : public C_CP_SECTION {
 public:
  explicit C_CP_SOFTPOT_POINT(CODEPLUG_CONTEXT* owner);
};

// The softpot table (0x08): row i of its offsets leads to tuning point i.
class C_CP_SOFTPOT_TABLE : public C_CP_SECTION {
 public:
  static constexpr int POINTS = 7;

  explicit C_CP_SOFTPOT_TABLE(CODEPLUG_CONTEXT* owner);
  ~C_CP_SOFTPOT_TABLE() override;

  bool validate(int reserved, C_DEPEND_LIST* list) override;
  CHECK_RESULT check(int reserved) override;
  int size(int whole) override;
  void clear() override;
  void copy_content(const C_CP_SECTION& other, COPY_SCOPE scope) override;

  // Point n when the table has it: n is 0..6, below the point count, and a
  // point was read or copied for that row. Fewer than seven is a state
  // every user of the points must expect.
  C_CP_SOFTPOT_POINT* point(int n) const;
  bool point_exists(int n) const { return point(n) != nullptr; }
  C_TBL_SOFTPOT_OFFSETS& offsets() const { return *offsets_; }

 protected:
  void read_children(C_IMAGE_CURSOR& cursor, int v) override;
  bool write_children(C_IMAGE_CURSOR& cursor, int v, const RECORD& record) override;

 private:
  // The points that belong to a row, in row order; null where a row has none.
  std::array<C_CP_SECTION*, POINTS> points_in_rows() const;

  C_TBL_SOFTPOT_OFFSETS* offsets_;
  std::array<std::unique_ptr<C_CP_SOFTPOT_POINT>, POINTS> points_;
};
