/*
 * Checks the link's framing against a simulated line: build_frame must give the exact bytes for
 * each opcode and payload, receive_frame must take complete frames and turn each broken or missing
 * one into its own result and recorded radio error at a fixed point on the clock, and send_frame
 * must wait, drain stale input, send and read back its echo. The receive and send tests use
 * LinkTest, whose link takes both its bytes and its time from one SIM_LINE, so every timing check
 * is in that line's microseconds.
 */
#include <gtest/gtest.h>

#include <vector>

#include "link_fixture.h"

namespace frame_test {
namespace {

using BYTES = std::vector<std::uint8_t>;

// Each case pairs an opcode and payload with the whole frame expected on the line; the ACK and NAK
// cases are sent as a single byte with nothing after it.
TEST(Frame, BuildGivesTheBytesOnTheLine) {
  struct CASE {
    int opcode;
    BYTES payload;
    BYTES frame;
  };
  const std::vector<CASE> cases = {
      {0x13, {}, {0xF1, 0x13, 0xFB}},
      {0x11, {0x02, 0x00, 0x00, 0x00}, {0xF5, 0x11, 0x02, 0x00, 0x00, 0x00, 0xF7}},
      {0x20, {0x05, 0x01, 0x12, 0x34}, {0xF5, 0x20, 0x05, 0x01, 0x12, 0x34, 0x9E}},
      {RADIO_ACK, {}, {0x50}},
      {RADIO_NAK, {}, {0x60}},
  };
  // Streaming the opcode names the failing case in the message.
  for (const CASE& c : cases) EXPECT_EQ(build_frame(c.opcode, c.payload), c.frame) << c.opcode;

  // 13 payload bytes still fit the header's nibble; 14 need the two length bytes.
  const BYTES thirteen(13, 0xAA), fourteen(14, 0xAA);
  EXPECT_EQ(build_frame(0x17, thirteen)[0], 0xFE);
  const BYTES long_frame = build_frame(0x17, fourteen);
  // The long form is 2 header bytes, 2 length bytes, the 14 payload bytes and 1 checksum byte: 19
  // in all.
  ASSERT_EQ(long_frame.size(), 2u + 2u + 14u + 1u);
  EXPECT_EQ(BYTES(long_frame.begin(), long_frame.begin() + 4), (BYTES{0xFF, 0x17, 0x00, 0x0F}));
  // The last byte must equal frame_checksum over every byte before it.
  EXPECT_EQ(long_frame.back(), frame_checksum(BYTES(long_frame.begin(), long_frame.end() - 1)));
}

using ReceiveTest = LinkTest;

TEST_F(ReceiveTest, TakesCompleteFrames) {
  struct CASE {
    const char* what;
    BYTES bytes;
    std::int64_t gap_us;
    int opcode;
    std::size_t payload_size;
  };
  BYTES largest = frame_of(0x80, BYTES(256, 0x11));  // 261 bytes: the most one frame may have
  const std::vector<CASE> cases = {
      {"lone ACK", {0x50}, 0, RADIO_ACK, 0},
      {"reply with payload", frame_of(0x82, {0x00, 0x80}), 0, 0x82, 2},
      {"largest frame", largest, 0, 0x80, 256},
      {"bytes 1000 ms apart", {0xF1, 0x13, 0xFB}, 1'000'000, 0x13, 0},
      // N = 0 after extension bytes: nothing to copy, never a length of -1.
      {"opcode byte and N = 0", {0xF0, 0x0F}, 0, 0x0F, 0},
      {"length bytes of 0", {0xFF, 0x00, 0x00, 0x00}, 0, 0x00, 0},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    // Bytes start 5 ms after the line's current time and come gap_us apart; the 1 s case passes
    // although the wait is 200 ms, so that wait bounds only the first byte.
    line.arrive(c.bytes, line.now_us() + 5000, c.gap_us);
    int opcode = -1;
    // Prefilled with three bytes so the size check proves receive_frame resized the vector to the
    // payload, down to 0 for the ACK.
    std::vector<std::uint8_t> payload(3, 0xEE);
    ASSERT_EQ(link.receive_frame(opcode, &payload, 200), FRAME_OK);
    EXPECT_EQ(opcode, c.opcode);
    EXPECT_EQ(payload.size(), c.payload_size);
  }
  // None of these successes may leave an error behind.
  EXPECT_EQ(last_error.code, 0);
}

TEST_F(ReceiveTest, FailuresRecordTheirErrorAtTheirDeadline) {
  struct CASE {
    const char* what;
    BYTES bytes;
    std::int64_t gap_us;
    FRAME_RESULT result;
    int code;
    std::int64_t ends_after_us;  // from the call; the result comes within 1 ms of it
  };
  BYTES babble(300, 0xFF);
  const std::vector<CASE> cases = {
      {"nothing", {}, 0, FRAME_TIMEOUT, RADIO_ERROR_TIMEOUT, 201'000},
      {"frame stops midway", {0xF5, 0x11, 0x02}, 0, FRAME_INCOMPLETE, RADIO_ERROR_INCOMPLETE,
       1'001'000},
      {"gap of 1002 ms", {0xF1, 0x13, 0xFB}, 1'002'000, FRAME_INCOMPLETE, RADIO_ERROR_INCOMPLETE,
       1'001'000},
      {"wrong checksum", {0xF1, 0x13, 0xFA}, 0, FRAME_BAD_CHECKSUM, RADIO_ERROR_CHECKSUM, 0},
      {"262 bytes for one frame", babble, 0, FRAME_OVERFLOW, RADIO_ERROR_OVERFLOW, 0},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh line per case restarts the clock at 0, so the deadlines below are measured from the
    // call and no case's leftover bytes reach the next.
    SIM_LINE fresh;
    link.set_clock(fresh);
    link.set_port(&fresh);
    fresh.arrive(c.bytes, 0, c.gap_us);
    // Cleared so expect_error sees only this case's error.
    last_error.set(0, 0);
    int opcode = -1;
    std::vector<std::uint8_t> payload;
    EXPECT_EQ(link.receive_frame(opcode, &payload, 200), c.result);
    expect_error(c.code);
    // A failed receive must leave the caller's opcode untouched.
    EXPECT_EQ(opcode, -1);
    const std::int64_t last_byte = c.bytes.empty() ? 0 : (std::ssize(c.bytes) - 1) * c.gap_us;
    // The deadline runs from the last byte that arrives in time. For "frame stops midway" the gap
    // is 0, so last_byte is 0 and the result is due at 1'001'000 µs; for the 1002 ms gap only the
    // first byte, at 0, comes before the limit, so the expectation is 0 + 1'001'000 too.
    const std::int64_t expected = (c.gap_us > 1'001'000 ? 0 : last_byte) + c.ends_after_us;
    EXPECT_GE(fresh.now_us(), expected);
    EXPECT_LE(fresh.now_us(), expected + 1000);
  }
}

using SendTest = LinkTest;

TEST_F(SendTest, WaitsDrainsSendsAndReadsTheEcho) {
  // These two stale bytes are already waiting when the send starts; send_frame must discard them
  // rather than take them for its echo.
  line.arrive(BYTES{0x60, 0x12}, 0);  // left over from an earlier exchange
  ASSERT_EQ(link.send_frame(0x13, {}), FRAME_OK);
  EXPECT_EQ(line.sent, (BYTES{0xF1, 0x13, 0xFB}));
  // The first byte goes out only after more than 2 ms of waiting.
  EXPECT_GT(line.sent_at.front(), 2000);
  int opcode = 0;
  // With a 0 wait, a timeout shows neither the stale bytes nor the echo were left unread.
  EXPECT_EQ(link.receive_frame(opcode, nullptr, 0), FRAME_TIMEOUT) << "stale bytes were drained";
}

TEST_F(SendTest, NoEchoIsReportedAsSuch) {
  line.echo = false;
  const BYTES payload{1, 2, 3, 4};
  // With the echo switched off, the send fails only after waiting out the echo deadline.
  EXPECT_EQ(link.send_frame(0x11, payload), FRAME_NO_ECHO);
  expect_error(RADIO_ERROR_NO_ECHO);
  // 2 ms before sending, then 5 x 4 + 500 ms (and 1) for the echo.
  EXPECT_GT(line.now_us(), 2000 + 521'000);
  // The upper bound leaves 2 ms for the simulated line's steps.
  EXPECT_LE(line.now_us(), 2000 + 523'000);
}

TEST_F(SendTest, WithoutPortNothingIsSent) {
  // Without a port both directions fail at once with their own result and error, and nothing
  // reaches the line.
  link.set_port(nullptr);
  EXPECT_EQ(link.send_frame(0x13, {}), FRAME_NO_PORT);
  expect_error(RADIO_ERROR_NO_PORT);
  int opcode = 0;
  EXPECT_EQ(link.receive_frame(opcode, nullptr, 100), FRAME_NO_PORT);
  EXPECT_TRUE(line.sent.empty());
}

TEST_F(SendTest, LineThatNeverFallsSilentStillEnds) {
  // A line that keeps delivering bytes every 10 µs must not hold send_frame in its wait for
  // silence; any failure is accepted, as long as it comes within 3 s of line time.
  line.flood_us = 10;
  EXPECT_NE(link.send_frame(0x13, {}), FRAME_OK);
  EXPECT_LT(line.now_us(), 3'000'000);
}

}  // namespace
}  // namespace frame_test
