// The internal part, read by the program-wide codeplug version: a write
// either fills exactly size(1) bytes of its room or says why it could not.
#include <cstdlib>
#include <vector>

#include "codeplug/field_def.h"
#include "codeplug/internal_sections.h"
#include "section_fuzz.h"
#include "services/c_error.h"

namespace {

void round_trip_internal_part(TEST_CONTEXT& context, std::span<std::uint8_t> image) {
  set_codeplug_version_source([v = context.version] { return v; });
  clear_decode_error();
  C_CP_INTERNAL internal(&context);
  C_IMAGE_CURSOR cursor(image);
  internal.read(cursor);
  internal.validate(0, nullptr);
  C_CP_INTERNAL copy(&context);
  copy.copy_from(internal);
  clear_decode_error();
  last_error.set(0, 0);
  internal.mark();
  const auto whole = static_cast<std::size_t>(internal.size(1));
  std::vector<std::uint8_t> out(INTERNAL_PART_BYTES + 16, 0xA5);
  C_IMAGE_CURSOR writer(out);
  const bool written = internal.write(writer);
  if (written ? writer.position() != whole : last_error.code != INTERNAL_PART_TOO_LARGE)
    std::abort();
  if (get_decode_error() || out[INTERNAL_PART_BYTES] != 0xA5) std::abort();
}

const SECTION_FUZZ_REGISTRATION registered(&round_trip_internal_part);

}  // namespace
