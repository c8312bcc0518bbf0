// The softpot accessors against the simulated radio: what they send, what
// they cache, and how radio failures and missing tuning points end them.
#include <gtest/gtest.h>

#include <memory>

#include "alignment/power_conversion.h"
#include "alignment/softpot.h"
#include "codeplug/section_images.h"
#include "services/c_error.h"
#include "tuning_fixture.h"

namespace softpot_test {
namespace {

using Softpot = TuningTest;

// Point n of the radio reads `base` + n in its low byte and `high` in its high one.
SIM_READING per_point(int base, int high = 0) {
  return [=](const SIM_RADIO& radio, int) { return high << 8 | (radio.test_channel() - 100 + base); };
}

TEST_F(Softpot, TestConditionIsSentOnceAndSelectorsFrom128GoThroughZero) {
  struct CASE {
    int softpot;
    int argument;
    std::vector<BYTES> sent;
  };
  const CASE cases[] = {
      {4, 2, {{0x22, 0x00, 0x02}, {0x22, 0x80, 0x02}}},
      {11, 1, {{0x22, 0x00, 0x01}, {0x22, 0x81, 0x01}}},
      {14, 2, {{0x22, 0x03, 0x02}}},
      {3, 1, {{0x22, 0x00, 0x01}}},
  };
  attach_radio();
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.softpot);
    reset_tuning_cache();
    C_SOFTPOT_PAIR accessor(c.softpot, 1, c.argument);
    EXPECT_EQ(accessor.select_test_condition(), 1);
    EXPECT_EQ(frames(), c.sent);
    EXPECT_EQ(accessor.select_test_condition(), 1);
    EXPECT_TRUE(frames().empty());
  }
  // Another argument is another condition; a failed one is sent again next time.
  C_SOFTPOT_PAIR other(3, 1, 2);
  line.radio = nullptr;
  EXPECT_EQ(other.select_test_condition(), 0);
  line.radio = radio.get();
  EXPECT_EQ(other.select_test_condition(), 1);
  EXPECT_EQ(frames(), (std::vector<BYTES>{{0x22, 0x00, 0x02}}));
}

TEST_F(Softpot, PairReadsEachPointOnceMovedAndStoresWhatItHolds) {
  attach_radio({.reading = per_point(10, 3)});
  // Softpot 17: the one the radio answers two bytes wide.
  C_SOFTPOT_PAIR wide(17, 2, 2);
  EXPECT_EQ(wide.get(0, 2), 0);  // nothing before a read
  ASSERT_EQ(wide.read(2), 1);
  ASSERT_EQ(wide.read(2), 1);  // the radio is there already
  ASSERT_EQ(wide.read(5), 1);
  EXPECT_EQ(frames(), (std::vector<BYTES>{move_to_point(2), {0x20, 17, 0}, {0x20, 17, 0},
                                          move_to_point(5), {0x20, 17, 0}}));
  EXPECT_EQ(wide.get(0, 2), 12);
  EXPECT_EQ(wide.get(1, 2), 3);
  EXPECT_EQ(wide.get(0, 5), 15);
  EXPECT_EQ(wide.get(0, 7), 15);  // 7: the point the radio is on
  ASSERT_EQ(wide.store(2), 1);
  EXPECT_EQ(frames(), (std::vector<BYTES>{move_to_point(2), {0x20, 17, 1, 3, 12}}));

  // One byte wide: byte 1 reads 0 and the store sends the low byte alone.
  C_SOFTPOT_PAIR narrow(3, 1, 1);
  ASSERT_EQ(narrow.read(2), 1);
  EXPECT_EQ(narrow.get(1, 2), 0);
  ASSERT_EQ(narrow.store(2), 1);
  EXPECT_EQ(frames(), (std::vector<BYTES>{{0x20, 3, 0}, {0x20, 3, 1, 12}}));
}

TEST_F(Softpot, PairSetsLiveOnThePointTheRadioIsOnAndSharesByteOne) {
  attach_radio({.reading = per_point(10, 3)});
  C_SOFTPOT_PAIR pair(17, 2, 2);
  for (int n = 0; n < TUNING_POINTS; ++n) ASSERT_EQ(pair.read(n), 1);
  ASSERT_EQ(pair.read(2), 1);
  frames();
  // The point argument is not used: the radio is on point 2.
  ASSERT_EQ(pair.set_live(6, 1, 5), 1);
  ASSERT_EQ(pair.set_live(6, 0, 0x1FE), 1);
  EXPECT_EQ(frames(), (std::vector<BYTES>{{0x20, 17, 2, 5, 12}, {0x20, 17, 2, 5, 0xFE}}));
  for (int n = 0; n < TUNING_POINTS; ++n) EXPECT_EQ(pair.get(1, n), 5) << n;
  EXPECT_EQ(pair.get(0, 2), 0xFE);
  EXPECT_EQ(pair.get(0, 3), 13);
  EXPECT_EQ(radio->live_softpot(17), 5 << 8 | 0xFE);

  // A refused change leaves the cache as it was.
  line.radio = nullptr;
  EXPECT_EQ(pair.set_live(2, 1, 9), 0);
  EXPECT_EQ(pair.get(1, 0), 5);
}

// Until the radio is moved to a point after reset_tuning_cache, the accessors
// have no point to change: nothing is sent or cached, and point 7 reads 0.
TEST_F(Softpot, WithoutAKnownPointNothingIsChangedLive) {
  attach_radio({.reading = per_point(10, 3)});
  C_SOFTPOT_PAIR pair(17, 2, 2);
  C_SOFTPOT_POWER power(17, 2);
  ASSERT_EQ(pair.read(3), 1);
  ASSERT_EQ(power.read(3), 1);
  const int power_before = power.get(0, 3);
  reset_tuning_cache();
  frames();

  EXPECT_EQ(pair.get(0, 7), 0);
  EXPECT_EQ(pair.set_live(3, 0, 99), 0);
  EXPECT_EQ(pair.set_live(3, 1, 99), 0);
  EXPECT_EQ(power.get(0, 7), 0);
  EXPECT_EQ(power.set_live(3, 0, 1), 0);
  EXPECT_TRUE(frames().empty());
  EXPECT_EQ(pair.get(0, 3), 13);
  EXPECT_EQ(pair.get(1, 3), 3);
  EXPECT_EQ(power.get(0, 3), power_before);

  // Once moved, point 7 is that point again.
  ASSERT_EQ(pair.read(3), 1);
  EXPECT_EQ(frames().front(), move_to_point(3));
  EXPECT_EQ(pair.get(0, 7), 13);
  EXPECT_EQ(power.set_live(0, 0, 1), 1);
  EXPECT_EQ(power.get(0, 3), 1);
}

TEST_F(Softpot, SingleMovesTheRadioToThePointItIsGiven) {
  attach_radio({.reading = per_point(30)});
  C_SOFTPOT_SINGLE single(8, 1);
  EXPECT_EQ(single.set_live(3, 0, 40), 0);  // not read yet
  ASSERT_EQ(single.read(1), 1);
  EXPECT_EQ(single.get(0, 5), 31);
  frames();
  ASSERT_EQ(single.set_live(3, 0, 40), 1);
  EXPECT_EQ(frames(), (std::vector<BYTES>{move_to_point(3), {0x20, 8, 2, 40}}));
  EXPECT_EQ(single.get(1, 0), 40);
  ASSERT_EQ(single.store(3), 1);
  EXPECT_EQ(frames(), (std::vector<BYTES>{{0x20, 8, 1, 40}}));
  EXPECT_EQ(radio->softpot(8), 40);
}

TEST_F(Softpot, RangesCompareUnsignedAndFollowTheTable) {
  C_SOFTPOT_PAIR pair(2, 1, 1);
  int min = -1, max = -1, step = -1;
  pair.get_limits(min, max, step);
  EXPECT_EQ(min, 0);
  EXPECT_EQ(max, 255);
  EXPECT_EQ(step, 1);
  for (auto [value, in] : {std::pair{0, 1}, {255, 1}, {256, 0}, {-1, 0}, {300, 0}})
    EXPECT_EQ(pair.in_range(value), in) << value;
  EXPECT_EQ(pair.check_pair(0, 0, 1), 0);  // only the power accessor checks pairs
  EXPECT_EQ(C_SOFTPOT_SINGLE(9, 1).per_channel, 0);
  EXPECT_EQ(C_SOFTPOT_SINGLE(9, 1).selector_argument, 2);
}

TEST_F(Softpot, AnUnknownSoftpotOrByteIsAnInternalError) {
  EXPECT_EXIT({ C_SOFTPOT_SINGLE unknown(12, 1); }, ::testing::ExitedWithCode(255), "SFTPT96, 194");
  C_SOFTPOT_PAIR pair(2, 1, 1);
  C_SOFTPOT_POWER power(17, 2);
  EXPECT_EXIT(pair.get(2, 0), ::testing::ExitedWithCode(255), "SFTPT96, 301");
  EXPECT_EXIT(pair.get(0, 8), ::testing::ExitedWithCode(255), "SFTPT96, 302");
  EXPECT_EXIT(pair.set_live(0, -1, 0), ::testing::ExitedWithCode(255), "SFTPT96, 324");
  EXPECT_EXIT(power.set_live(0, 2, 0), ::testing::ExitedWithCode(255), "SFTPT96, 764");
}

// A radio that fails a command fails the operation with the link's error,
// and a failed read leaves the accessor refusing to change or store.
TEST_F(Softpot, RadioFailuresEndTheOperationWithTheLinksError) {
  struct CASE {
    const char* what;
    SIM_OPTIONS options;
    int error;
    bool silent_line = false;  // nothing comes back at all
  };
  const CASE cases[] = {
      {"no answer", {}, RADIO_ERROR_NO_ECHO, true},
      {"no echo", {.echo = false}, RADIO_ERROR_TIMEOUT},
      {"NAK to every frame", {.nak_count = 1000}, RADIO_ERROR_NAK},
      {"bad checksum", {.bad_checksum = true}, RADIO_ERROR_CHECKSUM},
      {"refused", {.refuse = true}, RADIO_ERROR_REFUSED},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    reset_tuning_cache();
    last_error.set(0, 0);
    attach_radio(c.options);
    if (c.silent_line) {
      line.radio = nullptr;
      line.echo = false;
    }
    C_SOFTPOT_PAIR pair(2, 1, 1);
    C_SOFTPOT_SINGLE single(8, 1);
    EXPECT_EQ(pair.read(4), 0);
    expect_error(c.error);
    EXPECT_EQ(pair.valid(), 0);
    EXPECT_EQ(single.read(4), 0);
    EXPECT_EQ(single.valid(), 0);
    const std::size_t sent = radio->frames.size();
    EXPECT_EQ(pair.set_live(4, 0, 1), 0);
    EXPECT_EQ(pair.store(4), 0);
    EXPECT_EQ(single.set_live(4, 0, 1), 0);
    EXPECT_EQ(single.store(4), 0);
    EXPECT_EQ(radio->frames.size(), sent);
  }
  // Without the program's link a step fails as with no port.
  radio_link = nullptr;
  reset_tuning_cache();
  C_SOFTPOT_SINGLE single(8, 1);
  EXPECT_EQ(single.read(0), 0);
  expect_error(RADIO_ERROR_NO_PORT);
}

TEST_F(Softpot, AMissingTuningPointFailsWithoutANewError) {
  std::vector<bool> rows(7, true);
  rows[4] = false;
  section_images::decode(current_codeplug().internal.section_02.softpot_table,
                         section_images::softpot_image(rows));
  attach_radio();
  C_SOFTPOT_SINGLE single(8, 1);
  EXPECT_FALSE(single.test_channels[4].present);
  EXPECT_EQ(single.test_channels[4].word, 0);
  last_error.set(ERROR_CATEGORY_FILE, 3);
  EXPECT_EQ(single.read(4), 0);
  EXPECT_EQ(last_error.category, ERROR_CATEGORY_FILE);
  EXPECT_EQ(last_error.code, 3);
  EXPECT_TRUE(frames().empty());
  ASSERT_EQ(single.read(5), 1);
  EXPECT_EQ(single.set_live(4, 0, 1), 0);
  EXPECT_EQ(single.store(4), 0);
}

TEST_F(Softpot, BandConstantFollowsTheModelsTransmitBand) {
  const std::pair<const char*, int> cases[] = {
      {"R01-V25-00", 24},  // 136-174 MHz
      {"R27-P25-00", 24},  // 300-350 MHz
      {"R29-Q25-00", 24},  // 336-390 MHz
      {"R02-U25-00", 18},  // 403-470 MHz
      {"R17-W25-00", 18},  // 450-520 MHz
      {"R33-X25-00", 18},  // 465-527 MHz
  };
  for (auto [model, k] : cases) {
    set_model(model);
    EXPECT_EQ(model_band_constant(), k) << model;
  }
}

// Raw bytes (lo, hi) and the power figures in hundredths, both ways.
TEST(PowerConversion, RawValuesAndFiguresConvertBothWays) {
  struct CASE {
    int lo, hi, k;
    POWER_FIGURES figures;
  };
  const CASE reads[] = {
      {0, 200, 18, {10000, 10000}},
      {30, 80, 18, {655, 1197}},
      {33, 72, 18, {406, 904}},
      {33, 72, 24, {406, 788}},
      {0, 0, 24, {0, 0}},
  };
  for (const CASE& c : reads) {
    const POWER_FIGURES got = power_from_raw(c.hi << 8 | c.lo, c.k);
    EXPECT_EQ(got.low, c.figures.low) << c.lo << " " << c.hi;
    EXPECT_EQ(got.high, c.figures.high) << c.lo << " " << c.hi;
  }
  struct STORE {
    POWER_FIGURES figures;
    int k;
    bool done;
    int raw;
  };
  const STORE stores[] = {
      {{400, 900}, 18, true, 72 << 8 | 33},
      {{400, 900}, 24, true, 80 << 8 | 42},
      {{500, 500}, 18, false, 0},
      {{900, 400}, 18, false, 0},
      {{-1, 400}, 18, false, 0},
  };
  for (const STORE& s : stores) {
    int raw = 0;
    EXPECT_EQ(power_to_raw(s.figures, s.k, raw), s.done) << s.figures.low << " " << s.figures.high;
    if (s.done) {
      EXPECT_EQ(raw, s.raw) << s.k;
    }
  }
}

TEST_F(Softpot, PowerReadsFiguresAndStoresTheirRawValue) {
  attach_radio({.softpots = {{17, 80 << 8 | 30}}});
  C_SOFTPOT_POWER power(17, 2);
  ASSERT_EQ(power.read(0), 1);
  EXPECT_EQ(power.get(0, 0), 655);
  EXPECT_EQ(power.get(1, 0), 1197);
  frames();

  // Changes stay in the cache; check_pair keeps low below high.
  ASSERT_EQ(power.set_live(5, 0, 400), 1);
  ASSERT_EQ(power.set_live(5, 1, 900), 1);
  EXPECT_TRUE(frames().empty());
  EXPECT_EQ(power.check_pair(0, 0, 899), 1);
  EXPECT_EQ(power.check_pair(0, 0, 900), 0);
  EXPECT_EQ(power.check_pair(0, 1, 400), 0);
  EXPECT_EQ(power.check_pair(0, 1, 3501), 0);
  ASSERT_EQ(power.store(0), 1);
  EXPECT_EQ(frames(), (std::vector<BYTES>{{0x20, 17, 1, 72, 33}}));
  ASSERT_EQ(power.read(0), 1);
  EXPECT_EQ(power.get(0, 0), 406);
  EXPECT_EQ(power.get(1, 0), 904);

  // Equal figures have no raw value: (9, 13) and nothing sent.
  frames();
  ASSERT_EQ(power.set_live(0, 1, 406), 1);
  EXPECT_EQ(power.store(0), 0);
  EXPECT_EQ(last_error.category, ERROR_CATEGORY_TUNING);
  EXPECT_EQ(last_error.code, 13);
  EXPECT_TRUE(frames().empty());
}

}  // namespace
}  // namespace softpot_test
