#include "alignment/softpot_table.h"

#include "codeplug/codeplug.h"
#include "codeplug/field_ids.h"
#include "codeplug/model_table.h"
#include "radiolink/radio_stream.h"
#include "services/c_error.h"
#include "services/fatal_error.h"

namespace {

constexpr SOFTPOT_DEF SOFTPOTS[] = {
    // id, selector, per channel, min, max, step
    {17, 0, 1, 0, 3500, 1},  {0, 0, 1, 0, 127, 1},  {11, 129, 1, 0, 127, 1},
    {4, 128, 1, 0, 127, 1},  {14, 3, 1, 0, 31, 1},  {6, 0, 1, 0, 127, 1},
    {5, 5, 1, 0, 31, 1},     {3, 0, 1, 0, 63, 1},   {2, 128, 1, 0, 255, 1},
    {7, 0, 0, 0, 63, 1},     {9, 0, 0, 0, 2, 1},    {8, 0, 0, 0, 255, 1},
    {13, 0, 0, 0, 63, 1},
};

constexpr int MHZ = 1'000'000;

}  // namespace

int current_test_channel = NO_TUNING_POINT;
TEST_SELECTOR current_test_selector;

std::span<const SOFTPOT_DEF> softpot_table() { return SOFTPOTS; }

TEST_CHANNEL tuning_test_channel(int n) {
  C_CP_SOFTPOT_POINT* point = current_codeplug().internal.section_02.softpot_table.point(n);
  if (!point) return {};
  C_CODE* word = point->find_item(F_INTERP_FREQ_INCREMENT);
  if (!word) return {};
  return {static_cast<int>(word->get_value() & 0xFFFF), true};
}

TEST_CHANNELS tuning_test_channels() {
  TEST_CHANNELS channels;
  for (int n = 0; n < TUNING_POINTS; ++n)
    channels[static_cast<std::size_t>(n)] = tuning_test_channel(n);
  return channels;
}

FOUND_SOFTPOT find_softpot(int softpot_id) {
  for (const SOFTPOT_DEF& row : SOFTPOTS)
    if (row.softpot_id == softpot_id) return {row, tuning_test_channels()};
  fatal_error("SFTPT96", 194);
}

void reset_tuning_cache() {
  current_test_selector = TEST_SELECTOR{};
  current_test_channel = NO_TUNING_POINT;
}

int model_band_constant() {
  const MODEL_RECORD* model =
      find_model_by_number(current_codeplug().internal.model_number().get_string());
  const int low = model->tx_band_low, high = model->tx_band_high;
  const bool low_band = low < 200 * MHZ || (low == 300 * MHZ && high == 350 * MHZ) ||
                        (low == 336 * MHZ && high == 390 * MHZ);
  return low_band ? 24 : 18;
}

C_RADIO_LINK* tuning_link() {
  if (!radio_link) last_error.set(ERROR_CATEGORY_RADIO, RADIO_ERROR_NO_PORT);
  return radio_link;
}

int move_radio_to_point(const TEST_CHANNELS& channels, int point) {
  if (point < 0 || point >= TUNING_POINTS) return 0;
  if (point == current_test_channel) return 1;
  const TEST_CHANNEL& channel = channels[static_cast<std::size_t>(point)];
  if (!channel.present) return 0;
  C_RADIO_LINK* link = tuning_link();
  if (!link || !link->set_test_channel(channel.word >> 15 & 1, channel.word & 0x7FFF)) return 0;
  current_test_channel = point;
  return 1;
}
