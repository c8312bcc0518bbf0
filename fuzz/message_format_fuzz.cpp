#include <cstddef>
#include <cstdint>
#include <string_view>

#include "services/format.h"

// The first byte picks the argument list; the rest is the message text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 4) {
    case 0: (void)format_message(text); break;
    case 1: (void)format_message(text, {"label", 12}); break;
    case 2: (void)format_message(text, {1.5, -7, 'x', "a", "b"}); break;
    default: (void)format_message(text, {text}); break;
  }
  return 0;
}
