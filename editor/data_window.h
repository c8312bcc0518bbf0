#pragma once
// The window that shows codeplug fields for editing: it binds each field
// named WFI_ + a dictionary name to its record, routes the field events to
// the bindings, and keeps what its edits change in current_codeplug (the
// values reset with them included) until OK confirms it into backup_codeplug
// or Cancel puts back what it replaced. Other windows' changes, to the same
// data too, stay theirs.

#include <memory>
#include <string>
#include <vector>

#include "codeplug/change_log.h"
#include "editor/base_window.h"
#include "editor/field_binding.h"

class C_CODEPLUG;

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
  // OK (accept) validates the window's unlocked fields and, when all are
  // valid, confirms its changes; Cancel puts back what they replaced and
  // validates the fields then (when one is invalid the changes stay). Done,
  // the main window closes this one.
  void finish(bool accept);
  // OK: the window's changes are confirmed; Cancel: they are undone.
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
  bool modified() const { return !changes_.empty(); }
  // What the window changed and has not confirmed.
  C_CHANGE_LOG& changes() { return changes_; }
  // The record's field and binding in this window become the record's own
  // (several windows may show one record; the one in use answers for it).
  void claim(FIELD_DEF& record);
  void claim_all();
  // The personality list keeps the whole codeplug before its first change to the list.
  void keep_before_list_change();
  const std::string& table_field_name() const { return table_field_name_; }
  C_MAIN_WINDOW_LINK* main_window() const { return main_window_; }

 protected:
  // OK took the window's change: the main window learns that the data changed.
  virtual void change_taken();
  // OK: the window's changes are kept (confirmed into backup_codeplug).
  virtual void keep_changes();
  // Whether the window's fields hold valid values (each invalid one says so);
  // with `touched`, only those whose items these fields' are.
  virtual bool fields_valid(const std::vector<int>* touched = nullptr);
  // Whether the window's data may change through an event of that type.
  static bool may_change_data(int type);
  // Whether the record's item is among the items of `fields`.
  static bool among(const FIELD_DEF& record, const std::vector<int>& fields);
  // The other open windows that show a field of `fields` show them again.
  void redisplay_others(const std::vector<int>& fields);
  // Puts back what the window's changes replaced; `checked`, only when the
  // fields are valid then (false: the changes stay).
  bool undo_changes(bool checked);
  // The binding of a bound record, displayed at once; nullptr when there is none for its kind.
  virtual std::unique_ptr<C_FIELD_BINDING> make_field_binding(FIELD_DEF& record);
  int window_id() const { return window_id_; }

 private:
  void place_in_cascade(const C_MAIN_WINDOW_LINK& main_window);
  void set_initial_focus();
  void unbind_fields();
  void redisplay_fields();
  // This window's binding of the record, or nullptr.
  struct BOUND;
  BOUND* bound(const FIELD_DEF& record);
  WINDOW_DEF* entry() const;
  kit::WindowObject* table_field() const;
  bool is_personality_list() const;
  // OK and Cancel of the personality list, which work on the whole codeplug.
  void finish_personality_list(bool accept);

  int window_id_;
  C_MAIN_WINDOW_LINK* main_window_ = nullptr;
  bool view_only_ = false;
  std::string table_field_name_;
  struct BOUND {
    FIELD_DEF* record;
    kit::WindowObject* field;
    std::unique_ptr<C_FIELD_BINDING> binding;
  };
  std::vector<BOUND> bound_;
  C_CHANGE_LOG changes_;
  // The personality list's codeplug before its first added or deleted
  // personality, and how many changes it had made by then.
  std::unique_ptr<C_CODEPLUG> list_kept_;
  std::size_t list_kept_at_ = 0;
};

// The data window showing `object`, or nullptr.
C_DATA_WINDOW* data_window_of(kit::WindowObject& object);
