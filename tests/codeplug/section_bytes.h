#pragma once
// Section tests: images as byte vectors, sections encoded into and decoded
// from them, and a fixture that leaves no decode error or listed field behind.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "codeplug/depend_list.h"
#include "codeplug/section.h"
#include "test_context.h"

using BYTES = std::vector<std::uint8_t>;

// The 8-bit checksum of bytes [from, to).
inline std::uint8_t sum8(const BYTES& bytes, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  unsigned s = 0;
  for (std::size_t i = from; i < bytes.size() && i < to; ++i) s += bytes[i];
  return static_cast<std::uint8_t>(s - 0x55);
}

inline long value_of(C_CP_SECTION& s, int field) { return s.find_item(field)->get_value(); }

// Marked and written into `room` bytes, cut to what was written.
inline BYTES encode(C_CP_SECTION& s, std::size_t room = 1024) {
  BYTES image(room, 0);
  C_IMAGE_CURSOR cursor(image);
  s.mark();
  EXPECT_TRUE(s.write(cursor));
  image.resize(cursor.position());
  return image;
}

inline void decode(C_CP_SECTION& s, BYTES image) {
  C_IMAGE_CURSOR cursor(image);
  s.read(cursor);
}

class SECTION_TEST : public ::testing::Test {
 protected:
  void SetUp() override { clear_decode_error(); }
  void TearDown() override {
    clear_decode_error();
    invalid_field_list.clear();
  }
  TEST_CONTEXT context;
};
