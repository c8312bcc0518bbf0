#pragma once
// The window that shows codeplug fields for editing: it binds each field
// named WFI_ + a dictionary name to its record, routes the field events to
// the bindings, and on OK or Cancel copies its fields between current_codeplug
// and backup_codeplug.

#include <memory>
#include <string>
#include <vector>

#include "editor/base_window.h"
#include "editor/field_binding.h"

class C_MAIN_WINDOW_LINK;
struct WINDOW_DEF;

// The conventional personality window and the details window of one of its table's rows.
inline constexpr int CONVENTIONAL_PERSONALITY_WINDOW = 20012;
inline constexpr int CONV_DETAILS_WINDOW = 20107;

// Where the next data window opens: 0 to 9, each one a step further down and right.
int& data_window_cascade();

class C_DATA_WINDOW : public C_BASE_WINDOW {
 public:
  // The window of the window-table entry `window_id`, prepared.
  C_DATA_WINDOW(C_MAIN_WINDOW_LINK* main_window, int window_id);
  // The window alone, for a window that prepares itself.
  explicit C_DATA_WINDOW(int window_id);
  ~C_DATA_WINDOW() override;

  // 1 ready, 0 when the window could not be loaded (message 11).
  int prepare(C_MAIN_WINDOW_LINK* main_window, int window_id);
  // Puts a spin field of the record's kind, in a spin control of the same
  // name, in place of the spin control WFI_ + name: 1 replaced, 0 left alone.
  int add_spin_field(const std::string& name);
  void bind_fields();
  // OK (accept) or Cancel: validates the window's unlocked fields and, when all
  // are valid, copies them and asks the main window to close this one.
  void finish(bool accept);
  void copy_fields(bool accept);
  // When a field of the window still shows an entry it refused, gives that
  // field the keyboard and answers true: the window cannot be confirmed yet.
  bool return_to_refused_entry();
  // Removes and deletes each child of these names that is present.
  void remove_fields(const std::vector<std::string>& names);

  int event(const kit::Event& event) override;
  int child_hook(kit::WindowObject&, const kit::Event&, int) override { return 0; }
  bool view_only() const override { return view_only_; }

  // Whether the window holds a change not yet confirmed with OK: its values
  // are in current_codeplug, and Cancel puts them back.
  bool modified() const { return modified_; }
  // A change the window did not make itself is now its own to confirm or
  // throw away (a row its details window took).
  void mark_modified() { modified_ = true; }
  const std::string& table_field_name() const { return table_field_name_; }
  C_MAIN_WINDOW_LINK* main_window() const { return main_window_; }

 protected:
  // OK took the window's change: the main window learns that the data changed.
  virtual void change_taken();
  // The binding of a bound record, displayed at once; nullptr when there is none for its kind.
  virtual std::unique_ptr<C_FIELD_BINDING> make_field_binding(FIELD_DEF& record);
  int window_id() const { return window_id_; }

 private:
  void place_in_cascade(const C_MAIN_WINDOW_LINK& main_window);
  void set_initial_focus();
  void unbind_fields();
  void redisplay_fields();
  WINDOW_DEF* entry() const;
  kit::WindowObject* table_field() const;
  bool is_personality_list() const;
  // OK and Cancel of the personality list, which work on the whole codeplug.
  void finish_personality_list(bool accept);

  int window_id_;
  C_MAIN_WINDOW_LINK* main_window_ = nullptr;
  bool view_only_ = false;
  bool modified_ = false;
  std::string table_field_name_;
  std::vector<FIELD_DEF*> bound_;
  std::vector<std::unique_ptr<C_FIELD_BINDING>> bindings_;
};
