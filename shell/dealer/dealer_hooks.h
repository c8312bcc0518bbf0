#pragma once
// What makes the dealer program's main window, menus and window factory.

#include "codeplug/edition.h"
#include "shell/edition_hooks.h"

const EDITION_HOOKS& dealer_hooks();
// The dealer edition with these hooks, as the program hands it to set_edition.
EDITION dealer_program_edition();

// The radio write commands' checks, each telling the user why it refuses.
namespace dialog_check {
// The whole codeplug fitting the radio's memory (message 156) and the data
// written valid (its own message).
bool write_allowed(int id);
// Network and personality loaded (125), fitting (156), valid, and confirmed
// (117).
bool write_confirmed(int id);
}  // namespace dialog_check
