#include "codeplug/external_sections.h"

#include <algorithm>
#include <optional>

#include "codeplug/codeplug_context.h"
#include "codeplug/conventional_sections.h"
#include "codeplug/encoding_items.h"
#include "codeplug/field_ids.h"
#include "codeplug/internal_layout.h"
#include "codeplug/radio_tables.h"
#include "codeplug/trunked_personality.h"
#include "codeplug/unit_tables.h"
#include "services/fatal_error.h"

namespace {

using enum ITEM_CLASS;

constexpr std::uint8_t TRUNKED_TYPE = 0x80;

// Fields the root carries from image to image: read from version 7 on,
// neither validated nor copied.
constexpr ITEM_SPEC carried(ITEM_SPEC entry = {}) {
  entry.gate = FROM_7;
  entry.validated = NEVER;
  entry.copy = COPY::none;
  return entry;
}
constexpr ITEM_SPEC CARRIED_WORD = carried(WORD);
constexpr ITEM_SPEC CARRIED_BYTE = carried();

// While it lives, a codeplug's context designates the entry being cleared
// or copied, so that its dependent items find it; without a context, nothing.
class DESIGNATED {
 public:
  DESIGNATED(CODEPLUG_CONTEXT* context, C_CP_PERSONALITY& entry) {
    if (context) designation_.emplace(*context, entry);
  }

 private:
  std::optional<CODEPLUG_CONTEXT::DESIGNATION> designation_;
};

}  // namespace

std::unique_ptr<C_CP_PERSONALITY> make_personality(int kind, CODEPLUG_CONTEXT* owner) {
  if (kind == CONVENTIONAL_KIND) return std::make_unique<C_CP_CONV_PERS>(owner);
  return std::make_unique<C_CP_TRUNKED_PERS>(owner);
}

// The personality list

C_CP_PERSONALITY_LIST::C_CP_PERSONALITY_LIST(CODEPLUG_CONTEXT* owner, PERSONALITY_MAKER maker)
    : C_CP_SECTION(owner, {.type = 0x8B, .expected_length = 5}), options(owner), maker_(maker) {
  // Below version 2 the first offset leads straight to 0x81. Whatever it
  // holds, mark leaves it: an empty list never gained radio options.
  static constexpr ITEM_SPEC record[] = {
      {.cls = offset, .gate = {.from = 2}, .sub = 0, .mark = MARK::keep},
      {.gate = {.below = 2}, .alias = 0, .sub = 1, .mark = MARK::keep},
      {.maximum = 8, .step = -1, .mask = 0xE0},
      {.maximum = 8, .step = -1, .mask = 0x1C},
      {.maximum = 1, .step = -1, .mask = 0x02},
      {.maximum = 1, .step = -1, .mask = 0x01},  // a personality is present
      {},                                        // the personality count
      {.cls = ITEM_CLASS::table, .validated = NEVER,
       .make_table = &make_cp_table<C_TBL_PERSONALITY_OFFSETS>, .rows = 6},
  };
  C_CP_SECTION* subs[] = {&options, &options.section_81};
  describe(record, subs);
  table_ = dynamic_cast<C_TBL_PERSONALITY_OFFSETS*>(item_at(TABLE_ITEM));
  if (!table_ || !maker_) fatal_error("C_CP_EXT", 1);
}

C_CP_PERSONALITY_LIST::~C_CP_PERSONALITY_LIST() = default;

int C_CP_PERSONALITY_LIST::slots() const {
  return std::min(table_->get_row_count(), static_cast<int>(personalities_.size()));
}

C_CP_PERSONALITY* C_CP_PERSONALITY_LIST::personality(int i) const {
  if (i < 0 || i >= slots()) return nullptr;
  return personalities_[static_cast<std::size_t>(i)].get();
}

std::vector<C_CP_SECTION*> C_CP_PERSONALITY_LIST::in_use() const {
  std::vector<C_CP_SECTION*> entries;
  for (int i = 0; i < slots(); ++i) entries.push_back(personality(i));
  return entries;
}

C_CP_PERSONALITY& C_CP_PERSONALITY_LIST::add_personality(int kind) {
  personalities_.push_back(maker_(kind, owner));
  return *personalities_.back();
}

C_CP_PERSONALITY* C_CP_PERSONALITY_LIST::replace_personality(int i, int kind) {
  if (i < 0 || i >= slots()) return nullptr;
  auto& slot = personalities_[static_cast<std::size_t>(i)];
  slot = maker_(kind, owner);
  return slot.get();
}

bool C_CP_PERSONALITY_LIST::remove_personality(int i) {
  if (i < 0 || static_cast<std::size_t>(i) >= personalities_.size()) return false;
  personalities_.erase(personalities_.begin() + i);
  return true;
}

void C_CP_PERSONALITY_LIST::read(C_IMAGE_CURSOR& cursor) {
  if (get_decode_error()) return;
  personalities_.clear();
  C_CP_SECTION::read(cursor);
}

void C_CP_PERSONALITY_LIST::read_children(C_IMAGE_CURSOR& cursor, int v) {
  if (get_decode_error()) return;
  personalities_.resize(static_cast<std::size_t>(table_->get_row_count()));
  // Versions 2 to 6 kept a conventional personality in the radio options;
  // it becomes the last entry, with a row of its own, before they are read.
  C_CP_PERSONALITY* converted = nullptr;
  const bool kept_one = v >= 2 && v < 7 && item_at(OPTIONS_ITEM)->get_value() != 0;
  if (kept_one && table_->get_row_count() < table_->maximum_rows()) {
    C_CP_PERSONALITY& entry = add_personality(CONVENTIONAL_KIND);
    if (table_->add_row())
      converted = &entry;
    else
      personalities_.pop_back();
  }
  C_CP_SECTION::read_children(cursor, v);
  if (converted) options.fill_old_conventional(*converted, cursor);
  const int rows = slots() - (converted ? 1 : 0);
  read_row_children(*table_, cursor, rows, [&](int row, const C_IMAGE_CURSOR& at) {
    // From version 7 on the record's type byte tells the kind.
    int kind = TRUNKED_KIND;
    if (v >= 7) {
      C_IMAGE_CURSOR probe = at;
      probe.skip(1);
      kind = probe.peek_byte() == TRUNKED_TYPE ? TRUNKED_KIND : CONVENTIONAL_KIND;
    }
    auto& slot = personalities_[static_cast<std::size_t>(row)];
    slot = maker_(kind, owner);
    return slot.get();
  });
}

void C_CP_PERSONALITY_LIST::after_read(int) {
  options.section_81.settle_current_index(slots());
}

bool C_CP_PERSONALITY_LIST::write_children(C_IMAGE_CURSOR& cursor, int v, const RECORD& record) {
  return C_CP_SECTION::write_children(cursor, v, record) &&
         write_row_children(*table_, in_use(), cursor, record);
}

bool C_CP_PERSONALITY_LIST::validate(int reserved, C_DEPEND_LIST* list) {
  bool valid = C_CP_SECTION::validate(reserved, list);
  for (C_CP_SECTION* p : in_use())
    if (p && !p->validate(reserved, list)) valid = false;
  return valid;
}

CHECK_RESULT C_CP_PERSONALITY_LIST::check(int reserved) {
  CHECK_RESULT result = C_CP_SECTION::check(reserved);
  for (C_CP_SECTION* p : in_use())
    if (p) result = fold_check(result, p->check(reserved));
  return result;
}

int C_CP_PERSONALITY_LIST::size(int whole) {
  int bytes = C_CP_SECTION::size(whole);
  if (whole)
    for (C_CP_SECTION* p : in_use())
      if (p) bytes += p->size(1);
  return bytes;
}

void C_CP_PERSONALITY_LIST::clear() {
  C_CP_SECTION::clear();
  for (auto& p : personalities_) {
    if (!p) continue;
    const DESIGNATED designated(owner, *p);
    p->clear();
  }
  personalities_.clear();
}

void C_CP_PERSONALITY_LIST::mark() {
  C_CP_SECTION::mark();
  for (int i = 0; i < slots(); ++i) {
    C_CP_PERSONALITY* p = personality(i);
    table_->set_cell_value(p ? 1 : 0, i, 0);
    if (p) p->mark();
  }
}

void C_CP_PERSONALITY_LIST::copy_content(const C_CP_SECTION& other, COPY_SCOPE scope) {
  const auto* theirs = dynamic_cast<const C_CP_PERSONALITY_LIST*>(&other);
  if (!theirs || theirs == this) return;
  personalities_.clear();
  C_CP_SECTION::copy_content(other, scope);
  personalities_.resize(static_cast<std::size_t>(table_->get_row_count()));
  for (int i = 0; i < slots(); ++i) {
    C_CP_PERSONALITY* source = theirs->personality(i);
    if (!source) continue;
    auto& slot = personalities_[static_cast<std::size_t>(i)];
    slot = maker_(source->kind, owner);
    // Dependent items of both entries find their own personality.
    const DESIGNATED mine(owner, *slot);
    const DESIGNATED other_one(theirs->owner, *source);
    slot->copy_content(*source, scope);
  }
}

// Section 0x35

C_CP_SECTION_35::C_CP_SECTION_35(CODEPLUG_CONTEXT* owner)
    : C_CP_SECTION(owner, {.type = 0x35, .expected_length = 254}) {
  // The table's copy leaves the count at 0; the count itself is not copied.
  static constexpr ITEM_SPEC record[] = {
      {.copy = COPY::none},
      {.cls = table, .make_table = &make_cp_table<C_TBL_SECTION_35>, .rows = 0},
  };
  describe(record);
}

// The external root

C_CP_EXTERNAL::C_CP_EXTERNAL(CODEPLUG_CONTEXT* owner, PERSONALITY_MAKER maker)
    : C_CP_SECTION(owner, {.type = 0x30, .expected_length = 74}),
      personalities(owner, maker),
      section_35(owner) {
  uses_program_version = true;
  // Below version 7 the record has the same bytes, but only the identity,
  // the size word and the two offsets are read.
  static constexpr ITEM_SPEC record[] = {
      WORD,
      {.cls = fixed_string, .field = F_SERIAL_NUMBER, .count = 10},
      {.cls = ITEM_CLASS::model_number, .field = F_MODEL_NUMBER_IDENTIFIER, .count = 16},
      CARRIED_WORD, CARRIED_WORD, CARRIED_WORD, CARRIED_WORD,
      CARRIED_WORD, CARRIED_WORD, CARRIED_WORD, CARRIED_WORD,
      from_7({.cls = ITEM_CLASS::version}),
      from_7({}),  // byte 47
      CARRIED_WORD, CARRIED_WORD,
      {.cls = skip, .gate = BELOW_7, .count = 22},
      WORD,  // the external-part size
      CARRIED_BYTE, CARRIED_BYTE, CARRIED_BYTE, CARRIED_BYTE, CARRIED_BYTE, CARRIED_BYTE,
      CARRIED_BYTE,
      {.cls = skip, .gate = BELOW_7, .count = 7},
      // Check looks at the list's offset, validate does not.
      {.cls = offset, .validated = NEVER, .checked_at = VERSION_GATE{}, .sub = 0,
       .mark = MARK::keep},
      CARRIED_WORD, CARRIED_WORD, CARRIED_WORD, CARRIED_WORD,
      {.cls = skip, .gate = BELOW_7, .count = 8},
      {.cls = offset, .sub = 1, .mark = MARK::keep},
      CARRIED_WORD,
      {.cls = skip, .gate = BELOW_7, .count = 2},
  };
  C_CP_SECTION* subs[] = {&personalities, &section_35};
  describe(record, subs);
  version_ = dynamic_cast<C_CODE_VERSION*>(item_at(VERSION_ITEM));
  if (!version_) fatal_error("C_CP_EXT", 2);
}
