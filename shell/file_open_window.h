#pragma once
// The open window: OK reads the chosen file, whatever its kind, into
// current_codeplug through the store of that kind, after the checks the
// program's rules name for the kind, and shows the result as a load.

#include "shell/select_window.h"

class C_FILE_STREAM;

class C_FILE_OPEN_WINDOW : public C_SELECT_WINDOW {
 public:
  // The window of the command's window-table entry.
  explicit C_FILE_OPEN_WINDOW(int command_id);

  // The factory's check before the window opens: a load is judged by its own
  // read alone, so the decode error flag starts cleared.
  static bool clear_decode_error_first(int command_id);

  // OK opens the file.
  int event(const kit::Event& event) override;

 private:
  void open_file();
  // Reads the file by its kind's rule; the store's result, and in `scope`
  // what a read brought (SCOPE_NONE when nothing was read).
  int read_by_kind(C_FILE_STREAM& stream, int& scope);
  // `version` is the codeplug's version before the file was read.
  void show_loaded(int scope, int version);
};
