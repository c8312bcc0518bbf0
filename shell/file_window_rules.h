#pragma once
// What each program's file windows offer and read, for its edition hooks.

#include "shell/edition_hooks.h"

// The dealer program opens every kind of file into the radio's data and saves
// network, personality and radio image files.
extern const FILE_WINDOW_RULES dealer_file_windows;
// The network program opens and saves network files only; the old network
// format is offered for codeplugs up to version 4.
extern const FILE_WINDOW_RULES network_file_windows;

// The rules of the running program's edition.
const FILE_WINDOW_RULES& file_window_rules();
