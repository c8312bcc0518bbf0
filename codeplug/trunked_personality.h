#pragma once
// A trunked personality (0x80): nothing but the offsets of its four parts,
//
//   0x82  nine values without a name
//   0x83  network        (network data 0x94, extras 0x95)
//   0x88  hunting        (dealer programmer 0x97 behind 0x96, the channel lists)
//   0x84  unit
//
// The personality list holds one per trunked entry and each codeplug one more
// as its working copy; the container loads a personality into the working
// copy whole and stores it back with copy_from, which keeps the entry's
// carried network bits.

#include "codeplug/network_sections.h"
#include "codeplug/section.h"
#include "codeplug/unit_section.h"

class C_CP_TRUNKED_PERS : public C_CP_PERSONALITY {
 public:
  // With an image, reads itself from there at once.
  explicit C_CP_TRUNKED_PERS(CODEPLUG_CONTEXT* owner, const C_IMAGE_CURSOR* image = nullptr);

  // The record's own operations, not the empty ones of the personality base.
  // A read that began also aligns the dealer programmer rows (see read_aligns).
  void read(C_IMAGE_CURSOR& cursor) override;
  bool write(C_IMAGE_CURSOR& cursor) override { return C_CP_SECTION::write(cursor); }
  bool validate(int reserved, C_DEPEND_LIST* list) override {
    return C_CP_SECTION::validate(reserved, list);
  }
  CHECK_RESULT check(int reserved) override { return C_CP_SECTION::check(reserved); }
  int size(int whole) override { return C_CP_SECTION::size(whole); }
  void clear() override { C_CP_SECTION::clear(); }
  void mark() override { C_CP_SECTION::mark(); }

  // Gives DEALER_PROGRAMMER as many rows as NETWORK_PROGRAMMER_DATA has: rows
  // added as add_row makes them, the last ones deleted. Callers decide when.
  static void synchronise_tables(C_CP_TRUNKED_PERS& personality);

  C_CP_SECTION_82 section_82;
  C_CP_NETWORK network;
  C_CP_HUNT hunt;
  C_CP_UNIT unit;

 private:
  // From version 6, after a read that found both the network data and the
  // dealer programmer list.
  bool read_aligns();
};
