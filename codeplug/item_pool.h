#pragma once
// Storage for field items. A codeplug is thousands of small items made and
// freed together (a decode replaces every personality), so they take blocks
// of a few sizes from free lists instead of the general heap.

#include <cstddef>
#include <vector>

// A block of at least `bytes`, aligned as the general heap aligns.
void* allocate_item(std::size_t bytes);
// Gives back a block allocate_item made for the same `bytes`.
void release_item(void* block, std::size_t bytes) noexcept;

// The same storage for the containers sections and tables keep (entries, rows).
template <class T>
struct POOL_ALLOCATOR {
  static_assert(alignof(T) <= alignof(std::max_align_t));
  using value_type = T;

  POOL_ALLOCATOR() = default;
  template <class U>
  POOL_ALLOCATOR(const POOL_ALLOCATOR<U>&) noexcept {}

  T* allocate(std::size_t n) { return static_cast<T*>(allocate_item(n * sizeof(T))); }
  void deallocate(T* block, std::size_t n) noexcept { release_item(block, n * sizeof(T)); }
  friend bool operator==(const POOL_ALLOCATOR&, const POOL_ALLOCATOR&) { return true; }
};

template <class T>
using POOL_VECTOR = std::vector<T, POOL_ALLOCATOR<T>>;
