#pragma once
// The main menu's rules: the state they are decided on, and the conditions
// the editions' tables of rules are made of.

#include <span>

#include "shell/edition_hooks.h"

// The state of current_codeplug for the menus. `flag` treats network and
// personality data as present (the error list passes it while it is open);
// with `radio_gates_data` a missing radio-wide part disables the data menus.
MENU_STATE main_menu_state(int flag, int window_count, bool radio_gates_data);

// The rules of the network and personality windows' items, the same in both
// programs; the editions' tables hold the other items.
std::span<const MENU_RULE> data_window_menu_rules();

// The conditions of the rules.
namespace menu_when {
bool always(const MENU_STATE& s);
bool radio_read(const MENU_STATE& s);          // RAD
bool all_loaded(const MENU_STATE& s);          // N and P and R
bool no_windows(const MENU_STATE& s);          // the Window menu is empty
bool network_v4(const MENU_STATE& s);          // N and version 4
bool trunked_network(const MENU_STATE& s);     // K = 0 and NF
bool trunked_network_v2(const MENU_STATE& s);
bool trunked_network_v5(const MENU_STATE& s);
bool trunked_network_v6(const MENU_STATE& s);
bool trunked_both(const MENU_STATE& s);        // K = 0 and F3
bool trunked_both_v6(const MENU_STATE& s);
bool trunked_both_v7(const MENU_STATE& s);
bool both(const MENU_STATE& s);                // F3
bool model_numbers(const MENU_STATE& s);       // F3, or a model to choose
bool both_v7(const MENU_STATE& s);
bool conventional_both_v2(const MENU_STATE& s);  // K = 1 and F3
bool network_or_personality(const MENU_STATE& s);
bool network_and_personality(const MENU_STATE& s);
bool any_loaded(const MENU_STATE& s);          // N or P or R
bool network(const MENU_STATE& s);             // N
}  // namespace menu_when
