#include "editor/field_state.h"

#include <optional>

#include "codeplug/codeplug.h"
#include "codeplug/edition.h"
#include "codeplug/field_def.h"
#include "codeplug/model_table.h"

namespace {

constexpr std::uint32_t EDITION_BITS = EDITION_DEALER | EDITION_NEVER_LOCKED | EDITION_NETWORK;
constexpr std::uint32_t MODEL_BITS = EDITION_MODEL_SELECTED | EDITION_MODEL_OPTION;

// Empty until a model is set: the mask is then the program's start mask.
std::optional<std::uint32_t>& running_mask() {
  static std::optional<std::uint32_t> mask;
  return mask;
}

}  // namespace

std::uint32_t edition_mask() {
  return running_mask().value_or(program_edition().edition_mask);
}

void set_edition_mask(const MODEL_RECORD& model) {
  running_mask() = program_edition().edition_mask | EDITION_MODEL_SELECTED |
                   (model.variant1 == 1 ? EDITION_MODEL_OPTION : 0u);
}

void reset_edition_mask() { running_mask().reset(); }

bool field_version_visible(const FIELD_DEF& record) {
  const int version = current_codeplug_version();
  return record.version_from() <= version && version < record.version_below();
}

bool field_mode_visible(const FIELD_DEF& record) {
  const int mode = record.mode();
  return mode == 0 || mode - 1 == current_codeplug().current_kind;
}

bool field_locked(const FIELD_DEF& record) {
  const std::uint32_t mask = edition_mask();
  if ((mask & record.flags & EDITION_BITS) != 0) return true;
  return (record.flags & MODEL_BITS) != 0 && (mask & record.flags & MODEL_BITS) == 0;
}
