#pragma once
// What each radio transfer command does, and what must hold before it may
// start. Every refusal has told the user why.

class C_MAIN_WINDOW;

// Reading from the radio or writing into it, and the part of the data.
struct TRANSFER_KIND {
  bool write = false;
  int scope = 0;  // 1 all, 2 network, 3 personality, 4 network and personality
};

// Commands 20100-20102 read scopes 1-3, 20103-20106 write scopes 1-4; any
// other id is an internal error.
TRANSFER_KIND transfer_kind(int id);

// The checks of the data before the radio is asked: a read over unsaved
// changes asks first (message 4); a network read needs a trunked current
// personality (message 159), network and personality reads a valid
// radio-wide part (message 153). Writes of all data, and of network and
// personality data, prepare current_codeplug for the radio here.
bool transfer_allowed(const C_MAIN_WINDOW& main_window, int id);

// A write of command `id` whose data fails its validation, in any part its
// bytes carry (network and personalities always, the radio-wide part for all
// data), is refused before the radio is asked: a message names the first
// invalid part (radio-wide, network, personality) and its OK shows that
// part's invalid fields in the error list.
bool written_data_valid(int id);

// A write that takes personality data while a personality window holds
// changes not yet confirmed asks whether to go on (message 6).
bool open_changes_confirmed(const TRANSFER_KIND& kind);
