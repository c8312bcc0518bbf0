// Whole codeplugs: an image decoded at the input's version, then encoded,
// assigned, validated and walked through its personalities; nothing may
// reach outside the image or the buffers.
#include <vector>

#include "codeplug/codeplug.h"
#include "encode_or_abort.h"
#include "section_fuzz.h"

namespace {

void round_trip_codeplug(TEST_CONTEXT& context, std::span<std::uint8_t> image) {
  C_CODEPLUG& cp = current_codeplug();
  install_codeplug_hooks();
  cp.set_version(context.version);
  clear_decode_error();
  const bool decoded = cp.decode_image(image);
  clear_decode_error();
  cp.set_version(7);
  std::vector<std::uint8_t> out(LARGEST_IMAGE, 0);
  cp.encode_image(out);
  backup_codeplug().assign(cp);
  backup_codeplug().encode_image(out);
  if (decoded) {
    cp.validate_network_parts(nullptr);
    cp.validate_personality_parts(nullptr);
    cp.select_personality(cp.personality_count());
    cp.delete_personality(1);
    cp.encode_image(out);
  }
  clear_decode_error();
  empty_codeplug(cp);
  empty_codeplug(backup_codeplug());
}

const SECTION_FUZZ_REGISTRATION registered(&round_trip_codeplug);

}  // namespace
