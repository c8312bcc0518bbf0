// Whole conventional personalities and the sections below a unit section,
// moved as the container moves them: decoded into a list entry, copied to a
// working copy and back, and encoded from there.
#include "codeplug/conventional_sections.h"
#include "codeplug/unit_children.h"
#include "section_fuzz.h"

namespace {

template <class SECTION>
void move_through_working_copy(TEST_CONTEXT& context, std::span<std::uint8_t> image) {
  SECTION entry(&context), working(&context), back(&context);
  round_trip_section(entry, working, image);
  back.copy_from(working);
  encode_whole(back);
}

const SECTION_FUZZ_REGISTRATION conventional(&move_through_working_copy<C_CP_CONV_PERS>);
const SECTION_FUZZ_REGISTRATION user_options(&move_through_working_copy<C_CP_USER_OPTIONS>);
const SECTION_FUZZ_REGISTRATION text_status(&move_through_working_copy<C_CP_TEXT_STATUS>);
const SECTION_FUZZ_REGISTRATION address_book(&move_through_working_copy<C_CP_ADDRESS_BOOK>);

}  // namespace
