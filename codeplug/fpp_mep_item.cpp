/*
 * Ties FPP and MEP to each other so that their sum stays within SUM_LIMIT, offering the partner's
 * headroom as the range maximum.
 */
#include "codeplug/fpp_mep_item.h"

#include "codeplug/codeplug_context.h"
#include "codeplug/depend_list.h"
#include "services/fatal_error.h"

// Reports partner_limit as the last check_value left it, so a range asked before any check shows
// the full 0..10.
void C_CODE_FPP_MEP::get_range(long& min, long& max, long& grid, int) {
  if (id != F_FPP && id != F_MEP) fatal_error("C_CODE", 917);
  min = minimum;
  max = partner_limit;
  grid = step;
}

CHECK_RESULT C_CODE_FPP_MEP::check_value(long v, int report) {
  CHECK_RESULT result = CHECK_INVALID;
  if (v >= 0 && v <= SUM_LIMIT) {
    int partner = 0;
    if (id == F_FPP)
      partner = F_MEP;
    else if (id == F_MEP)
      partner = F_FPP;
    else
      fatal_error("C_CODE", 950);
    invalid_field_list.add(partner, report, -1, -1);
    // A personality without the partner item counts it as 0.
    C_CODE* item = owner ? owner->trunked_item(partner) : nullptr;
    const int partner_value = item ? clamp_to_int(item->get_value()) : 0;
    // A partner value of 6, for example, gives a limit of 4, so v = 5 returns
    // CHECK_DEPENDENT_RANGE.
    partner_limit = clamp_to_int(static_cast<long>(SUM_LIMIT) - partner_value);
    result = v + partner_value <= SUM_LIMIT ? CHECK_VALID : CHECK_DEPENDENT_RANGE;
  }
  if (report) report_field_error(result, get_id());
  return result;
}
