#pragma once
// The find-field window: the user types the beginning of a field's label and
// opens the data window that shows the field. It lists the labelled fields of
// the network and personality windows and every tuning window, sorted by label.

#include "editor/base_window.h"

namespace kit {
class ListBox;
}

inline constexpr int FIND_FIELD_WINDOW = 20037;

class C_FIND_FIELD : public C_BASE_WINDOW {
 public:
  // The window of the window-table entry `window_id`, centred on the screen.
  // When it cannot be loaded it shows message 11 and sets creation_failed.
  explicit C_FIND_FIELD(int window_id = FIND_FIELD_WINDOW);

  // Makes the window and adds it to the kit's window manager; nullptr when it
  // could not be loaded.
  static C_FIND_FIELD* open(int window_id = FIND_FIELD_WINDOW);

  // OK (10000) opens the window of the label typed, or selects the nearest
  // label; Cancel (10001) closes. Opening posts the window id to the main
  // window, after this window's own close.
  int event(const kit::Event& event) override;
  // A list item chosen puts its label into the text field; a double click on
  // it, or Enter in the text field, is OK.
  int child_hook(kit::WindowObject& object, const kit::Event& event, int code) override;

 private:
  void fill_list();
  void search();
  void show_label_of(const kit::WindowObject& item);

  kit::ListBox* list_ = nullptr;
  kit::WindowObject* find_text_ = nullptr;
};
