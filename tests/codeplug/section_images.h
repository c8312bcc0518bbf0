#pragma once
// Section records in tests: encoding a marked section, decoding an image,
// and records built by hand with their length and checksum.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "codeplug/codeplug.h"
#include "codeplug/cp_table.h"
#include "codeplug/depend_list.h"
#include "codeplug/image_cursor.h"
#include "codeplug/section.h"
#include "codeplug/value_items.h"
#include "support/scripted_port.h"
#include "test_context.h"

namespace section_images {

using BYTES = std::vector<std::uint8_t>;

// Marks the section and writes it with its sub-sections, as the container does.
inline BYTES encode(C_CP_SECTION& s, std::size_t room = 8192) {
  BYTES image(room, 0);
  C_IMAGE_CURSOR cursor(image);
  s.mark();
  EXPECT_TRUE(s.write(cursor));
  image.resize(cursor.position());
  return image;
}

// The whole image the codeplug writes.
inline BYTES encode(C_CODEPLUG& cp) {
  BYTES image;
  EXPECT_TRUE(cp.encode_whole_image(image));
  return image;
}

// A table's rows as it writes them: exactly get_size(0) bytes.
inline BYTES encode_table(C_CP_TABLE& table) {
  BYTES bytes(static_cast<std::size_t>(table.get_size(0)), 0);
  C_IMAGE_CURSOR cursor(bytes);
  table.write(cursor);
  EXPECT_EQ(cursor.position(), bytes.size());
  return bytes;
}

// Reads the section from the image; where its cursor stopped.
inline std::size_t decode(C_CP_SECTION& s, BYTES image) {
  C_IMAGE_CURSOR cursor(image);
  s.read(cursor);
  return cursor.position();
}

// The checksum of the bytes before `end`: 8-bit sum - 0x55, or 16-bit sum - 0x5555.
inline unsigned checksum(const BYTES& bytes, std::size_t end, bool wide) {
  unsigned sum = 0;
  for (std::size_t i = 0; i < end; ++i) sum += bytes[i];
  return wide ? (sum - 0x5555u) & 0xFFFFu : (sum - 0x55u) & 0xFFu;
}

// [L][T][body][K]; L counts T and the body.
inline BYTES record(std::uint8_t type, const BYTES& body, bool wide) {
  const std::size_t length = body.size() + 1;
  BYTES out;
  if (wide) out.push_back(static_cast<std::uint8_t>(length >> 8));
  out.push_back(static_cast<std::uint8_t>(length & 0xFF));
  out.push_back(type);
  out.insert(out.end(), body.begin(), body.end());
  const unsigned k = checksum(out, out.size(), wide);
  if (wide) out.push_back(static_cast<std::uint8_t>(k >> 8));
  out.push_back(static_cast<std::uint8_t>(k & 0xFF));
  return out;
}

// Puts the checksum right again after a test changed bytes of a record of `size` bytes at `at`.
inline void reseal(BYTES& image, std::size_t at, std::size_t size, bool wide) {
  BYTES rec(image.begin() + static_cast<std::ptrdiff_t>(at),
            image.begin() + static_cast<std::ptrdiff_t>(at + size));
  const std::size_t k_at = size - (wide ? 2 : 1);
  const unsigned k = checksum(rec, k_at, wide);
  if (wide) {
    image[at + k_at] = static_cast<std::uint8_t>(k >> 8);
    image[at + k_at + 1] = static_cast<std::uint8_t>(k & 0xFF);
  } else {
    image[at + k_at] = static_cast<std::uint8_t>(k);
  }
}

// A one-byte-checksum record: the bytes and their checksum behind them.
inline BYTES sealed(BYTES record) {
  record.push_back(checksum8(record));
  return record;
}

inline void set_word(BYTES& image, std::size_t at, int value) {
  image[at] = static_cast<std::uint8_t>(value >> 8);
  image[at + 1] = static_cast<std::uint8_t>(value);
}

// A softpot table at the image start, one offset row per entry of `rows`;
// a row marked true leads to a tuning point whose test channel is 100 plus
// its row. The points lie behind the table in reverse row order.
inline BYTES softpot_image(const std::vector<bool>& rows) {
  const auto n = rows.size();
  BYTES image = {static_cast<std::uint8_t>(2 + 2 * n), 0x08, static_cast<std::uint8_t>(n)};
  image.resize(3 + 2 * n + 1);
  std::size_t at = image.size();
  for (std::size_t row = n; row-- > 0;) {
    if (!rows[row]) continue;
    set_word(image, 3 + 2 * row, static_cast<int>(at));
    BYTES point(11, 0);
    point[0] = 0x0A;
    point[1] = 0x09;
    point[3] = static_cast<std::uint8_t>(100 + row);
    const BYTES record = sealed(point);
    image.insert(image.end(), record.begin(), record.end());
    at += record.size();
  }
  image[3 + 2 * n] = checksum8(std::span(image).first(3 + 2 * n));
  return image;
}

// A fixture for tests of sections: the decode flag and the invalid-field
// list start and end empty; messages go to a scripted port.
class SECTION_TEST : public ::testing::Test {
 protected:
  void SetUp() override { clear_decode_error(); }
  void TearDown() override {
    clear_decode_error();
    invalid_field_list.clear();
  }
  static long value(C_CP_SECTION& s, int field) { return s.find_item(field)->get_value(); }

  SCRIPTED_PORT port;
  TEST_CONTEXT context;
};

}  // namespace section_images
