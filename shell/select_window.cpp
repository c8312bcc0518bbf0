#include "shell/select_window.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

#include "codeplug/file_header.h"
#include "codeplug/file_stream.h"
#include "editor/help_context.h"
#include "kit/store/object_class.h"
#include "kit/ui/event_manager.h"
#include "kit/ui/objects.h"
#include "services/c_error.h"
#include "services/fatal_error.h"
#include "services/messages.h"
#include "shell/file_paths.h"
#include "shell/file_window_rules.h"
#include "shell/program_state.h"

namespace fs = std::filesystem;
using namespace file_paths;

namespace {

constexpr int WINDOW_NUMBER = 255;
constexpr int HELP_COMMAND = 10016;
constexpr int NAME_TOO_LONG = 128;
constexpr int UNKNOWN_FILE_KIND = 6;
constexpr std::string_view FILE_ITEM = "WFB_FILE_ITEM_";
constexpr std::string_view FOLDER_ITEM = "WFB_DIR_ITEM_";
constexpr std::string_view DRIVE_ITEM = "WFB_DRIVE_ITEM_";
constexpr std::string_view FILTER_ITEM = "WFB_FILTER_";

// List items are numbered across all file windows of the run.
int next_item_number = 0;

std::string numbered(std::string_view prefix) {
  std::string number = std::to_string(next_item_number++);
  if (number.size() < 4) number.insert(0, 4 - number.size(), '0');
  return std::string(prefix) + number;
}

// An entry the window's child_hook is told of.
std::unique_ptr<kit::Item> list_item(std::string name, std::string text, long value) {
  auto item = std::make_unique<kit::Item>(kit::class_id::button, "button", std::move(name),
                                          std::move(text), value);
  item->set_user_function("callback");
  return item;
}

bool starts_with(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

std::string without_leading_blanks(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

bool equal_no_case(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

bool before_no_case(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

bool is_folder(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

// The names in a folder, sorted; only folders when asked. A folder that
// cannot be read has none.
std::vector<std::string> names_in(const fs::path& folder, bool folders_only) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code type_ec;
    if (folders_only && !it->is_directory(type_ec)) continue;
    names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end(), before_no_case);
  return names;
}

std::string filter_mask(std::string_view item_name) {
  if (item_name.size() != FILTER_ITEM.size() + 1) return {};
  switch (item_name.back()) {
    case 'A': return "*.*";
    case 'N': return "*.net";
    case 'P': return "*.per";
    case 'R': return "*.rad";
    default: return {};
  }
}

void empty(kit::ListBox& list) { list.event(kit::Event{.type = kit::event_code::empty_list, .target = &list}); }

void redraw(kit::WindowObject& object) {
  object.event(kit::Event{.type = kit::event_code::redraw, .target = &object});
}

}  // namespace

bool file_exists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::exists(path, ec);
}

C_SELECT_WINDOW::C_SELECT_WINDOW(std::string name) : C_BASE_WINDOW(std::move(name)) {
  if (failed_to_load()) return;
  file_name_ = find("WFI_FILENAME");
  if (!file_name_) fatal_error("SELECT", 498);
  folder_label_ = find("WFP_DIRNAME");
  if (!folder_label_) fatal_error("SELECT", 499);
  description_ = find("WFI_DESCRIPTION");
  if (!description_) fatal_error("SELECT", 500);
  file_list_ = dynamic_cast<kit::ListBox*>(find("WFI_FILE_LIST"));
  if (!file_list_) fatal_error("SELECT", 501);
  folder_list_ = dynamic_cast<kit::ListBox*>(find("WFI_DIR_LIST"));
  if (!folder_list_) fatal_error("SELECT", 502);
  filter_list_ = dynamic_cast<kit::ListBox*>(find("WFI_FILE_FILTERS"));
  if (!filter_list_) fatal_error("SELECT", 503);
  drive_list_ = dynamic_cast<kit::ListBox*>(find("WFI_DRIVE_LIST"));
  if (!drive_list_) fatal_error("SELECT", 504);
  // Enter in the name goes to the path typed and OK follows from there;
  // Enter on a folder opens it. Neither is the window's OK.
  file_name_->set_enter_used(true);
  folder_list_->set_enter_used(true);
  for (const LIST_ITEM_CUT& cut : file_window_rules().removed_filters) {
    kit::WindowObject* item = filter_list_->find(cut.name);
    if (!item) fatal_error("SELECT", cut.fatal_line);
    filter_list_->destroy(item);
  }
  start_location();
  number = WINDOW_NUMBER;
}

void C_SELECT_WINDOW::start_location() {
  std::error_code ec;
  const fs::path current = fs::current_path(ec);
  if (ec || current.empty()) {
    // Without a current folder the window starts at the first drive there is.
    folder_ = drive_root(HOME_DRIVE).value_or(fs::path("/"));
    data_folder().clear();
    selected_file_name().clear();
  } else {
    folder_ = normal_path(current);
  }
  drive_ = drive_of(folder_);

  if (data_folder().empty()) {
    data_folder() = folder_.string();
    selected_file_name().clear();
  } else if (is_folder(data_folder())) {
    folder_ = normal_path(data_folder());
    drive_ = drive_of(folder_);
  } else {
    const fs::path root = drive_root(drive_of(normal_path(data_folder()))).value_or(fs::path("/"));
    data_folder() = root.string();
    selected_file_name().clear();
    if (is_folder(root)) {
      folder_ = root;
      drive_ = drive_of(root);
    }
  }
}

int C_SELECT_WINDOW::change_drive(char letter) {
  letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  const std::optional<fs::path> root = drive_root(letter);
  if (!root || !is_folder(*root)) return 0;
  if (letter != drive_) folder_ = *root;
  drive_ = letter;
  return 1;
}

int C_SELECT_WINDOW::selected_path(std::string& out) {
  const std::string text = file_name_->text();
  out = joined(folder_, text);
  if (text.empty() || has_wildcard(text)) return 0;
  data_folder() = folder_.string();
  selected_file_name() = text;
  return 1;
}

int C_SELECT_WINDOW::show_description() {
  std::string description;
  int read = 0;
  std::string path;
  if (selected_path(path) && file_exists(path)) {
    C_FILE_STREAM stream(path, FILE_OPEN::for_reading);
    if (!stream.is_open() || get_file_description(stream, description) != 0)
      last_error.show();
    else
      read = 1;
  }
  description_->set_text(shown_description(description));
  return read;
}

void C_SELECT_WINDOW::post_to_self(int type) { kit::post(kit::Event{.type = type, .target = this}); }

void C_SELECT_WINDOW::create() {
  folder_label_->set_text(folder_.string());
  const std::string first = std::string(FILTER_ITEM) + file_window_rules().first_filter;
  kit::WindowObject* filter = filter_list_->find(first);
  if (!filter) filter = filter_list_->first_child();
  if (filter) {
    filter_list_->make_current(filter);
    choose_filter(*filter);
  }
  fill_drive_list();
  pending_drive_ = drive_;
  post_to_self(select_event::show_drive);
  if (selected_file_name().empty()) selected_file_name() = mask_;
  pending_path_.reset();
  post_to_self(select_event::apply_path);
}

void C_SELECT_WINDOW::apply_path() {
  const fs::path path = pending_path_ ? fs::path(*pending_path_) : folder_;
  pending_path_.reset();

  // A folder is gone into; a file or a mask is taken in the folder it is in.
  std::string name = path.filename().string();
  std::optional<fs::path> target;
  if (path == path.root_path() || is_folder(path)) {
    target = normal_path(path);
    name.clear();
  } else if (is_folder(path.parent_path())) {
    target = normal_path(path.parent_path());
  }
  const bool confirms = !name.empty() && !has_wildcard(name);
  if (target) {
    const char drive = drive_of(*target);
    if (drive != drive_ && !change_drive(drive)) target.reset();
  }
  if (target) {
    pending_drive_ = drive_of(*target);
    post_to_self(select_event::show_drive);
    folder_ = *target;
    if (name.empty())
      file_name_->set_text(mask_);
    else if (has_wildcard(name))
      mask_ = name;
    else
      file_name_->set_text(name);
    // A file name is confirmed at once: a description the user types goes with it as typed.
    const bool typed_description = !(description_->flags() & kit::flag::view_only);
    if (!(confirms && typed_description)) show_description();
  }

  empty(*file_list_);
  empty(*folder_list_);
  if (confirms) post_to_self(kit::event_code::ok);
  fill_folder_list();
  fill_file_list();
}

void C_SELECT_WINDOW::show_drive() {
  if (kit::WindowObject* item = drive_list_->find(std::string(DRIVE_ITEM) + pending_drive_)) {
    drive_list_->make_current(item);
    drive_list_->event(kit::Event{.type = kit::event_code::show_current, .target = drive_list_});
  }
}

void C_SELECT_WINDOW::fill_drive_list() {
  empty(*drive_list_);
  for (const char drive : {ROOT_DRIVE, HOME_DRIVE})
    if (const std::optional<fs::path> root = drive_root(drive))
      drive_list_->add(list_item(std::string(DRIVE_ITEM) + drive, root->string(), 0));
  redraw(*drive_list_);
}

void C_SELECT_WINDOW::fill_folder_list() {
  if (!is_folder(folder_)) return;
  // The path from the root down, each step a line deeper, then the sub-folders.
  long depth = 0;
  kit::WindowObject* last = nullptr;
  for (const fs::path& step : folder_) {
    last = folder_list_->add(list_item(numbered(FOLDER_ITEM), std::string(depth, ' ') + step.string(), depth));
    ++depth;
  }
  for (const std::string& sub : names_in(folder_, true))
    folder_list_->add(list_item(numbered(FOLDER_ITEM), std::string(depth, ' ') + sub, depth));
  if (last) folder_list_->make_current(last);
  folder_label_->set_text(folder_.string());
  redraw(*folder_list_);
}

void C_SELECT_WINDOW::fill_file_list() {
  std::string chosen = without_leading_blanks(file_name_->text());
  if (has_wildcard(chosen)) chosen = without_leading_blanks(selected_file_name());
  if (!is_folder(folder_)) return;
  kit::WindowObject* current = nullptr;
  for (const std::string& name : names_in(folder_, false)) {
    if (!mask_matches(mask_, name)) continue;
    kit::WindowObject* item = file_list_->add(list_item(numbered(FILE_ITEM), name, -1));
    if (!current && equal_no_case(name, chosen)) current = item;
  }
  if (current) file_list_->make_current(current);
  redraw(*file_list_);
}

void C_SELECT_WINDOW::enter_file_name() {
  const std::string text = without_leading_blanks(file_name_->text());
  pending_path_.reset();
  // A typed name follows the save window's rule, so that a file saved can be opened by its name.
  const std::string name = text.substr(text.rfind('/') == std::string::npos ? 0 : text.rfind('/') + 1);
  if (extension_too_long(name)) {
    show_message(NAME_TOO_LONG, 0);
    return;
  }
  const fs::path typed(text);
  pending_path_ = normal_path(typed.is_absolute() ? typed : folder_ / typed).string();
  post_to_self(select_event::apply_path);
}

void C_SELECT_WINDOW::choose_file(kit::WindowObject& item, int code) {
  // The name follows the highlight, whether a click or a key moved it.
  if (code == kit::event_code::select || code == kit::event_code::mouse_release ||
      code == kit::event_code::made_current) {
    file_name_->set_text(item.text());
    if (!show_description()) {
      last_error.set(ERROR_CATEGORY_FILE, UNKNOWN_FILE_KIND);
      last_error.show();
    }
  } else if (code == kit::event_code::double_click) {
    post_to_self(kit::event_code::ok);
  }
}

void C_SELECT_WINDOW::open_folder(const kit::WindowObject& item) {
  // The path is the steps from the root down to the item, each at its depth.
  std::vector<std::string> steps;
  for (const auto& entry : folder_list_->children()) {
    const auto depth = static_cast<std::size_t>(std::max(0L, entry->value()));
    const std::string text = entry->text();
    steps.resize(depth);
    steps.push_back(text.substr(std::min(depth, text.size())));
    if (entry.get() == &item) break;
  }
  fs::path path;
  for (const std::string& step : steps) path /= step;
  pending_path_ = path.string();
  post_to_self(select_event::apply_path);
}

int C_SELECT_WINDOW::choose_drive(const kit::WindowObject& item) {
  const char letter = item.name().back();
  if (letter == drive_) return 0;
  if (change_drive(letter)) {
    pending_path_.reset();
    post_to_self(select_event::apply_path);
    return 0;
  }
  pending_drive_ = drive_;
  post_to_self(select_event::show_drive);
  return -1;
}

void C_SELECT_WINDOW::choose_filter(const kit::WindowObject& item) {
  mask_ = filter_mask(item.name());
  file_name_->set_text(mask_);
  show_description();
  empty(*file_list_);
  fill_file_list();
}

void C_SELECT_WINDOW::list_files_of_type(char letter) {
  kit::WindowObject* filter = filter_list_->find(std::string(FILTER_ITEM) + letter);
  if (!filter) return;
  filter_list_->make_current(filter);
  mask_ = filter_mask(filter->name());
  empty(*file_list_);
  fill_file_list();
}

int C_SELECT_WINDOW::child_hook(kit::WindowObject& object, const kit::Event&, int code) {
  if (&object == file_name_) {
    if (code == kit::event_code::select) enter_file_name();
    return 0;
  }
  // A combo box tells of a choice itself: the choice is its current entry.
  kit::WindowObject* item = &object;
  if (object.class_id() == kit::class_id::combo_box && code == kit::event_code::select) item = object.current();
  if (!item) return 0;
  const std::string& name = item->name();
  if (starts_with(name, FILE_ITEM)) {
    choose_file(*item, code);
  } else if (starts_with(name, FOLDER_ITEM)) {
    // Enter or a double click; in these lists a click alone only selects.
    if (code == kit::event_code::select || code == kit::event_code::double_click) open_folder(*item);
  } else if (starts_with(name, DRIVE_ITEM)) {
    if (code == kit::event_code::select) return choose_drive(*item);
  } else if (starts_with(name, FILTER_ITEM)) {
    if (code == kit::event_code::select) choose_filter(*item);
  }
  return 0;
}

int C_SELECT_WINDOW::event(const kit::Event& event) {
  switch (event.type) {
    case kit::event_code::create:
      create();
      break;
    case select_event::apply_path:
      apply_path();
      break;
    case select_event::show_drive:
      show_drive();
      break;
    case kit::event_code::cancel:
      post_to_self(kit::event_code::close_window);
      return 0;
    case HELP_COMMAND:
      C_HELP_CONTEXT::open(window_help_topic(name()));
      break;
    default:
      break;
  }
  return kit::Window::event(event);
}
