#pragma once
// F_NAME for every field of the dictionary, made from the same list as its
// records, so code can only name a field that exists.

enum FIELD_ID : int {
#define FIELD(name, record) F_##name,
#include "codeplug/field_list.def"
#undef FIELD
  F_NONE,  // the empty record: an item without a dictionary entry
};
