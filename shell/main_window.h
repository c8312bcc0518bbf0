#pragma once
// The program's frame: the main window with the menu bar that starts every
// command, the status fields that say which radio and personality are loaded
// and where their data came from, the Window menu of the open windows, and the
// help and manual browsers. It receives every command of the system, keeps the
// loaded-data flags of current_codeplug and enables the menus from them.

#include <memory>
#include <string>
#include <string_view>

#include "editor/main_window_link.h"
#include "kit/ui/window.h"
#include "shell/source_table.h"

class C_HELP_BROWSER;
namespace kit {
class Timer;
}

// Events of the main window beyond the editor's.
namespace main_event {
inline constexpr int timer_tick = 70;
inline constexpr int cascade = 10009;
inline constexpr int space_used = 10020;
inline constexpr int next_personality = 10023;
inline constexpr int previous_personality = 10024;
inline constexpr int default_network = 10025;
inline constexpr int save_file = 20002;
inline constexpr int print = 20005;
inline constexpr int exit_program = 20006;
inline constexpr int help_index = 20036;
inline constexpr int help_on_window = 20038;
inline constexpr int context_help = 20039;
inline constexpr int manual = 20040;
inline constexpr int clear_data = 20050;
inline constexpr int scroll_left = 20080;
inline constexpr int scroll_right = 20081;
inline constexpr int write_all = 20103;
inline constexpr int write_both = 20106;
inline constexpr int radio_read_done = 30003;
inline constexpr int radio_read_failed = 30004;
inline constexpr int radio_write_done = 30005;
inline constexpr int radio_write_failed = 30006;
inline constexpr int show_window = 30019;
inline constexpr int delete_old_main_window = 30021;
inline constexpr int com_port = 30022;
inline constexpr int language = 30023;
inline constexpr int deferred_command = 30028;
inline constexpr int error_list = 30030;
inline constexpr int model_chosen = 30031;
}  // namespace main_event

class C_MAIN_WINDOW : public kit::Window, public C_MAIN_WINDOW_LINK {
 public:
  // Loads the window of that name from window_storage and becomes main_window;
  // `code` is the language's code. A window the file lacks stays empty
  // (message 10) and whole() is false.
  C_MAIN_WINDOW(std::string name, std::string_view code);
  ~C_MAIN_WINDOW() override;

  int event(const kit::Event& event) override;

  // Enables the menu items from the data loaded; `flag` treats network and
  // personality data as present (the error list passes 1 while it is open).
  void update_main_menu(int flag);
  // After every load: validates the data of `scope`, records its source and
  // shows it; the result of validate_loaded_data.
  int on_data_loaded(int scope, SOURCE_KIND kind, const std::string& name);
  // Nothing when the window has no object of that name.
  void enable_item(std::string_view name, bool enable);
  void remove_item(std::string_view name);

  kit::Region area() const override;
  void update_personality_display() override;
  // Closes every child window but the error lists; the browsers go back to
  // their keepers. The windows go once the current event is done.
  void close_other_windows() override;
  void keep_open_changes() override;
  void save_source_table() override { sources_.save(); }
  void restore_source_table() override { sources_.restore(); }
  void discard_source_table() override { sources_.discard_saved(); }
  void remove_source_entry(int number) override;
  void enable_personality_delete(bool enable) override;
  // The Window menu: an item per open window, known by the window's id.
  void add_window_menu_item(std::string_view title, long id) override;
  void remove_window_menu_item(long id) override;
  void remove_window_menu_item_by_name(std::string_view window_name);
  int window_menu_count() const;

  void show_model_number(std::string_view text);
  void show_serial_number(std::string_view text);
  void show_personality_number(std::string_view text);
  // Records where a personality's part came from; number -1 is the current
  // personality.
  void set_network_source(SOURCE_KIND kind, const std::string& name, int number);
  void set_personality_source(SOURCE_KIND kind, const std::string& name, int number);
  void set_all_sources(SOURCE_KIND kind, const std::string& name);
  const SOURCE_TABLE& sources() const { return sources_; }

  // Scrolls the active child window sideways: left when `up` is 1.
  void scroll_current_window(int up);
  // Removes the program-default item for good; always 0.
  int program_default_enabled();

  // The window factory: opens, or brings to the front, the window of a
  // command; the command, or the partner a pair was resolved to.
  int open_window_for_command(int command);
  // 1 when a tuning window may open now.
  int check_tuning_password(int command);

  // A language change: the new window takes over the old one's data state.
  void take_over(C_MAIN_WINDOW& old);

  // Whether the window was loaded whole from the window file.
  bool whole() const { return whole_; }
  C_HELP_BROWSER* help_browser() const;
  C_HELP_BROWSER* manual_browser() const;

  int modified = 0;  // a change was confirmed since the last load, save or clear
  // Whether the data changed since the last load, save or clear: a change
  // confirmed, or one a data window still open holds.
  bool data_changed() const;

 private:
  void find_objects();
  void make_timer();
  void commit_active_field();
  // A command that waited for the value being typed: a personality step or a window.
  void run_deferred(int command);
  void run_default_network();
  void change_personality(int step);
  // The data changed (30000): marked so, with its personalities present.
  void mark_changed();
  void show_help_on_window(bool with_field);
  void cascade_children();
  void show_space_used();
  void clear_all_data();
  void on_radio_read_done(int scope);
  void on_model_chosen(unsigned long flags);
  void change_com_port(int index);
  void change_language(const std::string& code);
  int close_active_window(const kit::Event& event);
  void update_sources_size();
  // The child window the user is working in, or the last one; nullptr when none.
  kit::Window* active_window() const;
  // The window the help is for: the active child, or the last child when the
  // menu bar is active.
  kit::Window* window_for_help() const;
  kit::WindowObject* field(std::string_view name) const;
  int kit_event(int type, const kit::Event& event);
  // An event the window does not run itself: a command opens its window, and
  // the kit's window handles the event.
  int pass_on(const kit::Event& event);

  bool whole_ = false;
  SOURCE_TABLE sources_;
  kit::Watched<kit::WindowObject> window_menu_;
  kit::Watched<kit::WindowObject> model_number_;
  kit::Watched<kit::WindowObject> serial_number_;
  kit::Watched<kit::WindowObject> network_source_;
  kit::Watched<kit::WindowObject> personality_source_;
  kit::Watched<kit::WindowObject> personality_number_;
  kit::Watched<kit::WindowObject> service_menu_;
  kit::Watched<kit::WindowObject> program_default_;
  // Each browser lives in its slot while it is not shown, and in this window
  // while it is.
  std::unique_ptr<kit::Window> help_home_;
  std::unique_ptr<kit::Window> manual_home_;
  kit::Watched<kit::Window> help_;
  kit::Watched<kit::Window> manual_;
  std::unique_ptr<kit::Timer> timer_;
};

// The program's one main window, set by its constructor; nullptr when none.
inline C_MAIN_WINDOW* main_window = nullptr;
