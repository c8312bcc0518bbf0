// A whole codeplug: decode, validate and encode of the largest corpus image.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "codeplug/codeplug.h"
#include "codeplug/depend_list.h"
#include "codeplug/image_cursor.h"

namespace {

std::vector<std::uint8_t> largest_image() {
  std::vector<std::uint8_t> largest;
  const auto corpus = std::filesystem::path(QPA_TEST_DATA_DIR) / "codeplugs";
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    if (entry.path().filename().string().rfind("v7-", 0) != 0) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
    if (bytes.size() > largest.size()) largest = std::move(bytes);
  }
  return largest;
}

void decode_validate_encode(benchmark::State& state) {
  std::vector<std::uint8_t> image = largest_image();
  std::vector<std::uint8_t> out(LARGEST_IMAGE, 0);
  C_CODEPLUG& cp = current_codeplug();
  for (auto _ : state) {
    clear_decode_error();
    cp.decode_image(image);
    C_DEPEND_LIST list;
    // Every part is validated, whatever an earlier one answered.
    const bool internal = cp.validate_internal_part(&list);
    const bool networks = cp.validate_network_parts(&list);
    const bool personalities = cp.validate_personality_parts(&list);
    benchmark::DoNotOptimize(internal && networks && personalities);
    benchmark::DoNotOptimize(cp.encode_image(out));
  }
  state.counters["image_bytes"] = static_cast<double>(image.size());
  state.counters["personalities"] = cp.personality_count();
}
BENCHMARK(decode_validate_encode)->Unit(benchmark::kMicrosecond);

}  // namespace
