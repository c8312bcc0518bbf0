// Arbitrary file contents through kind recognition, the description and the
// header values: every answer must come from bytes that are there.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "codeplug/file_header.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  C_FILE_STREAM stream(std::vector<std::uint8_t>(data, data + size));
  const FILE_KIND kind = get_file_kind(stream);
  std::string description;
  if (get_file_description(stream, description) == 0 && description.size() > FILE_DESCRIPTION_FIELD)
    std::abort();
  // As shown, a byte takes at most two.
  if (shown_description(description).size() > 2 * description.size()) std::abort();
  HEADER_VALUES values;
  const bool has_values = read_header_values(stream, values);
  // A header that reads whole has its kind field recognised.
  if (has_values && kind == FILE_KIND_UNKNOWN && (data[9] != 5 || data[10] != 0)) std::abort();
  return 0;
}
