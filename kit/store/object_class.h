#pragma once
// Object classes of the window file and the numeric class ids the system tests.

#include <string_view>

namespace kit {

namespace class_id {
inline constexpr int title = -5;
inline constexpr int button = 2;  // also check box and radio button
inline constexpr int integer = 6;
inline constexpr int prompt = 11;
inline constexpr int real = 12;
inline constexpr int string = 13;
inline constexpr int time = 16;
inline constexpr int group = 23;
inline constexpr int big_number = 24;
inline constexpr int scroll_bar = 1005;
inline constexpr int window = 1007;
inline constexpr int combo_box = 1008;
inline constexpr int menu_bar = 1009;
inline constexpr int popup_menu = 1010;
inline constexpr int popup_item = 1011;
inline constexpr int vt_list = 1012;
inline constexpr int table = 1013;
inline constexpr int table_record = 1014;
inline constexpr int text = 1015;
inline constexpr int icon = 1016;
inline constexpr int spin_control = 1017;
inline constexpr int table_header = 1023;
inline constexpr int system_table = 3500;       // registered as "UIW_TABLE"
inline constexpr int system_scroll_bar = 3501;  // registered as "UIW_SCROLL_BAR"
}  // namespace class_id

// The kit's class names a window file may use, each with its id. Check box
// and radio button share the button's id; the kit tells them apart by name.
// Besides these a file may name a class of the program (upper case, such as
// "UIW_TABLE"), which the program registers with the kit.
struct ObjectClass {
  std::string_view name;
  int id;
};

// Returns nullptr for a name the kit does not know.
const ObjectClass* find_object_class(std::string_view name);

// Whether `name` can be a program's class: upper-case letters, digits and
// underscores, starting with a letter.
bool is_program_class_name(std::string_view name);

}  // namespace kit
