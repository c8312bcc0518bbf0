/*
 * Ties each dictionary record's item to its on-screen field, with one binding class per field kind
 * and make_binding at the end choosing the class from the record's kind. A binding's display
 * applies the field-state rules and then writes the stored value into the widget. Its enter reads
 * the widget, asks the item's check_value, and then either stores the value or refuses the entry.
 * C_ITEM_BINDING::handle_event sends commit events to enter, range events to show_range, and field
 * leaves to an immediate commit, and it runs the field's callback after every event. Refused
 * entries are tracked in the C_FIELD_BINDING base, store clears that tracking, and C_BIND_SUM
 * works out numbers from other records' values instead of holding an item of its own.
 */
#include "editor/field_bindings.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "codeplug/field_ids.h"
#include "codeplug/text_codec.h"
#include "codeplug/window_table.h"
#include "editor/edit_flow.h"
#include "editor/field_callbacks.h"
#include "editor/field_state.h"
#include "editor/field_text.h"
#include "editor/table_field.h"
#include "editor/text_fields.h"
#include "kit/store/object_class.h"
#include "kit/ui/application.h"
#include "kit/ui/objects.h"
#include "services/messages.h"

namespace {

// The field inside a spin control, else the object itself.
kit::WindowObject& value_object(kit::WindowObject& object) {
  // A spin control keeps the typed number in its first child. A spin control with no children, or
  // any other object, is used as it is.
  if (object.class_id() == kit::class_id::spin_control && object.first_child())
    return *object.first_child();
  return object;
}

long value_of(int field) {
  // A record with no item reads as 0, so the sums and print texts built on it treat such a record
  // as zero.
  C_CODE* item = find_field_by_number(field)->item();
  return item ? item->get_value() : 0;
}

// For example, 3 gives "WFB_3". The same name is used for radio buttons and for choice items.
std::string button_name(long value) { return "WFB_" + std::to_string(value); }

// The number after "WFB_" of a button's or list item's name; -1 for another name.
long button_value(const kit::WindowObject* object) {
  // rfind at position 0 tests for the prefix only. "WFB_12" gives 12, while "WFB_" followed by no
  // digits gives 0 from strtol rather than -1.
  if (!object || object->name().rfind("WFB_", 0) != 0) return -1;
  return std::strtol(object->name().c_str() + 4, nullptr, 10);
}

std::string number_text(long value) { return std::to_string(value); }

// The caption of "WFB_<value>" inside the record's object of a printing window.
std::string caption_in(const FIELD_DEF& record, kit::WindowObject& window, long value) {
  // In a printing window, the record's object is named "WFI_" followed by the record name. If that
  // object or the button is missing, the caption is empty.
  kit::WindowObject* field = window.find("WFI_" + std::string(record.name));
  kit::WindowObject* button = field ? field->find(button_name(value)) : nullptr;
  return button ? button->text() : std::string();
}

void send_redisplay(int window_id) {
  kit::WindowObject* window = find_window_by_id(window_id)->open_window;
  // A window with this id that is not open gets no event.
  if (!window) return;
  kit::Event event;
  event.type = edit_event::redisplay_all;
  event.target = window;
  kit::Application::current()->events().send(event);
}

void choose_button(kit::WindowObject& group, long value) {
  kit::WindowObject* button = group.find(button_name(value));
  auto* kit_group = dynamic_cast<kit::Group*>(&group);
  // Nothing is chosen unless the found object is a button and the group really is a kit::Group. In
  // that case the group's earlier choice stays, for example when the stored value has no button.
  if (button && kit_group && button->class_id() == kit::class_id::button) kit_group->choose(button);
}

}  // namespace

int C_ITEM_BINDING::handle_event(kit::WindowObject& object, const kit::Event& event, int code,
                                 FIELD_DEF& record) {
  // Events reach here only when the record has an item and an on-screen field. The field callback
  // below runs even when they don't.
  if (record.item() && record.field_object) {
    if (is_entry(code)) {
      const int result = enter(record, code);
      // Only the commit event gets after_commit. When its result is not CHECK_VALID, the window is
      // also sent button_release and redraw_group.
      if (code == edit_event::commit_field) {
        after_commit(record, result);
        if (result != CHECK_VALID) {
          post_to_window(*record.field_object, edit_event::button_release);
          post_to_window(*record.field_object, edit_event::redraw_group);
        }
      }
    } else if (is_range_event(code)) {
      show_range(record);
    } else if (code == kit::event_code::field_left && commits_on_leave()) {
      // The range prompts are cleared before the field is committed, so they don't stay on screen
      // for a field that is no longer being edited.
      if (has_range()) show_field_range(*record.field_object, "", "", "");
      commit_field(record);
    }
  }
  // The field callback runs after the binding has handled the event, so it sees the value already
  // stored or refused.
  run_field_callback(object, event, record);
  return 0;
}

// Any result missing from `accepted` refuses the entry and stores nothing. With {1, 3}, a result
// of 3 is stored and returned, while a result of 2 is refused and returned unchanged.
int C_ITEM_BINDING::store(FIELD_DEF& record, long value, int result, std::initializer_list<int> accepted) {
  C_CODE& item = *record.item();
  if (std::find(accepted.begin(), accepted.end(), result) == accepted.end()) {
    refuse(record);
    return result;
  }
  // Storing ends any refused entry that was waiting, so refused_entry returns nullptr afterwards.
  entry_taken();
  const long old = item.get_value();
  item.set_value(value);
  // The comparison uses what the item holds after set_value, so a store that leaves the item
  // unchanged posts no "modified" event.
  if (item.get_value() != old) post_to_window(*record.field_object, edit_event::modified);
  // Fields that depend on this one are enabled when the stored value is non-zero.
  update_enabled_field(record, item.get_value() != 0);
  // A typed number taken shows as stored values show ("+9" as "9", rounded to its grid).
  if (typed_object(record)) display(record);
  return result;
}

void C_ITEM_BINDING::refuse(FIELD_DEF& record) {
  // Kinds with a typed object keep the wrong text and the keyboard so the user can correct it.
  // Other kinds redisplay the stored value instead.
  if (kit::WindowObject* typed = typed_object(record))
    keep_refused(*typed);
  else
    display(record);
}

// Integers.

C_BIND_INT::C_BIND_INT(FIELD_DEF& record, bool show)
    : offset_(display_offset(record.number)), minimum_one_(record.number == F_TSC_ABB_DIAL_LIMIT) {
  if (show) display(record);
}

void C_BIND_INT::display(FIELD_DEF& record) {
  apply_field_state(record);
  if (!record.item() || !record.field_object) return;
  const long value = record.item()->get_value();
  // With offset 1, a stored 0 shows as 1.
  value_object(*record.field_object).set_value(value + offset_);
  update_enabled_field(record, value != 0);
}

int C_BIND_INT::enter(FIELD_DEF& record, int) {
  C_CODE& item = *record.item();
  // An entry that isn't a whole number stays in the field and returns CHECK_INVALID before
  // check_value runs.
  const std::optional<double> typed = number_or_refuse(*typed_object(record), record.number, NUMBER_FORM::whole);
  if (!typed) return CHECK_INVALID;
  // The offset is removed before checking. With offset 1, a typed 5 is checked and stored as 4.
  const long value = kit::to_long(*typed) - offset_;
  int result = item.check_value(value, 1);
  // A call-in-absence time outside 10..20 seconds is asked for.
  if (record.number == F_CALL_IN_ABSENCE_TIMER && result == CHECK_VALID && value != item.get_value() &&
      (value < 10 || value > 20) && !show_message_titled(144, 145, 1))
    result = 0;
  // If the user declines the question, the result becomes 0, which is outside {1, 3, 6}. store
  // then refuses the entry and it stays typed in the field.
  result = store(record, value, result, {1, 3, 6});
  // These three values feed the figures in C_BIND_SUM and group_number, so after a store that
  // returns 6 the windows with those ids are redisplayed.
  if (result == 6) {
    if (record.number == F_TWO_THREE_DIGIT_GROUP_DIAL) {
      send_redisplay(20007);
      send_redisplay(20010);
    } else if (record.number == F_TWO_THREE_DIGIT_INDIV_DIAL) {
      send_redisplay(20007);
    } else if (record.number == F_ANN_OWN_FLEET_NUMBER) {
      send_redisplay(20117);
    }
  }
  return result;
}

// The typed object is the inner field of a spin control, and that is where a refused text is kept.
kit::WindowObject* C_BIND_INT::typed_object(FIELD_DEF& record) const { return &value_object(*record.field_object); }

void C_BIND_INT::after_commit(FIELD_DEF& record, int result) {
  // The range prompts are refreshed with a posted event only after results that store could accept
  // for this kind.
  if (result == 1 || result == 3 || result == 6) post_to_window(*record.field_object, edit_event::show_range);
}

void C_BIND_INT::show_range(FIELD_DEF& record) {
  C_CODE& item = *record.item();
  // The ranges of these two depend on each other.
  // A refused entry waiting to be corrected was reported already: the stored value is checked.
  if (record.number == F_MEP || record.number == F_FPP)
    item.check_value(refused_entry() ? item.get_value() : value_object(*record.field_object).value() - offset_, 1);
  long min = 0, max = 0, step = 0;
  item.get_range(min, max, step, 0);
  // For the dial-limit record, a minimum of 0 is shown as 1. The stored range itself is not
  // changed.
  if (minimum_one_ && min == 0) min = 1;
  // The offset is added to min and max but not to the step. A range of 0..9 with step 1 and offset
  // 1 shows 1, 10 and 1. A step below 1 shows no step text.
  show_field_range(*record.field_object, number_text(min + offset_), number_text(max + offset_),
                   step >= 1 ? number_text(step) : std::string());
}

std::string C_BIND_INT::print_text(const FIELD_DEF& record) {
  return print_integer(record.number, value_of(record.number));
}

// Strings.

C_BIND_STRING::C_BIND_STRING(FIELD_DEF& record, bool show) {
  if (show) display(record);
}

void C_BIND_STRING::display(FIELD_DEF& record) {
  apply_field_state(record);
  if (C_CODE* item = record.item(); item && record.field_object) {
    // The text width is held first, and the text is then converted from the codeplug's encoding to
    // UTF-8 for display.
    hold_to_text_width(*record.field_object, item);
    record.field_object->set_text(codeplug_to_utf8(item->get_string()));
  }
}

int C_BIND_STRING::enter(FIELD_DEF& record, int) {
  C_CODE& item = *record.item();
  const std::optional<std::string> text =
      entered_codeplug_text(*record.field_object, record.number);
  // Text that cannot be converted counts as CHECK_INVALID and is refused without being checked.
  const int result = text ? item.check_string(*text, 1) : CHECK_INVALID;
  // Only results 1 and 3 are stored. Unlike store, strings are not redisplayed and do not update
  // dependent fields.
  if (result != 1 && result != 3) {
    refuse(record);
    return result;
  }
  entry_taken();
  const std::string old = item.get_string();
  item.set_string(*text);
  if (item.get_string() != old) post_to_window(*record.field_object, edit_event::modified);
  return result;
}

std::string C_BIND_STRING::print_text(const FIELD_DEF& record) {
  C_CODE* item = record.item();
  return item ? codeplug_to_utf8(item->get_string()) : std::string();
}

// Frequencies.

C_BIND_FREQ::C_BIND_FREQ(FIELD_DEF& record, bool show) {
  if (show) display(record);
}

void C_BIND_FREQ::display(FIELD_DEF& record) {
  apply_field_state(record);
  if (record.item() && record.field_object)
    record.field_object->set_real_value(static_cast<double>(record.item()->get_value()) * 0.000001);
}

int C_BIND_FREQ::enter(FIELD_DEF& record, int) {
  const std::optional<double> mhz = number_or_refuse(*typed_object(record), record.number, NUMBER_FORM::decimal);
  if (!mhz) return CHECK_INVALID;
  // frequency_entry turns the typed megahertz into hertz, and the result is narrowed to the item's
  // long.
  const std::int64_t hz = frequency_entry(*mhz);
  const auto value = static_cast<long>(hz);
  // Frequencies also accept result 2, which the other kinds do not.
  return store(record, value, record.item()->check_value(value, 1), {1, 2, 3});
}

void C_BIND_FREQ::show_range(FIELD_DEF& record) {
  long min = 0, max = 0, step = 0;
  record.item()->get_range(min, max, step, 0);
  show_field_range(*record.field_object, range_frequency(min), range_frequency(max),
                   step >= 1 ? range_frequency_step(step) : std::string());
}

std::string C_BIND_FREQ::print_text(const FIELD_DEF& record) { return print_frequency(value_of(record.number)); }

// Check boxes.

C_BIND_CHECK::C_BIND_CHECK(FIELD_DEF& record, bool show)
    : shared_(record.number == F_CLIME_ENABLE || record.number == F_CLIM_ENABLE ||
              record.number == F_EXTERNAL_ALARM_ENABLE || record.number == F_TSC_ABB_DIAL_ENABLE) {
  if (show) display(record);
}

void C_BIND_CHECK::display(FIELD_DEF& record) {
  apply_field_state(record);
  if (!record.item() || !record.field_object) return;
  const long value = record.item()->get_value();
  record.field_object->set_value(value != 0 ? 1 : 0);
  update_enabled_field(record, value != 0);
}

int C_BIND_CHECK::enter(FIELD_DEF& record, int) {
  kit::WindowObject& box = *record.field_object;
  // A view-only box takes no entry: the stored state is shown again and 0 is returned.
  if (box.flags() & kit::flag::view_only) {
    display(record);
    return 0;
  }
  C_CODE& item = *record.item();
  // A ticked box stores 60 for F_CLIM_ENABLE and 1 for every other box. An unticked box stores 0.
  const long value = box.value() != 0 ? (record.number == F_CLIM_ENABLE ? 60 : 1) : 0;
  const int result = item.check_value(value, 1);
  if (result != 1 && result != 3) {
    // A checked-off box has no text to keep, so a refused entry just shows the stored state again.
    display(record);
    return result;
  }
  if (shared_) {
    // A box ticked over a set value keeps it; otherwise the value field shows what is stored.
    if (value != 0 && item.get_value() != 0) {
      // Nothing is stored in this case, and the item's non-zero value stays. Only the dependent
      // fields are enabled.
      update_enabled_field(record, true);
      return result;
    }
    if (kit::WindowObject* linked = find_field_by_number(record.link())->field_object)
      value_object(*linked).set_value(value);
  }
  return store(record, value, result, {1, 3});
}

std::string C_BIND_CHECK::print_text(const FIELD_DEF& record) {
  // Non-zero and zero values print two different message texts. A message that can't be found
  // prints as empty.
  const std::string* text = message_text(value_of(record.number) != 0 ? 93 : 94);
  return text ? *text : std::string();
}

// Radio groups.

C_BIND_RADIO::C_BIND_RADIO(FIELD_DEF& record, bool show) {
  if (show) display(record);
}

void C_BIND_RADIO::display(FIELD_DEF& record) {
  // Held fields make every button view-only. display never clears that flag again.
  const bool held = apply_field_state(record);
  kit::WindowObject* group = record.field_object;
  if (!record.item() || !group) return;
  if (held) {
    for (const auto& button : group->children()) {
      button->set_flags(kit::flag::view_only);
      button->flags_changed();
    }
  }
  const long value = record.item()->get_value();
  choose_button(*group, value);
  update_enabled_field(record, value != 0);
}

int C_BIND_RADIO::enter(FIELD_DEF& record, int code) {
  // Any entry other than the commit only posts a commit. The group's choice is then read when that
  // commit arrives.
  if (code != edit_event::commit_field) {
    post_field_commit(record);
    return CHECK_VALID;
  }
  kit::WindowObject& group = *record.field_object;
  auto* kit_group = dynamic_cast<kit::Group*>(&group);
  // With no button chosen, or with a chosen object not named "WFB_<n>", value is -1.
  const long value = button_value(kit_group ? kit_group->choice() : nullptr);
  // No button chosen (a stored value without one): nothing is stored.
  if (value < 0 || (group.flags() & kit::flag::view_only)) {
    display(record);
    return 0;
  }
  return store(record, value, record.item()->check_value(value, 1), {1, 3});
}

std::string C_BIND_RADIO::print_text(const FIELD_DEF& record, kit::WindowObject& window) {
  return caption_in(record, window, value_of(record.number));
}

// Choices.

C_BIND_CHOICE::C_BIND_CHOICE(FIELD_DEF& record, bool show) {
  if (show) display(record);
}

void C_BIND_CHOICE::display(FIELD_DEF& record) {
  apply_field_state(record);
  if (!record.item() || !record.field_object) return;
  const long value = record.item()->get_value();
  // If the value has no "WFB_<value>" item, the current item stays as it was.
  if (kit::WindowObject* item = record.field_object->find(button_name(value)))
    record.field_object->make_current(item);
  update_enabled_field(record, value != 0);
}

int C_BIND_CHOICE::enter(FIELD_DEF& record, int) {
  // The value comes from the name of the current item, so an item not named "WFB_<n>" redisplays
  // the stored value and returns 0.
  const long value = button_value(record.field_object->current());
  if (value < 0) {
    display(record);
    return 0;
  }
  return store(record, value, record.item()->check_value(value, 1), {1, 3, 6});
}

std::string C_BIND_CHOICE::print_text(const FIELD_DEF& record, kit::WindowObject& window) {
  return caption_in(record, window, value_of(record.number));
}

// Times.

C_BIND_TIME::C_BIND_TIME(FIELD_DEF& record, bool show)
    : zero_not_allowed_(record.number == F_CLIM || record.number == F_CLIME) {
  if (show) display(record);
}

void C_BIND_TIME::display(FIELD_DEF& record) {
  apply_field_state(record);
  if (!record.item() || !record.field_object) return;
  const long value = record.item()->get_value();
  value_object(*record.field_object).set_value(value);
  update_enabled_field(record, value != 0);
}

int C_BIND_TIME::enter(FIELD_DEF& record, int) {
  const std::optional<double> seconds = number_or_refuse(*typed_object(record), record.number, NUMBER_FORM::time);
  if (!seconds) return CHECK_INVALID;
  long value = kit::to_long(*seconds);
  // For those two records, a typed 0 is checked and stored as -1.
  if (zero_not_allowed_ && value == 0) value = -1;
  return store(record, value, record.item()->check_value(value, 1), {1, 3});
}

kit::WindowObject* C_BIND_TIME::typed_object(FIELD_DEF& record) const { return &value_object(*record.field_object); }

void C_BIND_TIME::show_range(FIELD_DEF& record) {
  long min = 0, max = 0, step = 0;
  record.item()->get_range(min, max, step, 0);
  // A minimum of 0 is shown as 1 for those records, matching how a typed 0 is handled in enter.
  if (zero_not_allowed_ && min == 0) min = 1;
  show_field_range(*record.field_object, range_time(min), range_time(max),
                   step >= 1 ? range_time(step) : std::string());
}

std::string C_BIND_TIME::print_text(const FIELD_DEF& record) { return print_time(value_of(record.number)); }

// Binary and hex bytes.

C_BIND_BYTE::C_BIND_BYTE(FIELD_DEF& record, int radix, bool show)
    : radix_(radix), width_(byte_width(record.number, radix)) {
  if (show) display(record);
}

void C_BIND_BYTE::display(FIELD_DEF& record) {
  apply_field_state(record);
  if (!record.item() || !record.field_object) return;
  const long value = record.item()->get_value();
  record.field_object->set_text(byte_text(value, radix_, width_));
  update_enabled_field(record, value != 0);
}

int C_BIND_BYTE::enter(FIELD_DEF& record, int) {
  const NUMBER_FORM form = radix_ == 16 ? NUMBER_FORM::hex : NUMBER_FORM::binary;
  // number_or_refuse here only tests that the text is in the right form. byte_entry then reads the
  // value again from the field's own text.
  if (!number_or_refuse(*record.field_object, record.number, form)) return CHECK_INVALID;
  const long value = static_cast<long>(byte_entry(record.field_object->text(), radix_));
  return store(record, value, record.item()->check_value(value, 1), {1, 3});
}

void C_BIND_BYTE::show_range(FIELD_DEF& record) {
  long min = 0, max = 0, step = 0;
  record.item()->get_range(min, max, step, 0);
  show_field_range(*record.field_object, byte_text(min, radix_, width_), byte_text(max, radix_, width_),
                   step >= 1 ? byte_text(step, radix_, width_) : std::string());
}

std::string C_BIND_BYTE::print_text(const FIELD_DEF& record, int radix) {
  return print_byte(value_of(record.number), radix);
}

// Sums.

namespace {

// The group numbers of the own-group table row current on screen; 0 while no
// table shows a row the codeplug holds.
long group_number(int field) {
  const bool ann = field == F_ANN_GROUP_PREFIX || field == F_ANN_GROUP_IDENT;
  const FIELD_DEF& table =
      *find_field_by_number(ann ? F_ANN_OWN_GROUP_NUMBERS : F_OWN_GROUP_NUMBERS);
  // A negative row means no table is showing a row the codeplug holds, and the result is 0.
  const int row = shown_table_row(table);
  if (row < 0) return 0;
  const auto cell = [&](int column) { return table_cell_value(table, row, column); };
  long number = 0;
  switch (field) {
    case F_MPT1327_GROUP_PREFIX:
      // For example, a prefix cell of 201 gives 1.
      number = cell(F_OWN_GROUP_PREFIX) - 200;
      break;
    case F_MPT1327_GROUP_IDENT:
      // For example, fleet 2450 and group 1 give 2 * 2450 + 1 - 4900 = 1, or 811 when the
      // two-three-digit group dial value is 0.
      number = 2 * cell(F_OWN_GROUP_FLEET) + cell(F_OWN_GROUP_GROUP) - 4900;
      if (value_of(F_TWO_THREE_DIGIT_GROUP_DIAL) == 0) number += 810;
      break;
    case F_ANN_GROUP_PREFIX:
      number = cell(F_ANN_OWN_GROUP_PREFIX);
      break;
    case F_ANN_GROUP_IDENT: {
      const long f = cell(F_ANN_OWN_GROUP_FLEET);
      const long m = cell(F_ANN_OWN_GROUP_MINI);
      const long g = cell(F_ANN_OWN_GROUP_GROUP_NO);
      // Only fleet types 1 to 3 have a formula. For example, type 2 with fleet 2 and group 5 gives
      // 160 + 5 - 18 = 147.
      switch (cell(F_ANN_OWN_GROUP_FLEET_TYPE)) {  // a fleet of no class shows 0
        case 1:
          number = 80 * f + g + 4 * m - 48;
          break;
        case 2:
          number = 80 * f + g - 18;
          break;
        case 3:
          number = 800 * f + g - 198;
          break;
        default:
          break;
      }
      break;
    }
    default:
      break;
  }
  // Negative results are shown as 0. For example, a prefix of 150 gives -50, which becomes 0.
  return std::max(0L, number);
}

}  // namespace

C_BIND_SUM::C_BIND_SUM(FIELD_DEF& record, bool show) {
  if (show) display(record);
}

// Unlike group_number, these figures are not clamped at 0. A record with no formula gives 0.
long C_BIND_SUM::sum(const FIELD_DEF& record) {
  switch (record.number) {
    case F_ANN_OWN_IDENT: {
      const long a = value_of(F_ANN_OWN_FLEET_NUMBER);
      const long b = value_of(F_ANN_MINI_FLEET_NUMBER);
      const long c = value_of(F_ANN_OWN_INDV_UNIT_NUMBER);
      switch (value_of(F_ANN_FLEET_TYPE)) {
        // For example, fleet 3, mini fleet 1 and unit 5 give 240 + 22 + 5 - 172 = 95.
        case 1: return 80 * a + 22 * b + c - 172;
        case 2: return 80 * a + c - 18;
        case 3: return 800 * a + c - 198;
        default: return 0;
      }
    }
    case F_ANN_OWN_PREFIX:
      return value_of(record.number);
    case F_MPT1327_OWN_IDENT:
      // For example, own prefix 2450 and unit 30 with the three-digit dial set give 4900 - 4000 +
      // 30 - 200 = 730. With the dial clear, only 20 is subtracted, giving 910.
      return 2 * value_of(record.number) - 4000 + value_of(F_OWN_UNIT_NUMBER) -
             (value_of(F_TWO_THREE_DIGIT_INDIV_DIAL) != 0 ? 200 : 20);
    case F_MPT1327_OWN_PREFIX:
      return value_of(record.number) - 200;
    case F_MPT1327_GROUP_PREFIX:
    case F_MPT1327_GROUP_IDENT:
    case F_ANN_GROUP_PREFIX:
    case F_ANN_GROUP_IDENT:
      return group_number(record.number);
    default:
      return 0;
  }
}

void C_BIND_SUM::display(FIELD_DEF& record) {
  apply_field_state(record);
  // Sums are shown even when the record has no item, and they don't update dependent fields.
  if (record.field_object) value_object(*record.field_object).set_value(sum(record));
}

std::string C_BIND_SUM::print_text(const FIELD_DEF& record) {
  // Group sums follow the table row on screen, so they print as empty.
  switch (record.number) {
    case F_ANN_OWN_IDENT:
    case F_ANN_OWN_PREFIX:
    case F_MPT1327_OWN_IDENT:
    case F_MPT1327_OWN_PREFIX:
      return number_text(sum(record));
    default:
      return std::string();
  }
}

// Fixed-point numbers.

C_BIND_FIXED_POINT::C_BIND_FIXED_POINT(FIELD_DEF& record, bool show)
    : divisor_(fixed_point_divisor(record.number)) {
  if (show) display(record);
}

void C_BIND_FIXED_POINT::display(FIELD_DEF& record) {
  apply_field_state(record);
  if (!record.item() || !record.field_object) return;
  const long value = record.item()->get_value();
  // With divisor 10, a stored 125 shows as 12.5.
  value_object(*record.field_object).set_real_value(static_cast<double>(value) / divisor_);
  update_enabled_field(record, value != 0);
}

int C_BIND_FIXED_POINT::enter(FIELD_DEF& record, int) {
  const std::optional<double> typed = number_or_refuse(*typed_object(record), record.number, NUMBER_FORM::decimal);
  if (!typed) return CHECK_INVALID;
  // fixed_point_entry scales the typed decimal back to the stored integer using the same divisor.
  const auto value = static_cast<long>(fixed_point_entry(*typed, divisor_));
  return store(record, value, record.item()->check_value(value, 1), {1, 3});
}

kit::WindowObject* C_BIND_FIXED_POINT::typed_object(FIELD_DEF& record) const {
  return &value_object(*record.field_object);
}

void C_BIND_FIXED_POINT::show_range(FIELD_DEF& record) {
  long min = 0, max = 0, step = 0;
  record.item()->get_range(min, max, step, 0);
  show_field_range(*record.field_object, range_fixed_point(record.number, min),
                   range_fixed_point(record.number, max),
                   step > 0 ? range_fixed_point(record.number, step) : std::string());
}

std::string C_BIND_FIXED_POINT::print_text(const FIELD_DEF& record) {
  return print_fixed_point(record.number, value_of(record.number));
}

// The external alarm.

C_BIND_ALARM::C_BIND_ALARM(FIELD_DEF& record, bool show) {
  if (show) display(record);
}

long C_BIND_ALARM::alarm_value() {
  const long enable = value_of(F_EXTERNAL_ALARM_ENABLE);
  const long mode = current_codeplug_version() >= 6 ? value_of(F_EXTERNAL_ALARM_MODE) : 0;
  // Enable 0 gives 0. Enable 1 with mode 1 gives 1, and any other non-zero enable gives 2. Before
  // version 6, mode is read as 0, so a set enable always gives 2.
  if (enable == 0) return 0;
  return enable == 1 && mode == 1 ? 1 : 2;
}

void C_BIND_ALARM::display(FIELD_DEF& record) {
  apply_field_state(record);
  kit::WindowObject* group = record.field_object;
  if (!record.item() || !group) return;
  // Mode 1 came with version 6.
  if (current_codeplug_version() < 6)
    if (kit::WindowObject* mode_one = group->find("WFB_1")) group->destroy(mode_one);
  const long value = alarm_value();
  choose_button(*group, value);
  update_enabled_field(record, value != 0);
}

int C_BIND_ALARM::enter(FIELD_DEF& record, int) {
  auto* group = dynamic_cast<kit::Group*>(record.field_object);
  // The chosen button's number is 0, 1 or 2, in alarm_value's terms. A missing choice gives -1 and
  // redisplays.
  const long value = button_value(group ? group->choice() : nullptr);
  C_CODE* enable = find_field_by_number(F_EXTERNAL_ALARM_ENABLE)->item();
  C_CODE* mode = find_field_by_number(F_EXTERNAL_ALARM_MODE)->item();
  if (value < 0 || !enable) {
    display(record);
    return 0;
  }
  // Only the enable item is checked, with 2 treated as 1. Result 6 is accepted here too.
  const int result = enable->check_value(std::min(value, 1L), 1);
  if (result != 1 && result != 3 && result != 6) {
    display(record);
    return result;
  }
  const long old = alarm_value();
  enable->set_value(value != 0 ? 1 : 0);
  // Button 2 stores enable 1 and mode 0. Button 1 stores enable 1 and mode 1, from version 6 on.
  if (mode && current_codeplug_version() >= 6) mode->set_value(value == 1 ? 1 : 0);
  // The "modified" event compares the combined value before and after, so switching from button 1
  // to button 2 counts as a change.
  if (alarm_value() != old) post_to_window(*record.field_object, edit_event::modified);
  update_enabled_field(record, value != 0);
  return result;
}

std::string C_BIND_ALARM::print_text(const FIELD_DEF& record, kit::WindowObject& window) {
  return caption_in(record, window, alarm_value());
}

// A table binding is made without showing anything. Any other kind gets nullptr, and callback
// answers 0 for a record without a binding.
std::unique_ptr<C_FIELD_BINDING> make_binding(FIELD_DEF& record) {
  switch (record.kind) {
    case FIELD_KIND_INTEGER: return std::make_unique<C_BIND_INT>(record, true);
    case FIELD_KIND_STRING: return std::make_unique<C_BIND_STRING>(record, true);
    case FIELD_KIND_FREQUENCY: return std::make_unique<C_BIND_FREQ>(record, true);
    case FIELD_KIND_CHECK_BOX: return std::make_unique<C_BIND_CHECK>(record, true);
    case FIELD_KIND_RADIO_GROUP: return std::make_unique<C_BIND_RADIO>(record, true);
    case FIELD_KIND_CHOICE: return std::make_unique<C_BIND_CHOICE>(record, true);
    case FIELD_KIND_TIME: return std::make_unique<C_BIND_TIME>(record, true);
    case FIELD_KIND_BINARY_BYTE: return std::make_unique<C_BIND_BYTE>(record, 2, true);
    case FIELD_KIND_HEX_BYTE: return std::make_unique<C_BIND_BYTE>(record, 16, true);
    case FIELD_KIND_TABLE: return std::make_unique<C_BIND_TABLE>(record);
    case FIELD_KIND_SUM: return std::make_unique<C_BIND_SUM>(record, true);
    case FIELD_KIND_FIXED_POINT: return std::make_unique<C_BIND_FIXED_POINT>(record, true);
    case FIELD_KIND_ALARM: return std::make_unique<C_BIND_ALARM>(record, true);
    default: return nullptr;
  }
}
