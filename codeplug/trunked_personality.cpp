/*
 * Builds a trunked personality record (type 0x80) whose only content is four offsets, one to each
 * of its sub-sections, and reads it from an image when the constructor is given one. After a read
 * from version 6 on, when both the network data and the dealer programmer list were found, the
 * dealer programmer table is made exactly as long as the network data table, so their rows
 * correspond one to one.
 */
#include "codeplug/trunked_personality.h"

#include "codeplug/cp_table.h"
#include "codeplug/image_cursor.h"

namespace {

// The sub-sections in describe's order.
enum { SECTION_82, NETWORK, HUNT, UNIT };

constexpr ITEM_SPEC TRUNKED_RECORD[] = {
    {.cls = ITEM_CLASS::offset, .sub = SECTION_82},
    {.cls = ITEM_CLASS::offset, .sub = NETWORK},
    {.cls = ITEM_CLASS::offset, .sub = HUNT},
    {.cls = ITEM_CLASS::offset, .sub = UNIT},
};
// Used both as the least and as the expected record length, so a record of any other length does
// not match.
constexpr int TRUNKED_LENGTH = 9;

}  // namespace

C_CP_TRUNKED_PERS::C_CP_TRUNKED_PERS(CODEPLUG_CONTEXT* owner, const C_IMAGE_CURSOR* image)
    : C_CP_PERSONALITY(
          owner,
          {.type = 0x80, .length_minimum = TRUNKED_LENGTH, .expected_length = TRUNKED_LENGTH}, 0),
      section_82(owner),
      network(owner),
      hunt(owner),
      unit(owner) {
  C_CP_SECTION* subs[] = {&section_82, &network, &hunt, &unit};
  describe(TRUNKED_RECORD, subs);
  if (image) {
    // The image is const, so reading goes through a copy and leaves the caller's cursor where it
    // was.
    C_IMAGE_CURSOR cursor = *image;
    read(cursor);
  }
}

void C_CP_TRUNKED_PERS::read(C_IMAGE_CURSOR& cursor) {
  if (get_decode_error()) return;
  C_CP_SECTION::read(cursor);
  // Also after a read the decode error stopped: what was read keeps its rows aligned.
  if (read_aligns()) synchronise_tables(*this);
}

bool C_CP_TRUNKED_PERS::read_aligns() {
  // An offset counts only when the parent has one for that child and its value is non-zero; a zero
  // offset does not count.
  auto there = [](C_CP_SECTION& parent, const C_CP_SECTION& child) {
    C_CODE* offset = parent.offset_to(child);
    return offset && offset->get_value() != 0;
  };
  return version() >= 6 && there(network, network.data) && there(hunt.lists, hunt.lists.dealer);
}

void C_CP_TRUNKED_PERS::synchronise_tables(C_CP_TRUNKED_PERS& personality) {
  C_CP_TABLE& dealer = personality.hunt.lists.dealer.table();
  const int networks = personality.network.data.table().get_row_count();
  // A row the table refuses ends the alignment rather than looping on it.
  while (dealer.get_row_count() < networks)
    if (!dealer.add_row()) return;
  while (dealer.get_row_count() > networks)
    if (!dealer.delete_row(dealer.get_row_count() - 1)) return;
}
