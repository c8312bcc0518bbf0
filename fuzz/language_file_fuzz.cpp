#include <cstddef>
#include <cstdint>
#include <string_view>

#include "kit/store/storage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const kit::Storage s =
      kit::Storage::parse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (s.error() == kit::StorageError::none)
    for (const auto& w : s.windows()) (void)s.window(w.name);
  return 0;
}
