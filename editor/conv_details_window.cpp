#include "editor/conv_details_window.h"

#include <cstdlib>

#include "codeplug/field_ids.h"
#include "codeplug/window_table.h"
#include "editor/edit_flow.h"
#include "editor/help_context.h"
#include "editor/row_bindings.h"
#include "kit/store/object_class.h"
#include "kit/ui/application.h"
#include "kit/ui/event_manager.h"
#include "kit/ui/objects.h"
#include "kit/ui/table.h"
#include "services/messages.h"

namespace {

constexpr int HELP_COMMAND = 10016;

// The RSSI level fields and their captions, which codeplugs above version 5 do not hold.
const std::vector<std::string> RSSI_OBJECTS = {"WFI_RSSI_L0_LEVEL", "WFP_RSSI_L0_LEVEL", "WFI_RSSI_L1_LEVEL",
                                               "WFP_RSSI_L1_LEVEL", "WFI_RSSI_L2_LEVEL", "WFP_RSSI_L2_LEVEL"};

}  // namespace

C_CONV_DETAILS_WINDOW::C_CONV_DETAILS_WINDOW(C_MAIN_WINDOW_LINK* main_window, int window_id)
    : C_DATA_WINDOW(window_id), row_(conventional_row()) {
  prepare(main_window, window_id);
}

C_CONV_DETAILS_WINDOW* C_CONV_DETAILS_WINDOW::open(C_MAIN_WINDOW_LINK* main_window, int window_id) {
  auto window = std::make_unique<C_CONV_DETAILS_WINDOW>(main_window, window_id);
  if (window->creation_failed) return nullptr;
  window->centre();
  // Modal: the channels cannot move to another row, nor close, under the details of one.
  auto* shown =
      static_cast<C_CONV_DETAILS_WINDOW*>(kit::Application::current()->windows().add_modal(std::move(window)));
  find_window_by_id(window_id)->open_window = shown;
  shown->set_first_focus();
  return shown;
}

void C_CONV_DETAILS_WINDOW::set_first_focus() {
  for (const auto& child : children())
    if (child->class_id() == kit::class_id::group) {
      make_current(child.get());
      return;
    }
  for (const auto& child : children())
    if (!(child->flags() & kit::flag::not_selectable) && child->class_id() != kit::class_id::table &&
        child->name().rfind("WFI_", 0) == 0) {
      make_current(child.get());
      return;
    }
}

std::unique_ptr<C_FIELD_BINDING> C_CONV_DETAILS_WINDOW::make_field_binding(FIELD_DEF& record) {
  std::unique_ptr<C_FIELD_BINDING> binding = make_row_binding(record);
  if (!binding) {
    show_message(26, 0);
    std::exit(1);
  }
  return binding;
}

void C_CONV_DETAILS_WINDOW::bind_row_fields() {
  bind_fields();
  const auto* table = dynamic_cast<const kit::Table*>(find_field_by_number(F_CONVENTIONAL_PERSONALITIES)->field_object);
  if (kit::WindowObject* entry_no = find("WFI_ENTRY_NO")) entry_no->set_value(conventional_row() + 1);
  if (kit::WindowObject* count = find("WFI_NO_OF_ENTRIES")) count->set_value(table ? table->record_count() : 0);
}

void C_CONV_DETAILS_WINDOW::finish(bool accept) {
  if (view_only()) {
    post_to_main_window(edit_event::close_active);
    return;
  }
  if (accept && return_to_refused_entry()) return;
  const bool done = accept ? fields_valid() : undo_changes(true);
  if (done) {
    if (accept) copy_fields(true);
    post_to(this, kit::event_code::close_window);
  }
  // The conventional personality window shows the row's values again.
  if (kit::WindowObject* window = find_window_by_id(CONVENTIONAL_PERSONALITY_WINDOW)->open_window) {
    kit::Event redisplay;
    redisplay.type = edit_event::redisplay_all;
    redisplay.target = window;
    window->event(redisplay);
  }
}

void C_CONV_DETAILS_WINDOW::keep_changes() {
  if (auto* window = dynamic_cast<C_DATA_WINDOW*>(find_window_by_id(CONVENTIONAL_PERSONALITY_WINDOW)->open_window))
    changes().hand_to(window->changes());
  else
    C_DATA_WINDOW::keep_changes();
}

bool C_CONV_DETAILS_WINDOW::fields_valid(const std::vector<int>* touched) {
  const FIELD_DEF& record = *find_field_by_number(F_CONVENTIONAL_PERSONALITIES);
  C_CODE* table = record.item();
  return !table || (touched && !among(record, *touched)) || table->validate(1);
}

int C_CONV_DETAILS_WINDOW::event(const kit::Event& event) {
  claim_all();
  C_CHANGE_SCOPE scope(may_change_data(event.type) ? &changes() : nullptr);
  switch (event.type) {
    case edit_event::ok:
    case edit_event::cancel:
      finish(event.type == edit_event::ok);
      return 0;
    case HELP_COMMAND:
      C_HELP_CONTEXT::open("HLP_CONVENTIONAL_DETAILS");
      return 0;
    case kit::event_code::create:
      bind_row_fields();
      return kit::Window::event(event);
    case kit::event_code::closing:
      // Leaving the row and coming back makes the table show the row's new values.
      if (auto* table = dynamic_cast<kit::Table*>(find_field_by_number(F_CONVENTIONAL_PERSONALITIES)->field_object);
          table && row_ > 0) {
        table->set_current_record(row_ - 1);
        table->set_current_record(row_);
      }
      break;
    default:
      break;
  }
  return C_DATA_WINDOW::event(event);
}

int C_MPT_NETWORK_WINDOW::event(const kit::Event& event) {
  if (event.type == kit::event_code::create && current_codeplug_version() > 5) remove_fields(RSSI_OBJECTS);
  return C_DATA_WINDOW::event(event);
}
