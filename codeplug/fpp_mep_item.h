#pragma once
// The network parameters FPP and MEP: two nibbles of one byte whose sum may
// not exceed 10. Each reads the other from the trunked personality its
// codeplug designates.

#include "codeplug/field_ids.h"
#include "codeplug/value_items.h"

class C_CODE_FPP_MEP : public C_CODE_BYTE {
 public:
  // `id` is F_FPP or F_MEP; anything else is a wiring fault that the
  // range and the check end the program for.
  C_CODE_FPP_MEP(CODEPLUG_CONTEXT* owner, int id, unsigned mask)
      : C_CODE_BYTE(owner, id, 0, SUM_LIMIT, 1, mask) {}

  // The item's own minimum and step, with the partner limit as maximum.
  void get_range(long& min, long& max, long& step, int report) override;
  // 0 outside 0..10; 4 when the sum with the partner's value exceeds 10.
  CHECK_RESULT check_value(long v, int report) override;

  static constexpr int SUM_LIMIT = 10;
  // 10 minus the partner's value as the last check saw it; nothing is known
  // of the partner before the first check.
  int partner_limit = SUM_LIMIT;
};
