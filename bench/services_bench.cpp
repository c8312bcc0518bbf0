// Start-up reads the whole window file; every message box formats a text.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "kit/store/storage.h"
#include "services/format.h"

namespace {

void load_window_file(benchmark::State& state) {
  const auto path = std::filesystem::path(QPA_LANG_SOURCE_DIR) / "w_dealer.en";
  for (auto _ : state) {
    kit::Storage s = kit::Storage::open(path);
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(load_window_file);

void format_a_message(benchmark::State& state) {
  for (auto _ : state) {
    std::string text = format_message("The value of %s must lie between %d and %d (%.1f%%).",
                                      {"Channel spacing", 12, 25, 50.0});
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(format_a_message);

}  // namespace
