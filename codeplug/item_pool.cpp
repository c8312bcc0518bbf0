#include "codeplug/item_pool.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <vector>

namespace {

// Under the address sanitizer every item keeps its own heap block, so that
// a use after free is still found.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool POOLED = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool POOLED = false;
#else
constexpr bool POOLED = true;
#endif
#else
constexpr bool POOLED = true;
#endif

constexpr std::size_t GRAIN = alignof(std::max_align_t);
constexpr std::size_t LARGEST = 2048;  // larger blocks come from the general heap
constexpr std::size_t SIZES = LARGEST / GRAIN;
constexpr std::size_t CHUNK = 64 * 1024;

// Chunks are never given back: a block may be freed on another thread than
// the one that carved it, and joins that thread's free blocks. Held here they
// stay reachable, also for the leak checker.
struct CHUNKS {
  std::mutex lock;
  std::vector<void*> held;
};

CHUNKS& chunks() {
  static CHUNKS& all = *new CHUNKS;  // never destroyed: items outlive static destructors
  return all;
}

// The free blocks of one size, kept apart from the blocks themselves: taking
// one reads this array, not the (long unused) block.
struct FREE_BLOCKS {
  void** blocks;
  std::size_t count;
  std::size_t capacity;
};

thread_local FREE_BLOCKS free_blocks[SIZES];
thread_local char* carve_at = nullptr;
thread_local std::size_t carve_left = 0;

std::size_t size_index(std::size_t bytes) { return bytes == 0 ? 0 : (bytes - 1) / GRAIN; }

// The slow paths stay out of line, so that taking and giving back a listed
// block saves no registers.
[[gnu::noinline]] void* carve(std::size_t bytes) {
  if (carve_left < bytes) {
    void* chunk = ::operator new(CHUNK);
    {
      CHUNKS& all = chunks();
      const std::lock_guard<std::mutex> held(all.lock);
      all.held.push_back(chunk);
    }
    carve_at = static_cast<char*>(chunk);
    carve_left = CHUNK;
  }
  void* block = carve_at;
  carve_at += bytes;
  carve_left -= bytes;
  return block;
}

[[gnu::noinline]] bool grow(FREE_BLOCKS& list) noexcept {
  const std::size_t grown = list.capacity == 0 ? 256 : 2 * list.capacity;
  auto* bigger = static_cast<void**>(::operator new(grown * sizeof(void*), std::nothrow));
  if (!bigger) return false;
  std::copy_n(list.blocks, list.count, bigger);
  ::operator delete(list.blocks);
  list.blocks = bigger;
  list.capacity = grown;
  return true;
}

// A block the list has no room for (and cannot grow for) stays unused.
[[gnu::noinline]] void keep_growing(FREE_BLOCKS& list, void* block) noexcept {
  if (!grow(list)) return;
  list.blocks[list.count++] = block;
}

}  // namespace

void* allocate_item(std::size_t bytes) {
  if (!POOLED || bytes > LARGEST) return ::operator new(bytes);
  const std::size_t i = size_index(bytes);
  FREE_BLOCKS& list = free_blocks[i];
  if (list.count > 0) return list.blocks[--list.count];
  return carve((i + 1) * GRAIN);
}

void release_item(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  if (!POOLED || bytes > LARGEST) {
    ::operator delete(block);
    return;
  }
  FREE_BLOCKS& list = free_blocks[size_index(bytes)];
  // The full list's path is out of line, so that the common one saves no registers.
  if (list.count == list.capacity) {
    keep_growing(list, block);
    return;
  }
  list.blocks[list.count++] = block;
}
