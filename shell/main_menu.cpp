#include "shell/main_menu.h"

#include "codeplug/codeplug.h"
#include "shell/program_state.h"

MENU_STATE main_menu_state(int flag, int window_count, bool radio_gates_data) {
  C_CODEPLUG& cp = current_codeplug();
  const CODEPLUG_FLAGS& f = cp.state_flags;
  MENU_STATE s;
  s.radio = f.radio_usable();
  s.personality = f.personality_loaded && f.personality_valid;
  s.network = f.network_loaded != 0;
  s.both = (s.network && s.personality) || flag != 0;
  s.network_or_list = s.network || flag != 0;
  s.radio_read = read_from_radio != 0 && s.radio;
  if (radio_gates_data && !s.radio) {
    s.model_to_choose = s.network && s.personality && cp.internal_part_fails_only_by_model();
    s.both = s.network_or_list = s.radio_read = false;
  }
  s.version = cp.external.version_item().get_version();
  s.kind = cp.current_kind;
  s.window_count = window_count;
  return s;
}

namespace menu_when {
bool always(const MENU_STATE&) { return true; }
bool radio_read(const MENU_STATE& s) { return s.radio_read; }
bool all_loaded(const MENU_STATE& s) { return s.network && s.personality && s.radio; }
bool no_windows(const MENU_STATE& s) { return s.window_count == 0; }
bool network_v4(const MENU_STATE& s) { return s.network && s.version == 4; }
bool trunked_network(const MENU_STATE& s) { return s.kind == 0 && s.network_or_list; }
bool trunked_network_v2(const MENU_STATE& s) { return s.version >= 2 && trunked_network(s); }
bool trunked_network_v5(const MENU_STATE& s) { return s.version >= 5 && trunked_network(s); }
bool trunked_network_v6(const MENU_STATE& s) { return s.version >= 6 && trunked_network(s); }
bool trunked_both(const MENU_STATE& s) { return s.kind == 0 && s.both; }
bool trunked_both_v6(const MENU_STATE& s) { return s.version >= 6 && trunked_both(s); }
bool trunked_both_v7(const MENU_STATE& s) { return s.version >= 7 && trunked_both(s); }
bool both(const MENU_STATE& s) { return s.both; }
bool model_numbers(const MENU_STATE& s) { return s.both || s.model_to_choose; }
bool both_v7(const MENU_STATE& s) { return s.version >= 7 && s.both; }
bool conventional_both_v2(const MENU_STATE& s) { return s.version >= 2 && s.kind == 1 && s.both; }
bool network_or_personality(const MENU_STATE& s) { return s.network || s.personality; }
bool network_and_personality(const MENU_STATE& s) { return s.network && s.personality; }
bool any_loaded(const MENU_STATE& s) { return s.network || s.personality || s.radio; }
bool network(const MENU_STATE& s) { return s.network; }
}  // namespace menu_when

namespace {

using namespace menu_when;

constexpr MENU_RULE data_window_rules[] = {
    {"WFM_MPT_NETWORK_SPECIFIC", trunked_network},
    {"WFM_HUNT_OPTIONS", trunked_network},
    {"WFM_RADIO_FLAGS", trunked_network},
    {"WFM_ACCESS_AUTHORISATION", trunked_network},
    {"WFM_CONTROL_CHANNEL_LIST", trunked_network},
    {"WFM_COUNTERS", trunked_network},
    {"WFM_TIMERS", trunked_network},
    {"WFM_PREFERENTIAL_NDD_DATA", trunked_network_v5},
    {"WFM_CONFIG_BYTES", trunked_network_v5},
    {"WFM_CHANNEL_FREQUENCY_PLAN", trunked_network_v2},
    {"WFM_NETWORK_PROGRAMMER_DATA", trunked_network_v6},
    {"WFM_TRUNKING", trunked_both},
    {"WFM_MPT_PERSONALITY", trunked_both},
    {"WFM_CALL_TIMERS", trunked_both},
    {"WFM_CALL_ENABLE", trunked_both},
    {"WFM_OWN_GROUP_NUMBERS", trunked_both},
    {"WFM_TEXT_RELATED_STATUS", trunked_both},
    {"WFM_MAP27", trunked_both},
    {"WFM_COMMON_RADIO_PARAMETERS", trunked_both},
    {"WFM_ADDRESS_BOOK", trunked_both_v7},
    {"WFM_MPTCONVENTIONAL_PERSONALITY", both_v7},
    {"WFM_PERSONALITY_INDEPENDENT", both},
    {"WFM_DEALER_PROGRAMMER_DATA", trunked_both_v6},
    {"WFM_CONVENTIONAL", conventional_both_v2},
    {"WFM_CONV_MAP27", conventional_both_v2},
    {"WFM_CONVENTIONAL_PERSONALITY", conventional_both_v2},
};

}  // namespace

std::span<const MENU_RULE> data_window_menu_rules() { return data_window_rules; }
