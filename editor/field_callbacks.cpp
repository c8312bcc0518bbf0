/*
 * Runs each field's change callback by looking up the record's callback index in a table of small
 * functions. Each callback reads items of the current codeplug, then enables or disables dependent
 * fields, applies field effects, or redisplays a partner field so that two views of one stored
 * value stay in step. Redisplay touches only fields with a binding and an open window, and it
 * leaves a refused entry in place for the user to correct. The two address-book size callbacks
 * share static last-applied widths with the rest of the editor, so the effects of a size run once
 * per change rather than once per event.
 */
#include "editor/field_callbacks.h"

#include <array>
#include <string>

#include "codeplug/codeplug.h"
#include "codeplug/field_def.h"
#include "codeplug/field_effects.h"
#include "codeplug/field_ids.h"
#include "editor/edit_flow.h"
#include "editor/field_binding.h"
#include "editor/field_state.h"
#include "editor/field_text.h"
#include "editor/table_field.h"
#include "kit/ui/event_manager.h"
#include "kit/ui/objects.h"
#include "services/fatal_error.h"

namespace {

using CALLBACK_FUNCTION = void (*)(kit::WindowObject&, const kit::Event&, FIELD_DEF&);

// A field without an item reads as 0, so it counts as off wherever the callbacks test for
// non-zero.
long value_of(int field) {
  C_CODE* item = find_field_by_number(field)->item();
  return item ? item->get_value() : 0;
}

// Shows the field's stored value again when its window is open, unless an
// entry it refused waits there to be corrected.
void redisplay(int field) {
  FIELD_DEF* record = find_field_by_number(field);
  // Without a binding or an open window there is nothing to draw. A refused entry is kept so that
  // redisplay does not overwrite text the user still has to correct.
  if (record->binding && record->field_object && !record->binding->refused_entry())
    record->binding->display(*record);
}

void require_kind(int field, FIELD_KIND kind, int line) {
  // The second argument is only the tag passed to fatal_error. A dictionary that gives the field
  // another kind stops the program here instead of letting a view be redrawn with the wrong
  // binding.
  if (find_field_by_number(field)->kind != kind) fatal_error("C_FTABLE", line);
}

// The event's code; a commit's code field carries the field number instead.
int code_of(const kit::Event& event) {
  // Commit events carry the field number in their code field, so reading kit_code() from one would
  // look like some unrelated code.
  return event.type == edit_event::commit_field ? edit_event::commit_field : event.kit_code();
}

bool is_entry_or_leave(int code) {
  return code == 1002 || code == kit::event_code::made_current || code == kit::event_code::field_left;
}

// A group view follows its table's current row: shown when the window is made,
// again when the row changes, however it does, and when an entry, a leave or
// an added or deleted row may have moved it.
bool group_view_due(const kit::Event& event) {
  const int code = code_of(event);
  return event.type == kit::event_code::create || event.type == kit::event_code::row_changed ||
         is_entry_or_leave(code) || code == edit_event::add_row || code == edit_event::delete_row;
}

void on_clim_enable(kit::WindowObject&, const kit::Event&, FIELD_DEF& record) {
  if (field_locked(record)) return;
  // The timer mode is redrawn only when apply_field_effects reports that something changed. It
  // stays enabled while either of the two enable items is set.
  const bool either = value_of(F_CLIM_ENABLE) != 0 || value_of(F_CLIME_ENABLE) != 0;
  if (apply_field_effects(current_codeplug(), record.number)) redisplay(F_CALL_DURATION_TIMER_MODE);
  enable_field(F_CALL_DURATION_TIMER_MODE, either);
}

void on_dtmf_overdialing(kit::WindowObject&, const kit::Event&, FIELD_DEF& record) {
  if (field_locked(record)) return;
  const bool on = value_of(F_DTMF_OVERDIALING) != 0;
  enable_field(F_MINIMUM_DTMF_TONE_DURATION, on);
  enable_field(F_MIN_DTMF_INTERTONE_DURATION, on);
}

void on_pip_dtmf_overdialing(kit::WindowObject&, const kit::Event&, FIELD_DEF& record) {
  if (field_locked(record)) return;
  const bool on = value_of(F_PIP_DTMF_OVERDIALING) != 0;
  enable_field(F_PIP_MIN_DTMF_TONE_DURATION, on);
  enable_field(F_PIP_DTMF_INTERTONE_DURATION, on);
}

// Each configuration byte shown in both radixes, as pairs.
constexpr std::array<std::array<int, 2>, 6> CONFIG_BYTE_PAIRS = {{
    {F_NETWORK_OPERATOR_ID_B, F_NETWORK_OPERATOR_ID_H},
    {F_RADIO_CONFIG_BYTE1_4A, F_RADIO_CONFIG_BYTE1_B_4A},
    {F_RADIO_CONFIG_BYTE2_4A, F_RADIO_CONFIG_BYTE2_B_4A},
    {F_RADIO_CONFIG_BYTE3_4A, F_RADIO_CONFIG_BYTE3_B_4A},
    {F_RADIO_CONFIG_BYTE4_4A, F_RADIO_CONFIG_BYTE4_B_4A},
    {F_RADIO_CONFIG_BYTE5_4A, F_RADIO_CONFIG_BYTE5_B_4A},
}};

void on_config_byte(kit::WindowObject&, const kit::Event& event, FIELD_DEF& record) {
  const int code = code_of(event);
  // Only an entry (1002) or a commit has changed the stored byte, so other events are ignored.
  if (code != 1002 && code != edit_event::commit_field) return;
  for (const auto& pair : CONFIG_BYTE_PAIRS) {
    // Both positions of each pair are checked, so whichever radix view was edited refreshes the
    // other one.
    if (pair[0] == record.number) redisplay(pair[1]);
    if (pair[1] == record.number) redisplay(pair[0]);
  }
}

// The transmit power choice and the low-power check box show one bit.
void on_transmit_power(kit::WindowObject&, const kit::Event& event, FIELD_DEF& record) {
  // On creation each view displays itself, so there is no partner to refresh yet.
  if (event.type == kit::event_code::create) return;
  redisplay(record.number == F_TX_POWER_LEVEL ? F_LOW_POWER_DISPATCHER : F_TX_POWER_LEVEL);
}

void on_own_number(kit::WindowObject&, const kit::Event& event, FIELD_DEF& record) {
  if (event.type == kit::event_code::create) return;
  redisplay(record.number == F_OWN_PREFIX ? F_MPT1327_OWN_PREFIX : F_MPT1327_OWN_IDENT);
}

void on_ann_number(kit::WindowObject&, const kit::Event&, FIELD_DEF& record) {
  if (record.number == F_ANN_OWN_FLEET_NUMBER) {
    // The mini-fleet number is enabled only for fleet type 1, and it is redrawn only while it is
    // enabled.
    const bool class_one = value_of(F_ANN_FLEET_TYPE) == 1;
    enable_field(F_ANN_MINI_FLEET_NUMBER, class_one);
    if (class_one) redisplay(F_ANN_MINI_FLEET_NUMBER);
  }
  // The no-prefix field refreshes the prefix view, and every other field refreshes the ident. For
  // example, an edit of F_ANN_OWN_FLEET_NUMBER redraws F_ANN_OWN_IDENT.
  redisplay(record.number == F_ANN_OWN_NO_PREFIX ? F_ANN_OWN_PREFIX : F_ANN_OWN_IDENT);
}

void on_enable_check(kit::WindowObject&, const kit::Event& event, FIELD_DEF&) {
  const int code = code_of(event);
  // Nothing is redrawn until a model is selected. After that, only a mouse release or the window
  // closing posts the redraw.
  if (!(edition_mask() & EDITION_MODEL_SELECTED)) return;
  if (code != kit::event_code::mouse_release && code != kit::event_code::closing) return;
  // The short-form dialling window redraws its table.
  kit::Event redraw;
  redraw.type = edit_event::redraw_shortform;
  redraw.route = kit::Route::main_window;
  kit::post(redraw);
}

void on_dialling_plan(kit::WindowObject&, const kit::Event& event, FIELD_DEF& record) {
  long plan = -1;
  if (code_of(event) == edit_event::commit_field) {
    auto* group = dynamic_cast<kit::Group*>(record.field_object);
    kit::WindowObject* chosen = group ? group->choice() : nullptr;
    // The plan is taken from the chosen button's name: "WFB_4" gives substr(4) = "4", so plan is 4
    // and F_MEP and F_FPP are enabled. When no button is chosen, plan stays -1 and both are
    // disabled.
    if (chosen && chosen->name().rfind("WFB_", 0) == 0) plan = std::stol(chosen->name().substr(4));
  } else if (event.type == kit::event_code::create) {
    // On creation there is no choice yet, so the stored value decides.
    plan = value_of(record.number);
  } else {
    return;
  }
  enable_field(F_MEP, plan == 4);
  enable_field(F_FPP, plan == 4);
}

void on_open_channel_mode(kit::WindowObject&, const kit::Event&, FIELD_DEF&) {
  enable_field(F_OPEN_CHANNEL_CLEARDOWN_MODE, value_of(F_OPEN_CHANNEL_MODE) != 0);
}

void on_ann_own_group_numbers(kit::WindowObject&, const kit::Event& event, FIELD_DEF&) {
  // Both sum views are computed from the integer fields checked below, so all kinds are verified
  // before the sums are redrawn.
  if (!group_view_due(event)) return;
  require_kind(F_ANN_GROUP_PREFIX, FIELD_KIND_SUM, 1778);
  require_kind(F_ANN_GROUP_IDENT, FIELD_KIND_SUM, 1781);
  require_kind(F_ANN_OWN_GROUP_PREFIX, FIELD_KIND_INTEGER, 1790);
  require_kind(F_ANN_OWN_GROUP_FLEET, FIELD_KIND_INTEGER, 1795);
  require_kind(F_ANN_OWN_GROUP_MINI, FIELD_KIND_INTEGER, 1796);
  require_kind(F_ANN_OWN_GROUP_GROUP_NO, FIELD_KIND_INTEGER, 1797);
  redisplay(F_ANN_GROUP_PREFIX);
  redisplay(F_ANN_GROUP_IDENT);
}

void on_own_group_numbers(kit::WindowObject&, const kit::Event& event, FIELD_DEF&) {
  if (!group_view_due(event)) return;
  require_kind(F_MPT1327_GROUP_PREFIX, FIELD_KIND_SUM, 1852);
  require_kind(F_MPT1327_GROUP_IDENT, FIELD_KIND_SUM, 1853);
  require_kind(F_OWN_GROUP_PREFIX, FIELD_KIND_INTEGER, 1854);
  require_kind(F_OWN_GROUP_FLEET, FIELD_KIND_INTEGER, 1858);
  require_kind(F_OWN_GROUP_GROUP, FIELD_KIND_INTEGER, 1859);
  redisplay(F_MPT1327_GROUP_PREFIX);
  redisplay(F_MPT1327_GROUP_IDENT);
}

void on_access_auth_cell(kit::WindowObject& object, const kit::Event& event, FIELD_DEF& record) {
  const int code = code_of(event);
  if (code != 1002 && code != kit::event_code::field_left) return;
  const FIELD_DEF& table = *find_field_by_number(F_ACCESS_AUTHORISATION);
  const int row = shown_table_row(table);
  // A negative row means the table shows no row, and without a parent there is no sibling object
  // to update.
  if (row < 0 || !object.parent()) return;
  const long value = table_cell_value(table, row, F_ACCESS_AUTH_IDENT);
  // Editing the ident rewrites the sibling binary object's text. Editing the other field writes
  // the ident cell's value into the sibling ident object.
  if (record.number == F_ACCESS_AUTH_IDENT) {
    if (kit::WindowObject* bin = object.parent()->find("WFI_ACCESS_AUTH_BIN")) bin->set_text(byte_text(value, 2, 9));
  } else if (kit::WindowObject* ident = object.parent()->find("WFI_ACCESS_AUTH_IDENT")) {
    ident->set_value(value);
  }
}

// A size left by Tab is stored only by the commit that follows the leave, so
// the commit applies it too.
void apply_size(FIELD_DEF& record, int code, int& last_applied) {
  if ((!is_entry_or_leave(code) && code != edit_event::commit_field) || !record.item()) return;
  // For example, with last_applied at -1 and a stored size of 16, the effects run and last_applied
  // becomes 16. Later events with size 16 then skip them until the size changes.
  const int size = static_cast<int>(record.item()->get_value());
  if (size == last_applied) return;
  apply_field_effects(current_codeplug(), record.number);
  last_applied = size;
}

void on_shortform_name_size(kit::WindowObject&, const kit::Event& event, FIELD_DEF& record) {
  apply_size(record, code_of(event), last_applied_name_size());
}

void on_shortform_dial_size(kit::WindowObject&, const kit::Event& event, FIELD_DEF& record) {
  apply_size(record, code_of(event), last_applied_dial_size());
}

// In the order of FIELD_CALLBACK.
constexpr CALLBACK_FUNCTION CALLBACKS[] = {
    nullptr,
    on_clim_enable,
    on_dtmf_overdialing,
    on_pip_dtmf_overdialing,
    on_config_byte,
    on_own_number,
    on_ann_number,
    on_enable_check,
    on_dialling_plan,
    on_open_channel_mode,
    on_ann_own_group_numbers,
    on_own_group_numbers,
    on_access_auth_cell,
    on_shortform_name_size,
    on_shortform_dial_size,
    on_transmit_power,
};
// This checks only the table's length. The order of the entries must still match FIELD_CALLBACK by
// hand.
static_assert(std::size(CALLBACKS) == static_cast<std::size_t>(FIELD_CALLBACK::on_transmit_power) + 1);

}  // namespace

int& last_applied_name_size() {
  // Starting at -1 makes the first size seen differ from it, so its effects are applied.
  static int size = -1;
  return size;
}

int& last_applied_dial_size() {
  static int size = -1;
  return size;
}

void run_field_callback(kit::WindowObject& object, const kit::Event& event, FIELD_DEF& record) {
  const auto index = static_cast<std::size_t>(record.callback);
  // Index 0 means the record has no callback. An index past the table is ignored rather than
  // called.
  if (index == 0 || index >= std::size(CALLBACKS)) return;
  CALLBACKS[index](object, event, record);
}
