#pragma once
// The windows the window factory can open: kind, window id (the command that
// opens it) and the object name in the window file. Each edition has its own
// table (codeplug/edition.h).

#include <span>
#include <string>
#include <string_view>

namespace kit {
class WindowObject;
}

enum WINDOW_KIND : int {
  WINDOW_KIND_NONE = 0,
  WINDOW_KIND_NETWORK = 1,      // network data windows
  WINDOW_KIND_PERSONALITY = 2,  // personality data windows
  WINDOW_KIND_DETAILS = 3,      // the conventional personality details window
  WINDOW_KIND_DIALOG = 4,       // windows with a class of their own
  WINDOW_KIND_TUNING = 5,
  WINDOW_KIND_LABELS = 6,       // holds the captions of fields no window shows
  WINDOW_KIND_PRINT = 7,        // read only for printing
};

struct WINDOW_DEF {
  WINDOW_KIND kind = WINDOW_KIND_NONE;
  int id = 0;  // only the low 16 bits count
  std::string_view name;
  std::string title;                             // filled when the labels are loaded
  kit::WindowObject* open_window = nullptr;  // while it is on screen
};

// A record of an edition's table, before it is filled in at run time.
inline WINDOW_DEF window_record(WINDOW_KIND kind, int id, std::string_view name) {
  return WINDOW_DEF{kind, id, name, {}, nullptr};
}

// The program edition's table: its records, then the zero record.
std::span<WINDOW_DEF> window_table();

// First record of that name (case-sensitive); the zero record when none.
// `index` receives the record's position when given.
WINDOW_DEF* find_window_by_name(std::string_view name, int* index = nullptr);
// First record whose id matches in its low 16 bits, searching up to the first
// record whose id is 0; the zero record when none.
WINDOW_DEF* find_window_by_id(int id);
// The record whose open window is `window`, with the same search limit.
WINDOW_DEF* find_window_by_object(const kit::WindowObject* window);
// Iteration: every record in order, then the zero record from there on.
WINDOW_DEF* first_window();
WINDOW_DEF* next_window();
// Clears every title (run at exit, and before labels are loaded again).
void free_window_titles();
