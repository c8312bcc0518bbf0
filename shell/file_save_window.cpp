#include "shell/file_save_window.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <string>

#include "codeplug/file_header.h"
#include "codeplug/file_stores.h"
#include "codeplug/file_stream.h"
#include "codeplug/text_codec.h"
#include "codeplug/window_table.h"
#include "kit/store/object_class.h"
#include "services/c_error.h"
#include "services/fatal_error.h"
#include "services/messages.h"
#include "shell/file_paths.h"
#include "shell/file_window_rules.h"
#include "shell/loaded_data.h"
#include "shell/main_window.h"
#include "shell/program_state.h"

namespace {

constexpr int OLD_FORMAT_QUESTION = 5;
constexpr int OPEN_WINDOW_QUESTION = 6;
constexpr int OVERWRITE_QUESTION = 7;
constexpr int EXTENSION_QUESTION = 120;
constexpr int NOTHING_TO_SAVE = 125;
constexpr int NAME_TOO_LONG = 128;
constexpr int PERSONALITY_CONVENTIONAL = 159;
constexpr int DESCRIPTION_NOT_KEPT = 916;
constexpr std::string_view FORMAT_ITEM = "WFI_FILE_FORMAT";

enum FORMAT : int { OLD_NETWORK = 0, NETWORK = 1, PERSONALITY = 2, RADIO_IMAGE = 3 };

struct FORMAT_DEF {
  char letter;            // of the item WFI_FILE_FORMAT_ + letter
  std::string_view extension;
  FILE_KIND kind;
  char filter;            // the files listed: WFB_FILTER_ + filter
};

constexpr std::array<FORMAT_DEF, 4> formats{{
    {'O', "net", FILE_KIND_OLD_NETWORK, 'N'},
    {'N', "net", FILE_KIND_NETWORK, 'N'},
    {'P', "per", FILE_KIND_PERSONALITY, 'P'},
    {'R', "rad", FILE_KIND_RADIO_IMAGE, 'R'},
}};

// The format of an item's name; -1 for a name of none.
int format_of(std::string_view name) {
  if (name.size() != FORMAT_ITEM.size() + 2 || name.substr(0, FORMAT_ITEM.size()) != FORMAT_ITEM ||
      name[FORMAT_ITEM.size()] != '_')
    return -1;
  for (std::size_t i = 0; i < formats.size(); ++i)
    if (formats[i].letter == name.back()) return static_cast<int>(i);
  return -1;
}

// Whether a name ends in "." + extension, in any case.
bool has_extension(const std::string& name, std::string_view extension) {
  const std::string actual = std::filesystem::path(name).extension().string();
  return actual.size() == extension.size() + 1 &&
         std::equal(extension.begin(), extension.end(), actual.begin() + 1, [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

void set_selectable(kit::WindowObject& object, bool selectable) {
  if (selectable)
    object.clear_flags(kit::flag::not_selectable);
  else
    object.set_flags(kit::flag::not_selectable);
  object.flags_changed();
  object.event(kit::Event{.type = kit::event_code::redraw, .target = &object});
}

void remove_item(kit::WindowObject& list, const LIST_ITEM_CUT& cut) {
  kit::WindowObject* item = list.find(cut.name);
  if (!item) fatal_error("SELECT", cut.fatal_line);
  list.destroy(item);
}

}  // namespace

C_FILE_SAVE_WINDOW::C_FILE_SAVE_WINDOW(int command_id)
    : C_SELECT_WINDOW(std::string(find_window_by_id(command_id)->name)) {
  if (creation_failed) return;
  const FILE_WINDOW_RULES& rules = file_window_rules();
  // A data window not yet confirmed is saved as it shows its values.
  if (rules.save_asks_for_window_kind != 0 && window_of_kind_changed(rules.save_asks_for_window_kind) &&
      !show_message_titled(0, OPEN_WINDOW_QUESTION, 1)) {
    creation_failed = true;
    return;
  }
  format_list_ = find("WFI_FILE_FORMAT");
  if (!format_list_) fatal_error("SELECT", 1838);
  for (const LIST_ITEM_CUT& cut : rules.removed_formats) remove_item(*format_list_, cut);
  if (current_codeplug().codeplug_version() > rules.old_network_format_up_to)
    remove_item(*format_list_, rules.old_network_format);
  if (!format_list_->current() && format_list_->first_child())
    format_list_->make_current(format_list_->first_child());
}

bool C_FILE_SAVE_WINDOW::data_to_save(int) {
  const CODEPLUG_FLAGS& flags = current_codeplug().state_flags;
  if (flags.personality_loaded || flags.network_loaded) return true;
  show_message(NOTHING_TO_SAVE, 0);
  return false;
}

void C_FILE_SAVE_WINDOW::enable_field(std::string_view name, bool enable) {
  kit::WindowObject* field = find(name);
  if (!field) fatal_error("SELECT", 2222);
  set_selectable(*field, enable);
  if (field->class_id() == kit::class_id::group)
    for (const auto& child : field->children()) set_selectable(*child, enable);
}

int C_FILE_SAVE_WINDOW::format() const {
  const kit::WindowObject* item = format_list_->current();
  const int chosen = item ? format_of(item->name()) : -1;
  if (chosen < 0) fatal_error("SELECT", 1924);
  return chosen;
}

void C_FILE_SAVE_WINDOW::choose_format(const kit::WindowObject& item) {
  const int chosen = format_of(item.name());
  if (chosen < 0) return;
  // The old network format keeps no description.
  enable_field("WFI_DESCRIPTION", chosen != OLD_NETWORK);
  const std::string& last = selected_file_name();
  if (chosen == OLD_NETWORK) {
    file_name_->set_text("");
  } else {
    const std::string_view extension = formats[static_cast<std::size_t>(chosen)].extension;
    file_name_->set_text(has_extension(last, extension) ? last : "*." + std::string(extension));
  }
  show_description();
  list_files_of_type(formats[static_cast<std::size_t>(chosen)].filter);
}

int C_FILE_SAVE_WINDOW::child_hook(kit::WindowObject& object, const kit::Event& event, int code) {
  if (code == kit::event_code::select) {
    // A combo box tells of a choice itself: the choice is its current entry.
    const kit::WindowObject* item = object.class_id() == kit::class_id::combo_box ? object.current() : &object;
    if (item && item->name().substr(0, FORMAT_ITEM.size()) == FORMAT_ITEM) choose_format(*item);
  }
  return C_SELECT_WINDOW::child_hook(object, event, code);
}

void C_FILE_SAVE_WINDOW::record_source(int chosen, const std::string& short_name) {
  C_MAIN_WINDOW* main = main_window;
  if (!main) return;
  switch (chosen) {
    case RADIO_IMAGE:
      main->set_all_sources(SOURCE_FILE, short_name);
      main->modified = 0;
      break;
    case PERSONALITY:
      main->set_personality_source(SOURCE_FILE, short_name, -1);
      main->modified = 0;
      break;
    default:
      main->set_network_source(SOURCE_FILE, short_name, -1);
      if (file_window_rules().network_file_clears_modified) main->modified = 0;
      break;
  }
}

void C_FILE_SAVE_WINDOW::save_file() {
  const int chosen = format();
  const FORMAT_DEF& def = formats[static_cast<std::size_t>(chosen)];
  C_CODEPLUG& current = current_codeplug();
  current.prepare();
  // The header keeps the description as the codeplug keeps its texts, a byte a
  // character; one a byte cannot hold is not changed unasked.
  const CODEPLUG_TEXT description = utf8_to_codeplug(description_->text());
  if (chosen != OLD_NETWORK && description.replaced) {
    show_message(DESCRIPTION_NOT_KEPT, 0, description.first_replaced);
    make_current(description_);
    return;
  }
  std::string path;
  if (!selected_path(path)) return;
  const std::string name = std::filesystem::path(path).filename().string();
  if (file_paths::extension_too_long(name)) {
    show_message(NAME_TOO_LONG, 0);
    return;
  }
  if (!has_extension(name, def.extension) && !show_message_titled(0, EXTENSION_QUESTION, 1)) return;
  if (file_exists(path) && !show_message_titled(0, OVERWRITE_QUESTION, 1)) return;
  if (chosen == OLD_NETWORK && !show_message_titled(0, OLD_FORMAT_QUESTION, 1)) return;
  // Network data is a trunked personality's.
  if ((chosen == OLD_NETWORK || chosen == NETWORK) && current.current_kind == CONVENTIONAL_KIND) {
    show_message_titled(0, PERSONALITY_CONVENTIONAL, 0);
    return;
  }

  backup_codeplug().assign(current);
  C_FILE_STREAM stream(path, FILE_OPEN::for_writing);
  // A file that cannot be made is reported with the stream's error, and the
  // window stays for another name or folder.
  int status = 1;
  if (stream.is_open()) {
    status = write_file_of_kind(def.kind, stream, current, description.bytes);
    if (status == 0) record_source(chosen, name);
  }
  if (status != 0) {
    last_error.show();
    return;
  }
  if (main_window) main_window->update_personality_display();
  post_to_self(kit::event_code::close_window);
}

int C_FILE_SAVE_WINDOW::event(const kit::Event& event) {
  if (event.type == kit::event_code::ok) save_file();
  return C_SELECT_WINDOW::event(event);
}
