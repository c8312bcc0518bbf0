#pragma once
// The command the network planner's main window runs beyond the dealer's.

class C_MAIN_WINDOW;

inline constexpr int NEW_NETWORK_COMMAND = 20000;

// New network: after the user confirmed (message 39) and agreed to lose
// unsaved changes (message 4), the default network file becomes the network
// data. Nothing changes when the user declines or the file cannot be read.
void start_new_network(C_MAIN_WINDOW& window);
