#pragma once
// The codeplug fuzz targets' encoder: a codeplug that decoded must encode.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "codeplug/codeplug.h"

inline std::vector<std::uint8_t> encode_or_abort(C_CODEPLUG& codeplug) {
  std::vector<std::uint8_t> image(
      static_cast<std::size_t>(codeplug.get_external_size(1) + EXTERNAL_PART_AT), 0);
  if (!codeplug.encode_image(image)) std::abort();
  return image;
}
