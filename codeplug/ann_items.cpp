#include "codeplug/ann_items.h"

#include <algorithm>

#include "codeplug/codeplug_context.h"
#include "codeplug/depend_list.h"
#include "codeplug/unit_tables.h"
#include "services/fatal_error.h"

namespace {

// A field of the designated personality; a missing one counts as 0.
long designated_value(CODEPLUG_CONTEXT* owner, int field) {
  C_CODE* item = owner ? owner->trunked_item(field) : nullptr;
  return item ? item->get_value() : 0;
}

void note(int field, int report) { invalid_field_list.add(field, report, -1, -1); }

// A change from fleet class `from` to `to` that puts the unit (or group)
// numbers out of range.
bool class_change_resets(int from, int to) {
  return to != from && (to == 3 || from == 3 || (from == 2 && to == 1));
}

// The ANN form of a stored fleet number (F or G), and back.
long ann_form(long stored) { return 2 * stored - 4000; }
long stored_form(long ann) { return ann / 2 + 2000; }

// The fields the numbering of a fleet consists of.
constexpr int FLEET_FIELDS[] = {F_TWO_THREE_DIGIT_INDIV_DIAL,  F_TWO_THREE_DIGIT_GROUP_DIAL,
                                F_HIGHEST_UNIT_NUMB_IN_FLEET,  F_HIGHEST_GROUP_NUMBER,
                                F_OWN_FLEET_INDIVIDUAL_NUMBER, F_OWN_FLEET_GROUP_NUMBER};
constexpr int PREFIX_FIELDS[] = {F_OWN_PREFIX};

// What each fleet type stores besides F and G: highest unit and group
// numbers and the two dial flags.
struct FLEET_LIMITS {
  int highest_unit;
  int highest_group;
  int digits;
};
constexpr FLEET_LIMITS FLEET_TYPES[] = {{0, 0, 0}, {41, 93, 0}, {89, 99, 0}, {899, 998, 1}};

// The unit numbers of each fleet type.
struct UNIT_RANGE {
  long minimum;
  long maximum;
};
constexpr UNIT_RANGE UNIT_RANGES[] = {{20, 899}, {20, 41}, {20, 89}, {200, 899}};
constexpr UNIT_RANGE ANY_UNIT = {20, 899};

// The three ANN unit numbers: their field, the stored field of the same role.
struct UNIT_ROLE {
  int ann;
  int stored;
};
constexpr UNIT_ROLE UNIT_ROLES[] = {
    {F_ANN_OWN_INDV_UNIT_NUMBER, F_OWN_UNIT_NUMBER},
    {F_ANN_LOWEST_CALLABLE_UNIT, F_LOWEST_CALLABLE_UNIT_NUMBER},
    {F_ANN_HIGHEST_CALLABLE_UNIT, F_HIGHEST_CALLABLE_UNIT_NUMB},
};

constexpr long MINI_FLEET_MIN = 7;
constexpr long MINI_FLEET_MAX = 9;
constexpr long FLEET_MAX = 99;
constexpr long PREFIX_MAX = 127;
constexpr long PREFIX_BASE = 200;

}  // namespace

int ann_number_class(CODEPLUG_CONTEXT* owner, long n) {
  const long fpp = designated_value(owner, F_FPP);
  const long mep = designated_value(owner, F_MEP);
  if (n >= 0 && n < fpp) return 3;
  if (n >= 10 * fpp && n <= 99 - 10 * mep) return 2;
  if (n >= 100 - 10 * mep && n <= 99) return 1;
  return 0;
}

int ann_fleet_type(CODEPLUG_CONTEXT* owner) {
  const long unit = designated_value(owner, F_HIGHEST_UNIT_NUMB_IN_FLEET);
  const long group = designated_value(owner, F_HIGHEST_GROUP_NUMBER);
  const long indiv = designated_value(owner, F_TWO_THREE_DIGIT_INDIV_DIAL);
  const long group_digits = designated_value(owner, F_TWO_THREE_DIGIT_GROUP_DIAL);
  for (int type = 1; type <= 3; ++type) {
    const FLEET_LIMITS& t = FLEET_TYPES[type];
    if (unit == t.highest_unit && group == t.highest_group && indiv == t.digits &&
        group_digits == t.digits)
      return type;
  }
  return 0;
}

ANN_GROUP_FLEET ann_split_group_fleet(CODEPLUG_CONTEXT* owner, long s) {
  const long fpp = designated_value(owner, F_FPP);
  const long mep = designated_value(owner, F_MEP);
  if (s > 2350 && s <= (800 * fpp - 98) / 2 + 2000) return {(2 * s - 4702) / 800, 7};
  if (s >= (800 * fpp + 72) / 2 + 2000 && s <= (7992 - 800 * mep) / 2 + 2000)
    return {(2 * s - 4072) / 80, 7};
  if (s < (8070 - 800 * mep) / 2 + 2000 || s > 5999) return {};
  for (long m = MINI_FLEET_MIN; m <= MINI_FLEET_MAX; ++m)
    for (long f = 0; f <= FLEET_MAX; ++f)
      if ((80 * f + 4 * m + 42) / 2 + 2000 == s) return {f, m};
  return {};
}

long ann_join_group_fleet(CODEPLUG_CONTEXT* owner, long f, long m) {
  switch (ann_number_class(owner, f)) {
    case 1:
      return stored_form((m + 20 * f) * 4 + 42);
    case 2:
      return stored_form(80 * f + 72);
    case 3:
      return stored_form(800 * f + 702);
    default:
      fatal_error("CP_ANN", 1085);
  }
}

// The root.

long C_ANN_CODE::get_value() { fatal_error("c_code", 1869); }
void C_ANN_CODE::set_value(long) { fatal_error("c_code", 1871); }
bool C_ANN_CODE::validate(int report) { return check_value(get_value(), report) == CHECK_VALID; }
CHECK_RESULT C_ANN_CODE::check_value(long, int) { fatal_error("c_code", 1875); }
void C_ANN_CODE::get_range(long&, long&, long&, int) { fatal_error("c_code", 1877); }
void C_ANN_CODE::clear() { fatal_error("c_code", 1880); }
void C_ANN_CODE::read(C_IMAGE_CURSOR&) { fatal_error("c_code", 1883); }
void C_ANN_CODE::write(C_IMAGE_CURSOR&) { fatal_error("c_code", 1885); }
int C_ANN_CODE::get_size(int) { fatal_error("c_code", 1891); }

void C_ANN_CODE::set_default() {
  long min = 0, max = 0, step = 1;
  get_range(min, max, step, 0);
  set_value(min);
}

void C_ANN_CODE::copy_from(const C_CODE& other) {
  const auto* from = dynamic_cast<const C_ANN_CODE*>(&other);
  if (!from) return;
  for (int f : presented()) {
    C_CODE* mine = field(f);
    C_CODE* theirs = from->field(f);
    if (mine && theirs && mine != theirs) mine->copy_from(*theirs);
  }
}

C_CODE* C_ANN_CODE::field(int f) const { return owner ? owner->trunked_item(f) : nullptr; }

long C_ANN_CODE::value_of(int f) const { return designated_value(owner, f); }

void C_ANN_CODE::store(int f, long value) const {
  if (C_CODE* item = field(f)) item->set_value(value);
}

// Own prefix.

long C_ANN_OWN_NO_PREFIX::get_value() { return value_of(F_OWN_PREFIX) - PREFIX_BASE; }
void C_ANN_OWN_NO_PREFIX::set_value(long v) { store(F_OWN_PREFIX, v + PREFIX_BASE); }

CHECK_RESULT C_ANN_OWN_NO_PREFIX::check_value(long v, int report) {
  const CHECK_RESULT result = v >= 0 && v <= PREFIX_MAX ? CHECK_VALID : CHECK_INVALID;
  if (report) report_field_error(result, get_id());
  return result;
}

void C_ANN_OWN_NO_PREFIX::get_range(long& min, long& max, long& step, int) {
  min = 0;
  max = PREFIX_MAX;
  step = 1;
}

std::span<const int> C_ANN_OWN_NO_PREFIX::presented() const { return PREFIX_FIELDS; }

// Fleet type.

long C_ANN_FLEET_TYPE::get_value() { return ann_fleet_type(owner); }
bool C_ANN_FLEET_TYPE::validate(int) { return ann_fleet_type(owner) != 0; }

CHECK_RESULT C_ANN_FLEET_TYPE::check_value(long v, int) {
  return ann_number_class(owner, v) != 0 ? CHECK_VALID : CHECK_INVALID;
}

std::span<const int> C_ANN_FLEET_TYPE::presented() const { return FLEET_FIELDS; }

// Own fleet number.

long C_ANN_OWN_FLEET_NUMBER::get_value() {
  const long f = ann_form(value_of(F_OWN_FLEET_INDIVIDUAL_NUMBER));
  const long g = ann_form(value_of(F_OWN_FLEET_GROUP_NUMBER));
  switch (ann_fleet_type(owner)) {
    case 1:
      return (11 * g - 2 * f - 766) / 720;
    case 2:
      return (f - 2) / 80;
    case 3:
      return (f - 2) / 800;
    default:
      return 0;
  }
}

void C_ANN_OWN_FLEET_NUMBER::set_value(long a) {
  const int c = ann_number_class(owner, a);
  if (c == 0) fatal_error("CP_ANN", 369);
  const long d =
      ann_fleet_type(owner) == 1 ? C_ANN_MINI_FLEET_NUMBER(owner).get_value() : MINI_FLEET_MIN;
  long f = 0, g = 0;
  switch (c) {
    case 1:
      f = 80 * a + 22 * d - 152;
      g = 80 * a + 4 * d + 42;
      break;
    case 2:
      f = 80 * a + 2;
      g = 80 * a + 72;
      break;
    default:
      f = 800 * a + 2;
      g = 800 * a + 702;
      break;
  }
  const FLEET_LIMITS& t = FLEET_TYPES[c];
  store(F_TWO_THREE_DIGIT_INDIV_DIAL, t.digits);
  store(F_TWO_THREE_DIGIT_GROUP_DIAL, t.digits);
  store(F_HIGHEST_UNIT_NUMB_IN_FLEET, t.highest_unit);
  store(F_HIGHEST_GROUP_NUMBER, t.highest_group);
  store(F_OWN_FLEET_INDIVIDUAL_NUMBER, stored_form(f));
  store(F_OWN_FLEET_GROUP_NUMBER, stored_form(g));
}

CHECK_RESULT C_ANN_OWN_FLEET_NUMBER::check_value(long a, int report) {
  const int c = ann_number_class(owner, a);
  CHECK_RESULT result = c == 0 ? CHECK_INVALID : CHECK_VALID;
  if (c != 0 && class_change_resets(ann_fleet_type(owner), c)) {
    for (const UNIT_ROLE& role : UNIT_ROLES) note(role.ann, report);
    result = CHECK_DEPENDENTS_INVALID;
  }
  if (!report) return result;
  const int answer = report_field_error(result, get_id());
  if (result != CHECK_DEPENDENTS_INVALID) return result;
  if (!answer) return CHECK_INVALID;
  set_value(a);
  // Lowest before highest: the highest's minimum follows the lowest.
  for (const UNIT_ROLE& role : UNIT_ROLES)
    if (C_CODE* unit = field(role.ann)) unit->set_default();
  return result;
}

void C_ANN_OWN_FLEET_NUMBER::get_range(long& min, long& max, long& step, int) {
  min = 0;
  max = FLEET_MAX;
  step = 1;
}

std::span<const int> C_ANN_OWN_FLEET_NUMBER::presented() const { return FLEET_FIELDS; }

// Mini-fleet.

long C_ANN_MINI_FLEET_NUMBER::get_value() {
  if (ann_fleet_type(owner) != 1) return MINI_FLEET_MIN;
  const long f = ann_form(value_of(F_OWN_FLEET_INDIVIDUAL_NUMBER));
  const long g = ann_form(value_of(F_OWN_FLEET_GROUP_NUMBER));
  return (f - g + 194) / 18;
}

void C_ANN_MINI_FLEET_NUMBER::set_value(long m) {
  const long b = C_ANN_OWN_FLEET_NUMBER(owner).get_value();
  store(F_OWN_FLEET_INDIVIDUAL_NUMBER, stored_form(80 * b + 22 * m - 152));
  store(F_OWN_FLEET_GROUP_NUMBER, stored_form(80 * b + 4 * m + 42));
}

CHECK_RESULT C_ANN_MINI_FLEET_NUMBER::check_value(long m, int report) {
  const CHECK_RESULT result =
      m >= MINI_FLEET_MIN && m <= MINI_FLEET_MAX ? CHECK_VALID : CHECK_INVALID;
  if (report) report_field_error(result, get_id());
  return result;
}

void C_ANN_MINI_FLEET_NUMBER::get_range(long& min, long& max, long& step, int) {
  min = MINI_FLEET_MIN;
  max = MINI_FLEET_MAX;
  step = 1;
}

std::span<const int> C_ANN_MINI_FLEET_NUMBER::presented() const { return FLEET_FIELDS; }

// Unit numbers.

int C_ANN_UNIT_NUMBER::stored_field(int line) const {
  for (const UNIT_ROLE& role : UNIT_ROLES)
    if (role.ann == id) return role.stored;
  fatal_error("CP_ANN", line);
}

long C_ANN_UNIT_NUMBER::get_value() { return value_of(stored_field(513)); }
void C_ANN_UNIT_NUMBER::set_value(long v) { store(stored_field(536), v); }

void C_ANN_UNIT_NUMBER::get_range(long& min, long& max, long& step, int) {
  stored_field(636);
  const UNIT_RANGE& r = UNIT_RANGES[ann_fleet_type(owner)];
  min = r.minimum;
  max = r.maximum;
  step = -1;
  if (id == F_ANN_HIGHEST_CALLABLE_UNIT)
    min = std::max(min, value_of(F_LOWEST_CALLABLE_UNIT_NUMBER));
  else if (id == F_ANN_LOWEST_CALLABLE_UNIT)
    max = std::min(max, value_of(F_HIGHEST_CALLABLE_UNIT_NUMB));
}

CHECK_RESULT C_ANN_UNIT_NUMBER::check_value(long v, int report) {
  stored_field(582);
  CHECK_RESULT result = CHECK_INVALID;
  if (v >= ANY_UNIT.minimum && v <= ANY_UNIT.maximum) {
    long min = 0, max = 0, step = 1;
    get_range(min, max, step, 0);
    if (v >= min && v <= max) {
      result = CHECK_VALID;
    } else {
      result = CHECK_DEPENDENT_RANGE;
      int blame = F_ANN_OWN_FLEET_NUMBER;
      if (id == F_ANN_HIGHEST_CALLABLE_UNIT && v < min) blame = F_LOWEST_CALLABLE_UNIT_NUMBER;
      if (id == F_ANN_LOWEST_CALLABLE_UNIT && v > max) blame = F_HIGHEST_CALLABLE_UNIT_NUMB;
      note(blame, report);
    }
  }
  if (report) report_field_error(result, get_id());
  return result;
}

std::span<const int> C_ANN_UNIT_NUMBER::presented() const {
  for (const UNIT_ROLE& role : UNIT_ROLES)
    if (role.ann == id) return {&role.stored, 1};
  return {};
}

// The ANN view of the own groups.

namespace {

constexpr int VIEW_CALLABLE = 0;
constexpr int VIEW_PREFIX = 1;
constexpr int VIEW_FLEET = 2;
constexpr int VIEW_GROUP = 3;
constexpr int VIEW_MINI = 4;
constexpr int VIEW_CLASS = 5;

// Column id and range of each editable column; the group number's range
// depends on the row.
struct VIEW_COLUMN {
  int field;     // for its column id
  int reported;  // for its messages
  long minimum;
  long maximum;
};
constexpr VIEW_COLUMN VIEW_COLUMNS[] = {
    {F_ANN_OWN_GROUP_NUMBERS, NO_FIELD, 0, 1},
    {F_ANN_OWN_GROUP_PREFIX, F_ANN_OWN_GROUP_PREFIX, 0, PREFIX_MAX},
    {F_ANN_OWN_GROUP_FLEET, F_ANN_OWN_GROUP_FLEET, 0, FLEET_MAX},
    {F_ANN_OWN_GROUP_GROUP_NO, F_ANN_OWN_GROUP_GROUP_NO, 90, 998},
    {F_ANN_OWN_GROUP_MINI, F_ANN_OWN_GROUP_MINI, MINI_FLEET_MIN, MINI_FLEET_MAX},
};
// Group numbers by the class of the row's fleet.
constexpr UNIT_RANGE GROUP_RANGES[] = {{90, 998}, {90, 93}, {90, 99}, {900, 998}};

bool in_range(long v, long min, long max) { return v >= min && v <= max; }

}  // namespace

long C_ANN_OWN_GROUPS::stored(int row, int col) const {
  return table_.C_TBL_NUMERIC::get_cell_value(row, col);
}

void C_ANN_OWN_GROUPS::store(long value, int row, int col) const {
  table_.C_TBL_NUMERIC::set_cell_value(value, row, col);
}

ANN_GROUP_FLEET C_ANN_OWN_GROUPS::fleet_of(int row) const {
  return ann_split_group_fleet(owner, stored(row, VIEW_FLEET));
}

long C_ANN_OWN_GROUPS::get_cell_value(int row, int col) {
  switch (col) {
    case VIEW_CALLABLE:
    case VIEW_GROUP:
      return stored(row, col);
    case VIEW_PREFIX:
      return stored(row, col) - PREFIX_BASE;
    case VIEW_FLEET:
      return fleet_of(row).fleet;
    case VIEW_MINI:
      return fleet_of(row).mini;
    case VIEW_CLASS:
      return ann_number_class(owner, fleet_of(row).fleet);
    default:
      fatal_error("CP_ANN", 710);
  }
}

void C_ANN_OWN_GROUPS::set_cell_value(long value, int row, int col) {
  switch (col) {
    case VIEW_CALLABLE:
    case VIEW_GROUP:
      store(value, row, col);
      break;
    case VIEW_PREFIX:
      store(value + PREFIX_BASE, row, col);
      break;
    case VIEW_FLEET:
      store(ann_join_group_fleet(owner, value, fleet_of(row).mini), row, VIEW_FLEET);
      break;
    case VIEW_MINI:
      store(ann_join_group_fleet(owner, fleet_of(row).fleet, value), row, VIEW_FLEET);
      break;
    default:
      fatal_error("CP_ANN", 765);
  }
}

void C_ANN_OWN_GROUPS::get_cell_range(long& min, long& max, long& step, int row, int col, int) {
  if (col < 0 || col > VIEW_MINI) fatal_error("CP_ANN", 835);
  const VIEW_COLUMN& c = VIEW_COLUMNS[col];
  min = c.minimum;
  max = c.maximum;
  step = 1;
  if (col == VIEW_GROUP) {
    const UNIT_RANGE& r = GROUP_RANGES[ann_number_class(owner, fleet_of(row).fleet)];
    min = r.minimum;
    max = r.maximum;
  }
}

CHECK_RESULT C_ANN_OWN_GROUPS::check_cell_value(long v, int row, int col, int report) {
  if (col < 0 || col > VIEW_MINI) fatal_error("CP_ANN", 922);
  const int field = VIEW_COLUMNS[col].reported;
  long min = 0, max = 0, step = 1;
  get_cell_range(min, max, step, row, col, 0);
  CHECK_RESULT result = in_range(v, min, max) ? CHECK_VALID : CHECK_INVALID;
  if (col == VIEW_FLEET) {
    const int c = ann_number_class(owner, v);
    result = in_range(v, 0, FLEET_MAX) && c != 0 ? CHECK_VALID : CHECK_INVALID;
    if (result == CHECK_VALID &&
        class_change_resets(ann_number_class(owner, fleet_of(row).fleet), c)) {
      note(F_ANN_OWN_GROUP_GROUP_NO, report);
      note(F_ANN_OWN_GROUP_MINI, report);
      result = CHECK_DEPENDENTS_INVALID;
    }
  } else if (col == VIEW_GROUP) {
    const auto& any = VIEW_COLUMNS[VIEW_GROUP];
    if (!in_range(v, any.minimum, any.maximum)) {
      result = CHECK_INVALID;
    } else if (result != CHECK_VALID) {
      note(F_ANN_OWN_GROUP_FLEET, report);
    }
  }
  if (!report) return result;
  const int answer = report_field_error(result, field);
  if (result != CHECK_DEPENDENTS_INVALID) return result;
  if (!answer) return CHECK_INVALID;
  store(ann_join_group_fleet(owner, v, MINI_FLEET_MIN), row, VIEW_FLEET);
  get_cell_range(min, max, step, row, VIEW_GROUP, 0);
  set_cell_value(min, row, VIEW_GROUP);
  return result;
}

int C_ANN_OWN_GROUPS::get_column_id(int col) {
  if (col < 0 || col > VIEW_MINI) fatal_error("CP_ANN", 1000);
  return VIEW_COLUMNS[col].field;
}

int C_ANN_OWN_GROUPS::get_column_count() { return VIEW_MINI + 1; }
