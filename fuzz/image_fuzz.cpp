// A raw radio image, decoded at the version the first byte picks as a radio
// read or an older file does; a decoded image encodes at version 7 into an
// image that decodes again and encodes to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "codeplug/codeplug.h"
#include "codeplug/field_def.h"
#include "encode_or_abort.h"

using BYTES = std::vector<std::uint8_t>;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const bool hooked = (install_codeplug_hooks(), true);
  (void)hooked;
  C_CODEPLUG& cp = current_codeplug();
  cp.set_version(data[0] % 9);
  clear_decode_error();
  BYTES image(data + 1, data + size);
  const bool decoded = cp.decode_image(image);
  clear_decode_error();
  cp.set_version(7);
  if (decoded) {
    BYTES once = encode_or_abort(cp);
    const BYTES kept = once;
    if (!cp.decode_image(once) || encode_or_abort(cp) != kept) std::abort();
  }
  empty_codeplug(cp);
  return 0;
}
