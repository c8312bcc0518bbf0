#include "editor/edit_flow.h"

#include <QApplication>
#include <QWidget>

#include "codeplug/field_def.h"
#include "editor/base_window.h"
#include "editor/data_window.h"
#include "editor/field_binding.h"
#include "editor/scroll_bar.h"
#include "editor/spin_fields.h"
#include "editor/table_field.h"
#include "editor/text_compare.h"
#include "editor/text_fields.h"
#include "kit/store/object_class.h"
#include "kit/ui/event_manager.h"
#include "kit/ui/event_source.h"
#include "kit/ui/registry.h"
#include "services/messages.h"

kit::WindowObject* C_FIELD_BINDING::refused_entry() const {
  kit::WindowObject* typed = refused_.get();
  return typed && typed->text() == refused_text_ ? typed : nullptr;
}

void C_FIELD_BINDING::keep_refused(kit::WindowObject& typed) {
  refused_ = &typed;
  refused_text_ = typed.text();
  // The field the keyboard goes back from was not left by the user, and
  // nothing was typed there since the leave refused (keys wait for it): its
  // leave takes nothing. Judged, a value stored there that other settings
  // refuse now would take the keyboard back in turn, and so on for ever.
  kit::WindowObject* had = kit::object_of(QApplication::focusWidget());
  give_keyboard(typed);
  if (had && had != &typed) kit::take_queued(had, kit::event_code::field_left);
}

std::optional<double> C_FIELD_BINDING::number_or_refuse(kit::WindowObject& typed, int field_number, NUMBER_FORM form) {
  const std::optional<double> number = entered_number(typed, field_number, form);
  if (!number) keep_refused(typed);
  return number;
}

void give_keyboard(kit::WindowObject& object) {
  if (object.parent()) object.parent()->make_current(&object);
}

namespace {

// Field events through which data may change: an entry, a click, a leave, a
// commit, the field becoming current (a width applied), the window made.
bool may_change_data(int code) {
  switch (code) {
    case 1002:
    case kit::event_code::mouse_release:
    case kit::event_code::item_clicked:
    case kit::event_code::field_left:
    case kit::event_code::made_current:
    case kit::event_code::create:
    case edit_event::commit_field:
      return true;
    default:
      return false;
  }
}

}  // namespace

int callback(kit::WindowObject& object, const kit::Event& event, int code) {
  FIELD_DEF* record = nullptr;
  for (kit::WindowObject* step = &object; step; step = step->parent()) {
    if (step->class_id() == kit::class_id::window) {
      if (auto* window = dynamic_cast<C_BASE_WINDOW*>(step)) window->child_hook(object, event, code);
      return 0;
    }
    FIELD_DEF* found = find_field_by_name(step->name());
    if (!is_not_found(found) && found->kind != FIELD_KIND_NONE && !found->is_column()) {
      record = found;
      break;
    }
  }
  if (!record) return 0;
  // The window the field is in answers for the records it shows.
  C_DATA_WINDOW* window = data_window_of(object);
  if (window) window->claim_all();
  if (!record->binding) return 0;
  C_CHANGE_SCOPE scope(window && may_change_data(code) ? &window->changes() : nullptr);
  return record->binding->handle_event(object, event, code, *record);
}

void install_editor() {
  kit::register_user_function("callback", callback);
  kit::register_object_class("UIW_SCROLL_BAR", SCROLL_BAR_CLASS_ID, &C_SCROLL_BAR::make);
  kit::register_object_class("UIW_TABLE", TABLE_CLASS_ID, &C_TABLE::make);
  register_spin_fields();
  kit::register_compare_function("compare_find_field", compare_find_field);
}

namespace {

// A range value after its word ("Minimum: 200"); nothing shown stays empty.
std::string worded(int message, std::string_view value) {
  const std::string* words = message_text(message);
  if (value.empty() || !words) return std::string(value);
  return format_message(*words, {std::string(value)});
}

}  // namespace

void show_field_range(kit::WindowObject& object, std::string_view min, std::string_view max,
                      std::string_view step) {
  kit::WindowObject* window = &object;
  while (window && window->class_id() != kit::class_id::window) window = window->parent();
  if (!window) return;
  const std::string_view names[] = {"WFP_MIN", "WFP_MAX", "WFP_STEP"};
  const std::string_view texts[] = {min, max, step};
  constexpr int RANGE_WORDS[] = {905, 906, 907};  // "Minimum: %s", "Maximum: %s", "Step: %s"
  for (int i = 0; i < 3; ++i)
    if (kit::WindowObject* prompt = window->find(names[i]))
      prompt->set_text(worded(RANGE_WORDS[i], texts[i]));
}

void enable_field(int field, bool enable) {
  FIELD_DEF* record = find_field_by_number(field);
  if (record->kind == FIELD_KIND_NONE || !record->field_object) return;
  kit::WindowObject& object = *record->field_object;
  const bool selectable = !(object.flags() & kit::flag::not_selectable);
  if (!selectable && enable) {
    object.clear_flags(kit::flag::not_selectable);
    object.flags_changed();
  } else if (selectable && !enable) {
    object.set_flags(kit::flag::not_selectable);
    object.flags_changed();
  }
}

void post_to_window(const kit::WindowObject& object, int type, int code) {
  kit::Event event;
  event.type = type;
  event.code = code;
  event.target = const_cast<kit::WindowObject&>(object).window();
  kit::post(event);
}

void post_to(kit::WindowObject* target, int type) { kit::post(kit::Event{.type = type, .target = target}); }

void post_to_main_window(int type) { kit::post(kit::Event{.type = type, .route = kit::Route::main_window}); }

void post_field_commit(const FIELD_DEF& record) {
  if (record.field_object) post_to_window(*record.field_object, edit_event::commit_field, record.number);
}

void commit_field(FIELD_DEF& record) {
  if (!record.binding || !record.field_object) return;
  const kit::Event commit{.type = edit_event::commit_field, .code = record.number, .target = record.field_object->window()};
  record.binding->handle_event(*record.field_object, commit, edit_event::commit_field, record);
}

void post_field_focus(const FIELD_DEF& record) {
  if (!record.field_object || (record.field_object->status() & kit::status::current)) return;
  post_to_window(*record.field_object, edit_event::focus_field, record.number);
}
