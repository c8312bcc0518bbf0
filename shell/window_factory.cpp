// The window factory: every command the main window does not run itself is a
// window id of the edition's window table.

#include "shell/window_factory.h"

#include <algorithm>
#include <new>

#include "codeplug/codeplug.h"
#include "codeplug/field_def.h"
#include "codeplug/field_ids.h"
#include "codeplug/window_table.h"
#include "editor/conv_details_window.h"
#include "editor/data_window.h"
#include "editor/row_bindings.h"
#include "kit/ui/application.h"
#include "services/c_error.h"
#include "services/messages.h"
#include "shell/edition_hooks.h"
#include "shell/main_window.h"

namespace {

constexpr int NO_MEMORY = 8;

long field_value(int field) {
  C_CODE* item = find_field_by_number(field)->item();
  return item ? item->get_value() : 0;
}

const DIALOG_ROW* find_row(std::span<const DIALOG_ROW> rows, int id) {
  const auto row = std::find_if(rows.begin(), rows.end(),
                                [id](const DIALOG_ROW& r) { return id >= r.first_id && id <= r.last_id; });
  return row == rows.end() ? nullptr : &*row;
}

// Lists a window the factory made in the Window menu, unless it asks not to
// be or is not the open window of its record.
void list_in_window_menu(C_MAIN_WINDOW& main, const kit::Window* shown, int id) {
  if (shown && !(shown->flags() & kit::flag::no_window_menu) &&
      find_window_by_id(id)->open_window == shown)
    main.add_window_menu_item(shown->title(), id);
}

}  // namespace

int resolve_window_pair(int command) {
  switch (command) {
    case 20007:
    case 20117:
      return field_value(F_NETWORK_DIALLING_PLAN) == 4 ? 20117 : 20007;
    case 20010:
    case 20118:
      return field_value(F_NETWORK_DIALLING_PLAN) == 4 ? 20118 : 20010;
    case 20011:
    case 20111:
      return field_value(F_SHORTFORM_ENHANCED_ENABLED) != 0 ? 20111 : 20011;
    case 20014:
    case 20070:
      return current_codeplug().external.version_item().get_version() < 5 ? 20014 : 20070;
    default:
      return command;
  }
}

namespace {

// Whether the command is one of a pair of windows that the data decides between.
bool in_window_pair(int command) {
  switch (command) {
    case 20007:
    case 20117:
    case 20010:
    case 20118:
    case 20011:
    case 20111:
    case 20014:
    case 20070:
      return true;
    default:
      return false;
  }
}

}  // namespace

namespace dialog_check {
bool not_available(int) {
  show_message(35, 0);
  return false;
}
}  // namespace dialog_check

int C_MAIN_WINDOW::check_tuning_password(int command) {
  const EDITION_HOOKS& hooks = edition_hooks();
  return hooks.check_tuning_password ? hooks.check_tuning_password(command) : 0;
}

int C_MAIN_WINDOW::open_window_for_command(int command) {
  command = resolve_window_pair(command);
  WINDOW_DEF* def = find_window_by_id(command);
  if (def->id == 0) {
    // The data calls for the other window of a pair, one this program does
    // not have: the user chose a menu item and is told why nothing opens.
    if (in_window_pair(command)) show_message(35, 0);
    return command;
  }
  kit::Application* app = kit::Application::current();
  if (!app) return command;
  kit::WindowManager& windows = app->windows();

  if (auto* open = def->open_window ? def->open_window->as_window() : nullptr) {
    const bool minimised = open->status() & kit::status::minimised;
    windows.bring_to_front(open);
    if (minimised) open->event(kit::Event{.type = kit::event_code::restore, .target = open});
    return command;
  }

  const EDITION_HOOKS& hooks = edition_hooks();
  std::unique_ptr<C_BASE_WINDOW> made;
  const DIALOG_ROW* row = nullptr;
  switch (def->kind) {
    case WINDOW_KIND_NETWORK:
    case WINDOW_KIND_PERSONALITY:
      if (command == MPT_NETWORK_WINDOW)
        made = std::make_unique<C_MPT_NETWORK_WINDOW>(this, command);
      else
        made = std::make_unique<C_DATA_WINDOW>(this, command);
      break;
    case WINDOW_KIND_DETAILS:
      // The details are of the row chosen in the conventional channel table.
      if (conventional_row() < 0) {
        show_message(149, 0);
        return command;
      }
      // A dialog on top that closes itself: the Window menu lists only the
      // windows inside the main window.
      C_CONV_DETAILS_WINDOW::open(this, command);
      return command;
    case WINDOW_KIND_DIALOG:
      row = find_row(hooks.dialogs, command);
      break;
    case WINDOW_KIND_TUNING:
      if (check_tuning_password(command) != 1) return command;
      row = find_row(hooks.tuning_windows, command);
      break;
    default:
      return command;
  }
  if (row) {
    if (row->check && !row->check(command)) return command;
    try {
      if (row->open) {
        list_in_window_menu(*this, row->open(*this, command), command);
        return command;
      }
      if (row->make) made = row->make(*this, command);
    } catch (const std::bad_alloc&) {
      last_error.set(ERROR_CATEGORY_MEMORY, NO_MEMORY);
      last_error.show();
      return command;
    }
  }
  // A window that failed has told the user why.
  if (!made || made->creation_failed) return command;
  const bool inside = !row || row->inside_main_window;

  kit::Window* shown = nullptr;
  if (inside) {
    kit::WindowObject* last = children().empty() ? nullptr : children().back().get();
    const kit::Window* last_window = last ? last->as_window() : nullptr;
    const kit::Region covered = last_window ? last_window->region() : kit::Region{};
    shown = windows.add_child(std::move(made), command);
    kit::Window::event(kit::Event{.type = kit::event_code::child_placed, .region = shown->region(), .target = this});
    kit::Window::event(kit::Event{.type = kit::event_code::deactivated, .region = shown->region(), .target = this});
    if (last_window)
      kit::Window::event(kit::Event{.type = kit::event_code::child_uncovered, .region = covered, .target = this});
  } else {
    made->centre();
    shown = row && row->modal ? windows.add_modal(std::move(made)) : windows.add(std::move(made));
  }
  list_in_window_menu(*this, shown, command);
  return command;
}
