#pragma once
// Writing and reading one section tree in a test.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "codeplug/section.h"

using BYTES = std::vector<std::uint8_t>;

// Marks the section and writes it into `room` bytes; the bytes written.
inline BYTES encode(C_CP_SECTION& s, std::size_t room = 512) {
  BYTES image(room, 0);
  C_IMAGE_CURSOR cursor(image);
  s.mark();
  EXPECT_TRUE(s.write(cursor));
  image.resize(cursor.position());
  return image;
}

// Reads the section from the image; where its cursor stopped.
inline std::size_t decode(C_CP_SECTION& s, BYTES image) {
  C_IMAGE_CURSOR cursor(image);
  s.read(cursor);
  return cursor.position();
}
