/*
 * Lookups through the designated trunked personality or the external root, which answer nullptr
 * while those pointers are unset, and a designation that swaps a personality pointer for as long
 * as it lives.
 */
#include "codeplug/codeplug_context.h"

#include "codeplug/cp_table.h"
#include "codeplug/section.h"

C_CODE* CODEPLUG_CONTEXT::trunked_item(int field) {
  return trunked ? trunked->find_item(field) : nullptr;
}

C_CODE* CODEPLUG_CONTEXT::radio_item(int field) {
  return external_root ? external_root->find_item(field) : nullptr;
}

C_CP_TABLE* CODEPLUG_CONTEXT::trunked_table(int field) {
  C_CODE* item = trunked_item(field);
  return item ? item->as_table() : nullptr;
}

const CODEPLUG_FLAGS& CODEPLUG_CONTEXT::flags() const {
  static const CODEPLUG_FLAGS none;
  return state ? *state : none;
}

// Kind 1 picks the conventional pointer; any other kind picks the trunked one.
CODEPLUG_CONTEXT::DESIGNATION::DESIGNATION(CODEPLUG_CONTEXT& context, C_CP_PERSONALITY& entry)
    : slot_(entry.kind == 1 ? &context.conventional : &context.trunked), previous_(*slot_) {
  *slot_ = &entry;
}
