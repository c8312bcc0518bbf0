#pragma once
// The two data windows with behaviour of their own: the details of one row of
// the conventional channel table, and the MPT network window, which drops its
// RSSI level fields for codeplugs above version 5.

#include <memory>

#include "editor/data_window.h"

inline constexpr int MPT_NETWORK_WINDOW = 20014;

class C_CONV_DETAILS_WINDOW : public C_DATA_WINDOW {
 public:
  // Prepared for the current row of the conventional channel table.
  C_CONV_DETAILS_WINDOW(C_MAIN_WINDOW_LINK* main_window, int window_id);

  // Makes the window and, when it is ready, centres it, adds it to the kit's
  // window manager as a modal window and makes its first field current;
  // nullptr when it could not be loaded.
  static C_CONV_DETAILS_WINDOW* open(C_MAIN_WINDOW_LINK* main_window, int window_id = CONV_DETAILS_WINDOW);

  void bind_row_fields();
  // OK (accept) checks the table and closes, its changes handed to the
  // conventional personality window; Cancel puts back what they replaced.
  void finish(bool accept);
  int event(const kit::Event& event) override;

  // The row edited, kept from the opening.
  int row() const { return row_; }

 protected:
  std::unique_ptr<C_FIELD_BINDING> make_field_binding(FIELD_DEF& record) override;
  // The row taken is the conventional personality window's change: its OK
  // confirms it, its Cancel throws it away.
  void keep_changes() override;
  // The channel table is valid.
  bool fields_valid(const std::vector<int>* touched = nullptr) override;

 private:
  void set_first_focus();
  int row_;
};

class C_MPT_NETWORK_WINDOW : public C_DATA_WINDOW {
 public:
  C_MPT_NETWORK_WINDOW(C_MAIN_WINDOW_LINK* main_window, int window_id = MPT_NETWORK_WINDOW)
      : C_DATA_WINDOW(main_window, window_id) {}
  int event(const kit::Event& event) override;
};
