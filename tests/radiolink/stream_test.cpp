/*
 * Tests how the link splits reads and writes of radio memory into blocks, reports progress, and
 * stops on failure, against a simulated radio. Each test attaches a radio with chosen options,
 * seeks, transfers, and then checks the block sizes recovered from the radio's recorded frames,
 * the reported percents, the link's address and the radio's memory.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "link_fixture.h"

namespace stream_test {
namespace {

using BYTES = std::vector<std::uint8_t>;

// Builds an expected block list that ends in a shorter last block.
std::vector<int> with_tail(std::vector<int> blocks, int last) {
  blocks.push_back(last);
  return blocks;
}

class StreamTest : public LinkTest {
 protected:
  // Block sizes of the memory commands the radio saw, and the progress reported.
  std::vector<int> blocks() const {
    std::vector<int> sizes;
    for (const auto& f : radio->frames) {
      // A read command carries its size in the first payload byte; a write command's size is its
      // payload less 3 leading bytes, so a 207-byte payload counts as a 204-byte block.
      if (f.opcode == RADIO_CMD_READ_MEMORY) sizes.push_back(f.payload.at(0));
      if (f.opcode == RADIO_CMD_WRITE_MEMORY) sizes.push_back(static_cast<int>(f.payload.size()) - 3);
    }
    return sizes;
  }
  void track_progress() {
    // Records every percent in order, so tests can check both the count of reports and their
    // values.
    link.set_progress_callback([this](int percent) { progress.push_back(percent); });
  }
  std::vector<int> progress;
};

TEST_F(StreamTest, WriteOf4096WithLargestBlock250) {
  // 4096 bytes go as 20 blocks of 204 plus 16; a percent is reported before each block as
  // done*100/4096 truncated, giving 0, 4 (20400/4096), 9, 14 and finally 99 (408000/4096), and the
  // address ends at 100+4096 = 4196.
  SIM_RADIO& r = attach_radio({.max_block = 250});
  track_progress();
  BYTES image(4096);
  std::iota(image.begin(), image.end(), 0);
  link.seek(100);
  ASSERT_EQ(link.write(image), 4096);

  std::vector<int> expected(20, 204);
  expected.push_back(16);
  EXPECT_EQ(blocks(), expected);
  ASSERT_EQ(progress.size(), 21u);
  EXPECT_EQ(std::vector<int>(progress.begin(), progress.begin() + 4), (std::vector<int>{0, 4, 9, 14}));
  EXPECT_EQ(progress.back(), 99);
  EXPECT_EQ(link.current_address(), 4196);
  EXPECT_TRUE(std::equal(image.begin(), image.end(), r.memory().begin() + 100));
}

// Notes when the copy of it inside the callable that is running is destroyed.
struct RUN_GUARD {
  RUN_GUARD() = default;
  RUN_GUARD(const RUN_GUARD&) = default;
  RUN_GUARD& operator=(const RUN_GUARD&) = default;
  // Only the exact copy that is executing sets the flag, because its address was stored in
  // running.
  ~RUN_GUARD() {
    if (this == running) destroyed_while_running = true;
  }
  static inline const RUN_GUARD* running = nullptr;
  static inline bool destroyed_while_running = false;
};

TEST_F(StreamTest, ACallbackMayReplaceItselfMidTransfer) {
  // The transfer window's callback pumps the event queue, where a handler may
  // set another callback or none while the callback is running.
  attach_radio({.max_block = 250});
  std::vector<int> percents;  // of the 21 blocks of 204 and 16 bytes
  // Gives the 21 percents 0, 4, 9 up to 99 that the read reports before each block.
  for (int done = 0; done < 4096; done += 204) percents.push_back(done * 100 / 4096);
  for (const bool to_null : {false, true}) {
    std::vector<int> first, second;
    RUN_GUARD::destroyed_while_running = false;
    // The guard is captured by value, so the callable owns its own copy and points running at it
    // for the length of each call.
    link.set_progress_callback([&, to_null, guard = RUN_GUARD{}](int percent) {
      RUN_GUARD::running = &guard;
      first.push_back(percent);
      // On the second report the callback replaces itself, with a new one or with none depending
      // on to_null.
      if (first.size() == 2)
        link.set_progress_callback(to_null ? PROGRESS_CALLBACK{}
                                           : PROGRESS_CALLBACK([&](int p) { second.push_back(p); }));
      RUN_GUARD::running = nullptr;
    });
    BYTES dst(4096);
    link.seek(0);
    ASSERT_EQ(link.read(dst), 4096) << to_null;
    // The replaced callable must not be destroyed while it is still running.
    EXPECT_FALSE(RUN_GUARD::destroyed_while_running) << to_null;
    // The first callback sees only 0 and 4; the remaining 19 go to the second callback, or nowhere
    // when it was cleared.
    EXPECT_EQ(first, std::vector<int>(percents.begin(), percents.begin() + 2)) << to_null;
    EXPECT_EQ(second, to_null ? std::vector<int>{}
                              : std::vector<int>(percents.begin() + 2, percents.end()))
        << to_null;
  }
}

TEST_F(StreamTest, BlockSizeFollowsLengthAndRadio) {
  struct CASE {
    int largest, n;
    std::vector<int> blocks;
  };
  // Checked sums: 133*128 = 17024, 20*100 = 2000, 20*253+240 = 5300, 20+20+10 = 50.
  const std::vector<CASE> cases = {
      {64, 2, {2}},                       // short reads stay one block
      {128, 17024, std::vector<int>(133, 128)},
      {255, 2000, std::vector<int>(20, 100)},
      {300, 5300, with_tail(std::vector<int>(20, 253), 240)},  // no reply may exceed one frame
      {20, 50, {20, 20, 10}},
  };
  for (const CASE& c : cases) {
    // The radio is attached again for each case with that case's largest block.
    SIM_RADIO& r = attach_radio({.max_block = c.largest});
    BYTES dst(static_cast<std::size_t>(c.n));
    link.seek(0);
    ASSERT_EQ(link.read(dst), c.n) << c.largest << "/" << c.n;
    EXPECT_EQ(blocks(), c.blocks) << c.largest << "/" << c.n;
    EXPECT_TRUE(std::equal(dst.begin(), dst.end(), r.memory().begin()));
  }
}

TEST_F(StreamTest, FirstFailedBlockEndsTheTransferWithTheCountSoFar) {
  // Three blocks of 204 succeed before the radio stops echoing, so the read returns 612, the
  // address ends at 640+612 = 1252, and there are four reports: three for the blocks that
  // succeeded and one for the block that failed.
  attach_radio({.vanish_after = 3, .max_block = 250});
  track_progress();
  BYTES dst(4096);
  link.seek(640);
  EXPECT_EQ(link.read(dst), 3 * 204);
  EXPECT_EQ(link.current_address(), 640 + 3 * 204);
  EXPECT_EQ(progress.size(), 4u);
  expect_error(RADIO_ERROR_NO_ECHO);
}

TEST_F(StreamTest, TransfersThatCannotStartMoveNothing) {
  BYTES dst(100);
  struct CASE {
    const char* what;
    SIM_OPTIONS options;
    int n;
    int code;
  };
  const std::vector<CASE> cases = {
      {"largest block unknown", {.nak_count = 5}, 100, RADIO_ERROR_NAK},
      {"radio takes no block", {.max_block = 0}, 100, RADIO_ERROR_MEMORY_ANSWER},
      {"nothing asked", {}, 0, 0},
  };
  for (const CASE& c : cases) {
    SIM_RADIO& r = attach_radio(c.options);
    track_progress();
    progress.clear();
    // The error is cleared per case so each case's expected code, 0 included, is checked on its
    // own.
    last_error.set(0, 0);
    link.seek(692);
    EXPECT_EQ(link.write(std::span(dst).first(static_cast<std::size_t>(c.n))), 0) << c.what;
    EXPECT_EQ(link.current_address(), 692) << c.what;
    EXPECT_TRUE(progress.empty()) << c.what;
    EXPECT_EQ(last_error.code, c.code) << c.what;
    // Even a write of nothing first asks the radio for its largest block, yet no memory command
    // follows.
    EXPECT_EQ(r.frames.at(0).opcode, RADIO_CMD_MAX_BLOCK) << c.what;
    EXPECT_TRUE(blocks().empty()) << c.what;
  }
  // After the last case, which asks for nothing, the link reports no error of its own.
  EXPECT_EQ(link.error(), 0);
}

}  // namespace
}  // namespace stream_test
