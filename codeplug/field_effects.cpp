/*
 * Applies what a field change does to other items, chosen by the changed field's callback in its
 * dictionary record. The two shortform size fields push their value into the address book's name
 * or number width. A call-limit enable sets the call-duration timer mode back to 0 once both
 * limits are off. Any other callback returns false.
 */
#include "codeplug/field_effects.h"

#include "codeplug/codeplug.h"
#include "codeplug/field_def.h"
#include "codeplug/field_ids.h"
#include "codeplug/unit_tables.h"

namespace {

long value_of(C_CODEPLUG& cp, int field) {
  C_CODE* item = cp.find_item(field);
  return item ? item->get_value() : 0;
}

bool set_width(C_CODEPLUG& cp, int size_field, void (C_TBL_ADDRESS_BOOK::*set)(int)) {
  auto* book = dynamic_cast<C_TBL_ADDRESS_BOOK*>(cp.trunked_table(F_ADDRESS_BOOK));
  if (!book || !cp.find_item(size_field)) return false;
  (book->*set)(static_cast<int>(value_of(cp, size_field)));
  // The width change is reported as a change of other items only when the book has rows.
  return book->get_row_count() > 0;
}

bool reset_timer_mode(C_CODEPLUG& cp) {
  if (value_of(cp, F_CLIM_ENABLE) != 0 || value_of(cp, F_CLIME_ENABLE) != 0) return false;
  C_CODE* mode = cp.find_item(F_CALL_DURATION_TIMER_MODE);
  if (!mode || mode->get_value() == 0) return false;
  mode->set_value(0);
  return true;
}

}  // namespace

bool apply_field_effects(C_CODEPLUG& cp, int field) {
  switch (find_field_by_number(field)->callback) {
    case FIELD_CALLBACK::on_shortform_name_size:
      return set_width(cp, field, &C_TBL_ADDRESS_BOOK::set_name_width);
    case FIELD_CALLBACK::on_shortform_dial_size:
      return set_width(cp, field, &C_TBL_ADDRESS_BOOK::set_number_width);
    case FIELD_CALLBACK::on_clim_enable:
      return reset_timer_mode(cp);
    default:
      return false;
  }
}
