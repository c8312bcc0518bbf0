// The block-style reader against yaml-cpp: whatever it takes, yaml-cpp reads
// to the same tree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kit/store/document.h"

namespace {

bool same(const kit::DocNode& a, const kit::DocNode& b) {
  if (a.kind != b.kind || a.line != b.line || a.text != b.text || a.items.size() != b.items.size()) return false;
  for (std::size_t i = 0; i < a.items.size(); ++i)
    if (!same(a.items[i], b.items[i])) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::optional<kit::Document> block = kit::Document::read_block(text);
  if (!block) return 0;
  try {
    if (!same(block->root(), kit::Document::read_any(text).root())) std::abort();
  } catch (...) {
    std::abort();  // yaml-cpp refuses what the block reader took
  }
  return 0;
}
