// The main window's events: the commands it runs itself; every other command
// opens a window through the factory.

#include <algorithm>
#include <cstdint>
#include <iomanip>
#include <sstream>

#include "codeplug/codeplug.h"
#include "codeplug/depend_list.h"
#include "codeplug/image_cursor.h"
#include "codeplug/model_table.h"
#include "codeplug/text_codec.h"
#include "codeplug/window_table.h"
#include "editor/base_window.h"
#include "editor/data_window.h"
#include "editor/edit_flow.h"
#include "editor/field_labels.h"
#include "editor/field_state.h"
#include "editor/help_context.h"
#include "editor/help_browser.h"
#include "kit/store/object_class.h"
#include "kit/ui/application.h"
#include "kit/ui/table.h"
#include "services/busy.h"
#include "services/c_error.h"
#include "services/fatal_error.h"
#include "services/messages.h"
#include "shell/config_file.h"
#include "shell/edition_hooks.h"
#include "shell/loaded_data.h"
#include "shell/main_window.h"
#include "shell/program_routines.h"
#include "shell/program_state.h"

namespace {

// The bytes a whole codeplug may take in the radio's memory.
constexpr double RADIO_MEMORY_BYTES = 17024.0;

// True only for a match at position 0; an empty prefix matches any text.
bool starts_with(std::string_view text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

// The field the user is on in `window`, one level into a WFI_ group.
kit::WindowObject* current_field(kit::WindowObject& window) {
  // Goes one level down only for a group named WFI_ that has a current child.
  kit::WindowObject* field = window.current();
  if (field && field->class_id() == kit::class_id::group && starts_with(field->name(), "WFI_") &&
      field->current())
    field = field->current();
  return field;
}

bool is_data_window(const kit::Window& window) {
  const WINDOW_KIND kind = find_window_by_object(&window)->kind;
  return kind == WINDOW_KIND_NETWORK || kind == WINDOW_KIND_PERSONALITY;
}

}  // namespace

// Sends a copy under another type, with code cleared, to the kit's own handler.
int C_MAIN_WINDOW::kit_event(int type, const kit::Event& event) {
  kit::Event passed = event;
  passed.type = type;
  passed.code = 0;
  return kit::Window::event(passed);
}

int C_MAIN_WINDOW::pass_on(const kit::Event& event) {
  // Types above 10000 are commands, and the factory opens their window. The kit's handler still
  // gets the event afterwards.
  if (event.type > 10000) open_window_for_command(event.type);
  return kit::Window::event(event);
}

int C_MAIN_WINDOW::event(const kit::Event& event) {
  using namespace main_event;
  const EDITION_HOOKS& hooks = edition_hooks();
  // When the edition's hook takes the event, none of the cases below run.
  if (hooks.main_window_command && hooks.main_window_command(*this, event.type))
    return kit::Window::event(event);
  // Events the edition does not have go straight to the factory and the kit.
  if (std::find(hooks.absent_events.begin(), hooks.absent_events.end(), event.type) != hooks.absent_events.end())
    return pass_on(event);
  switch (event.type) {
    // A return skips the kit's handler; a break reaches it at the end.
    case timer_tick:
      program_default_enabled();
      return event.type;
    case cascade:
      cascade_children();
      break;
    case space_used:
      show_space_used();
      break;
    case default_network:
      run_default_network();
      return event.type;
    case next_personality:
    case previous_personality:
    case save_file:
    case print:
    case write_all:
    case write_all + 1:
    case write_all + 2:
    case write_both:
    case CONV_DETAILS_WINDOW:
      // The value being typed is taken first (the details show the row as
      // stored); the command waits behind its commit.
      commit_active_field();
      // The command is carried in data and runs when deferred_command arrives, after the commit
      // has been handled.
      kit::post(kit::Event{.type = deferred_command, .data = event.type, .target = this});
      return event.type;
    case exit_program:
      // Exit is asked of the window manager, not done here.
      kit::post(kit::Event{.type = kit::event_code::exit_request, .route = kit::Route::window_manager});
      break;
    case help_index:
      if (C_HELP_BROWSER* browser = help_browser()) browser->display_help(0);
      break;
    case help_on_window:
      show_help_on_window(false);
      break;
    case context_help:
      show_help_on_window(true);
      break;
    case manual:
      if (C_HELP_BROWSER* browser = manual_browser()) browser->display_help(0);
      break;
    case clear_data:
      clear_all_data();
      break;
    case scroll_left:
      scroll_current_window(1);
      break;
    case scroll_right:
      scroll_current_window(0);
      break;
    case edit_event::modified:
      mark_changed();
      break;
    case radio_read_done:
      // The scope of the data read comes in the event's flags.
      on_radio_read_done(static_cast<int>(event.flags));
      break;
    case radio_read_failed:
      // The last error is shown only when get_decode_error returns zero.
      if (!get_decode_error()) last_error.show();
      break;
    case radio_write_done:
      show_message_titled(2, 25, 0);
      break;
    case radio_write_failed:
      last_error.show();
      break;
    case edit_event::redisplay_all:
      fatal_error("C_MAIN", 1378);
    case edit_event::redraw_shortform:
      if (kit::WindowObject* window = find_window_by_id(20011)->open_window) window->event(event);
      break;
    case edit_event::close_active:
      // -511 closes the active child, which need not be the last one added.
      if (kit::Window* window = active_window()) {
        const WINDOW_DEF* def = find_window_by_object(window);
        if (def->id != 0) remove_window_menu_item(def->id);
      }
      // The item is removed before the kit closes the child, while active_window still finds it.
      kit_event(kit::event_code::close_active_child, event);
      return event.type;
    case edit_event::commit_field:
    case kit::event_code::made_current: {
      kit::WindowObject* active = current();
      kit::WindowObject* last = children().empty() ? nullptr : children().back().get();
      // When the menu bar became current, the last child is made current again, so the keyboard
      // goes back to the window being worked in.
      if (active && active->class_id() == kit::class_id::menu_bar && last &&
          last->class_id() != kit::class_id::menu_bar)
        make_current(last);
      break;
    }
    case show_window:
      // The sender gives the window up, as made, to the window manager.
      if (auto* window = dynamic_cast<kit::Window*>(event.object);
          window && kit::alive(window) && !window->parent() && kit::Application::current() &&
          !kit::Application::current()->windows().holds(window)) {
        window->centre();
        kit::Application::current()->windows().add(std::unique_ptr<kit::Window>(window));
        // The same number the constructor gives the main window.
        number = 255;
      }
      break;
    case delete_old_main_window:
      retire_main_window(event.object);
      break;
    case com_port:
      change_com_port(static_cast<int>(event.flags));
      break;
    case language:
      change_language(event.text);
      break;
    case deferred_command: {
      // A zero command is fatal.
      if (event.data == 0) fatal_error("C_MAIN", 1733);
      // A value the field refused is still to be corrected: the command waits for it.
      auto* edited = dynamic_cast<C_DATA_WINDOW*>(active_window());
      if (edited && edited->return_to_refused_entry()) break;
      // Next and previous step the personality; any other command goes to the factory.
      run_deferred(static_cast<int>(event.data));
      break;
    }
    case model_chosen:
      on_model_chosen(event.flags);
      break;
    case kit::event_code::close_active_child:
      return close_active_window(event);
    case kit::event_code::create:
      // On creation the window shows the empty state: blank fields, menus from the flags, no other
      // windows.
      on_data_loaded(SCOPE_NONE, SOURCE_NONE, {});
      load_field_labels();
      break;
    default:
      return pass_on(event);
  }
  return kit::Window::event(event);
}

void C_MAIN_WINDOW::commit_active_field() {
  kit::Window* window = active_window();
  kit::WindowObject* field = window ? current_field(*window) : nullptr;
  // Only fields named WFI_ are committed; anything else leaves the command to run at once.
  if (!field || !starts_with(field->name(), "WFI_")) return;
  // In a table the cell being edited is left at once: one it refuses keeps the keyboard.
  if (auto* table = dynamic_cast<kit::Table*>(field)) {
    table->take_entry();
    return;
  }
  kit::Event commit{.type = edit_event::commit_field, .target = field};
  // Other fields get the same commit_field event the editor sends, through their callback.
  callback(*field, commit, edit_event::commit_field);
}

void C_MAIN_WINDOW::run_deferred(int command) {
  if (command == main_event::next_personality)
    change_personality(1);
  else if (command == main_event::previous_personality)
    change_personality(-1);
  else
    open_window_for_command(command);
}

int C_MAIN_WINDOW::close_active_window(const kit::Event& event) {
  kit::Window* window = active_window();
  if (!window) return kit::Window::event(event);
  const WINDOW_DEF* def = find_window_by_object(window);
  if (def->id != 0) remove_window_menu_item(def->id);
  // A data window is sent cancel rather than closed by the kit, so its own cancel handling runs.
  if (is_data_window(*window))
    return window->event(kit::Event{.type = kit::event_code::cancel, .target = window});
  return kit::Window::event(event);
}

void C_MAIN_WINDOW::cascade_children() {
  const int ch = kit::cell_height();
  const int cw = kit::cell_width();
  const int height = area().height();
  int x = 0;
  int y = 0;
  for (const auto& child : children()) {
    kit::Window* window = child->as_window();
    if (!window || (window->status() & kit::status::minimised)) continue;
    // A window goes back to the top when five more rows would pass the area's height. With rows of
    // 20 and height 200, the y positions run 0, 20 and so on to 100, then wrap to 0.
    if (y + 5 * ch > height) y = 0;
    const kit::Region own = window->region();
    // Each window keeps its own size; it moves one row down and three columns right of the one
    // before, and minimised ones are skipped.
    const kit::Region placed{x, y, x + own.width() - 1, y + own.height() - 1};
    window->event(kit::Event{.type = kit::event_code::move, .region = placed, .target = window});
    y += ch;
    x += 3 * cw;
  }
}

void C_MAIN_WINDOW::show_space_used() {
  // The size as a share of the radio's memory, shown as a whole percent; 8512 bytes shows 50.
  const double percent = current_codeplug().get_size(1) * (1.0 / RADIO_MEMORY_BYTES) * 100.0;
  std::ostringstream text;
  text << std::fixed << std::setprecision(0) << percent;
  show_message_titled(0, 150, 0, text.str());
}

void C_MAIN_WINDOW::mark_changed() {
  modified = 1;
  // Both the current and the backup codeplug are marked, so they agree.
  current_codeplug().personality_present().set_value(1);
  backup_codeplug().personality_present().set_value(1);
}

void C_MAIN_WINDOW::change_personality(int step) {
  C_CODEPLUG& cp = current_codeplug();
  const int index = cp.current_index();
  const int to = index + step;
  // A step past either end changes nothing but still refreshes the display and menus.
  if (to >= 1 && to <= cp.personality_count()) {
    // A change an open window holds goes into the personality it was made
    // in and is kept: it is the data's change now.
    keep_open_changes();
    cp.select_personality(to);
    // The backup is made to match after the new personality is selected.
    backup_codeplug().assign(cp);
    close_other_windows();
  }
  update_personality_display();
  update_main_menu(0);
}

void C_MAIN_WINDOW::keep_open_changes() {
  if (keep_window_changes(SCOPE_NONE)) mark_changed();
}

void C_MAIN_WINDOW::run_default_network() {
  C_CODEPLUG& cp = current_codeplug();
  // Nothing happens unless the default network file loads with result 1.
  if (load_default_network_file(&cp) != 1) return;
  cp.change_network(backup_codeplug());
  backup_codeplug().assign(cp);
  if (keep_window_changes(SCOPE_NETWORK)) mark_changed();
  close_other_windows();
  update_main_menu(0);
  // Marked changed even when no open window held changes.
  modified = 1;
}

kit::Window* C_MAIN_WINDOW::window_for_help() const {
  kit::Window* window = active_window();
  // The main window itself when no child window is open.
  return window ? window : const_cast<C_MAIN_WINDOW*>(this);
}

void C_MAIN_WINDOW::show_help_on_window(bool with_field) {
  C_HELP_BROWSER* browser = help_browser();
  if (!browser) return;
  kit::Window* window = window_for_help();
  const std::string window_topic = window_help_topic(window->name());
  std::string field_topic;
  if (with_field && window != browser && window != manual_browser()) {
    kit::WindowObject* field = current_field(*window);
    if (field && (field->class_id() == kit::class_id::table ||
                  field->table_id() == kit::class_id::system_table) && field->current())
      field = field->current()->current() ? field->current()->current() : field->current();
    if (field && field->name().size() > 3 &&
        (!(field->flags() & kit::flag::view_only) || field->class_id() == kit::class_id::combo_box))
      field_topic = "HLP" + field->name().substr(3);
  }
  browser->show_topic_by_name(field_topic, window_topic);
}

void C_MAIN_WINDOW::clear_all_data() {
  // Nothing is cleared unless the confirmation message answers yes.
  if (!show_message_titled(0, 3, 1)) return;
  current_codeplug().clear_personalities();
  modified = 0;
  on_data_loaded(SCOPE_NONE, SOURCE_NONE, {});
}

void C_MAIN_WINDOW::on_radio_read_done(int scope) {
  // The message is shown only when validation returned 1.
  if (on_data_loaded(scope, SOURCE_RADIO, {}) == 1) show_message_titled(1, 25, 0);
  close_other_windows();
}

void C_MAIN_WINDOW::on_model_chosen(unsigned long flags) {
  C_CODEPLUG& cp = current_codeplug();
  const std::string model = cp.internal_model_number()->get_string();
  set_edition_mask(*find_model_by_number(model));
  show_model_number(codeplug_to_utf8(model));
  // A radio-wide part held back by its model number alone is usable once
  // the chosen model makes it pass.
  CODEPLUG_FLAGS& f = cp.state_flags;
  // Needs both network and personality data loaded, and the internal part must now validate.
  if (!f.radio_usable() && f.network_loaded && f.personality_loaded && cp.validate_internal_part(nullptr)) {
    f.radio_loaded = 1;
    f.radio_valid = 1;
    show_serial_number(codeplug_to_utf8(cp.external.serial_number().get_string()));
    update_personality_display();
    update_main_menu(0);
  }
  // A list with nothing in it would say nothing.
  if (flags == 0 && invalid_field_list.count() > 0) open_window_for_command(main_event::error_list);
}

void C_MAIN_WINDOW::change_com_port(int index) {
  C_CONFIG_FILE settings(program_folder());
  int stored = -1;
  settings.get_com_port(stored);
  // The port in use is opened again too: an adapter unplugged and plugged
  // back answers only on a fresh open.
  if (open_serial_port(index) && index != stored && !settings.set_com_port(index)) show_message(12, 0);
}

void C_MAIN_WINDOW::change_language(const std::string& code) {
  busy_begin();
  // The language is saved only when it loads, with the busy state held throughout.
  if (load_language(code.c_str())) {
    C_CONFIG_FILE settings(program_folder());
    if (!settings.set_language(code)) show_message(12, 0);
  }
  busy_end();
}
