#pragma once
// A codeplug context for item and section tests: every answer is a member the
// test sets. Items are not owned.

#include <initializer_list>
#include <map>

#include "codeplug/c_code.h"
#include "codeplug/codeplug_context.h"
#include "codeplug/field_ids.h"
#include "codeplug/section.h"

class TEST_CONTEXT : public CODEPLUG_CONTEXT {
 public:
  int codeplug_version() override { return version; }
  C_CODE* internal_model_number() override { return model_number; }
  long band_code() override { return band; }
  C_CODE* trunked_item(int field) override {
    const auto it = trunked.find(field);
    return it == trunked.end() ? nullptr : it->second;
  }
  C_CODE* radio_item(int field) override {
    const auto it = radio.find(field);
    return it == radio.end() ? nullptr : it->second;
  }

  // The fields of these sections become the trunked personality's, and no others.
  void designate(std::initializer_list<C_CP_SECTION*> sections) {
    trunked.clear();
    for (C_CP_SECTION* s : sections)
      for (int field = 0; field < F_NONE; ++field)
        if (C_CODE* item = s->find_item(field)) trunked[field] = item;
  }

  int version = 7;
  C_CODE* model_number = nullptr;
  long band = 0;
  std::map<int, C_CODE*> trunked;  // field number -> item
  std::map<int, C_CODE*> radio;    // field number -> radio-wide item
};

// Counts what is asked of the trunked personality: a section built before
// its codeplug's context is complete must ask nothing.
class COUNTING_CONTEXT : public TEST_CONTEXT {
 public:
  C_CODE* trunked_item(int field) override {
    ++asked;
    return TEST_CONTEXT::trunked_item(field);
  }
  int asked = 0;
};
