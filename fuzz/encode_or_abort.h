#pragma once
// What the codeplug fuzz targets share: a codeplug that decoded must encode,
// and an input leaves the program's codeplug as empty as it found it.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "codeplug/codeplug.h"

inline std::vector<std::uint8_t> encode_or_abort(C_CODEPLUG& codeplug) {
  std::vector<std::uint8_t> image;
  if (!codeplug.encode_whole_image(image)) std::abort();
  return image;
}

// Frees the personalities and table rows an image made, so that a run frees
// what it allocated and libFuzzer does not run the input again to look for a leak.
inline void empty_codeplug(C_CODEPLUG& codeplug) {
  codeplug.internal.clear();
  codeplug.external.clear();
  codeplug.trunked_copy.clear();
  codeplug.conventional_copy.clear();
}
