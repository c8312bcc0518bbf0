#pragma once
// How the kit's field events reach the bindings, and the small services the
// bindings and windows share: range prompts, enabling, focus and commit posts.

#include <string_view>

namespace kit {
struct Event;
class WindowObject;
}  // namespace kit
struct FIELD_DEF;

// Events the field editor posts and handles.
namespace edit_event {
inline constexpr int modified = 30000;
inline constexpr int redisplay_all = 30008;
inline constexpr int table_refresh = 30009;
inline constexpr int redraw_shortform = 30011;
inline constexpr int close_active = 30012;
inline constexpr int commit_field = 30013;
inline constexpr int focus_field = 30014;
inline constexpr int redraw_group = 30015;
inline constexpr int add_row = 30016;
inline constexpr int delete_row = 30017;
inline constexpr int button_release = 30018;
inline constexpr int ok = 30026;
inline constexpr int cancel = 30027;
inline constexpr int show_range = 30032;
}  // namespace edit_event

// The user function the window file names on every field: hands the event to
// the binding of the field's record, or to the enclosing window's child_hook.
int callback(kit::WindowObject& object, const kit::Event& event, int code);

// Registers the editor's user functions and classes with the kit.
void install_editor();

// Puts the three texts into WFP_MIN, WFP_MAX and WFP_STEP of the object's
// window, each after its word from the message table.
void show_field_range(kit::WindowObject& object, std::string_view min, std::string_view max,
                      std::string_view step);
// Makes the on-screen field of that record selectable or not.
void enable_field(int field, bool enable);
// Posts 30013 with the record's number to the record's window.
void post_field_commit(const FIELD_DEF& record);
// Takes the record's field at once, as 30013 does: a field left is taken
// before anything after its leave runs (the next field's entry and what that
// redisplays).
void commit_field(FIELD_DEF& record);
// Gives `object` the keyboard, making it current all the way up its window.
void give_keyboard(kit::WindowObject& object);
// Posts 30014 with the record's number, unless its field is current already.
void post_field_focus(const FIELD_DEF& record);
// Posts `type` with `code` to the window of `object`.
void post_to_window(const kit::WindowObject& object, int type, int code = 0);
// Posts `type` to `target`.
void post_to(kit::WindowObject* target, int type);
// Posts `type` to the main window.
void post_to_main_window(int type);
