#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "codeplug/depend_list.h"
#include "codeplug/frequency_items.h"
#include "codeplug/model_table.h"
#include "codeplug/string_items.h"
#include "codeplug/test_context.h"
#include "support/scripted_port.h"

namespace frequency_items_test {
namespace {

using BYTES = std::vector<std::uint8_t>;

TEST(FrequencyItem, SetValueRoundsToTheNearestGridFrequency) {
  C_CODE_FREQ item(nullptr, NO_FIELD, C_CODE_FREQ::TRANSMIT);
  EXPECT_EQ(item.get_value(), 403'000'000);
  const std::pair<long, long> cases[] = {
      {403'000'624, 403'000'000},
      {403'000'625, 403'001'250},
      {403'001'874, 403'001'250},
      {-1'000, 0},
      // The largest grid frequency that four bytes hold; beyond it nothing wraps.
      {4'294'967'295, 4'294'966'250},
      {LONG_MAX, 4'294'966'250},
  };
  for (const auto& [in, stored] : cases) {
    item.set_value(in);
    EXPECT_EQ(item.get_value(), stored) << in;
  }
  // What rounds below zero is kept below zero and so never passes as valid.
  for (long in : {-2'000L, -1'000'000'000L, LONG_MIN}) {
    item.set_value(in);
    EXPECT_EQ(item.check_value(item.get_value(), 0), CHECK_INVALID) << in;
  }
}

TEST(FrequencyItem, CheckRefusesOutsideTheLimitsAndOffTheGrid) {
  C_CODE_FREQ item(nullptr, NO_FIELD, C_CODE_FREQ::RECEIVE);
  const std::pair<long, CHECK_RESULT> cases[] = {
      {0, CHECK_VALID},
      {1'000'000'000, CHECK_VALID},
      {1'000'001'250, CHECK_INVALID},
      {-1'250, CHECK_INVALID},
      {403'000'625, CHECK_OFF_GRID},
  };
  for (const auto& [v, result] : cases) EXPECT_EQ(item.check_value(v, 0), result) << v;
  item.set_default();
  EXPECT_EQ(item.get_value(), 0);
}

TEST(FrequencyItem, ImageFormIsFourBytesHighByteFirst) {
  clear_decode_error();
  BYTES image = {0x18, 0x05, 0x4A, 0xC0, 0xFF, 0xFF, 0xFF, 0xFF};
  C_IMAGE_CURSOR cursor(image);
  C_CODE_FREQ first(nullptr, NO_FIELD, C_CODE_FREQ::RECEIVE);
  C_CODE_FREQ second(nullptr, NO_FIELD, C_CODE_FREQ::RECEIVE);
  first.read(cursor);
  EXPECT_EQ(first.get_value(), 403'000'000);
  EXPECT_EQ(cursor.position(), 4u);
  // A damaged image may hold anything; it reads as the unsigned number it is,
  // fails its check and is written back as it came.
  second.read(cursor);
  EXPECT_EQ(second.get_value(), 4'294'967'295);
  EXPECT_FALSE(second.validate(0));

  BYTES out(8, 0);
  C_IMAGE_CURSOR back(out);
  first.write(back);
  second.write(back);
  EXPECT_EQ(out, image);
  EXPECT_EQ(back.position(), 8u);
}

// A table of channel and spacing cells, addressed (row, column).
class CELLS : public C_CODE {
 public:
  long get_cell_value(int row, int col) override { return cells[{row, col}]; }
  void set_cell_value(long v, int row, int col) override { cells[{row, col}] = v; }
  std::map<std::pair<int, int>, long> cells;
};

constexpr int CHANNEL = 1;
constexpr int SPACING = 11;
constexpr int ROW = 4;
constexpr long BASE_15000 = 375'000'000;

class ChannelFrequency : public ::testing::Test {
 protected:
  void SetUp() override {
    context.band = 15000;
    invalid_field_list.clear();
  }
  void TearDown() override { invalid_field_list.clear(); }

  // A model number item holding model 7 (band 136-174 MHz, receive from 146 MHz).
  void use_model_7() {
    model_number.set_string(model_by_index(6)->model_number);
    context.model_number = &model_number;
    context.band = 4120;
  }

  TEST_CONTEXT context;
  CELLS table;
  C_CODE_CHANNEL_FREQ receive{&context, 74, 0, &table, CHANNEL, SPACING};
  C_CODE_CHANNEL_FREQ transmit{&context, 76, 1, &table, 2, 10};
  C_CODE_MODEL_NUMBER model_number{&context, 148, 10, CHARS_PRINTABLE};
};

TEST_F(ChannelFrequency, SetFrequencyPicksChannelAndSpacing) {
  struct CASE {
    long frequency;
    long channel;
    long code;
  };
  const CASE cases[] = {
      {BASE_15000 + 2 * 6250, 2, 1},
      {BASE_15000 + 3 * 5000, 3, 0},  // also two 7500 steps: 5000 wins the tie
      {BASE_15000, 0, 1},
      {BASE_15000 + 3 * 7500, 3, 2},
      {BASE_15000 + 7 * 6250, 7, 1},
      {BASE_15000 + 1000, 0, 0},       // off every grid
      {BASE_15000 - 2 * 6250, -2, 0},  // below the base: divisions truncate toward zero
  };
  for (const CASE& c : cases) {
    receive.set_frequency(c.frequency, ROW);
    EXPECT_EQ(table.get_cell_value(ROW, CHANNEL), c.channel) << c.frequency;
    EXPECT_EQ(table.get_cell_value(ROW, SPACING), c.code) << c.frequency;
  }
}

TEST_F(ChannelFrequency, GetFrequencyIsChannelTimesSpacingPlusBandBase) {
  struct CASE {
    long band;
    long channel;
    long code;
    long frequency;
  };
  const CASE cases[] = {
      {15000, 2, 1, BASE_15000 + 12'500},
      {2520, 10, 0, 63'050'000},
      {4120, 1, 2, 103'007'500},
      {10800, 0, 1, 270'000'000},
      {9999, 4, 0, 20'000},  // an unknown band has base 0
      // Spacing codes without a spacing give no frequency at all.
      {15000, 2, 3, 0},
      {15000, 2, -1, 0},
      {15000, 2, 40, 0},
      {15000, LONG_MAX, 2, INT_MAX * 7500L + BASE_15000},
  };
  for (const CASE& c : cases) {
    context.band = c.band;
    table.cells[{ROW, CHANNEL}] = c.channel;
    table.cells[{ROW, SPACING}] = c.code;
    EXPECT_EQ(receive.get_frequency(ROW), c.frequency) << c.band << " " << c.code;
  }
  // The rows check invalid rather than wrap.
  table.cells[{ROW, SPACING}] = 3;
  EXPECT_FALSE(receive.validate_cell(ROW, 1, 0));
}

TEST_F(ChannelFrequency, GridFrequenciesComeBackAsSet) {
  for (long steps = 0; steps < 200; ++steps)
    for (long spacing : {5000L, 6250L, 7500L}) {
      const long f = BASE_15000 + steps * spacing;
      transmit.set_frequency(f, 0);
      EXPECT_EQ(transmit.get_frequency(0), f) << steps << " x " << spacing;
    }
}

TEST_F(ChannelFrequency, RangeIsTheModelBandWhenTheModelNumberIsValid) {
  long lo = 0, hi = 0, step = 0;
  receive.get_range(lo, hi, step, 1);
  EXPECT_EQ(std::make_tuple(lo, hi, step), std::make_tuple(103'000'000L, 538'000'000L, -1L));
  EXPECT_EQ(invalid_field_list.count(), 0);

  use_model_7();
  const MODEL_RECORD* model = model_by_index(6);
  receive.get_range(lo, hi, step, 1);
  EXPECT_EQ(std::make_tuple(lo, hi, step),
            std::make_tuple(long{model->rx_band_low}, long{model->rx_band_high}, -1L));
  transmit.get_range(lo, hi, step, 0);
  EXPECT_EQ(std::make_pair(lo, hi),
            std::make_pair(long{model->tx_band_low}, long{model->tx_band_high}));
  // The model number restricts the range, so it is listed (only when reporting).
  ASSERT_EQ(invalid_field_list.count(), 1);
  EXPECT_EQ(invalid_field_list.entries()[0].field, 148);
}

TEST_F(ChannelFrequency, CheckValue) {
  // Without a valid model number any frequency of the radios' range passes
  // that a channel number of two bytes above the band base can hold.
  const std::tuple<long, long, CHECK_RESULT> unknown_model[] = {
      {15000, 102'999'999, CHECK_INVALID},
      {15000, 538'000'001, CHECK_INVALID},
      {15000, 400'000'001, CHECK_VALID},
      {15000, 140'000'001, CHECK_INVALID},  // below the band base
      {9999, 300'000'000, CHECK_VALID},     // channel 60000 of 5000 Hz above 0
      {9999, 538'000'000, CHECK_INVALID},   // channel 107600 of 5000 Hz
      {9999, 491'497'500, CHECK_VALID},     // channel 65533 of 7500 Hz
  };
  for (const auto& [band, f, result] : unknown_model) {
    context.band = band;
    EXPECT_EQ(receive.check_value(f, 0), result) << f;
  }

  use_model_7();  // band base 103 MHz; receive 146-174 MHz
  const std::pair<long, CHECK_RESULT> model_7[] = {
      {100'000'000, CHECK_INVALID},
      {140'000'000, CHECK_DEPENDENT_RANGE},
      {150'000'000, CHECK_VALID},
      {150'006'250, CHECK_VALID},
      {149'507'500, CHECK_VALID},
      {150'001'250, CHECK_OFF_GRID},
  };
  for (const auto& [f, result] : model_7) EXPECT_EQ(receive.check_value(f, 0), result) << f;
  EXPECT_EQ(transmit.check_value(140'000'000, 0), CHECK_VALID);

  // With report the result is shown and the list is cleared after it.
  SCRIPTED_PORT port;
  receive.check_value(140'000'000, 1);
  EXPECT_EQ(port.boxes.size(), 1u);
  EXPECT_EQ(invalid_field_list.count(), 0);
}

TEST_F(ChannelFrequency, ProgramFaultsEndThroughFatalError) {
  BYTES image(8);
  C_IMAGE_CURSOR cursor(image);
  EXPECT_EXIT(receive.read(cursor), ::testing::ExitedWithCode(255), "C_CODE, 1521");
  EXPECT_EXIT(receive.write(cursor), ::testing::ExitedWithCode(255), "C_CODE, 1537");
  EXPECT_EXIT(receive.get_size(0), ::testing::ExitedWithCode(255), "c_code, 4587");

  // A model number item that validates without being in the model table.
  C_CODE_FIXED_STRING loose(&context, 148, 10, CHARS_PRINTABLE);
  loose.set_string("R99-Z00-00");
  context.model_number = &loose;
  EXPECT_EXIT(receive.check_value(150'000'000, 0), ::testing::ExitedWithCode(255),
              "C_CODE, 1483");
}

}  // namespace
}  // namespace frequency_items_test
