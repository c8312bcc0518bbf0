#pragma once
// Storage for field items. A codeplug is thousands of small items made and
// freed together (a decode replaces every personality), so they take blocks
// of a few sizes from free lists instead of the general heap.

#include <cstddef>

// A block of at least `bytes`, aligned as the general heap aligns.
void* allocate_item(std::size_t bytes);
// Gives back a block allocate_item made for the same `bytes`.
void release_item(void* block, std::size_t bytes) noexcept;
