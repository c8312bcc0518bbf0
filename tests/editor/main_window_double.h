/*
 * A test double for C_MAIN_WINDOW_LINK. Each override either counts its calls or records its
 * arguments in a public field, so a test can check how often, and with what, a window under test
 * called the main window. reset() clears every record between cases but keeps area_.
 */
#pragma once
// The main window as the editor's windows see it, recording each call.

#include <string>
#include <string_view>
#include <vector>

#include "editor/main_window_link.h"
#include "kit/ui/window_object.h"

class MAIN_WINDOW_DOUBLE : public C_MAIN_WINDOW_LINK {
 public:
  kit::Region area() const override { return area_; }
  void update_personality_display() override { ++display_updates; }
  void close_other_windows() override { ++others_closed; }
  void keep_open_changes() override { ++changes_kept; }
  void save_source_table() override { ++sources_saved; }
  void restore_source_table() override { ++sources_restored; }
  void discard_source_table() override { ++sources_discarded; }
  void remove_source_entry(int row) override { removed_entries.push_back(row); }
  void enable_personality_delete(bool enable) override { delete_enabled.push_back(enable); }
  void add_window_menu_item(std::string_view title, long id) override {
    window_menu.push_back({std::string(title), id});
  }
  void remove_window_menu_item(long id) override {
    // Drops every item with this id, so one id added twice goes at once; an id never added leaves
    // the menu as it was.
    std::erase_if(window_menu, [id](const MENU_ITEM& item) { return item.id == id; });
  }

  // An item of the Window menu.
  struct MENU_ITEM {
    std::string title;
    long id = 0;
    // The defaulted comparison lets a test compare the whole window_menu with one EXPECT_EQ.
    bool operator==(const MENU_ITEM&) const = default;
  };

  void reset() {
    // area_ is left as it is, so a test that changes it must set it back itself.
    display_updates = others_closed = changes_kept = sources_saved = sources_restored = sources_discarded = 0;
    removed_entries.clear();
    delete_enabled.clear();
    window_menu.clear();
  }

  // Sized in the kit's cells, so it follows whatever cell size the kit reports.
  kit::Region area_{0, 0, 400 * kit::cell_width() - 1, 200 * kit::cell_height() - 1};
  int display_updates = 0;
  int others_closed = 0;
  int changes_kept = 0;
  int sources_saved = 0;
  int sources_restored = 0;
  int sources_discarded = 0;
  std::vector<int> removed_entries;
  std::vector<bool> delete_enabled;
  std::vector<MENU_ITEM> window_menu;
};
