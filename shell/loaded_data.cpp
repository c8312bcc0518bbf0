#include "shell/loaded_data.h"

#include "codeplug/codeplug.h"
#include "codeplug/depend_list.h"
#include "codeplug/window_table.h"
#include "editor/data_window.h"
#include "services/messages.h"

namespace {

using VALIDATION = bool (C_CODEPLUG::*)(C_DEPEND_LIST*);

// Validates again into a list and steps through it: `passed_mode` when the
// parts now pass, else `failed_mode`.
void list_invalid_fields(std::initializer_list<VALIDATION> parts, int passed_mode, int failed_mode) {
  C_DEPEND_LIST list;
  bool passed = true;
  for (VALIDATION part : parts) passed = (current_codeplug().*part)(&list) && passed;
  step_invalid_fields(passed ? passed_mode : failed_mode, list);
}

bool asked(int message) { return show_message_titled(0, message, 1); }

// Whether the open window of a record of the window table, up to its
// terminator, passes `test`.
template <typename TEST>
int any_open_window(TEST test) {
  for (const WINDOW_DEF& def : window_table()) {
    if (def.id == 0 && def.kind == WINDOW_KIND_NONE) break;
    if (def.open_window && test(def)) return 1;
  }
  return 0;
}

}  // namespace

int validate_loaded_data(int scope) {
  if (scope == SCOPE_NONE) return 0;
  C_CODEPLUG& cp = current_codeplug();
  CODEPLUG_FLAGS& f = cp.state_flags;
  int result = 1;

  // Each part in scope is validated alone (the others' loaded flags cleared
  // meanwhile); a part that fails is not loaded, and the user may go through
  // its invalid fields.
  struct PART {
    bool in_scope;
    int CODEPLUG_FLAGS::*loaded;
    int CODEPLUG_FLAGS::*valid;
    VALIDATION validate;
    int question;
    int failed_mode;
    int kept;
  };
  PART parts[] = {
      {scope_carries_radio_wide(scope), &CODEPLUG_FLAGS::radio_loaded, &CODEPLUG_FLAGS::radio_valid,
       &C_CODEPLUG::validate_internal_part, 22, 0, f.radio_loaded},
      {scope_carries_network(scope), &CODEPLUG_FLAGS::network_loaded, &CODEPLUG_FLAGS::network_valid,
       &C_CODEPLUG::validate_network_parts, 21, 4, f.network_loaded},
      {scope_carries_personality(scope), &CODEPLUG_FLAGS::personality_loaded, &CODEPLUG_FLAGS::personality_valid,
       &C_CODEPLUG::validate_personality_parts, 23, 0, f.personality_loaded},
  };
  for (PART& part : parts) {
    if (!part.in_scope) continue;
    for (const PART& other : parts)
      if (&other != &part) f.*other.loaded = 0;
    if ((cp.*part.validate)(nullptr)) {
      f.*part.valid = 1;
      part.kept = 1;
    } else {
      f.*part.loaded = 0;
      f.*part.valid = 0;
      if (asked(part.question)) list_invalid_fields({part.validate}, 1, part.failed_mode);
      part.kept = 0;
    }
  }
  for (const PART& part : parts) f.*part.loaded = part.kept;
  const int b = f.network_loaded;
  const int c = f.personality_loaded;

  // The parts must also agree with each other.
  if (b == 0 || c == 0) {
    f.network_valid = 1;
  } else if (cp.validate_network_parts(nullptr)) {
    f.network_valid = 1;
    if (f.radio_loaded) f.radio_valid = cp.validate_internal_part(nullptr);
    if (f.personality_loaded) f.personality_valid = cp.validate_personality_parts(nullptr);
  } else if (scope_carries_network(scope)) {
    f.network_valid = 0;
    if (asked(112))
      list_invalid_fields({&C_CODEPLUG::validate_network_parts}, 1, 4);
    else
      f.network_loaded = 0;
  } else if (scope_carries_personality(scope)) {
    if (asked(113)) {
      list_invalid_fields({&C_CODEPLUG::validate_internal_part, &C_CODEPLUG::validate_personality_parts}, 1, 4);
      f.personality_valid = 0;
    } else {
      f.personality_loaded = 0;
    }
  }
  if (scope_carries_personality(scope) && f.personality_loaded &&
      (!f.network_loaded || !cp.validate_network_parts(nullptr))) {
    show_message(116, 0);
    result = 0;
  }
  backup_codeplug().assign(cp);
  return result;
}

int window_of_kind_changed(int kind) {
  return any_open_window([kind](const WINDOW_DEF& def) {
    const int counted = def.kind == WINDOW_KIND_DETAILS ? WINDOW_KIND_PERSONALITY : def.kind;
    const auto* window = dynamic_cast<const C_DATA_WINDOW*>(def.open_window);
    return counted == kind && window && window->modified();
  });
}

bool keep_window_changes(int scope) {
  bool kept = false;
  for (const WINDOW_DEF& def : window_table()) {
    auto* window = dynamic_cast<C_DATA_WINDOW*>(def.open_window);
    if (!window || !window->modified()) continue;
    const bool network = def.kind == WINDOW_KIND_NETWORK;
    const bool replaced = network ? scope_carries_network(scope) : scope_carries_personality(scope);
    if (!replaced) kept = true;
    window->changes().forget();
  }
  return kept;
}

int window_of_kind_open(int kind) {
  return any_open_window([kind](const WINDOW_DEF& def) { return def.kind == kind; });
}
