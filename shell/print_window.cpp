#include "shell/print_window.h"

#include <charconv>
#include <memory>
#include <new>
#include <string>

#include "codeplug/window_table.h"
#include "editor/help_context.h"
#include "kit/ui/application.h"
#include "kit/ui/event_manager.h"
#include "services/c_error.h"
#include "services/fatal_error.h"
#include "services/messages.h"
#include "shell/print_progress.h"

namespace {

constexpr int ALIGNMENT_PRINT_QUESTION = 126;
constexpr int HELP_COMMAND = 10016;
constexpr int WINDOW_NUMBER = 255;
constexpr const char* MANUAL_ITEM = "WFB_3";

// The number after "WFB_" in an item's name; -1 for any other name.
int item_number(const kit::WindowObject& item) {
  const std::string& name = item.name();
  if (name.rfind("WFB_", 0) != 0) return -1;
  int number = -1;
  const auto [end, error] = std::from_chars(name.data() + 4, name.data() + name.size(), number);
  return error == std::errc() && end == name.data() + name.size() ? number : -1;
}

void set_selectable(kit::WindowObject& field, bool selectable) {
  if (selectable)
    field.clear_flags(kit::flag::not_selectable);
  else
    field.set_flags(kit::flag::not_selectable);
  field.flags_changed();
}

void post_close(kit::WindowObject& window) {
  kit::post(kit::Event{.type = kit::event_code::close_window, .target = &window});
}

}  // namespace

C_PRINT_WINDOW::C_PRINT_WINDOW(int id, std::uint32_t sections)
    : C_BASE_WINDOW(std::string(find_window_by_id(id)->name)), sections_(sections) {
  if (failed_to_load()) return;
  section_field_ = find("WFI_SECTION_PRN");
  if (!section_field_) fatal_error("PRINT", 143);
  printer_port_ = find("WFI_PRINTER_PORT");
  to_file_box_ = find("WFI_PRN_TO_FILE_ENABLE");
  if (!to_file_box_) fatal_error("PRINT", 146);
  file_name_ = find("WFI_PRN_FILENAME");
  if (!file_name_) fatal_error("PRINT", 148);
  header_ = find("WFI_HEADER");
  if (!header_) fatal_error("PRINT", 150);
}

C_PRINT_WINDOW* C_PRINT_WINDOW::open(int id, std::uint32_t sections) {
  auto window = std::make_unique<C_PRINT_WINDOW>(id, sections);
  if (window->creation_failed) return nullptr;
  window->centre();
  window->number = WINDOW_NUMBER;
  return static_cast<C_PRINT_WINDOW*>(kit::Application::current()->windows().add(std::move(window)));
}

kit::WindowObject* C_PRINT_WINDOW::section_list() const {
  kit::WindowObject* list = section_field_->find("SECTION_PRN_LIST");
  return list ? list : section_field_;
}

void C_PRINT_WINDOW::remove_unoffered() {
  kit::WindowObject* list = section_list();
  for (std::size_t i = list->children().size(); i-- > 0;) {
    kit::WindowObject* item = list->children()[i].get();
    const int section = item_number(*item);
    if (section >= 0 && section < 32 && !(sections_ & (1u << section))) list->destroy(item);
  }
  if (!list->current() && list->first_child()) list->make_current(list->first_child());
  // Output goes to the default printer only.
  if (printer_port_) {
    if (kit::WindowObject* prompt = find("WFP_PRINTER_PORT")) prompt->parent()->destroy(prompt);
    printer_port_->parent()->destroy(printer_port_);
    printer_port_ = nullptr;
  }
}

void C_PRINT_WINDOW::show_section_choice(const kit::WindowObject& item) {
  if (item.name() == MANUAL_ITEM) {
    // The manual is printed without a header.
    if (header_->flags() & kit::flag::not_selectable) return;
    header_->set_text("");
    set_selectable(*header_, false);
  } else {
    set_selectable(*header_, true);
  }
}

void C_PRINT_WINDOW::start_print() {
  const kit::WindowObject* item = section_list()->current();
  const int section = item ? item_number(*item) : -1;
  if (section < 0) return;
  if (section == PRINT_ALIGNMENT && !show_message(ALIGNMENT_PRINT_QUESTION, 1)) return;
  std::string file_name;
  int port = 1;
  if (to_file_)
    file_name = file_name_->text();
  else if (printer_port_ && printer_port_->current())
    port = item_number(*printer_port_->current());
  const std::string header = header_->text();
  // The set-up window's part is done whatever happens to the print.
  post_close(*this);
  std::unique_ptr<C_PRINT_PROGRESS> progress;
  try {
    progress = std::make_unique<C_PRINT_PROGRESS>("W_PRINT_PROGRESS", section, port, to_file_,
                                                  file_name, header);
  } catch (const std::bad_alloc&) {
    last_error.set(ERROR_CATEGORY_MEMORY, 8);
    last_error.show();
    return;
  }
  if (progress->creation_failed) return;
  // The main window shows it and owns it from then on.
  kit::post(kit::Event{.type = print_event::add_progress_window,
                       .object = progress.release(),
                       .route = kit::Route::main_window});
}

int C_PRINT_WINDOW::event(const kit::Event& event) {
  switch (event.type) {
    case kit::event_code::create:
      section_field_->event(kit::Event{.type = kit::event_code::redraw, .target = section_field_});
      remove_unoffered();
      to_file_ = to_file_box_->value() != 0;
      set_selectable(*file_name_, to_file_);
      if (const kit::WindowObject* item = section_list()->current()) show_section_choice(*item);
      break;
    case kit::event_code::ok:
      start_print();
      return 0;
    case kit::event_code::cancel:
      post_close(*this);
      return 0;
    case HELP_COMMAND:
      C_HELP_CONTEXT::open(window_help_topic(name()));
      break;
    default:
      break;
  }
  return kit::Window::event(event);
}

int C_PRINT_WINDOW::child_hook(kit::WindowObject& object, const kit::Event&, int code) {
  const bool chosen = code == kit::event_code::select || code == kit::event_code::mouse_release ||
                      code == kit::event_code::item_clicked;
  if (!chosen) return code;
  if (&object == to_file_box_) {
    to_file_ = object.value() != 0;
    set_selectable(*file_name_, to_file_);
  } else if (object.parent() && object.parent()->name() == "SECTION_PRN_LIST") {
    show_section_choice(object);
  }
  return code;
}
