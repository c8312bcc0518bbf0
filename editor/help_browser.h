#pragma once
// The help and manual browsers: an index of the file's topic titles with a
// search field, and a topic view, inside the main window. The main window
// keeps both for the whole run: closing one only hides it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/help_window.h"

class C_MAIN_WINDOW_LINK;
namespace kit {
class ListBox;
class Timer;
}  // namespace kit

// The browsers' modes, which are also their window ids and menu ids.
inline constexpr int HELP_BROWSER = 20039;
inline constexpr int MANUAL_BROWSER = 20040;

// What the browser's buttons, list entries and timer tell it.
namespace help_event {
inline constexpr int show_typed = -2999;     // the view button in the index
inline constexpr int back_to_index = -2998;  // the view button in a topic
inline constexpr int close = -2997;          // the close button
inline constexpr int item_chosen =
    -2996;  // an entry clicked, double-clicked or entered; carries it
inline constexpr int item_opened = -2995;  // an entry double-clicked or entered
}  // namespace help_event

class C_HELP_BROWSER : public C_HELP_WINDOW {
 public:
  // `mode` is HELP_BROWSER or MANUAL_BROWSER. The file is read when the
  // browser first needs it and stays open for the browser's life (a file that
  // cannot be read gives an empty index).
  C_HELP_BROWSER(C_MAIN_WINDOW_LINK* main_window, int mode, const std::string& file_name);
  ~C_HELP_BROWSER() override;

  // Makes a browser that lives in `home` while it is not shown.
  static C_HELP_BROWSER* make(std::unique_ptr<kit::Window>& home, C_MAIN_WINDOW_LINK* main_window,
                              int mode, const std::string& file_name);

  void display_help(int context) override;
  // Also empties the index, which is read again when it is next shown.
  void set_storage(std::shared_ptr<const kit::Storage> storage) override;
  // The topic of that name, else the fallback's; with neither, the index.
  virtual void show_topic_by_name(std::string_view name, std::string_view fallback);
  // Help: selects the first title not below `text`; manual: only a title
  // equal to it. A title equal to it (any case) opens its topic.
  virtual void search(std::string_view text);

  int event(const kit::Event& event) override;

  int mode() const { return mode_; }
  // Whether the window is in the main window.
  bool shown() const { return shown_; }
  bool showing_topic() const;
  kit::ListBox& topic_list() const { return *topic_list_; }
  kit::WindowObject& search_field() const { return *search_field_; }
  kit::WindowObject& view_button() const { return *left_button; }

 protected:
  std::vector<LINE> lines() const override;

 private:
  // The objects of one view and, while the other view shows, their keeper.
  struct VIEW {
    std::vector<LINE> lines;
    std::vector<std::unique_ptr<kit::WindowObject>> parked;
  };
  enum class SWITCH { none, to_topic, to_index };

  // The file, read now if it has not been yet.
  const kit::Storage* file();
  void fill_index();
  void show_index();
  // The index view's buttons and objects, with the index as it stands.
  void show_index_view();
  bool show_topic(int number);
  void show_window();
  void show_view(VIEW& shown, VIEW& hidden);
  // Selects the entry, makes it current and puts its title in the search field.
  void choose(kit::WindowObject& item);
  // The entry typing `text` leads to: in help the first title not below it,
  // in the manual the first that begins with it; nullptr when none does.
  kit::WindowObject* entry_for(std::string_view text);
  // Opens the entry the search field leads to.
  void open_typed();
  // The number of the topic of that name, 0 when there is none.
  int topic_number(std::string_view name);
  void switch_later(SWITCH to);
  void start_timer();
  void stop_timer();
  void closed();

  C_MAIN_WINDOW_LINK* main_window_;
  int mode_;
  std::string file_name_;
  bool file_read_ = false;
  bool shown_ = false;
  SWITCH pending_ = SWITCH::none;
  kit::WindowObject* search_field_ = nullptr;
  kit::ListBox* topic_list_ = nullptr;
  VIEW index_;
  VIEW topic_;
  std::unique_ptr<kit::Timer> timer_;
};
