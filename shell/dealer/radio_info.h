#pragma once
// The radio information window: what the connected radio says of its
// software and codeplug versions, beside the identity of the loaded codeplug
// and what the model table holds for its model. A snapshot, read once when
// the window is made; OK closes it.

#include <memory>
#include <string>

#include "editor/base_window.h"

class C_MAIN_WINDOW;
struct MODEL_RECORD;

// The model's description with its options: the record's description, then
// message 90 for the first variant code 1, then (for a second variant code
// other than 0) message 91 after it or message 92 alone; and a full stop.
std::string model_description_text(const MODEL_RECORD& model);
// "min - max" of the model's RF power in watts.
std::string model_power_text(const MODEL_RECORD& model);
// "low-high" of a band in whole MHz, cut rather than rounded.
std::string band_text(int low_hz, int high_hz);

class C_RADIO_INFO : public C_BASE_WINDOW {
 public:
  // Asks the radio for its versions and ends its session; when the window
  // cannot be loaded (message 11) or a command fails (its error shown) the
  // window is marked creation-failed. Otherwise it is placed in the middle of
  // the main window's area and registers as its record's open window.
  C_RADIO_INFO(C_MAIN_WINDOW& main_window, int id);
  ~C_RADIO_INFO() override;

  // The factory's maker.
  static std::unique_ptr<C_BASE_WINDOW> make(C_MAIN_WINDOW& main_window, int id);

  // Creation fills the fields; OK has the main window close it.
  int event(const kit::Event& event) override;
  int child_hook(kit::WindowObject&, const kit::Event&, int) override { return 0; }

 private:
  bool ask_radio();
  void find_fields();
  void place_in(const C_MAIN_WINDOW& main_window);
  void show_fields();

  int id_;
  std::string software_version_;
  std::string codeplug_version_;
  kit::WindowObject* model_number_ = nullptr;
  kit::WindowObject* codeplug_version_field_ = nullptr;
  kit::WindowObject* serial_number_ = nullptr;
  kit::WindowObject* software_version_field_ = nullptr;
  kit::WindowObject* esn_ = nullptr;
  kit::WindowObject* part_number_ = nullptr;
  kit::WindowObject* description_ = nullptr;
  kit::WindowObject* power_ = nullptr;
  kit::WindowObject* transmit_band_ = nullptr;
  kit::WindowObject* receive_band_ = nullptr;
};
