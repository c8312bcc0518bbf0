#pragma once
// What makes one of the two programs out of the shared code. Each program's
// main hands its edition to set_edition at start; shared code reads
// program_edition() and never chooses by #ifdef or by what is linked.

#include <cstdint>
#include <span>
#include <string_view>

#include "codeplug/window_table.h"

// The shell's variant functions (main-window menus and commands, window
// factory, file windows, printing, configuration, serial port), defined by
// the shell.
struct EDITION_HOOKS;

struct EDITION {
  std::span<WINDOW_DEF> windows{};  // records, then the zero record
  std::uint32_t edition_mask = 0;  // at start: the edition bit, which locks this program's fields
  WINDOW_KIND view_only_kind = WINDOW_KIND_NONE;  // data windows of this kind only show their data
  std::string_view main_window{};  // window-file names
  std::string_view configure_window{};
  std::string_view help_file{};  // file names without the language code
  std::string_view manual_file{};
  std::string_view kit_number{};  // shown by the start-up window
  const EDITION_HOOKS* hooks = nullptr;
};

const EDITION& dealer_edition();
const EDITION& network_edition();

// Copies the record. Until a program sets one, and for a record without
// windows, the edition has only the zero record and no mask.
void set_edition(const EDITION& edition);
const EDITION& program_edition();
