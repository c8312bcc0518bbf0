#pragma once
// What makes the network planner's main window, menus and window factory.

#include "codeplug/edition.h"

// The network edition with the planner's hooks, as the program hands it to
// set_edition.
EDITION network_program_edition();
