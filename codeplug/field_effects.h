#pragma once
// What a change of a field does to other data of its codeplug. Every way of
// editing (a window's field callbacks, cpdump's --set) calls this after it
// stored a value, so two editors can never leave different bytes.

class C_CODEPLUG;

// After `field`'s item in `cp` took a new value: the address book's cells
// take the widths of its size fields, and with both call limits off the
// call-duration timer mode goes back to 0. True when an item other than the
// field's own changed. Fields without effects change nothing.
bool apply_field_effects(C_CODEPLUG& cp, int field);
