/*
 * Builds the sections of the internal part: the root record of type 0x01, its offset-linked
 * children 0x7F, 0x02 and the RSSI levels, and 0x02's own children, 0x07 and a softpot table. Each
 * constructor hands describe() a static constexpr ITEM_SPEC list, plus the child sections that its
 * offset entries point to by .sub index. Most records come from version_7_record, so images before
 * version 7 skip a fixed byte count in place of the fields. The root also caps its write at the
 * internal part's size and formats the ESN from four of its items.
 */
#include "codeplug/internal_sections.h"

#include <algorithm>

#include "codeplug/field_ids.h"
#include "codeplug/internal_layout.h"
#include "codeplug/radio_tables.h"
#include "codeplug/unit_tables.h"
#include "services/c_error.h"
#include "services/format.h"

namespace {

using enum ITEM_CLASS;

// The record indices of the ESN parts in the root.
constexpr std::size_t ESN_PART_1 = 3, ESN_PART_2 = 4, ESN_SERIAL_HIGH = 6, ESN_SERIAL_LOW = 7;

}  // namespace

// Older images skip the same 20 bytes the section expects, so no field is read from them.
C_CP_SECTION_07::C_CP_SECTION_07(CODEPLUG_CONTEXT* owner)
    : C_CP_SECTION(owner, {.type = 0x07, .expected_length = 20}) {
  uses_program_version = true;
  // Each pair of spare(bits(...)) and bits(...) splits one byte into an unchecked high part and
  // the field proper, for example masks 0x80 and 0x7F.
  static constexpr auto record = version_7_record(20, {
      {}, {},  // bytes 2, 3
      // Bit 7 of byte 4 is never read or written.
      spare({.mask = 0x80, .gate = NEVER, .validated = ALL_VERSIONS}), bits(0x7F),
      spare(),
      spare(bits(0x80)), bits(0x7F),
      spare(bits(0x80)), bits(0x7F),
      spare(bits(0x80)), bits(0x7F),
      {}, {}, {},  // the RSSI thresholds
      spare(), spare(), spare(),
      {}, {},  // bytes 15, 16
      spare(bits(0xE0)), bits(0x1F),
      spare(bits(0xE0)), bits(0x1F),
      {},  // byte 19
      spare(bits(0xE0)), bits(0x1F),
  });
  describe(record);
}

// The child sections are members, so they live exactly as long as this section and can be passed
// to describe() by address.
C_CP_SECTION_02::C_CP_SECTION_02(CODEPLUG_CONTEXT* owner)
    : C_CP_SECTION(owner, {.type = 0x02, .expected_length = 53}),
      section_07(owner),
      softpot_table(owner) {
  uses_program_version = true;
  // An older record holds no offsets: its children are absent, whatever
  // the offsets held before.
  static constexpr auto record = version_7_record(41, {
      {.cls = offset, .checked = false, .sub = 0, .mark = MARK::keep, .followed = FROM_7},
      {.cls = offset, .checked = false, .sub = 1, .mark = MARK::keep, .followed = FROM_7},
      {.cls = word, .maximum = 0xFFFF, .initial = 2520},  // band code
      WORD,
      bits(0xF0), bits(0x0F),
      WORD,
      bits(0xF0), bits(0x0F),
      bits(0xF0, 8), bits(0x0F, 8),
      // Sign and magnitude; the range is that of the stored byte.
      {.cls = signed_code}, {.cls = signed_code}, {.cls = signed_code}, {.cls = signed_code},
      {},  // power-factor offset
      spare(bits(0xC0)), bits(0x3F, 63),
      spare(bits(0xC0)), bits(0x3F, 23),
      {},
      bits(0x80, 1), bits(0x60), bits(0x18), spare(bits(0x07)),
      WORD,
      WORD,
      bits(0xF0), bits(0x0F),
      spare(bits(0xF0)), bits(0x0F, 11),
      spare(bits(0x80)), bits(0x70), bits(0x07),  // bit 3 belongs to no field
      {}, {}, {}, {}, {}, {}, {}, {}, {},  // bytes 31-39
      bits(0xF0), bits(0x0F),
      bits(0xF0), bits(0x0F),
      {}, {}, {}, {}, {}, {}, {}, {}, {}, {},  // bytes 42-51
      spare(bits(0x80)), bits(0x7F),
      spare(bits(0xF0)), bits(0x0F, 10),
  });
  // Order matches .sub: 0 is section 0x07 and 1 the softpot table.
  C_CP_SECTION* subs[] = {&section_07, &softpot_table};
  describe(record, subs);
}

C_CP_SECTION_7F::C_CP_SECTION_7F(CODEPLUG_CONTEXT* owner)
    : C_CP_SECTION(owner, {.type = 0x7F, .length = LENGTH::count, .expected_length = 1}) {
  static constexpr ITEM_SPEC record[] = {
      {.cls = table, .checked = false, .make_table = &make_cp_table<C_TBL_SECTION_7F>, .rows = LENGTH_ENTRY},
  };
  describe(record);
}

C_CP_RSSI_LEVELS::C_CP_RSSI_LEVELS(CODEPLUG_CONTEXT* owner)
    : C_CP_SECTION(owner, {.type = 0x17, .expected_length = 18}) {
  uses_program_version = true;
  // The three levels are held within -255..0; older images skip 7 bytes in their place.
  static constexpr auto record = version_7_record(7, {
      {.cls = byte_neg, .field = F_RSSI_L0_LEVEL_4B, .minimum = -255, .maximum = 0},
      {.cls = byte_neg, .field = F_RSSI_L1_LEVEL_4B, .minimum = -255, .maximum = 0},
      {.cls = byte_neg, .field = F_RSSI_L2_LEVEL_4B, .minimum = -255, .maximum = 0},
      {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
      spare(), spare(), spare(),
  });
  describe(record);
}

C_CP_INTERNAL::C_CP_INTERNAL(CODEPLUG_CONTEXT* owner)
    : C_CP_SECTION(owner, {.type = 0x01, .expected_length = 73}),
      section_7f(owner),
      section_02(owner),
      rssi_levels(owner) {
  uses_program_version = true;
  // Below version 7 the record holds the same bytes, but only the identity
  // and two offsets are read; there is no byte list.
  static constexpr ITEM_SPEC record[] = {
      {.cls = word, .maximum = 0xFFFF, .initial = 640},
      {.cls = fixed_string, .count = 10},  // serial number
      {.cls = ITEM_CLASS::model_number, .field = F_MODEL_NUMBER_IDENTIFIER, .count = 16},
      from_7({}),            // ESN part 1
      from_7(bits(0xF0)),    // ESN part 2
      from_7(spare(bits(0x0C))),
      from_7(bits(0x03)),    // ESN serial, bits 17-16
      from_7(WORD),          // ESN serial, bits 15-0
      from_7({}),
      from_7(spare(WORD)),
      from_7(spare(WORD)),
      from_7(spare()),
      from_7({.cls = ITEM_CLASS::version}),  // the codeplug version
      from_7({}),
      from_7(spare(WORD)),
      from_7(spare(WORD)),
      from_7(WORD),
      from_7({.cls = fixed_string, .count = 12}),  // codeplug part number
      from_7({.cls = offset, .sub = 0, .mark = MARK::keep, .followed = FROM_7}),
      {.cls = skip, .gate = BELOW_7, .count = 32},
      {.cls = offset, .sub = 1, .mark = MARK::keep},
      {.cls = offset, .sub = 2, .mark = MARK::keep},
      from_7(spare({.cls = fixed_string, .count = 8})),
      {.cls = skip, .gate = BELOW_7, .count = 8},
  };
  // Order matches .sub: 0 is section 0x7F, reached only from version 7, 1 is section 0x02 and 2
  // the RSSI levels.
  C_CP_SECTION* subs[] = {&section_7f, &section_02, &rssi_levels};
  describe(record, subs);
}

// Writes through a cursor cut to the first INTERNAL_PART_BYTES of the image, so nothing spills
// past the internal part; the caller's cursor keeps the full image and moves to where the write
// ended.
bool C_CP_INTERNAL::write(C_IMAGE_CURSOR& cursor) {
  const std::size_t room =
      std::min(cursor.image().size(), static_cast<std::size_t>(INTERNAL_PART_BYTES));
  C_IMAGE_CURSOR inside(cursor.image().first(room), cursor.position());
  const auto whole = static_cast<std::size_t>(size(1));
  // The whole size from size(1) is checked first; either a size that does not fit or a failure
  // inside is reported as INTERNAL_PART_TOO_LARGE, and the caller's cursor stays where it was.
  if (cursor.position() + whole > room || !C_CP_SECTION::write(inside)) {
    last_error.set(ERROR_CATEGORY_FORMAT, INTERNAL_PART_TOO_LARGE);
    return false;
  }
  cursor = C_IMAGE_CURSOR(cursor.image(), inside.position());
  return true;
}

std::string C_CP_INTERNAL::esn_text() {
  // The serial is rebuilt as the high part times 65536 plus the low word; for example, high 1 and
  // low 4660 give 70196.
  const long serial =
      item_at(ESN_SERIAL_HIGH)->get_value() * 65536 + item_at(ESN_SERIAL_LOW)->get_value();
  return format_message("%.3ld/%.2ld/%.6ld", {item_at(ESN_PART_1)->get_value(),
                                              item_at(ESN_PART_2)->get_value(), serial});
}
