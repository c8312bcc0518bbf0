// Whole trunked personalities moved as the container moves them: decoded
// into a list entry, copied to a working copy and back, and encoded from
// there, the network items finding one another through the context.
#include "codeplug/trunked_personality.h"
#include "section_fuzz.h"

namespace {

void move_through_working_copy(TEST_CONTEXT& context, std::span<std::uint8_t> image) {
  C_CP_TRUNKED_PERS entry(&context), working(&context), back(&context);
  context.designate({&entry});
  round_trip_section(entry, working, image);
  context.designate({&working});
  back.copy_from(working);
  context.designate({&back});
  encode_whole(back);
}

const SECTION_FUZZ_REGISTRATION trunked(&move_through_working_copy);

}  // namespace
