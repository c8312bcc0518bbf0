#pragma once
// The model numbers window: the codeplug's model number and the table of the
// models the program knows, from which the user picks the codeplug's model.
// It opens inside the main window and stays until it is closed.

#include "editor/base_window.h"

class C_MAIN_WINDOW;

inline constexpr int MODEL_NUMBERS_WINDOW = 20051;

class C_MODEL_WINDOW : public C_BASE_WINDOW {
 public:
  // W_MODEL_NUMBERS at the main window's top left corner, registered as the
  // record's open window. A window the file lacks shows message 11 and sets
  // creation_failed.
  C_MODEL_WINDOW(C_MAIN_WINDOW& main_window, int window_id);
  ~C_MODEL_WINDOW() override;

  // Creation shows the model number; Cancel (10001) closes.
  int event(const kit::Event& event) override;
  // The model table's own events go to it.
  int child_hook(kit::WindowObject& object, const kit::Event& event, int code) override;

 private:
  void show_current_model();

  int window_id_;
  kit::Watched<kit::WindowObject> model_number_;
};
