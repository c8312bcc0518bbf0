#pragma once
// What makes the network planner's main window, menus and window factory.

#include "codeplug/edition.h"
#include "shell/edition_hooks.h"

const EDITION_HOOKS& network_hooks();
// The network edition with these hooks, as the program hands it to set_edition.
EDITION network_program_edition();

// The command the network planner's main window runs beyond the dealer's.
inline constexpr int NEW_NETWORK_COMMAND = 20000;

// New network: after the user confirmed (message 39) and agreed to lose
// unsaved changes (message 4), the default network file becomes the network
// data. Nothing changes when the user declines or the file cannot be read.
void start_new_network(C_MAIN_WINDOW& window);
