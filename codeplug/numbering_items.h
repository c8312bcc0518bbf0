#pragma once
// The numbering fields of a trunked personality's unit section and own-group
// list, and the two power levels of the radio options. Their ranges follow the
// dialling plan and the two/three-digit choices (or the other power level),
// found through the codeplug's context; a check that fails names the field
// to blame in the invalid-field list.

#include <memory>
#include <type_traits>

#include "codeplug/encoding_items.h"
#include "codeplug/field_ids.h"
#include "codeplug/item_spec.h"
#include "codeplug/range_items.h"

// NETWORK_DIALLING_PLAN: a new plan must leave the unit and group numbers valid.
class C_CODE_DIALLING_PLAN : public C_CODE_BYTE {
 public:
  explicit C_CODE_DIALLING_PLAN(CODEPLUG_CONTEXT* owner, int id = F_NETWORK_DIALLING_PLAN,
                                unsigned mask = 0xFF)
      : C_CODE_BYTE(owner, id, 0, 255, 1, mask) {}
  CHECK_RESULT check_value(long v, int report) override;
};

// A two/three-digit choice: changing it invalidates the numbers it governs,
// which the user may have reset to their defaults (result 6).
class C_CODE_DIGITS : public C_CODE_BYTE {
 public:
  CHECK_RESULT check_value(long v, int report) override;

 protected:
  C_CODE_DIGITS(CODEPLUG_CONTEXT* owner, int id, unsigned mask)
      : C_CODE_BYTE(owner, id, 0, 1, 1, mask) {}
  // Notes the fields the choice governs; resets them.
  virtual void note_dependants(int report) = 0;
  virtual void reset_dependants() = 0;
};

// TWO_THREE_DIGIT_INDIV_DIAL: governs the four unit numbers.
class C_CODE_INDIV_DIGITS : public C_CODE_DIGITS {
 public:
  explicit C_CODE_INDIV_DIGITS(CODEPLUG_CONTEXT* owner, int id = F_TWO_THREE_DIGIT_INDIV_DIAL,
                               unsigned mask = 0x02)
      : C_CODE_DIGITS(owner, id, mask) {}

 protected:
  void note_dependants(int report) override;
  void reset_dependants() override;
};

// TWO_THREE_DIGIT_GROUP_DIAL: governs HIGHEST_GROUP_NUMBER and the own groups.
class C_CODE_GROUP_DIGITS : public C_CODE_DIGITS {
 public:
  explicit C_CODE_GROUP_DIGITS(CODEPLUG_CONTEXT* owner, int id = F_TWO_THREE_DIGIT_GROUP_DIAL,
                               unsigned mask = 0x04)
      : C_CODE_DIGITS(owner, id, mask) {}

 protected:
  void note_dependants(int report) override;
  void reset_dependants() override;
};

// The four unit numbers: two or three digits by TWO_THREE_DIGIT_INDIV_DIAL,
// the top of each narrowed by a dialling plan of 0; the two callable limits
// bound each other.
class C_CODE_UNIT_NUMBER : public C_CODE_4RANGE {
 public:
  void get_range(long& min, long& max, long& step, int report) override;
  // 20 with two digits, 200 with three.
  void set_default() override;
  CHECK_RESULT check_value(long v, int report) override;

 protected:
  C_CODE_UNIT_NUMBER(CODEPLUG_CONTEXT* owner, int id, unsigned mask)
      : C_CODE_4RANGE(owner, id, 20, 79, 20, 89, 200, 799, 200, 899, 1, mask) {}
  // The field to blame for a value outside the range in force.
  virtual int blame(long v, long range_minimum) = 0;
  // The digits rule: the digit choice when v has the other number of digits,
  // else the dialling plan.
  bool digits_to_blame(long v);
};

class C_CODE_UNIT_NO : public C_CODE_UNIT_NUMBER {
 public:
  explicit C_CODE_UNIT_NO(CODEPLUG_CONTEXT* owner, int id = F_OWN_UNIT_NUMBER,
                          unsigned mask = 0xFFFF)
      : C_CODE_UNIT_NUMBER(owner, id, mask) {}

 protected:
  int blame(long v, long range_minimum) override;
};

class C_CODE_FLEET_HIGH_UNIT : public C_CODE_UNIT_NUMBER {
 public:
  explicit C_CODE_FLEET_HIGH_UNIT(CODEPLUG_CONTEXT* owner, int id = F_HIGHEST_UNIT_NUMB_IN_FLEET,
                                  unsigned mask = 0xFFFF)
      : C_CODE_UNIT_NUMBER(owner, id, mask) {}

 protected:
  int blame(long v, long range_minimum) override;
};

// At most HIGHEST_CALLABLE_UNIT_NUMB.
class C_CODE_CALLABLE_LOW : public C_CODE_UNIT_NUMBER {
 public:
  explicit C_CODE_CALLABLE_LOW(CODEPLUG_CONTEXT* owner, int id = F_LOWEST_CALLABLE_UNIT_NUMBER,
                               unsigned mask = 0xFFFF)
      : C_CODE_UNIT_NUMBER(owner, id, mask) {}
  void get_range(long& min, long& max, long& step, int report) override;

 protected:
  int blame(long v, long range_minimum) override;
};

// At least LOWEST_CALLABLE_UNIT_NUMBER.
class C_CODE_CALLABLE_HIGH : public C_CODE_UNIT_NUMBER {
 public:
  explicit C_CODE_CALLABLE_HIGH(CODEPLUG_CONTEXT* owner, int id = F_HIGHEST_CALLABLE_UNIT_NUMB,
                                unsigned mask = 0xFFFF)
      : C_CODE_UNIT_NUMBER(owner, id, mask) {}
  void get_range(long& min, long& max, long& step, int report) override;

 protected:
  int blame(long v, long range_minimum) override;
};

// HIGHEST_GROUP_NUMBER: 90..99 with two digits; with three the byte holds the
// number minus 900, and a dialling plan of 1 or 2 leaves out 999.
class C_CODE_GROUP_NO : public C_CODE_3RANGE {
 public:
  explicit C_CODE_GROUP_NO(CODEPLUG_CONTEXT* owner, int id = F_HIGHEST_GROUP_NUMBER,
                           unsigned mask = 0xFF)
      : C_CODE_3RANGE(owner, id, 90, 99, 900, 998, 900, 999, 1, mask) {}
  void get_range(long& min, long& max, long& step, int report) override;
  CHECK_RESULT check_value(long v, int report) override;

 protected:
  long decode(int raw) const override;
  int encode(long shown) const override;
};

// OWN_GROUP_GROUP, column 3 of OWN_GROUP_NUMBERS: bit 7 of the byte marks a
// three-digit group, whose bits 6..0 hold the number minus 900.
class C_CODE_GROUP_CELL : public C_CODE_GROUP_NO {
 public:
  explicit C_CODE_GROUP_CELL(CODEPLUG_CONTEXT* owner, int id = F_OWN_GROUP_GROUP,
                             unsigned mask = 0xFF)
      : C_CODE_GROUP_NO(owner, id, mask) {}

 protected:
  long decode(int raw) const override;
  int encode(long shown) const override;
};

// The two power levels of section 0x9E: the low one at most the high one.
class C_CODE_POWER_LEVEL : public C_CODE_POWER {
 public:
  CHECK_RESULT check_value(long v, int report) override;

 protected:
  C_CODE_POWER_LEVEL(CODEPLUG_CONTEXT* owner, int id, int initial, int partner)
      : C_CODE_POWER(owner, id, 5, 30, 1, 0xFF, initial), partner(partner) {}
  // The other level's value, or nullptr without it.
  C_CODE* other() const;
  int partner;
};

class C_CODE_POWER_LOW : public C_CODE_POWER_LEVEL {
 public:
  explicit C_CODE_POWER_LOW(CODEPLUG_CONTEXT* owner, int id = F_LOW_POWER_LEVEL)
      : C_CODE_POWER_LEVEL(owner, id, 5, F_HIGH_POWER_LEVEL) {}
  void get_range(long& min, long& max, long& step, int report) override;
};

class C_CODE_POWER_HIGH : public C_CODE_POWER_LEVEL {
 public:
  explicit C_CODE_POWER_HIGH(CODEPLUG_CONTEXT* owner, int id = F_HIGH_POWER_LEVEL)
      : C_CODE_POWER_LEVEL(owner, id, 25, F_LOW_POWER_LEVEL) {}
  void get_range(long& min, long& max, long& step, int report) override;
};

// CALL_IN_ABSENCE_ENABLE: a class of its own that checks as a plain byte.
class C_CODE_CALL_IN_ABSENCE : public C_CODE_BYTE {
 public:
  explicit C_CODE_CALL_IN_ABSENCE(CODEPLUG_CONTEXT* owner, int id = F_CALL_IN_ABSENCE_ENABLE,
                                  unsigned mask = 0x20)
      : C_CODE_BYTE(owner, id, 0, 1, -1, mask) {}
};

// An item maker for record descriptions: the class with the entry's field
// number and mask (the class's own mask when the entry gives none, or when
// the class takes none).
template <class T>
std::unique_ptr<C_CODE> make_numbering_item(const ITEM_SPEC& spec, CODEPLUG_CONTEXT* owner) {
  if constexpr (std::is_constructible_v<T, CODEPLUG_CONTEXT*, int, unsigned>)
    if (spec.mask != 0) return std::make_unique<T>(owner, spec.field, spec.mask);
  return std::make_unique<T>(owner, spec.field);
}
