#pragma once
// The accessors' world: current_codeplug read from the corpus image with
// seven tuning points (test channels 100 to 106) and a model of the band
// constant the test wants, the program's radio link on a simulated line, and
// the tuning caches forgotten.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "alignment/softpot_table.h"
#include "codeplug/codeplug.h"
#include "tests/radiolink/link_fixture.h"
#include "support/test_paths.h"

using BYTES = std::vector<std::uint8_t>;

// Each frame the radio took from the `taken`-th on: the opcode, then the
// payload; `taken` moves past them.
inline std::vector<BYTES> frames_taken(const SIM_RADIO& radio, std::size_t& taken) {
  std::vector<BYTES> seen;
  for (std::size_t i = taken; i < radio.frames.size(); ++i) {
    BYTES frame{static_cast<std::uint8_t>(radio.frames[i].opcode)};
    frame.insert(frame.end(), radio.frames[i].payload.begin(), radio.frames[i].payload.end());
    seen.push_back(frame);
  }
  taken = radio.frames.size();
  return seen;
}

// A model of each band constant.
inline constexpr const char* MODEL_K24 = "R01-V25-00";
inline constexpr const char* MODEL_K18 = "R02-U25-00";

inline void set_model(const char* model) { current_codeplug().internal.model_number().set_string(model); }

// current_codeplug read from the corpus image with seven tuning points, with
// that model; `image` gets the image's bytes. False when it does not decode.
inline bool load_tuning_codeplug(const char* model, BYTES& image) {
  std::ifstream in(std::filesystem::path(QPA_TEST_DATA_DIR) / "codeplugs" / "v7-tuning-points.img",
                   std::ios::binary);
  image.assign(std::istreambuf_iterator<char>(in), {});
  if (!current_codeplug().decode_image(image)) return false;
  set_model(model);
  return true;
}

// What a tuning fixture leaves behind: no radio link, no tuning caches and an
// empty codeplug.
inline void forget_tuning_codeplug() {
  radio_link = nullptr;
  reset_tuning_cache();
  C_CODEPLUG fresh;
  current_codeplug().assign(fresh);
}

class TuningTest : public LinkTest {
 protected:
  void SetUp() override {
    install_codeplug_hooks();
    ASSERT_TRUE(load_tuning_codeplug(MODEL_K18, image));
    radio_link = &link;
    reset_tuning_cache();
  }
  void TearDown() override { forget_tuning_codeplug(); }

  // Each frame the radio took since the last call: the opcode, then the payload.
  std::vector<BYTES> frames() { return frames_taken(*radio, taken_); }

  BYTES image;

 private:
  std::size_t taken_ = 0;
};

// The frame that moves the radio to tuning point n of the image.
inline BYTES move_to_point(int n) { return {0x21, 0x00, 0x00, static_cast<std::uint8_t>(100 + n)}; }
