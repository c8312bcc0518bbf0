#pragma once
// The softpot tuning windows: one generic window that reads a softpot's values
// at the radio's tuning points when it opens, shows a field (and optionally a
// scroll bar and a frequency prompt) per point, sends a changed value live
// while the radio transmits, and stores every value with Program. Which
// softpot, accessor and procedure a window uses is a row of a table; which
// fields it has comes from the window file.

#include <cstdint>
#include <memory>
#include <vector>

#include "alignment/softpot.h"
#include "alignment/tune_window.h"
#include "alignment/tuning_procedures.h"
#include "editor/field_labels.h"

class C_MAIN_WINDOW_LINK;

enum TUNE_ACCESSOR_KIND {
  TUNE_ACCESSOR_NONE = 0,
  TUNE_ACCESSOR_PAIR = 2,
  TUNE_ACCESSOR_SINGLE = 3,
  TUNE_ACCESSOR_POWER = 4,
};

struct TUNE_WINDOW_DEF {
  std::int16_t window_id;  // 0 ends the table
  int softpot_id;          // -1 ends the table
  int selector_argument;   // used by a pair accessor only
  TUNE_ACCESSOR_KIND accessor;
  int width;  // bytes
  int scale;  // 1, or 100 for values shown in hundredths
  TUNE_PROCEDURE procedure;
};

// The row of a softpot window, or the terminating row when there is none.
const TUNE_WINDOW_DEF& find_tune_window_def(int window_id);

// WFP_MIN, WFP_MAX and WFP_STEP of the window: whole numbers at scale 1, else
// number / scale with two decimals. A missing prompt is skipped.
void show_softpot_limits(kit::WindowObject& window, int min, int max, int step, int scale);

class C_SOFTPOT_WINDOW : public C_TUNE_WINDOW {
 public:
  // Reads the softpot at every tuning point the window shows. A window the
  // file lacks shows message 11; a failed read is shown; either leaves it
  // creation-failed.
  C_SOFTPOT_WINDOW(C_MAIN_WINDOW_LINK* main_window, int window_id);
  ~C_SOFTPOT_WINDOW() override;

  // Makes the window and adds it as the modal current window; nullptr when
  // it could not be made.
  static C_SOFTPOT_WINDOW* open(C_MAIN_WINDOW_LINK* main_window, int window_id);

  // Cancel, Program (10004), the transmit toggle (10005); switching away or
  // closing switches the transmitter off first.
  int event(const kit::Event& event) override;
  // The tuning fields' events: becoming current prepares the radio for the
  // point, leaving or entering a value (or moving a scroll bar) changes it live.
  int child_hook(kit::WindowObject& object, const kit::Event& event, int code) override;
  // Up and Down step a value field by the softpot's step, Page Up and Page
  // Down by a sixteenth of its range, each within the range and taken as an
  // entry is.
  bool child_key(kit::WindowObject& child, long virtual_key) override;

  int transmitting() const { return transmitting_; }
  // The tuning field the radio was last prepared for, or nullptr.
  const TUNE_FIELD_DEF* current_field() const { return current_field_; }

 private:
  int setup_fields();
  // Gives the record its accessor: the window's for a tuning point, a new one
  // of its own for the other kinds; false (shown) when none could be made.
  bool give_accessor(TUNE_FIELD_DEF& record);
  void bind_value_field(kit::WindowObject& field, TUNE_FIELD_DEF& record);
  void bind_scroll_bar(kit::WindowObject& bar, TUNE_FIELD_DEF& record);
  void make_current_field(TUNE_FIELD_DEF& record);
  int store_all();
  void release_accessors();
  void set_transmitting(bool idle);
  void toggle_transmit();
  void program();

  void field_made_current(TUNE_FIELD_DEF& record);
  void change(kit::WindowObject& object, TUNE_FIELD_DEF& record);
  void step_value(kit::WindowObject& field, TUNE_FIELD_DEF& record, int lines, bool page);
  // The entry of a value field in the accessor's units; false for text that
  // is no number in the field's form or lies beyond any softpot value.
  bool entry_of(const kit::WindowObject& field, int& value) const;
  // Shows the accessor's value in the object.
  void show_value(kit::WindowObject& object, const TUNE_FIELD_DEF& record);
  // A value in the accessor's units, in a real field as value / scale.
  void show_number(kit::WindowObject& object, long value) const;
  long point_frequency(const TUNE_FIELD_DEF& record) const;

  int transmitting_ = 0;
  int scale_ = 1;
  std::unique_ptr<C_SOFTPOT> accessor_;
  TUNE_PROCEDURE procedure_ = nullptr;
  TUNE_FIELD_DEF* current_field_ = nullptr;
  // Switching off on leaving the window failed; only the user tries again.
  bool switch_off_failed_ = false;
  // The accessors of the fields that have their own (DTMF, MPT, RATN12, REF_OSC).
  std::vector<std::unique_ptr<C_SOFTPOT>> field_accessors_;
};
