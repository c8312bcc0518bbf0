#include "editor/find_field.h"

#include <algorithm>
#include <memory>
#include <string>

#include "codeplug/field_def.h"
#include "codeplug/window_table.h"
#include "editor/edit_flow.h"
#include "editor/text_compare.h"
#include "kit/store/object_class.h"
#include "kit/ui/application.h"
#include "kit/ui/event_manager.h"
#include "kit/ui/objects.h"
#include "services/fatal_error.h"
#include "services/messages.h"

namespace {

std::string window_name(int window_id) { return std::string(find_window_by_id(window_id)->name); }

// Fields of the data windows the user edits. A table's label is only its
// window's title: its columns are listed, each opening the table's window.
bool listed(const FIELD_DEF& record) {
  if (record.label.empty() || record.kind == FIELD_KIND_TABLE || record.window_id == 0) return false;
  const WINDOW_KIND kind = find_window_by_id(record.window_id)->kind;
  return kind == WINDOW_KIND_NETWORK || kind == WINDOW_KIND_PERSONALITY;
}

// An access-key mark means nothing to someone typing the label.
std::string without_access_keys(std::string label) {
  std::erase(label, '&');
  return label;
}

// The list's entries are buttons, so that the window's child_hook knows them.
std::unique_ptr<kit::Item> list_entry(std::string label, int window_id) {
  auto item = std::make_unique<kit::Item>(kit::class_id::button, "button", "", std::move(label), window_id);
  item->set_user_function("callback");
  return item;
}

}  // namespace

C_FIND_FIELD::C_FIND_FIELD(int window_id) : C_BASE_WINDOW(window_name(window_id)) {
  if (failed_to_load()) return;
  list_ = dynamic_cast<kit::ListBox*>(find("WFI_FIND_VT"));
  if (!list_) fatal_error("C_FIND", 204);
  find_text_ = find("WFI_FIND");
  if (!find_text_) fatal_error("C_FIND", 207);
  centre();
}

C_FIND_FIELD* C_FIND_FIELD::open(int window_id) {
  auto window = std::make_unique<C_FIND_FIELD>(window_id);
  if (window->creation_failed) return nullptr;
  return static_cast<C_FIND_FIELD*>(kit::Application::current()->windows().add(std::move(window)));
}

void C_FIND_FIELD::fill_list() {
  kit::Event empty;
  empty.type = kit::event_code::empty_list;
  list_->event(empty);
  for (int number = 0; number < FIELD_COUNT; ++number) {
    const FIELD_DEF& record = *find_field_by_number(number);
    if (listed(record)) list_->add(list_entry(without_access_keys(record.label), record.window_id));
  }
  // A tuning window's title is shown as the window shows it. A record left
  // over from a language with more tuning windows has no title and is not listed.
  for (int number = TUNING_FIELD_FIRST; number < TUNING_FIELD_FIRST + TUNING_FIELD_COUNT; ++number) {
    const FIELD_DEF& record = *find_field_by_number(number);
    if (record.kind != FIELD_KIND_NONE && !record.label.empty())
      list_->add(list_entry(record.label, record.window_id));
  }
  list_->sort("compare_find_field");
  const auto& items = list_->children();
  find_text_->set_text(items.empty() ? std::string() : items.front()->text());
}

void C_FIND_FIELD::show_label_of(const kit::WindowObject& item) { find_text_->set_text(item.text()); }

void C_FIND_FIELD::search() {
  const std::string typed = find_text_->text();
  const auto& items = list_->children();
  if (items.empty()) return;
  const auto below = [&typed](const auto& item) { return compare_no_case(item->text(), typed) < 0; };
  const auto found = std::find_if_not(items.begin(), items.end(), below);
  if (found != items.end() && compare_no_case((*found)->text(), typed) == 0) {
    post_to_window(*this, kit::event_code::close_window);
    kit::post(kit::Event{.type = static_cast<int>((*found)->value()), .route = kit::Route::main_window});
    return;
  }
  // The nearest label becomes the typed text, so that a second OK opens it.
  kit::WindowObject* nearest = found != items.end() ? found->get() : items.back().get();
  list_->make_current(nearest);  // which scrolls the list to it
  show_label_of(*nearest);
}

int C_FIND_FIELD::event(const kit::Event& event) {
  switch (event.type) {
    case kit::event_code::create:
      fill_list();
      break;
    case kit::event_code::ok:
      search();
      return 0;
    case kit::event_code::double_click:
      return 0;
    case kit::event_code::cancel:
      post_to_window(*this, kit::event_code::close_window);
      return 0;
    default:
      break;
  }
  return kit::Window::event(event);
}

int C_FIND_FIELD::child_hook(kit::WindowObject& object, const kit::Event&, int code) {
  const bool list_item = object.class_id() == kit::class_id::button && object.parent() == list_;
  switch (code) {
    case kit::event_code::select:
      if (list_item) show_label_of(object);
      break;
    case kit::event_code::item_clicked:
      if (list_item) show_label_of(object);
      break;
    case kit::event_code::double_click:
      if (list_item) show_label_of(object);
      post_to_window(*this, kit::event_code::ok);
      break;
    default:
      break;
  }
  return 0;
}
