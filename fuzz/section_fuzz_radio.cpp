// The radio-wide sections: 0x8D with 0x9E, 0x81 and 0x92 -> 0x93 -> 0x99,
// whose power levels find each other through the context; then what the
// personality list and the radio image store do with them.
#include "codeplug/field_ids.h"
#include "codeplug/radio_sections.h"
#include "section_fuzz.h"

namespace {

void round_trip_radio(TEST_CONTEXT& context, std::span<std::uint8_t> image) {
  C_CP_RADIO_OPTIONS options(&context);
  for (int field : {F_LOW_POWER_LEVEL, F_HIGH_POWER_LEVEL})
    context.radio[field] = options.find_item(field);
  C_CP_RADIO_OPTIONS copy(&context);
  round_trip_section(options, copy, image);
  options.section_81.settle_current_index(3);
  options.section_92.reset_for_radio_write();
  // Any section stands in for the conventional personality an old record kept.
  C_CP_SECTION_81 kept(&context);
  clear_decode_error();
  options.fill_old_conventional(kept, C_IMAGE_CURSOR(image));
  clear_decode_error();
}

const SECTION_FUZZ_REGISTRATION registered(&round_trip_radio);

}  // namespace
