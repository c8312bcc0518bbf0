#pragma once
// The save window: OK writes current_codeplug into the chosen file in the
// chosen format (network, personality or radio image file; the old network
// format where the program offers it), with the description typed.

#include <string_view>

#include "shell/select_window.h"

class C_FILE_SAVE_WINDOW : public C_SELECT_WINDOW {
 public:
  // The window of the command's window-table entry, with the formats the
  // program offers; creation-failed when the user would rather first confirm
  // a changed data window (message 6). A window without its format list, or
  // without a format it takes out, is an internal error.
  explicit C_FILE_SAVE_WINDOW(int command_id);

  // The factory's check: there is network or personality data to save
  // (message 125 otherwise).
  static bool data_to_save(int command_id);

  // OK saves the file.
  int event(const kit::Event& event) override;
  // Choosing a format offers a file name of its kind.
  int child_hook(kit::WindowObject& object, const kit::Event& event, int code) override;
  // Makes the named object, and every object of a group, selectable or not.
  void enable_field(std::string_view name, bool enable);

 private:
  void save_file();
  // 0 old network, 1 network, 2 personality, 3 radio image.
  int format() const;
  void choose_format(const kit::WindowObject& item);
  void record_source(int format, const std::string& short_name);

  kit::WindowObject* format_list_ = nullptr;
};
