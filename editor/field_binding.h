#pragma once
// The tie between one on-screen field and one dictionary record: one class
// per field kind moves the record's item into the field and back.

#include "codeplug/field_def.h"

namespace kit {
struct Event;
class WindowObject;
}  // namespace kit

class C_FIELD_BINDING {
 public:
  virtual ~C_FIELD_BINDING() = default;
  C_FIELD_BINDING() = default;
  C_FIELD_BINDING(const C_FIELD_BINDING&) = delete;
  C_FIELD_BINDING& operator=(const C_FIELD_BINDING&) = delete;

  // An event of the field (or of an object inside it); 0 unless a kind answers otherwise.
  virtual int handle_event(kit::WindowObject& object, const kit::Event& event, int code,
                           FIELD_DEF& record) = 0;
  // OK (accept): the backup item takes the current value; Cancel: the reverse.
  virtual void copy_between(FIELD_DEF& record, bool accept);
  // Applies the field-state rules and shows the item's value.
  virtual void display(FIELD_DEF& record) = 0;
};
