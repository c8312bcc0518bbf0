#pragma once
// The fields that sit inside spin controls. Those of the data windows step
// through their item's valid values and commit every step to the codeplug;
// those of the tuning windows hand every step to their window at once.

#include "kit/ui/objects.h"

struct FIELD_DEF;

// Object-table ids of the spin classes, after the system's table and scroll bar.
inline constexpr int SPIN_INT_CLASS_ID = 3502;
inline constexpr int SPIN_TIME_CLASS_ID = 3503;
inline constexpr int SPIN_FIXED_POINT_CLASS_ID = 3504;
inline constexpr int TUNE_SPIN_INT_CLASS_ID = 3505;
inline constexpr int TUNE_SPIN_FP_CLASS_ID = 3506;

// Tuning events a tuning integer field sends itself after each step.
inline constexpr int TUNE_SPIN_DOWN = 30024;
inline constexpr int TUNE_SPIN_UP = 30025;

// A data window's spin field. It holds no data of its own: its record is the
// one its spin control is named after. While view only it ignores Enter and
// the arrows (1002, 1003); a step commits what it shows, stepped unless it
// is no number.
class C_DATA_SPIN_FIELD : public kit::Field {
 public:
  using kit::Field::Field;
  void step(int count) override;
  int event(const kit::Event& event) override;

 protected:
  // The record of the spin control, or nullptr.
  FIELD_DEF* record() const;
  // Whether the record is of the kind this class steps.
  virtual bool steps_kind(const FIELD_DEF& record) const = 0;
  // Shows the value one step up or down from the shown one.
  virtual void step_value(const FIELD_DEF& record, long min, long max, long step, bool up) = 0;
};

// Kind 1: steps the integer on its item's grid.
class C_SPIN_INT : public C_DATA_SPIN_FIELD {
 public:
  using C_DATA_SPIN_FIELD::C_DATA_SPIN_FIELD;

 protected:
  bool steps_kind(const FIELD_DEF& record) const override;
  void step_value(const FIELD_DEF& record, long min, long max, long step, bool up) override;
};

// Kind 7: steps the seconds; the call limits skip to whole minutes.
class C_SPIN_TIME : public C_DATA_SPIN_FIELD {
 public:
  using C_DATA_SPIN_FIELD::C_DATA_SPIN_FIELD;

 protected:
  bool steps_kind(const FIELD_DEF& record) const override;
  void step_value(const FIELD_DEF& record, long min, long max, long step, bool up) override;
};

// Kind 12: steps the item units behind the shown real (value x divisor).
class C_SPIN_FIXED_POINT : public C_DATA_SPIN_FIELD {
 public:
  using C_DATA_SPIN_FIELD::C_DATA_SPIN_FIELD;

 protected:
  bool steps_kind(const FIELD_DEF& record) const override;
  void step_value(const FIELD_DEF& record, long min, long max, long step, bool up) override;
};

// A tuning window's integer: the kit steps it, then it sends itself 30025 (up)
// or 30024 (down), which its user function hands to the window.
class C_TUNE_SPIN_INT : public kit::Field {
 public:
  using kit::Field::Field;
  void step(int count) override;
};

// A tuning window's real: each step moves it by count x 0.001; past one end of
// its range it wraps to the other. A text that is no number is not stepped.
class C_TUNE_SPIN_FP : public kit::Field {
 public:
  using kit::Field::Field;
  void step(int count) override;
};

// Puts a spin control of the placeholder's name where the placeholder is,
// holding a field made from `field` (a spin class's description), at the
// placeholder's widths; the placeholder is deleted. The new field, or
// nullptr when the placeholder has no parent or the field cannot be made.
kit::WindowObject* replace_with_spin_control(kit::WindowObject& placeholder, const kit::ObjectSpec& field);

// Registers the five classes with the kit under their own names, so that a
// window file or a spin control can name them.
void register_spin_fields();
