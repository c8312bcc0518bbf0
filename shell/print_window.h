#pragma once
// The print set-up window: the user chooses what to print (network data,
// personality data, alignment values or the user manual), the printer or a
// text file, and a header; OK hands the choice to a new progress window,
// which the main window shows (30019), and closes the set-up window.

#include <cstdint>

#include "editor/base_window.h"

// The sections a program offers, one bit per section number.
inline constexpr std::uint32_t DEALER_PRINT_SECTIONS = 0b1111;
// The network program prints only network data and the manual.
inline constexpr std::uint32_t NETWORK_PRINT_SECTIONS = 0b1001;

class C_PRINT_WINDOW : public C_BASE_WINDOW {
 public:
  // The window of the window-table record `id`; message 11 and creation-failed
  // when it cannot be loaded. A window without the section list, the to-file
  // box, the file name or the header is an internal error.
  explicit C_PRINT_WINDOW(int id, std::uint32_t sections = DEALER_PRINT_SECTIONS);

  // Makes the window, centres it and adds it to the window manager; nullptr
  // when it could not be loaded.
  static C_PRINT_WINDOW* open(int id, std::uint32_t sections = DEALER_PRINT_SECTIONS);

  // -9 takes out the sections not offered and the printer port; OK starts the
  // print, Cancel closes, Help opens the window's help topic.
  int event(const kit::Event& event) override;
  // The to-file box enables the file name; choosing the manual disables and
  // empties the header.
  int child_hook(kit::WindowObject& object, const kit::Event& event, int code) override;

  bool to_file() const { return to_file_; }

 private:
  void remove_unoffered();
  void start_print();
  void show_section_choice(const kit::WindowObject& item);
  kit::WindowObject* section_list() const;

  std::uint32_t sections_;
  kit::WindowObject* section_field_ = nullptr;
  kit::WindowObject* printer_port_ = nullptr;
  kit::WindowObject* to_file_box_ = nullptr;
  kit::WindowObject* file_name_ = nullptr;
  kit::WindowObject* header_ = nullptr;
  bool to_file_ = false;
};
