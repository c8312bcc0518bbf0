#pragma once
// The codeplug fuzz targets' encoder: a codeplug that decoded must encode.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "codeplug/codeplug.h"

inline std::vector<std::uint8_t> encode_or_abort(C_CODEPLUG& codeplug) {
  std::vector<std::uint8_t> image;
  if (!codeplug.encode_whole_image(image)) std::abort();
  return image;
}
