/*
 * Turns one ITEM_SPEC entry into the C_CODE item it describes. make_item resolves the mask first:
 * a zero mask becomes the class's whole width, 0xFFFF for word classes and 0xFF for the others. It
 * then lets make_whole pick the item class by a switch on cls, and finally gives the item the
 * entry's initial text when there is one. Entries of class made are built by their own maker,
 * which sees a copy of the spec carrying the resolved mask. Offsets that lead to a sub-section,
 * tables and skips yield nullptr, because the section builds those itself.
 */
#include "codeplug/item_spec.h"

#include "codeplug/encoding_items.h"
#include "codeplug/fpp_mep_item.h"
#include "codeplug/frequency_items.h"
#include "codeplug/range_items.h"
#include "codeplug/string_items.h"
#include "codeplug/value_items.h"

namespace {

// The classes stored in a 16-bit word; whole_width gives only these the 0xFFFF width.
bool is_word(ITEM_CLASS cls) {
  return cls == ITEM_CLASS::word || cls == ITEM_CLASS::range2_word || cls == ITEM_CLASS::range4;
}

// Mask 0 stands for the class's whole width.
unsigned whole_width(const ITEM_SPEC& s) {
  // A non-zero mask is kept as given. With mask 0, a range4 entry gets 0xFFFF and a byte entry
  // gets 0xFF.
  if (s.mask != 0) return s.mask;
  return is_word(s.cls) ? 0xFFFFu : 0xFFu;
}

// The value items whose constructor is the plain (minimum, maximum, step, mask, initial) one.
template <class T>
std::unique_ptr<C_CODE> value(const ITEM_SPEC& s, unsigned mask, CODEPLUG_CONTEXT* owner) {
  return std::make_unique<T>(owner, s.field, s.minimum, s.maximum, s.step, mask, s.initial);
}

std::unique_ptr<C_CODE> make_whole(const ITEM_SPEC& s, unsigned mask, CODEPLUG_CONTEXT* owner);

}  // namespace

std::unique_ptr<C_CODE> make_item(const ITEM_SPEC& spec, CODEPLUG_CONTEXT* owner) {
  std::unique_ptr<C_CODE> item = make_whole(spec, whole_width(spec), owner);
  // The text is set only on an item that was actually made, so the nullptr returned for tables and
  // skips never receives a string.
  if (item && spec.text) item->set_string(spec.text);
  return item;
}

namespace {

// A maker of its own sees the entry with the whole-width mask.
std::unique_ptr<C_CODE> made(const ITEM_SPEC& s, unsigned mask, CODEPLUG_CONTEXT* owner) {
  if (!s.make) return nullptr;
  // The spec is copied only when its mask differs from the resolved one. For example, a made entry
  // with mask 0 reaches its maker as a copy with mask 0xFF, since made is not a word class.
  if (s.mask == mask) return s.make(s, owner);
  ITEM_SPEC whole = s;
  whole.mask = mask;
  return s.make(whole, owner);
}

std::unique_ptr<C_CODE> make_whole(const ITEM_SPEC& s, unsigned mask, CODEPLUG_CONTEXT* owner) {
  const auto& r = s.ranges;
  switch (s.cls) {
    case ITEM_CLASS::byte: return value<C_CODE_BYTE>(s, mask, owner);
    case ITEM_CLASS::word: return value<C_CODE_WORD>(s, mask, owner);
    case ITEM_CLASS::eleven_minus: return value<C_CODE_ELEVEN_MINUS>(s, mask, owner);
    case ITEM_CLASS::stepped: return value<C_CODE_STEPPED>(s, mask, owner);
    case ITEM_CLASS::signed_byte: return value<C_CODE_SIGNED>(s, mask, owner);
    case ITEM_CLASS::signed_code: return value<C_CODE_SIGNED_CODE>(s, mask, owner);
    case ITEM_CLASS::inverted: return value<C_CODE_INVERTED>(s, mask, owner);
    case ITEM_CLASS::power: return value<C_CODE_POWER>(s, mask, owner);
    case ITEM_CLASS::length_count: return value<C_CODE_LENGTH_COUNT>(s, mask, owner);
    case ITEM_CLASS::version: return value<C_CODE_VERSION>(s, mask, owner);
    case ITEM_CLASS::byte_neg:
      return std::make_unique<C_CODE_BYTE_NEG>(owner, s.field, s.minimum, s.maximum, s.step, mask);
    case ITEM_CLASS::ofs200:
      return std::make_unique<C_CODE_OFS200>(owner, s.field, s.minimum, s.maximum, s.step, mask);
    case ITEM_CLASS::array:
      // An array is sized by count, so it takes no mask.
      return std::make_unique<C_CODE_ARRAY>(owner, s.field, s.minimum, s.maximum, s.step, s.count);
    case ITEM_CLASS::freq: return std::make_unique<C_CODE_FREQ>(owner, s.field, s.direction);
    case ITEM_CLASS::fixed_string:
      return std::make_unique<C_CODE_FIXED_STRING>(owner, s.field, s.count, s.text_class);
    case ITEM_CLASS::model_number:
      return std::make_unique<C_CODE_MODEL_NUMBER>(owner, s.field, s.count, s.text_class);
    case ITEM_CLASS::fpp_mep: return std::make_unique<C_CODE_FPP_MEP>(owner, s.field, mask);
    case ITEM_CLASS::range2:
      return std::make_unique<C_CODE_2RANGE>(owner, s.field, s.minimum, s.maximum, r[0], r[1],
                                             s.step, mask);
    case ITEM_CLASS::range2_word:
      return std::make_unique<C_CODE_2RANGE_WORD>(owner, s.field, s.minimum, s.maximum, r[0],
                                                  r[1], s.step, mask);
    case ITEM_CLASS::range3:
      return std::make_unique<C_CODE_3RANGE>(owner, s.field, s.minimum, s.maximum, r[0], r[1],
                                             r[2], r[3], s.step, mask);
    case ITEM_CLASS::range4:
      return std::make_unique<C_CODE_4RANGE>(owner, s.field, s.minimum, s.maximum, r[0], r[1],
                                             r[2], r[3], r[4], r[5], s.step, mask);
    case ITEM_CLASS::made: return made(s, mask, owner);
    case ITEM_CLASS::offset:
      // Only an offset without a sub-section becomes a plain item. One with sub >= 0 breaks out of
      // the switch and yields nullptr.
      if (s.sub < 0) return std::make_unique<C_CODE_OFFSET>(owner);  // never followed
      break;
    case ITEM_CLASS::table:
    case ITEM_CLASS::skip:
      break;
  }
  // Reached by tables, skips and offsets that lead to a sub-section.
  return nullptr;
}

}  // namespace
