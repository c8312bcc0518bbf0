#pragma once
// One binding class per field kind: each shows its item in the kit field in
// the kind's format, takes the entry back in item units through the item's
// check, shows the range while the field is current, and prints without a window.

#include <initializer_list>
#include <memory>
#include <string>

#include "editor/field_binding.h"

// The flow every kind shares: entry, leave, range and the change callback;
// each kind says how it enters a value and shows its range.
class C_ITEM_BINDING : public C_FIELD_BINDING {
 public:
  int handle_event(kit::WindowObject& object, const kit::Event& event, int code,
                   FIELD_DEF& record) override;

 protected:
  // Reads, checks and stores the entry; answers the item's check result.
  virtual int enter(FIELD_DEF& record, int code) = 0;
  virtual bool is_entry(int code) const { return code == 1002 || code == 30013; }
  virtual bool is_range_event(int code) const { return code == -204; }
  // Kinds with a range display show it while current and empty it on leaving.
  virtual bool has_range() const { return false; }
  virtual void show_range(FIELD_DEF&) {}
  // After an entry through 30013 with this result.
  virtual void after_commit(FIELD_DEF&, int) {}
  virtual bool commits_on_leave() const { return true; }
  // The object a value is typed into; nullptr for kinds that are chosen, not typed.
  virtual kit::WindowObject* typed_object(FIELD_DEF&) const { return nullptr; }

  // Stores `value` when `result` is one of the accepted; otherwise refuses
  // the entry. Answers `result`.
  int store(FIELD_DEF& record, long value, int result, std::initializer_list<int> accepted);
  // A refused entry: typed text stays to be corrected; a choice shows the stored value again.
  void refuse(FIELD_DEF& record);
};

class C_BIND_INT : public C_ITEM_BINDING {
 public:
  C_BIND_INT(FIELD_DEF& record, bool show);
  void display(FIELD_DEF& record) override;
  static std::string print_text(const FIELD_DEF& record);

 protected:
  int enter(FIELD_DEF& record, int code) override;
  bool is_range_event(int code) const override { return code == -204 || code == 30032; }
  bool has_range() const override { return true; }
  void show_range(FIELD_DEF& record) override;
  void after_commit(FIELD_DEF& record, int result) override;
  kit::WindowObject* typed_object(FIELD_DEF& record) const override;

 private:
  int offset_;
  bool minimum_one_;  // a minimum of 0 is shown as 1
};

class C_BIND_STRING : public C_ITEM_BINDING {
 public:
  C_BIND_STRING(FIELD_DEF& record, bool show);
  void display(FIELD_DEF& record) override;
  static std::string print_text(const FIELD_DEF& record);

 protected:
  int enter(FIELD_DEF& record, int code) override;
  kit::WindowObject* typed_object(FIELD_DEF& record) const override { return record.field_object; }
};

class C_BIND_FREQ : public C_ITEM_BINDING {
 public:
  C_BIND_FREQ(FIELD_DEF& record, bool show);
  void display(FIELD_DEF& record) override;
  static std::string print_text(const FIELD_DEF& record);

 protected:
  int enter(FIELD_DEF& record, int code) override;
  kit::WindowObject* typed_object(FIELD_DEF& record) const override { return record.field_object; }
  bool has_range() const override { return true; }
  void show_range(FIELD_DEF& record) override;
};

class C_BIND_CHECK : public C_ITEM_BINDING {
 public:
  C_BIND_CHECK(FIELD_DEF& record, bool show);
  void display(FIELD_DEF& record) override;
  static std::string print_text(const FIELD_DEF& record);

 protected:
  int enter(FIELD_DEF& record, int code) override;
  bool is_entry(int code) const override { return code == 1002 || code == 1005 || code == 30013; }

 private:
  bool shared_;  // shares its item with the value field it enables
};

class C_BIND_RADIO : public C_ITEM_BINDING {
 public:
  C_BIND_RADIO(FIELD_DEF& record, bool show);
  void display(FIELD_DEF& record) override;
  // The caption of the value's button inside the record's group of `window`.
  static std::string print_text(const FIELD_DEF& record, kit::WindowObject& window);

 protected:
  int enter(FIELD_DEF& record, int code) override;
  bool is_entry(int code) const override { return code == 1002 || code == 1005 || code == 30013; }
  bool commits_on_leave() const override { return false; }
};

class C_BIND_CHOICE : public C_ITEM_BINDING {
 public:
  C_BIND_CHOICE(FIELD_DEF& record, bool show);
  void display(FIELD_DEF& record) override;
  static std::string print_text(const FIELD_DEF& record, kit::WindowObject& window);

 protected:
  int enter(FIELD_DEF& record, int code) override;
};

class C_BIND_TIME : public C_ITEM_BINDING {
 public:
  C_BIND_TIME(FIELD_DEF& record, bool show);
  void display(FIELD_DEF& record) override;
  static std::string print_text(const FIELD_DEF& record);

 protected:
  int enter(FIELD_DEF& record, int code) override;
  bool has_range() const override { return true; }
  void show_range(FIELD_DEF& record) override;
  kit::WindowObject* typed_object(FIELD_DEF& record) const override;

 private:
  bool zero_not_allowed_;
};

class C_BIND_BYTE : public C_ITEM_BINDING {
 public:
  C_BIND_BYTE(FIELD_DEF& record, int radix, bool show);
  void display(FIELD_DEF& record) override;
  static std::string print_text(const FIELD_DEF& record, int radix);

 protected:
  int enter(FIELD_DEF& record, int code) override;
  bool has_range() const override { return true; }
  void show_range(FIELD_DEF& record) override;
  kit::WindowObject* typed_object(FIELD_DEF& record) const override { return record.field_object; }

 private:
  int radix_;
  int width_;
};

// Shows a number computed from other items; takes no entry.
class C_BIND_SUM : public C_FIELD_BINDING {
 public:
  C_BIND_SUM(FIELD_DEF& record, bool show);
  int handle_event(kit::WindowObject&, const kit::Event&, int, FIELD_DEF&) override { return 0; }
  void display(FIELD_DEF& record) override;
  static std::string print_text(const FIELD_DEF& record);
  // The number shown for the record.
  static long sum(const FIELD_DEF& record);
};

class C_BIND_FIXED_POINT : public C_ITEM_BINDING {
 public:
  C_BIND_FIXED_POINT(FIELD_DEF& record, bool show);
  void display(FIELD_DEF& record) override;
  static std::string print_text(const FIELD_DEF& record);

 protected:
  int enter(FIELD_DEF& record, int code) override;
  bool has_range() const override { return true; }
  void show_range(FIELD_DEF& record) override;
  kit::WindowObject* typed_object(FIELD_DEF& record) const override;

 private:
  int divisor_;
};

// The external alarm: one group of buttons 0, 1, 2 over the enable and mode items.
class C_BIND_ALARM : public C_ITEM_BINDING {
 public:
  C_BIND_ALARM(FIELD_DEF& record, bool show);
  void display(FIELD_DEF& record) override;
  static std::string print_text(const FIELD_DEF& record, kit::WindowObject& window);
  // 0 off, 1 alarm mode 1, 2 alarm mode 2, from the items of current_codeplug.
  static long alarm_value();

 protected:
  int enter(FIELD_DEF& record, int code) override;
};

// The binding of the record's kind, displayed at once; nullptr for a kind
// without one here.
std::unique_ptr<C_FIELD_BINDING> make_binding(FIELD_DEF& record);
