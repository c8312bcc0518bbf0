// The item pool: blocks of every size, listed ones and larger ones, hold all
// the bytes asked for and never overlap, also when freed blocks are taken again.
#include "codeplug/item_pool.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace item_pool_test {
namespace {

struct BLOCK {
  void* at;
  std::size_t bytes;
  unsigned char fill;
};

BLOCK take(std::size_t bytes, unsigned char fill) {
  void* at = allocate_item(bytes);
  std::memset(at, fill, bytes);
  return {at, bytes, fill};
}

void expect_whole(const std::vector<BLOCK>& blocks) {
  for (const BLOCK& b : blocks) {
    const auto* p = static_cast<const unsigned char*>(b.at);
    for (std::size_t i = 0; i < b.bytes; ++i)
      ASSERT_EQ(p[i], b.fill) << "block of " << b.bytes << " bytes, byte " << i;
  }
}

TEST(ItemPool, BlocksHoldTheirBytesApartAlsoWhenTakenAgain) {
  std::vector<BLOCK> blocks;
  for (std::size_t bytes = 1; bytes <= 2100; bytes += 7)
    blocks.push_back(take(bytes, static_cast<unsigned char>(bytes)));
  for (const BLOCK& b : blocks)
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b.at) % alignof(std::max_align_t), 0u);
  expect_whole(blocks);

  // Every other block goes back and is taken again with another pattern.
  for (std::size_t i = 0; i < blocks.size(); i += 2) {
    release_item(blocks[i].at, blocks[i].bytes);
    blocks[i] = take(blocks[i].bytes, static_cast<unsigned char>(~blocks[i].fill));
  }
  expect_whole(blocks);

  for (const BLOCK& b : blocks) release_item(b.at, b.bytes);
}

}  // namespace
}  // namespace item_pool_test
