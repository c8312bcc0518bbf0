#include "codeplug/item_spec.h"

#include "codeplug/value_items.h"

std::unique_ptr<C_CODE> make_item(const ITEM_SPEC& s, CODEPLUG_CONTEXT* owner) {
  switch (s.cls) {
    case ITEM_CLASS::byte:
      return std::make_unique<C_CODE_BYTE>(owner, s.field, s.minimum, s.maximum, s.step, s.mask,
                                           s.initial);
    case ITEM_CLASS::word:
      return std::make_unique<C_CODE_WORD>(owner, s.field, s.minimum, s.maximum, s.step, s.mask,
                                           s.initial);
    case ITEM_CLASS::offset:
    case ITEM_CLASS::skip:
      break;
  }
  return nullptr;
}
