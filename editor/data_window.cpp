#include "editor/data_window.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "codeplug/codeplug.h"
#include "codeplug/edition.h"
#include "codeplug/field_def.h"
#include "codeplug/window_table.h"
#include "editor/child_iterator.h"
#include "editor/edit_flow.h"
#include "editor/field_bindings.h"
#include "editor/field_callbacks.h"
#include "editor/field_state.h"
#include "editor/main_window_link.h"
#include "kit/store/object_class.h"
#include "kit/ui/application.h"
#include "kit/ui/event_manager.h"
#include "kit/ui/objects.h"
#include "kit/ui/table.h"
#include "services/messages.h"

namespace {

std::string window_name(int window_id) { return std::string(find_window_by_id(window_id)->name); }

bool is_bindable(const FIELD_DEF* record) { return !is_not_found(record) && record->kind != FIELD_KIND_NONE; }

void send_to(kit::WindowObject& target, int type, kit::WindowObject* carried = nullptr) {
  kit::Event event;
  event.type = type;
  event.target = &target;
  event.object = carried;
  target.event(event);
}

// Whether the user can still type into the object: neither it nor what holds it is switched off.
bool editable(const kit::WindowObject& object, const kit::WindowObject& window) {
  for (const kit::WindowObject* o = &object; o && o != &window; o = o->parent())
    if (o->flags() & (kit::flag::not_selectable | kit::flag::view_only)) return false;
  return true;
}

}  // namespace

int& data_window_cascade() {
  static int counter = 0;
  return counter;
}

C_DATA_WINDOW::C_DATA_WINDOW(C_MAIN_WINDOW_LINK* main_window, int window_id) : C_DATA_WINDOW(window_id) {
  prepare(main_window, window_id);
}

C_DATA_WINDOW::C_DATA_WINDOW(int window_id) : C_BASE_WINDOW(window_name(window_id)), window_id_(window_id) {
  // What the window changes goes into the data at once: other windows showing it show it.
  changes_.set_listener([this](const std::vector<int>& fields) { redisplay_others(fields); });
}

C_DATA_WINDOW::~C_DATA_WINDOW() {
  unbind_fields();
  if (WINDOW_DEF* def = entry(); def->open_window == this) def->open_window = nullptr;
}

WINDOW_DEF* C_DATA_WINDOW::entry() const { return find_window_by_id(window_id_); }

kit::WindowObject* C_DATA_WINDOW::table_field() const {
  return table_field_name_.empty() ? nullptr : const_cast<C_DATA_WINDOW*>(this)->find(table_field_name_);
}

bool C_DATA_WINDOW::is_personality_list() const {
  return table_field_name_ == "WFI_MPTCONVENTIONAL_PERSONALITY";
}

void C_DATA_WINDOW::keep_before_list_change() {
  if (list_kept_) return;
  C_CHANGE_SCOPE::settle();
  list_kept_at_ = changes_.size();
  list_kept_ = std::make_unique<C_CODEPLUG>();
  list_kept_->assign(current_codeplug());
}

void C_DATA_WINDOW::finish_personality_list(bool accept) {
  C_CODEPLUG& current = current_codeplug();
  if (!accept) {
    // The personalities added or deleted go; what other windows hold stays.
    if (list_kept_) {
      C_CHANGE_SCOPE::settle();
      current.assign(*list_kept_);
      current.list_changed = 0;
      changes_.keep_first(list_kept_at_);
      list_kept_.reset();
      C_CHANGE_SCOPE::restart();
    }
    if (main_window_) main_window_->restore_source_table();
    finish(false);
    return;
  }
  if (return_to_refused_entry()) return;
  if (current.personality_count() == 0) {
    show_message(161, 0);
    return;
  }
  auto* table = dynamic_cast<kit::Table*>(table_field());
  const int chosen = table ? table->current_record() + 1 : current.current_index();
  const bool selected = chosen != current.current_index();
  if (selected) current.select_personality(chosen);
  backup_codeplug().assign(current);
  // Taken whole, also when the windows close without their OK.
  C_CHANGE_SCOPE::settle();
  const bool changed = !changes_.empty() || list_kept_;
  changes_.forget();
  list_kept_.reset();
  if (changed) change_taken();
  const bool close_all = selected || current.list_changed == 1;
  if (main_window_) {
    if (close_all) {
      main_window_->keep_open_changes();
      main_window_->close_other_windows();
    }
    main_window_->update_personality_display();
    main_window_->discard_source_table();
  }
  if (!close_all) finish(true);
}

int C_DATA_WINDOW::prepare(C_MAIN_WINDOW_LINK* main_window, int window_id) {
  window_id_ = window_id;
  main_window_ = main_window;
  creation_failed = false;
  changes_.forget();
  view_only_ = false;
  table_field_name_.clear();
  if (!loaded()) {
    show_message(11, 0);
    creation_failed = true;
    return 0;
  }
  entry()->open_window = this;
  std::vector<std::string> spins;
  C_CHILD_ITERATOR walk(*this);
  for (kit::WindowObject* child = walk.first(); child; child = walk.next())
    if (child->class_id() == kit::class_id::spin_control) spins.push_back(child->name());
  for (const std::string& spin : spins)
    if (spin.size() > 4) add_spin_field(spin.substr(4));
  if (main_window) place_in_cascade(*main_window);
  const WINDOW_KIND kind = entry()->kind;
  if (kind != WINDOW_KIND_NONE && kind == program_edition().view_only_kind) {
    remove_fields({"BTN_OK", "BTN_ADD", "BTN_DELETE"});
    const std::string* suffix = message_text(118);
    if (suffix) set_title(title() + *suffix);
    view_only_ = true;
  }
  return 1;
}

void C_DATA_WINDOW::place_in_cascade(const C_MAIN_WINDOW_LINK& main_window) {
  int& n = data_window_cascade();
  const int cw = std::max(1, kit::cell_width());
  const int ch = std::max(1, kit::cell_height());
  const kit::Region main_area = main_window.area();
  const int mw = main_area.width() / cw;
  const int mh = main_area.height() / ch;
  const kit::Region own = region();
  int w = own.width() / cw;
  int h = own.height() / ch;
  // Cells across for each step are a third of the steps down.
  if (w + n / 3 > mw || h + n + 5 > mh) {
    n = 0;
    if (w > mw) w = mw;
    // A main window lower than the margin (not yet grown to hold its
    // windows) would leave none at all: the window keeps its own height.
    if (h + 5 > mh && mh > 5) h = mh - 5;
  }
  kit::Region placed;
  placed.left = cw * n / 3;
  placed.top = ch * n;
  placed.right = placed.left + w * cw - 1;
  placed.bottom = placed.top + h * ch - 1;
  set_region(placed);
  n = (n + 1) % 10;
}

void C_DATA_WINDOW::remove_fields(const std::vector<std::string>& names) {
  for (const std::string& name : names)
    if (kit::WindowObject* child = find(name)) child->parent()->destroy(child);
}

void C_DATA_WINDOW::set_initial_focus() {
  static constexpr int FOCUS_CLASSES[] = {kit::class_id::table,   kit::class_id::integer,
                                          kit::class_id::spin_control, kit::class_id::real,
                                          kit::class_id::string,  kit::class_id::time,
                                          25,                     kit::class_id::group};
  kit::WindowObject* group = nullptr;
  for (const auto& child : children()) {
    const bool skipped = (child->flags() & (kit::flag::not_selectable | kit::flag::view_only)) ||
                         child->name().rfind("WFI_", 0) != 0;
    if (skipped) {
      if (!group && child->class_id() == kit::class_id::group) group = child.get();
      continue;
    }
    if (std::find(std::begin(FOCUS_CLASSES), std::end(FOCUS_CLASSES), child->class_id()) !=
        std::end(FOCUS_CLASSES)) {
      make_current(child.get());
      return;
    }
  }
  if (!group) group = find("BTN_OK");
  if (group) make_current(group);
}

void C_DATA_WINDOW::bind_fields() {
  show_field_range(*this, "", "", "");
  set_initial_focus();
  bound_.clear();
  C_CHILD_ITERATOR walk(*this);
  for (kit::WindowObject* child = walk.first(); child; child = walk.next()) {
    if (view_only_) {
      child->set_flags(kit::flag::view_only);
      child->flags_changed();
    }
    FIELD_DEF* record = find_field_by_name(child->name());
    if (!is_bindable(record)) continue;
    record->field_object = child;
    record->binding = nullptr;
    bound_.push_back({record, child, nullptr});
  }
  for (BOUND& b : bound_) {
    FIELD_DEF& record = *b.record;
    if (record.kind == FIELD_KIND_TABLE) table_field_name_ = b.field->name();
    // Fields made before this one may have been claimed meanwhile (a
    // binding displaying itself runs the rules of other fields).
    record.field_object = b.field;
    b.binding = make_field_binding(record);
    if (!b.binding) {  // a kind no binding serves: the program cannot show its data
      show_message(26, 0);
      std::exit(1);
    }
    record.binding = b.binding.get();
  }
  claim_all();
  kit::Event create;
  create.type = kit::event_code::create;
  for (BOUND& b : bound_)
    if (b.record->callback != FIELD_CALLBACK::none) run_field_callback(*b.field, create, *b.record);
}

C_DATA_WINDOW::BOUND* C_DATA_WINDOW::bound(const FIELD_DEF& record) {
  for (BOUND& b : bound_)
    if (b.record == &record && b.binding) return &b;
  return nullptr;
}

void C_DATA_WINDOW::claim(FIELD_DEF& record) {
  if (BOUND* b = bound(record)) {
    record.field_object = b->field;
    record.binding = b->binding.get();
  }
}

void C_DATA_WINDOW::claim_all() {
  for (BOUND& b : bound_)
    if (b.binding) {
      b.record->field_object = b.field;
      b.record->binding = b.binding.get();
    }
}

C_DATA_WINDOW* data_window_of(kit::WindowObject& object) {
  return dynamic_cast<C_DATA_WINDOW*>(object.window());
}

std::unique_ptr<C_FIELD_BINDING> C_DATA_WINDOW::make_field_binding(FIELD_DEF& record) {
  return make_binding(record);
}

void C_DATA_WINDOW::unbind_fields() {
  for (const BOUND& b : bound_) {
    FIELD_DEF* record = b.record;
    if (record->field_object && !record->field_object->is_within(this)) continue;  // another window's
    record->binding = nullptr;
    record->field_object = nullptr;
    // Another open window showing the record answers for it now.
    for (WINDOW_DEF& def : window_table())
      if (auto* other = dynamic_cast<C_DATA_WINDOW*>(def.open_window); other && other != this) other->claim(*record);
  }
  bound_.clear();
  table_field_name_.clear();
}

void C_DATA_WINDOW::redisplay_fields() {
  claim_all();
  for (BOUND& b : bound_)
    if (b.binding && !b.binding->refused_entry()) b.binding->display(*b.record);
}

void C_DATA_WINDOW::redisplay_others(const std::vector<int>& fields) {
  if (fields.empty()) return;
  for (WINDOW_DEF& def : window_table()) {
    auto* other = dynamic_cast<C_DATA_WINDOW*>(def.open_window);
    if (!other || other == this) continue;
    const bool shows = std::any_of(other->bound_.begin(), other->bound_.end(),
                                   [&](const BOUND& b) { return among(*b.record, fields); });
    if (shows) post_to(other, edit_event::redisplay_all);
  }
}

void C_DATA_WINDOW::finish(bool accept) {
  if (view_only_) {
    post_to_main_window(edit_event::close_active);
    return;
  }
  if (accept && return_to_refused_entry()) return;
  // A row's details open over the window are its change to confirm or undo.
  if (window_id_ == CONVENTIONAL_PERSONALITY_WINDOW)
    if (auto* details = dynamic_cast<C_DATA_WINDOW*>(find_window_by_id(CONV_DETAILS_WINDOW)->open_window)) {
      C_CHANGE_SCOPE::settle();
      details->changes().hand_to(changes_);
    }
  if (accept) {
    if (!fields_valid()) return;
    copy_fields(true);
  } else if (!undo_changes(true)) {
    return;
  }
  post_to_main_window(edit_event::close_active);
}

bool C_DATA_WINDOW::undo_changes(bool checked) {
  C_CHANGE_SCOPE::settle();
  const std::vector<int> fields = changes_.changed_fields();
  changes_.undo(current_codeplug());
  C_CHANGE_SCOPE::restart();
  // What Cancel puts back must be valid too; otherwise the changes stay.
  if (checked && !fields_valid(&fields)) {
    changes_.redo(current_codeplug());
    C_CHANGE_SCOPE::restart();
    return false;
  }
  changes_.forget();
  redisplay_others(fields);
  return true;
}

bool C_DATA_WINDOW::fields_valid(const std::vector<int>* touched) {
  bool valid = true;
  C_CHILD_ITERATOR walk(*this);
  for (kit::WindowObject* child = walk.first(); child; child = walk.next()) {
    FIELD_DEF* record = find_field_by_name(child->name());
    if (!is_bindable(record) || field_locked(*record) || (touched && !among(*record, *touched))) continue;
    C_CODE* item = record->item();
    if (item && !item->validate(1)) valid = false;
  }
  return valid;
}

bool C_DATA_WINDOW::among(const FIELD_DEF& record, const std::vector<int>& fields) {
  const C_CODE* item = record.item();
  return item && std::any_of(fields.begin(), fields.end(),
                             [&](int field) { return current_codeplug().find_item(field) == item; });
}

bool C_DATA_WINDOW::return_to_refused_entry() {
  claim_all();
  for (BOUND& b : bound_) {
    kit::WindowObject* typed = b.binding ? b.binding->refused_entry() : nullptr;
    if (!typed) continue;
    if (editable(*typed, *this)) {
      give_keyboard(*typed);
      return true;
    }
    // A field that can no longer be edited shows what is stored again.
    b.binding->display(*b.record);
  }
  return false;
}

void C_DATA_WINDOW::copy_fields(bool accept) {
  if (!accept) {
    undo_changes(false);
    return;
  }
  // The other windows showing the changes show them already.
  C_CHANGE_SCOPE::settle();
  keep_changes();
}

void C_DATA_WINDOW::keep_changes() {
  if (changes_.empty()) return;
  changes_.confirm(backup_codeplug());
  change_taken();
}

void C_DATA_WINDOW::change_taken() { post_to_main_window(edit_event::modified); }

bool C_DATA_WINDOW::may_change_data(int type) {
  switch (type) {
    case edit_event::commit_field:
    case edit_event::add_row:
    case edit_event::delete_row:
    case edit_event::ok:
    case edit_event::cancel:
    case kit::event_code::create:
      return true;
    default:
      return false;
  }
}

int C_DATA_WINDOW::event(const kit::Event& event) {
  claim_all();
  C_CHANGE_SCOPE scope(may_change_data(event.type) ? &changes_ : nullptr);
  switch (event.type) {
    case kit::event_code::ok:
      post_to(this, edit_event::ok);
      return 0;
    case kit::event_code::cancel:
      post_to(this, edit_event::cancel);
      return 0;
    case 10002:
      post_to(this, edit_event::add_row);
      return 0;
    case 10003:
      post_to(this, edit_event::delete_row);
      return 0;
    case edit_event::modified:
      // The window's log holds the change: the main window learns of it once
      // OK takes it, and Cancel throws it away. Until then the questions
      // before a load, a save or a write ask about the window that holds it.
      return 0;
    case edit_event::redisplay_all:
      redisplay_fields();
      return 0;
    case edit_event::table_refresh:
    case edit_event::add_row:
    case edit_event::delete_row:
      if (kit::WindowObject* table = table_field()) table->event(event);
      return 0;
    case edit_event::redraw_shortform:
      if (kit::WindowObject* table = table_field()) send_to(*table, kit::event_code::redraw);
      return 0;
    case edit_event::commit_field: {
      FIELD_DEF* record = find_field_by_number(event.code);
      if (record->binding && record->field_object)
        record->binding->handle_event(*record->field_object, event, edit_event::commit_field, *record);
      return 0;
    }
    case edit_event::focus_field: {
      FIELD_DEF* record = find_field_by_number(event.code);
      kit::WindowObject* field = record->field_object;
      if (!field || !field->parent()) return 0;
      kit::WindowObject* parent = field->parent();
      send_to(*parent, kit::event_code::add_object, field);
      if (parent->class_id() == kit::class_id::group && parent->parent())
        send_to(*parent->parent(), kit::event_code::add_object, parent);
      return 0;
    }
    case edit_event::redraw_group:
      if (current() && current()->class_id() == kit::class_id::group) {
        send_to(*current(), kit::event_code::redraw);
        return 0;
      }
      break;
    case edit_event::button_release: {
      kit::Event release;
      release.type = kit::event_code::raw;
      release.raw_code = kit::raw_message::left_release;
      release.target = this;
      kit::post(release);
      return 0;
    }
    case edit_event::ok:
    case edit_event::cancel:
      if (is_personality_list()) {
        finish_personality_list(event.type == edit_event::ok);
        if (event.type == edit_event::ok && current_codeplug().personality_count() == 0) break;
      } else {
        finish(event.type == edit_event::ok);
      }
      return 0;
    case edit_event::show_range: {
      kit::WindowObject* child = current();
      if (child && child->class_id() == kit::class_id::group && child->current()) child = child->current();
      if (!child) break;
      FIELD_DEF* record = find_field_by_name(child->name());
      if (record->binding) record->binding->handle_event(*child, event, edit_event::show_range, *record);
      return 0;
    }
    case kit::event_code::create: {
      bind_fields();
      if (is_personality_list()) {
        current_codeplug().list_changed = 0;
        if (main_window_) main_window_->save_source_table();
      }
      const int answer = kit::Window::event(event);
      if (auto* table = dynamic_cast<kit::Table*>(table_field()); table && is_personality_list()) {
        const int index = current_codeplug().current_index();
        if (index >= 1) table->set_current_record(index - 1);
      }
      return answer;
    }
    case kit::event_code::closing:
      unbind_fields();
      if (WINDOW_DEF* def = entry(); def->open_window == this) def->open_window = nullptr;
      // The details window edits a row of this window's table: it goes with it, copying nothing.
      if (window_id_ == CONVENTIONAL_PERSONALITY_WINDOW)
        if (auto* details = dynamic_cast<kit::Window*>(find_window_by_id(CONV_DETAILS_WINDOW)->open_window))
          if (kit::Application* app = kit::Application::current(); app && app->windows().is_added(details))
            app->windows().close(details);
      break;
    default:
      // A button or a table's double click naming a window: the main window opens it.
      if (event.type > 10000 && find_window_by_id(event.type)->id == event.type) {
        post_to_main_window(event.type);
        return 0;
      }
      break;
  }
  return kit::Window::event(event);
}
