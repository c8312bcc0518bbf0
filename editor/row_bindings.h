#pragma once
// Row bindings: the conventional-details window's fields each show one cell
// of the current row of the conventional channel table (record 62), the
// column being the record's link number.

#include <initializer_list>
#include <memory>
#include <string>

#include "editor/field_binding.h"

class C_CP_TABLE;

// The conventional channel table of current_codeplug and the current row of
// its table object; nullptr and -1 while the table is not on screen.
C_CP_TABLE* conventional_table();
int conventional_row();

class C_ROW_BINDING : public C_FIELD_BINDING {
 public:
  int handle_event(kit::WindowObject& object, const kit::Event& event, int code,
                   FIELD_DEF& record) override;

 protected:
  C_ROW_BINDING() = default;
  // Reads, checks and stores the entry; answers the cell's check result.
  virtual int enter(FIELD_DEF& record, int row) = 0;
  virtual bool is_entry(int code) const { return code == 1002 || code == 30013; }
  virtual bool has_range() const { return false; }
  virtual void show_range(FIELD_DEF&, int) {}
  // Whether a value is typed into the field (not chosen).
  virtual bool typed() const { return false; }
  // Stores `value` in the cell when `result` is accepted; otherwise a typed
  // entry stays to be corrected and a choice shows the cell again.
  int store(FIELD_DEF& record, int row, long value, int result, std::initializer_list<int> accepted);
  // The cell of the current row, 0 without one.
  static long cell(const FIELD_DEF& record, int row);
};

class C_ROW_BIND_INT : public C_ROW_BINDING {
 public:
  C_ROW_BIND_INT(FIELD_DEF& record, bool show);
  void display(FIELD_DEF& record) override;
  static std::string print_text(const FIELD_DEF& record, kit::WindowObject& window, int row);

 protected:
  int enter(FIELD_DEF& record, int row) override;
  bool has_range() const override { return true; }
  void show_range(FIELD_DEF& record, int row) override;
  bool typed() const override { return true; }
};

class C_ROW_BIND_FREQ : public C_ROW_BINDING {
 public:
  C_ROW_BIND_FREQ(FIELD_DEF& record, bool show);
  void display(FIELD_DEF& record) override;
  static std::string print_text(const FIELD_DEF& record, int row);

 protected:
  int enter(FIELD_DEF& record, int row) override;
  bool has_range() const override { return true; }
  void show_range(FIELD_DEF& record, int row) override;
  bool typed() const override { return true; }
};

class C_ROW_BIND_CHECK : public C_ROW_BINDING {
 public:
  C_ROW_BIND_CHECK(FIELD_DEF& record, bool show);
  void display(FIELD_DEF& record) override;
  static std::string print_text(const FIELD_DEF& record, int row);

 protected:
  int enter(FIELD_DEF& record, int row) override;
  bool is_entry(int code) const override { return code == 1002 || code == 1005 || code == 30013; }
};

class C_ROW_BIND_CHOICE : public C_ROW_BINDING {
 public:
  C_ROW_BIND_CHOICE(FIELD_DEF& record, bool show);
  void display(FIELD_DEF& record) override;
  static std::string print_text(const FIELD_DEF& record, kit::WindowObject& window, int row);

 protected:
  int enter(FIELD_DEF& record, int row) override;
};

// The row binding of the record's kind, displayed at once; nullptr for a
// kind without one.
std::unique_ptr<C_FIELD_BINDING> make_row_binding(FIELD_DEF& record);
