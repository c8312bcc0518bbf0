#pragma once
// The change callbacks the dictionary names: small functions that run after
// every event of their field and keep dependent fields in step.

namespace kit {
struct Event;
class WindowObject;
}  // namespace kit
struct FIELD_DEF;

// Runs the record's change callback, if it names one, with the event of its field.
void run_field_callback(kit::WindowObject& object, const kit::Event& event, FIELD_DEF& record);

// The address book's name and dial-string widths last applied; -1 before any.
int& last_applied_name_size();
int& last_applied_dial_size();
