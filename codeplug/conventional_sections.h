#pragma once
// A conventional personality (0x8E): its channel table, DTMF timing and
// display options, and from codeplug version 7 on its conventional options
// (0x9C) behind an offset. The container moves one between the personality
// list and its working copy with copy_from, which carries every stored value.

#include "codeplug/section.h"
#include "codeplug/unit_tables.h"

// Initial text, transmit time-out, alert tone offsets and the MAP27 data link.
class C_CP_CONV_OPTIONS : public C_CP_SECTION {
 public:
  explicit C_CP_CONV_OPTIONS(CODEPLUG_CONTEXT* owner);
};

class C_CP_CONV_PERS : public C_CP_PERSONALITY {
 public:
  // With an image, reads itself from there at once.
  explicit C_CP_CONV_PERS(CODEPLUG_CONTEXT* owner, const C_IMAGE_CURSOR* image = nullptr);

  // The record's own operations, not the empty ones of the personality base.
  void read(C_IMAGE_CURSOR& cursor) override { C_CP_SECTION::read(cursor); }
  bool write(C_IMAGE_CURSOR& cursor) override { return C_CP_SECTION::write(cursor); }
  bool validate(int reserved, C_DEPEND_LIST* list) override {
    return C_CP_SECTION::validate(reserved, list);
  }
  // The items with report, the options when present, and of the table only
  // each row's channel number, silently.
  CHECK_RESULT check(int reserved) override;
  int size(int whole) override { return C_CP_SECTION::size(whole); }
  void clear() override { C_CP_SECTION::clear(); }
  void mark() override { C_CP_SECTION::mark(); }

  C_TBL_CONV_PERS& table() { return *table_; }

  C_CP_CONV_OPTIONS options;

 private:
  C_TBL_CONV_PERS* table_;
};
