#include "shell/dealer/transfer_checks.h"

#include "codeplug/codeplug.h"
#include "codeplug/depend_list.h"
#include "codeplug/window_table.h"
#include "kit/ui/event_manager.h"
#include "services/fatal_error.h"
#include "services/messages.h"
#include "shell/dealer/error_list_window.h"
#include "shell/loaded_data.h"
#include "shell/main_window.h"

namespace {

constexpr int LOSE_CHANGES = 4;
constexpr int OPEN_WINDOW_CHANGES = 6;
constexpr int NO_RADIO_WIDE_DATA = 153;
constexpr int CONVENTIONAL_HAS_NO_NETWORK = 159;
constexpr int RADIO_WIDE_NOT_WRITTEN = 920;
constexpr int NETWORK_NOT_WRITTEN = 921;
constexpr int PERSONALITY_NOT_WRITTEN = 922;

bool changes_may_go(const C_MAIN_WINDOW& main_window) {
  return !main_window.data_changed() || show_message_titled(0, LOSE_CHANGES, 1);
}

// A part of the data a write carries, and the message that refuses it.
struct WRITTEN_PART {
  bool (C_CODEPLUG::*validate)(C_DEPEND_LIST*);
  int refusal;
  bool radio_wide;
};

// Every write sends the whole external part, network and personalities
// whatever its scope names; only All data adds the radio-wide part.
const WRITTEN_PART WRITTEN_PARTS[] = {
    {&C_CODEPLUG::validate_internal_part, RADIO_WIDE_NOT_WRITTEN, true},
    {&C_CODEPLUG::validate_network_parts, NETWORK_NOT_WRITTEN, false},
    {&C_CODEPLUG::validate_personality_parts, PERSONALITY_NOT_WRITTEN, false},
};

}  // namespace

TRANSFER_KIND transfer_kind(int id) {
  switch (id) {
    case 20100: return {false, SCOPE_ALL};
    case 20101: return {false, SCOPE_NETWORK};
    case 20102: return {false, SCOPE_PERSONALITY};
    case 20103: return {true, SCOPE_ALL};
    case 20104: return {true, SCOPE_NETWORK};
    case 20105: return {true, SCOPE_PERSONALITY};
    case 20106: return {true, SCOPE_NETWORK_AND_PERSONALITY};
    default: fatal_error("C_RADIO", 595);
  }
}

bool transfer_allowed(const C_MAIN_WINDOW& main_window, int id) {
  switch (id) {
    case 20100:
      return changes_may_go(main_window);
    case 20101:
      // Without personalities (cleared) the kind left behind means nothing.
      if (current_codeplug().personality_count() > 0 && current_codeplug().current_kind == CONVENTIONAL_KIND) {
        show_message_titled(0, CONVENTIONAL_HAS_NO_NETWORK, 0);
        return false;
      }
      if (current_codeplug().state_flags.radio_usable()) return true;
      show_message_titled(0, NO_RADIO_WIDE_DATA, 0);
      return false;
    case 20102:
      if (!current_codeplug().state_flags.radio_usable()) {
        show_message(NO_RADIO_WIDE_DATA, 0);
        return false;
      }
      return changes_may_go(main_window);
    case 20103:
    case 20106:
      current_codeplug().prepare();
      return true;
    case 20104:
    case 20105:
      return true;
    default:
      fatal_error("C_RADIO", 595);
  }
}

bool written_data_valid(int id) {
  const int scope = transfer_kind(id).scope;
  C_CODEPLUG& cp = current_codeplug();
  for (const WRITTEN_PART& part : WRITTEN_PARTS) {
    if ((part.radio_wide && !scope_carries_radio_wide(scope)) || (cp.*part.validate)(nullptr)) continue;
    if (show_message_titled(0, part.refusal, 1)) {
      close_open_error_list();
      invalid_field_list.clear();
      (cp.*part.validate)(&invalid_field_list);
      kit::post(kit::Event{.type = main_event::error_list, .route = kit::Route::main_window});
    }
    return false;
  }
  return true;
}

bool open_changes_confirmed(const TRANSFER_KIND& kind) {
  if (!kind.write || kind.scope == SCOPE_NETWORK) return true;
  if (!window_of_kind_changed(WINDOW_KIND_PERSONALITY)) return true;
  return show_message_titled(0, OPEN_WINDOW_CHANGES, 1);
}
