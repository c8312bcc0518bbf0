#pragma once
// Checking data after a load, and which data windows are open.

// What a load brought: 0 nothing, 1 all (with the radio-wide part),
// 2 network, 3 personality, 4 network and personality.
enum LOAD_SCOPE : int {
  SCOPE_NONE = 0,
  SCOPE_ALL = 1,
  SCOPE_NETWORK = 2,
  SCOPE_PERSONALITY = 3,
  SCOPE_NETWORK_AND_PERSONALITY = 4,
};

// Which parts of a codeplug a load or a write of that scope carries.
inline bool scope_carries_radio_wide(int scope) { return scope == SCOPE_ALL; }
inline bool scope_carries_network(int scope) {
  return scope == SCOPE_ALL || scope == SCOPE_NETWORK || scope == SCOPE_NETWORK_AND_PERSONALITY;
}
inline bool scope_carries_personality(int scope) {
  return scope == SCOPE_ALL || scope == SCOPE_PERSONALITY || scope == SCOPE_NETWORK_AND_PERSONALITY;
}

// Validates the parts of current_codeplug in `scope`, asks whether to list
// the invalid fields of a part that fails, and sets its loaded and valid
// flags; then backup_codeplug becomes a copy. 1 when the data can be used.
int validate_loaded_data(int scope);

// 1 when a window of that window-table kind is open.
int window_of_kind_open(int kind);
// 1 when an open window of that kind holds a change not yet confirmed with
// OK (the details of a personality window's row count as that window's).
int window_of_kind_changed(int kind);
// Before the open data windows close without their OK: what they hold stays
// in the data, nobody's to undo, except in the parts a load of `scope` has
// replaced (SCOPE_NONE: none). True when a change stayed: the data changed.
bool keep_window_changes(int scope);
