#pragma once
// The dealer's alignment windows and the access password in front of them.

#include <span>

#include "shell/edition_hooks.h"

// 1 when an alignment window may open now. Otherwise 0: the access password
// window was opened (it repeats `command` once the right password is given),
// or the setting could not be read and that was shown.
int check_dealer_tuning_password(int command);

// The alignment windows by id; each opens modal on top of the main window.
std::span<const DIALOG_ROW> dealer_tuning_windows();
