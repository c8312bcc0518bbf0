/*
 * Checks numbering and power items whose limits hang on other fields. Unit and group numbers take
 * their range from the two/three-digit choices and the network dialling plan, and when a value
 * fails on that range, note names the field to blame. A change of digit choice marks the numbers
 * that depend on it and, once report_field_error agrees, sets them to their defaults. The dialling
 * plan tries its candidate and revalidates its dependants, and the two power levels bound each
 * other's range.
 */
#include "codeplug/numbering_items.h"

#include <algorithm>
#include <initializer_list>

#include "codeplug/codeplug_context.h"
#include "codeplug/cp_table.h"
#include "codeplug/depend_list.h"
#include "codeplug/network_lookup.h"

namespace {

C_CODE* item_of(CODEPLUG_CONTEXT* owner, int field) {
  return owner ? owner->trunked_item(field) : nullptr;
}

// The table of that field when it has rows.
C_CP_TABLE* table_with_rows(CODEPLUG_CONTEXT* owner, int field) {
  C_CP_TABLE* table = table_of(owner, field);
  return rows_of(table) > 0 ? table : nullptr;
}

// The digits rule: a value with three digits under a two-digit choice, or
// fewer under a three-digit one, is the choice's fault.
bool digits_differ(long choice, long v) { return choice == 0 ? v >= 100 : v < 100; }

// 0 outside the item's own limits, 4 off its step; 1 otherwise.
CHECK_RESULT plain_limits(const C_CODE_VALUE& item, long v) {
  if (v < item.minimum || v > item.maximum) return CHECK_INVALID;
  // The step counts from the minimum: with minimum 1 and step 2, 5 passes and 4 fails; a step of 0
  // or less is not tested.
  if (item.step > 0 && (v - item.minimum) % item.step != 0) return CHECK_DEPENDENT_RANGE;
  return CHECK_VALID;
}

// The four unit numbers that a change of individual digits marks and resets.
constexpr int UNIT_NUMBERS[] = {F_OWN_UNIT_NUMBER, F_HIGHEST_UNIT_NUMB_IN_FLEET,
                                F_LOWEST_CALLABLE_UNIT_NUMBER, F_HIGHEST_CALLABLE_UNIT_NUMB};
// Columns of the own group numbers table that the group checks use.
constexpr int OWN_GROUP_FLEET_COLUMN = 2;
constexpr int OWN_GROUP_GROUP_COLUMN = 3;
// Dialling plan value at which, from codeplug version 6, the ANN fleet type is checked.
constexpr long ANN_DIALLING_PLAN = 4;

}  // namespace

CHECK_RESULT C_CODE_DIALLING_PLAN::check_value(long v, int report) {
  CHECK_RESULT result = plain_limits(*this, v);
  // The cross-field checks run only once a personality is loaded and the plan passes its own
  // limits.
  if (result == CHECK_VALID && owner && owner->flags().personality_loaded != 0) {
    TRIAL_VALUE keep(*this, v);
    // Each dependant that the candidate plan invalidates, with the fields it names.
    auto require = [&](int field, std::initializer_list<int> named) {
      // Each dependant is validated silently; a failure makes the result CHECK_DEPENDENT_RANGE and
      // notes the listed fields, so a failing highest unit in fleet marks both callable limits as
      // well.
      C_CODE* item = item_of(owner, field);
      if (!item || item->validate(0)) return;
      result = CHECK_DEPENDENT_RANGE;
      for (int f : named) note(f, report);
    };
    require(F_OWN_UNIT_NUMBER, {F_OWN_UNIT_NUMBER});
    require(F_HIGHEST_UNIT_NUMB_IN_FLEET, {F_LOWEST_CALLABLE_UNIT_NUMBER,
                                           F_HIGHEST_CALLABLE_UNIT_NUMB,
                                           F_HIGHEST_UNIT_NUMB_IN_FLEET});
    require(F_HIGHEST_GROUP_NUMBER, {F_HIGHEST_GROUP_NUMBER});
    if (C_CP_TABLE* groups = table_with_rows(owner, F_OWN_GROUP_NUMBERS)) {
      bool valid = false;
      {
        INVALID_LIST_OFF off;
        // The group column is validated with INVALID_LIST_OFF in place; a failure is noted on the
        // fleet column.
        valid = groups->validate_column(OWN_GROUP_GROUP_COLUMN, 0);
      }
      if (!valid) {
        result = CHECK_DEPENDENT_RANGE;
        note(groups->get_column_id(OWN_GROUP_FLEET_COLUMN), report);
      }
    }
    // The ANN fleet type shows its own message.
    C_CODE* fleet_type = item_of(owner, F_ANN_FLEET_TYPE);
    if (owner->codeplug_version() >= 6 && v == ANN_DIALLING_PLAN && fleet_type &&
        !fleet_type->validate(1)) {
      result = CHECK_DEPENDENT_RANGE;
      note(F_ANN_FLEET_TYPE, report);
    }
  }
  // One report covers the whole result, after all dependants are noted.
  if (report) report_field_error(result, get_id());
  return result;
}

CHECK_RESULT C_CODE_DIGITS::check_value(long v, int report) {
  CHECK_RESULT result = plain_limits(*this, v);
  // Any valid change of choice returns CHECK_DEPENDENTS_INVALID after marking the dependants;
  // choosing the stored value again gives CHECK_VALID and touches nothing.
  if (result == CHECK_VALID && v != get_value()) {
    note_dependants(report);
    result = CHECK_DEPENDENTS_INVALID;
  }
  if (!report) return result;
  if (result != CHECK_DEPENDENTS_INVALID) {
    report_field_error(result, get_id());
    return result;
  }
  // When report_field_error returns false the change is refused as CHECK_INVALID and the
  // dependants keep their values.
  if (!report_field_error(result, get_id())) return CHECK_INVALID;
  // Yes: the dependants take their defaults under the new choice; the choice
  // itself is stored by the caller.
  TRIAL_VALUE keep(*this, v);
  reset_dependants();
  return result;
}

void C_CODE_INDIV_DIGITS::note_dependants(int report) {
  for (int field : UNIT_NUMBERS) note(field, report);
}

void C_CODE_INDIV_DIGITS::reset_dependants() {
  for (int field : UNIT_NUMBERS)
    if (C_CODE* item = item_of(owner, field)) item->set_default();
}

void C_CODE_GROUP_DIGITS::note_dependants(int report) {
  note(F_HIGHEST_GROUP_NUMBER, report);
  if (C_CP_TABLE* groups = table_with_rows(owner, F_OWN_GROUP_NUMBERS))
    note(groups->get_column_id(OWN_GROUP_GROUP_COLUMN), report);
}

void C_CODE_GROUP_DIGITS::reset_dependants() {
  if (C_CODE* highest = item_of(owner, F_HIGHEST_GROUP_NUMBER)) highest->set_default();
  if (C_CP_TABLE* groups = table_with_rows(owner, F_OWN_GROUP_NUMBERS))
    groups->set_column_default(OWN_GROUP_GROUP_COLUMN);
}

void C_CODE_UNIT_NUMBER::get_range(long& min, long& max, long& grid, int) {
  const bool three_digits = field_value(owner, F_TWO_THREE_DIGIT_INDIV_DIAL) != 0;
  const bool wide = field_value(owner, F_NETWORK_DIALLING_PLAN) != 0;
  // The digit choice picks the pair and the plan the member: three digits with plan 0 uses
  // ranges[2], two digits with a non-zero plan uses ranges[1].
  const VALUE_RANGE& r = ranges[(three_digits ? 2u : 0u) + (wide ? 1u : 0u)];
  min = r.minimum;
  max = r.maximum;
  grid = step;
}

void C_CODE_UNIT_NUMBER::set_default() {
  set_value(field_value(owner, F_TWO_THREE_DIGIT_INDIV_DIAL) != 0 ? 200 : 20);
}

CHECK_RESULT C_CODE_UNIT_NUMBER::check_value(long v, int report) {
  // The base check runs silently so the blame is noted before the single report below.
  const CHECK_RESULT result = C_CODE_4RANGE::check_value(v, 0);
  if (result == CHECK_DEPENDENT_RANGE) {
    long lo = minimum, hi = maximum, grid = step;
    // get_range is asked afresh for the minimum that blame compares against.
    get_range(lo, hi, grid, 0);
    note(blame(v, lo), report);
  }
  if (report) report_field_error(result, get_id());
  return result;
}

bool C_CODE_UNIT_NUMBER::digits_to_blame(long v) {
  return digits_differ(field_value(owner, F_TWO_THREE_DIGIT_INDIV_DIAL), v);
}

int C_CODE_UNIT_NO::blame(long v, long) {
  return digits_to_blame(v) ? F_TWO_THREE_DIGIT_INDIV_DIAL : F_NETWORK_DIALLING_PLAN;
}

int C_CODE_FLEET_HIGH_UNIT::blame(long v, long range_minimum) {
  // A value below the range minimum blames the highest callable unit number; otherwise the digits
  // or the dialling plan.
  if (v < range_minimum) return F_HIGHEST_CALLABLE_UNIT_NUMB;
  return digits_to_blame(v) ? F_TWO_THREE_DIGIT_INDIV_DIAL : F_NETWORK_DIALLING_PLAN;
}

void C_CODE_CALLABLE_LOW::get_range(long& min, long& max, long& grid, int report) {
  C_CODE_UNIT_NUMBER::get_range(min, max, grid, report);
  if (C_CODE* high = item_of(owner, F_HIGHEST_CALLABLE_UNIT_NUMB)) {
    const long h = high->get_value();
    // The cap applies only when the high value lies within the base range. Example: base 20 to 99
    // with highest callable 50 gives 20 to 50, while 150 leaves the maximum at 99.
    if (h >= min && h <= max) max = h;
  }
}

int C_CODE_CALLABLE_LOW::blame(long v, long) {
  return digits_to_blame(v) ? F_TWO_THREE_DIGIT_INDIV_DIAL : F_HIGHEST_CALLABLE_UNIT_NUMB;
}

void C_CODE_CALLABLE_HIGH::get_range(long& min, long& max, long& grid, int report) {
  C_CODE_UNIT_NUMBER::get_range(min, max, grid, report);
  if (C_CODE* low = item_of(owner, F_LOWEST_CALLABLE_UNIT_NUMBER)) {
    const long l = low->get_value();
    // The lowest callable number raises the minimum only when it lies within the base range.
    if (l >= min && l <= max) min = l;
  }
}

int C_CODE_CALLABLE_HIGH::blame(long v, long range_minimum) {
  if (digits_to_blame(v)) return F_TWO_THREE_DIGIT_INDIV_DIAL;
  // With the digits not at fault, a value below the minimum blames the lowest callable number, any
  // other the highest unit in fleet.
  return v < range_minimum ? F_LOWEST_CALLABLE_UNIT_NUMBER : F_HIGHEST_UNIT_NUMB_IN_FLEET;
}

void C_CODE_GROUP_NO::get_range(long& min, long& max, long& grid, int) {
  const long plan = field_value(owner, F_NETWORK_DIALLING_PLAN);
  // Two-digit group dialling takes ranges[0] whatever the plan; three digits take ranges[1] under
  // plans 1 and 2 and ranges[2] under any other.
  std::size_t r = 2;
  if (field_value(owner, F_TWO_THREE_DIGIT_GROUP_DIAL) == 0)
    r = 0;
  else if (plan == 1 || plan == 2)
    r = 1;
  min = ranges[r].minimum;
  max = ranges[r].maximum;
  grid = step;
}

CHECK_RESULT C_CODE_GROUP_NO::check_value(long v, int report) {
  const CHECK_RESULT result = C_CODE_3RANGE::check_value(v, 0);
  if (result == CHECK_DEPENDENT_RANGE)
    note(digits_differ(field_value(owner, F_TWO_THREE_DIGIT_GROUP_DIAL), v)
             ? F_TWO_THREE_DIGIT_GROUP_DIAL
             : F_NETWORK_DIALLING_PLAN,
         report);
  if (report) report_field_error(result, get_id());
  return result;
}

long C_CODE_GROUP_NO::decode(int raw) const {
  // Under three-digit group dialling raw 5 shows as 905; encode takes 905 back to 5 and stores a
  // shown value below 900 unchanged.
  return field_value(owner, F_TWO_THREE_DIGIT_GROUP_DIAL) == 1 ? raw + 900L : raw;
}

int C_CODE_GROUP_NO::encode(long shown) const {
  const int v = clamp_to_int(shown);
  return v >= 900 ? v - 900 : v;
}

long C_CODE_GROUP_CELL::decode(int raw) const {
  // In a table cell bit 7 marks a 900-range number: raw 0x85 shows as 905, and encode turns 905
  // back into 5 | 0x80, that is 0x85.
  return (raw & 0x80) ? (raw & 0x7F) + 900L : raw;
}

int C_CODE_GROUP_CELL::encode(long shown) const {
  const int v = clamp_to_int(shown);
  // A shown value of -1 is stored as 0.
  if (v == -1) return 0;
  return v >= 900 ? (v - 900) | 0x80 : v;
}

// The partner is looked up among the radio items, not the trunked ones; without an owner there is
// none.
C_CODE* C_CODE_POWER_LEVEL::other() const { return owner ? owner->radio_item(partner) : nullptr; }

CHECK_RESULT C_CODE_POWER_LEVEL::check_value(long v, int report) {
  const CHECK_RESULT result = C_CODE_POWER::check_value(v, 0);
  if (result == CHECK_DEPENDENT_RANGE) note(partner, report);
  if (report) report_field_error(result, get_id());
  return result;
}

void C_CODE_POWER_LOW::get_range(long& min, long& max, long& grid, int) {
  min = minimum;
  max = maximum;
  grid = step;
  // Low's maximum is pulled down to high's value: with high at 3, low can go no higher than 3;
  // high's minimum is raised to low's value the same way.
  if (C_CODE* high = other()) max = std::min(max, high->get_value());
}

void C_CODE_POWER_HIGH::get_range(long& min, long& max, long& grid, int) {
  min = minimum;
  max = maximum;
  grid = step;
  if (C_CODE* low = other()) min = std::max(min, low->get_value());
}
