#pragma once
// Which fields the user may see and change: the codeplug version, the kind
// of the current personality, and the program's edition with the radio
// model, as each dictionary record's flags word asks.

#include <cstdint>

struct FIELD_DEF;
struct MODEL_RECORD;

// The running edition mask: the program's start mask until a model is set.
std::uint32_t edition_mask();
// The program's start mask with the model-selected bit, and the model-option
// bit when the model's option word is 1. Called for every main-menu update
// (with the not-found record when no radio-wide part is loaded) and for a
// chosen model number.
void set_edition_mask(const MODEL_RECORD& model);
// Back to the program's start mask, as when the program starts.
void reset_edition_mask();

// Version from <= the current codeplug version < version below.
bool field_version_visible(const FIELD_DEF& record);
// Shown for every personality kind, or for the current personality's kind.
bool field_mode_visible(const FIELD_DEF& record);
// Locked in this program (bits 29-31 the mask holds), or needing a model bit
// (25, 28) that the mask does not hold.
bool field_locked(const FIELD_DEF& record);

// Marks the record's on-screen field hidden or locked: not selectable, or view
// only in a view-only window. True when the field is hidden or locked; the
// rule only ever adds flags.
bool apply_field_state(FIELD_DEF& record);
// For a record that enables another field: enables or disables that field.
void update_enabled_field(const FIELD_DEF& record, bool on);
