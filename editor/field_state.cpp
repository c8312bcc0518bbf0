#include "editor/field_state.h"

#include <optional>

#include "codeplug/codeplug.h"
#include "codeplug/edition.h"
#include "codeplug/field_def.h"
#include "codeplug/model_table.h"
#include "codeplug/window_table.h"
#include "editor/base_window.h"
#include "editor/edit_flow.h"
#include "kit/ui/window_object.h"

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

bool apply_field_state(FIELD_DEF& record) {
  kit::WindowObject* object = record.field_object;
  if (!field_version_visible(record) || !field_mode_visible(record)) {
    if (object) {
      object->set_flags(kit::flag::not_selectable);
      object->flags_changed();
    }
    return true;
  }
  if (!field_locked(record)) return false;
  if (object) {
    const auto* window = dynamic_cast<const C_BASE_WINDOW*>(find_window_by_id(record.window_id)->open_window);
    object->set_flags(window && window->view_only() ? kit::flag::view_only : kit::flag::not_selectable);
    object->flags_changed();
  }
  return true;
}

void update_enabled_field(const FIELD_DEF& record, bool on) {
  if (!(record.flags & FIELD_FLAG_ENABLES) || record.link() == 0 || record.is_row() || record.is_column())
    return;
  enable_field(record.link(), on);
}
