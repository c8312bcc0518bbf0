#pragma once
// The captions and window ids of the dictionary's fields, the window titles
// and the tuning-window records, taken from the language's window file; and
// the table of tuning fields the softpot windows find by name.

#include <string_view>

#include "kit/store/storage.h"
#include "kit/ui/window_object.h"

class C_SOFTPOT;
struct WINDOW_DEF;

// One tuning field: the key its object names carry from their ninth
// character on, and what it tunes. A softpot window fills the last three
// while it is open.
struct TUNE_FIELD_DEF {
  std::string_view name;
  int kind = 0;   // 1 tuning point, 5 DTMF, 6 MPT, 7 RATN12, 8 RATN20, 9 REF_OSC
  int point = 0;  // tuning point 0..6
  int high = 0;   // 1 the high end of the point, 0 the low end
  C_SOFTPOT* accessor = nullptr;
  kit::WindowObject* scroll_bar = nullptr;
  kit::WindowObject* value_field = nullptr;
};

// The record of "WFI_" or "WFP_" + four characters + key; the all-zero
// record for any other name or an unknown key.
TUNE_FIELD_DEF* find_tune_field(std::string_view object_name);

// How many tuning-window records (32000 and on) are in use, 0 to 20.
inline int tuning_window_count = 0;

// Reads every data, tuning, label and print window of the program's window
// table from the window file, as each would load, and takes from it the
// window titles, every field's label and window id, and one record per
// tuning window.
void load_field_labels();
// Fields of a data window: captions from their prompts, own texts or titles.
void label_fields_from_prompts(WINDOW_DEF& entry, const kit::WindowSpec& window);
// The next tuning-window record gets the window's title and id.
void add_tuning_window_field(WINDOW_DEF& entry, const kit::WindowSpec& window);
// Fields of a label window: captions from its prompts and string fields,
// window id 0 (the field has no window of its own).
void label_fields_from_buttons(const kit::WindowSpec& window);
