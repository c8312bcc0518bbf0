#pragma once
// The tie between one on-screen field and one dictionary record: one class
// per field kind moves the record's item into the field and back.

#include <optional>
#include <string>

#include "codeplug/field_def.h"
#include "kit/ui/window_object.h"
#include "services/number_text.h"

class C_FIELD_BINDING {
 public:
  virtual ~C_FIELD_BINDING() = default;
  C_FIELD_BINDING() = default;
  C_FIELD_BINDING(const C_FIELD_BINDING&) = delete;
  C_FIELD_BINDING& operator=(const C_FIELD_BINDING&) = delete;

  // An event of the field (or of an object inside it); 0 unless a kind answers otherwise.
  virtual int handle_event(kit::WindowObject& object, const kit::Event& event, int code,
                           FIELD_DEF& record) = 0;
  // Applies the field-state rules and shows the item's value.
  virtual void display(FIELD_DEF& record) = 0;

  // The object still showing an entry this binding refused, to be corrected;
  // nullptr once an entry was taken or the object shows other text.
  kit::WindowObject* refused_entry() const;

 protected:
  // The entry typed into `typed` was refused: it stays there, with the keyboard.
  void keep_refused(kit::WindowObject& typed);
  // The number typed into `typed` in `form`. A text in no such form is
  // reported (as an entry of `field_number` where `typed` has no record of
  // its own) and refused, and gives none.
  std::optional<double> number_or_refuse(kit::WindowObject& typed, int field_number, NUMBER_FORM form);
  // An entry was taken: a refused one no longer waits (in `typed` only, for the second form).
  void entry_taken() { refused_ = {}; }
  void entry_taken(const kit::WindowObject& typed) {
    if (refused_.get() == &typed) refused_ = {};
  }

 private:
  kit::Watched<kit::WindowObject> refused_;
  std::string refused_text_;
};
