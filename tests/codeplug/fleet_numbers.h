#pragma once
// Stored MPT1327 numbering of a unit of each ANN fleet type (with FPP 4 and MEP 2).

#include <utility>

#include "codeplug/field_ids.h"
#include "codeplug/section.h"

struct FLEET_NUMBERS {
  long f, g, highest_unit, highest_group, digits;
};

// Index: the fleet type, 0 to 3.
inline constexpr FLEET_NUMBERS NUMBERS_OF_FLEET_TYPE[] = {{2222, 3333, 50, 95, 0},
                                                          {5412, 5437, 41, 93, 0},
                                                          {4001, 4036, 89, 99, 0},
                                                          {2801, 3151, 899, 998, 1}};

// Puts them into a unit section's fields, with own prefix 250 and the own
// unit one below the fleet's highest.
inline void set_fleet_numbers(C_CP_SECTION& unit, const FLEET_NUMBERS& n) {
  for (auto [field, value] : {std::pair{F_TWO_THREE_DIGIT_INDIV_DIAL, n.digits},
                              {F_TWO_THREE_DIGIT_GROUP_DIAL, n.digits},
                              {F_OWN_FLEET_INDIVIDUAL_NUMBER, n.f},
                              {F_OWN_FLEET_GROUP_NUMBER, n.g},
                              {F_HIGHEST_UNIT_NUMB_IN_FLEET, n.highest_unit},
                              {F_HIGHEST_GROUP_NUMBER, n.highest_group},
                              {F_OWN_UNIT_NUMBER, n.highest_unit - 1},
                              {F_OWN_PREFIX, 250L}})
    unit.find_item(field)->set_value(value);
}
