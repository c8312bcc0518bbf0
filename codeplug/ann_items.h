#pragma once
// The ANN numbering scheme over the stored MPT1327 numbering of a unit: a
// radio is a prefix, a fleet, a mini-fleet and a unit number; a talk group a
// prefix, a fleet, a mini-fleet and a group number. Nothing here is stored:
// every value is computed from, and written into, the trunked personality
// that the codeplug's context designates (not the section holding the item).
//
// With F = 2 x OWN_FLEET_INDIVIDUAL_NUMBER - 4000 and G likewise of
// OWN_FLEET_GROUP_NUMBER, a fleet a of type 1 with mini-fleet d stores
// F = 80a + 22d - 152 and G = 80a + 4d + 42; type 2 F = 80a + 2, G = 80a + 72;
// type 3 F = 800a + 2, G = 800a + 702.

#include <memory>
#include <span>

#include "codeplug/c_code.h"
#include "codeplug/field_ids.h"
#include "codeplug/item_spec.h"

class C_TBL_OWN_GROUP;

// The class of ANN fleet number n under the network's FPP and MEP: 3 below
// FPP, 2 from 10 x FPP to 99 - 10 x MEP, 1 from 100 - 10 x MEP to 99, else 0.
int ann_number_class(CODEPLUG_CONTEXT* owner, long n);
// The unit's fleet type from its highest unit and group numbers and its two
// dial flags: 1, 2 or 3, or 0 when they match none.
int ann_fleet_type(CODEPLUG_CONTEXT* owner);

// A stored own-group fleet cell as ANN fleet and mini-fleet; (0, 0) when it
// encodes none.
struct ANN_GROUP_FLEET {
  long fleet = 0;
  long mini = 0;
  bool operator==(const ANN_GROUP_FLEET&) const = default;
};
ANN_GROUP_FLEET ann_split_group_fleet(CODEPLUG_CONTEXT* owner, long stored);
// The stored fleet cell of ANN fleet and mini-fleet; a fleet of no class is a program fault.
long ann_join_group_fleet(CODEPLUG_CONTEXT* owner, long fleet, long mini);

// The root of the ANN items: no bytes, no value of its own. Copying takes the
// stored fields the item presents as they are, so a copy and back never
// re-encodes the numbering.
class C_ANN_CODE : public C_CODE {
 public:
  C_ANN_CODE(CODEPLUG_CONTEXT* owner, int id) : C_CODE(id, owner) {}

  long get_value() override;
  void set_value(long value) override;
  bool validate(int report) override;
  CHECK_RESULT check_value(long value, int report) override;
  void get_range(long& min, long& max, long& step, int report) override;
  void read(C_IMAGE_CURSOR& cursor) override;
  void write(C_IMAGE_CURSOR& cursor) override;
  void set_default() override;
  void clear() override;
  void copy_from(const C_CODE& other) override;
  int get_size(int flag) override;

 protected:
  // The stored fields the item shows.
  virtual std::span<const int> presented() const = 0;
  // A field of the designated personality, nullptr without one.
  C_CODE* field(int f) const;
  // Its value; a field the personality lacks counts as 0.
  long value_of(int f) const;
  void store(int f, long value) const;
};

// ANN_OWN_NO_PREFIX: OWN_PREFIX - 200, 0..127.
class C_ANN_OWN_NO_PREFIX : public C_ANN_CODE {
 public:
  explicit C_ANN_OWN_NO_PREFIX(CODEPLUG_CONTEXT* owner, int id = F_ANN_OWN_NO_PREFIX)
      : C_ANN_CODE(owner, id) {}
  long get_value() override;
  void set_value(long value) override;
  CHECK_RESULT check_value(long value, int report) override;
  void get_range(long& min, long& max, long& step, int report) override;

 protected:
  std::span<const int> presented() const override;
};

// ANN_FLEET_TYPE: the unit's fleet type, shown only; valid when it is not 0.
class C_ANN_FLEET_TYPE : public C_ANN_CODE {
 public:
  explicit C_ANN_FLEET_TYPE(CODEPLUG_CONTEXT* owner, int id = F_ANN_FLEET_TYPE)
      : C_ANN_CODE(owner, id) {}
  long get_value() override;
  bool validate(int report) override;
  CHECK_RESULT check_value(long value, int report) override;

 protected:
  std::span<const int> presented() const override;
};

// ANN_OWN_FLEET_NUMBER: setting it rewrites the whole numbering in the
// encoding of the new fleet's class; a change of class that moves the unit
// numbers out of range asks first (result 6).
class C_ANN_OWN_FLEET_NUMBER : public C_ANN_CODE {
 public:
  explicit C_ANN_OWN_FLEET_NUMBER(CODEPLUG_CONTEXT* owner, int id = F_ANN_OWN_FLEET_NUMBER)
      : C_ANN_CODE(owner, id) {}
  long get_value() override;
  void set_value(long value) override;
  CHECK_RESULT check_value(long value, int report) override;
  void get_range(long& min, long& max, long& step, int report) override;

 protected:
  std::span<const int> presented() const override;
};

// ANN_MINI_FLEET_NUMBER: 7..9; 7 on a unit whose fleet type is not 1.
class C_ANN_MINI_FLEET_NUMBER : public C_ANN_CODE {
 public:
  explicit C_ANN_MINI_FLEET_NUMBER(CODEPLUG_CONTEXT* owner, int id = F_ANN_MINI_FLEET_NUMBER)
      : C_ANN_CODE(owner, id) {}
  long get_value() override;
  void set_value(long value) override;
  CHECK_RESULT check_value(long value, int report) override;
  void get_range(long& min, long& max, long& step, int report) override;

 protected:
  std::span<const int> presented() const override;
};

// ANN_OWN_INDV_UNIT_NUMBER, ANN_LOWEST_CALLABLE_UNIT, ANN_HIGHEST_CALLABLE_UNIT:
// the unit numbers of the same role, in the range of the fleet type; the two
// callable limits bound each other. Any other field id is a program fault.
class C_ANN_UNIT_NUMBER : public C_ANN_CODE {
 public:
  C_ANN_UNIT_NUMBER(CODEPLUG_CONTEXT* owner, int id) : C_ANN_CODE(owner, id) {}
  long get_value() override;
  void set_value(long value) override;
  CHECK_RESULT check_value(long value, int report) override;
  void get_range(long& min, long& max, long& step, int report) override;

 protected:
  std::span<const int> presented() const override;

 private:
  // The stored unit number of this role; `line` names the caller in a fault.
  int stored_field(int line) const;
};

// The ANN presentation of an OWN_GROUP_NUMBERS table while the dialling plan
// is 4: columns callable, prefix, fleet, group number, mini-fleet and (shown
// only) fleet class over the four stored cells of each row, which it reads
// and writes. The table installs it with set_view.
class C_ANN_OWN_GROUPS : public C_CODE {
 public:
  C_ANN_OWN_GROUPS(CODEPLUG_CONTEXT* owner, C_TBL_OWN_GROUP& table)
      : C_CODE(F_ANN_OWN_GROUP_NUMBERS, owner), table_(table) {}

  long get_cell_value(int row, int col) override;
  void set_cell_value(long value, int row, int col) override;
  CHECK_RESULT check_cell_value(long value, int row, int col, int report) override;
  void get_cell_range(long& min, long& max, long& step, int row, int col, int report) override;
  int get_column_id(int col) override;
  // Callable, prefix, fleet, group number and mini-fleet; the fleet type
  // (column 5) is a value to show only.
  int get_column_count() override;

 private:
  long stored(int row, int col) const;
  void store(long value, int row, int col) const;
  ANN_GROUP_FLEET fleet_of(int row) const;

  C_TBL_OWN_GROUP& table_;
};

// An item maker for record descriptions: the ANN class with the entry's field number.
template <class T>
std::unique_ptr<C_CODE> make_ann_item(const ITEM_SPEC& spec, CODEPLUG_CONTEXT* owner) {
  return std::make_unique<T>(owner, spec.field);
}
