#include "kit/store/object_class.h"

#include <algorithm>
#include <array>

namespace kit {

namespace {
constexpr std::array<ObjectClass, 26> classes{{
    {"window", class_id::window},
    {"title", class_id::title},
    {"group", class_id::group},
    {"integer", class_id::integer},
    {"real", class_id::real},
    {"big_number", class_id::big_number},
    {"string", class_id::string},
    {"time", class_id::time},
    {"prompt", class_id::prompt},
    {"button", class_id::button},
    {"check_box", class_id::button},
    {"radio_button", class_id::button},
    {"combo_box", class_id::combo_box},
    {"spin_control", class_id::spin_control},
    {"scroll_bar", class_id::scroll_bar},
    {"table", class_id::table},
    {"table_record", class_id::table_record},
    {"table_header", class_id::table_header},
    {"menu_bar", class_id::menu_bar},
    {"popup_menu", class_id::popup_menu},
    {"popup_item", class_id::popup_item},
    {"vt_list", class_id::vt_list},
    {"text", class_id::text},
    {"icon", class_id::icon},
    {"UIW_TABLE", class_id::system_table},
    {"UIW_SCROLL_BAR", class_id::system_scroll_bar},
}};
}  // namespace

const ObjectClass* find_object_class(std::string_view name) {
  for (const auto& c : classes)
    if (c.name == name) return &c;
  return nullptr;
}

bool is_program_class_name(std::string_view name) {
  if (name.empty() || name.front() < 'A' || name.front() > 'Z') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

}  // namespace kit
