/*
 * Tests the radio command layer (C_RADIO_LINK, reached through the LinkTest fixture) over a
 * scripted line with a simulated clock. Tests either attach a simulated radio or set line.on_frame
 * to answer each sent frame with chosen bytes at chosen times. In those answers 0x50 acts as the
 * ACK and 0x60 as the NAK. Commands return 1 on success and 0 on failure, and a failure is
 * recorded in last_error. The tests cover request payloads, the pause after ACK, NAK and no-answer
 * retries up to RADIO_COMMAND_ATTEMPTS, refusals that end at once, and stale or malformed replies.
 * They also cover timeout edges to the millisecond, reply decoding and identity text limits.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "link_fixture.h"

namespace command_test {
namespace {

using BYTES = std::vector<std::uint8_t>;
using CommandTest = LinkTest;

TEST_F(CommandTest, RequestsCarryTheirPayloads) {
  SIM_RADIO& r = attach_radio();
  int value = 0;
  ASSERT_TRUE(link.set_test_channel(1, 0x0123));
  ASSERT_TRUE(link.store_softpot(5, 2, 0x1234));
  ASSERT_TRUE(link.set_softpot_live(5, 1, 0x1234));
  ASSERT_TRUE(link.set_test_selector(0x1A7, 3));
  ASSERT_TRUE(link.read_word(0x0102, 0x0304, value));
  ASSERT_TRUE(link.test_mode_on(0));
  ASSERT_TRUE(link.end_session());
  // Frames as the radio saw them, in call order. The last is end_session with an empty payload.
  const std::vector<SIM_RADIO::FRAME_SEEN> expected = {
      {0x21, {0x00, 0x01, 0x23}},
      {0x20, {0x05, 0x01, 0x12, 0x34}},
      {0x20, {0x05, 0x02, 0x34}},
      {0x22, {0xA7, 0x03}},
      {0x12, {0x03, 0x04, 0x00, 0x01, 0x02}},
      {0x19, {0x01}},
      {0x10, {}},
  };
  ASSERT_EQ(r.frames.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(r.frames[i].opcode, expected[i].opcode) << i;
    EXPECT_EQ(r.frames[i].payload, expected[i].payload) << i;
  }
  EXPECT_EQ(r.test_channel(), 0x0123);
  EXPECT_EQ(r.softpot(5), 0x1234);
  // Setting a softpot live with width 1 keeps only the low byte: 0x1234 becomes 0x34, while the
  // stored softpot keeps all of 0x1234.
  EXPECT_EQ(r.live_softpot(5), 0x34);
  // read_word puts the first memory byte high: bytes 0x12 and 0x34 at 0x102 and 0x103 give 0x1234.
  EXPECT_EQ(value, r.memory()[0x102] * 256 + r.memory()[0x103]);
  EXPECT_TRUE(r.test_mode());
}

TEST_F(CommandTest, CommandsWithoutReplyPauseAfterTheAcknowledgement) {
  attach_radio();
  const std::vector<std::pair<std::function<int()>, int>> cases = {
      {[&] { return link.end_session(); }, 21},
      {[&] { return link.test_mode_off(0); }, 101},
      {[&] { return link.set_test_channel(0, 7); }, 101},
      {[&] { return link.set_test_selector(1, 2); }, 101},
      {[&] { return link.store_softpot(1, 1, 9); }, 21},
  };
  for (const auto& [command, pause_ms] : cases) {
    // The line's clock is simulated, so durations are exact and the upper bound can be 10 µs.
    const std::int64_t start = line.now_us();
    ASSERT_TRUE(command());
    // The radio answers at once: 2 ms before the frame, then the pause.
    const std::int64_t took = line.now_us() - start;
    // For end_session: 2 ms plus a 21 ms pause must take more than 23,000 µs and at most 23,010
    // µs.
    EXPECT_GT(took, (2 + pause_ms) * 1000) << pause_ms;
    EXPECT_LE(took, (2 + pause_ms) * 1000 + 10) << pause_ms;
  }
}

TEST_F(CommandTest, NakTwiceThenAckSucceedsOnTheThirdIdenticalFrame) {
  SIM_RADIO& r = attach_radio({.nak_count = 2});
  ASSERT_TRUE(link.store_softpot(5, 2, 0x1234));
  ASSERT_EQ(r.frames.size(), 3u);
  // Each retry after a NAK resends the same payload.
  for (const auto& f : r.frames) EXPECT_EQ(f.payload, (BYTES{0x05, 0x01, 0x12, 0x34}));
  EXPECT_EQ(r.softpot(5), 0x1234);
}

TEST_F(CommandTest, FiveNaksFailWithNakRecordedAlsoForMemoryCommands) {
  BYTES block(4);
  int value = 0;
  const std::vector<std::pair<const char*, std::function<int()>>> cases = {
      {"store_softpot", [&] { return link.store_softpot(5, 2, 0x1234); }},
      {"read_softpot", [&] { return link.read_softpot(5, 1, value); }},
      {"read_memory", [&] { return link.read_memory(0, block); }},
      {"write_memory", [&] { return link.write_memory(0, block); }},
      {"get_max_block_size", [&] { return link.get_max_block_size(value); }},
  };
  for (const auto& [name, command] : cases) {
    SIM_RADIO& r = attach_radio({.nak_count = 5});
    // Sets an unrelated error first, so expect_error proves that the NAK replaced it.
    last_error.set(1, 3);  // an old, unrelated error
    EXPECT_EQ(command(), 0) << name;
    expect_error(RADIO_ERROR_NAK);
    // Five NAKs use up five attempts, one frame each.
    EXPECT_EQ(r.frames.size(), 5u) << name;
  }
}

TEST_F(CommandTest, RefusalsEndTheCommandAtOnce) {
  BYTES block(4);
  int value = 0;
  std::string text;
  struct CASE {
    const char* name;
    SIM_OPTIONS options;
    std::function<int()> command;
    int code;
  };
  const std::vector<CASE> cases = {
      {"write refused", {.refuse_write = true}, [&] { return link.write_memory(0, block); },
       RADIO_ERROR_WRITE_REFUSED},
      {"read refused", {.refuse = true}, [&] { return link.read_memory(0, block); },
       RADIO_ERROR_REFUSED},
      {"softpot refused", {.refuse = true}, [&] { return link.read_softpot(3, 1, value); },
       RADIO_ERROR_REFUSED},
      {"identity refused", {.refuse = true}, [&] { return link.read_model_number(text); },
       RADIO_ERROR_REFUSED},
      {"read past the end", {}, [&] { return link.read_memory(SIM_MEMORY_SIZE - 2, block); },
       RADIO_ERROR_REFUSED},
  };
  for (const CASE& c : cases) {
    SIM_RADIO& r = attach_radio(c.options);
    EXPECT_EQ(c.command(), 0) << c.name;
    expect_error(c.code);
    // A refusal is never retried: exactly one frame goes out.
    EXPECT_EQ(r.frames.size(), 1u) << c.name;
  }
}

TEST_F(CommandTest, RepliesThatStopShortAreRetriedThenReported) {
  SIM_RADIO& r = attach_radio({.short_reply = true});
  int size = -1;
  const std::int64_t start = line.now_us();
  EXPECT_EQ(link.get_max_block_size(size), 0);
  expect_error(RADIO_ERROR_INCOMPLETE);
  // Each incomplete reply uses up one of the five attempts, and the output argument stays -1.
  EXPECT_EQ(r.frames.size(), 5u);
  EXPECT_EQ(size, -1);
  // Each attempt waits out the 1001 ms gap after the last byte that came.
  EXPECT_GT(line.now_us() - start, 5 * 1'001'000);
  EXPECT_LT(line.now_us() - start, 5 * 1'010'000);
}

TEST_F(CommandTest, WrongAnswersAreNeverTakenForData) {
  int value = -1;
  BYTES two(2, 0xEE);
  std::string text;
  struct CASE {
    const char* name;
    std::vector<BYTES> answer;  // after the echo
    std::function<int()> command;
    int code;
    int attempts;
  };
  // Attempts 1 against 5: an ACKed memory reply of the wrong length fails at once. Replies for
  // another request, or frames that come in place of the ACK, are retried until all attempts are
  // used.
  const std::vector<CASE> cases = {
      {"read_memory reply one byte short", {{0x50}, frame_of(0x80, {0, 0, 0, 1})},
       [&] { return link.read_memory(0, two); }, RADIO_ERROR_MEMORY_ANSWER, 1},
      {"read_word reply of one byte", {{0x50}, frame_of(0x81, {0x12})},
       [&] { return link.read_word(0, 0, value); }, RADIO_ERROR_MEMORY_ANSWER, 1},
      {"max block reply without size", {{0x50}, frame_of(0x82)},
       [&] { return link.get_max_block_size(value); }, RADIO_ERROR_MEMORY_ANSWER, 1},
      {"memory command answered by a reply instead of ACK", {frame_of(0x80, {1, 2})},
       [&] { return link.read_memory(0, two); }, RADIO_ERROR_MEMORY_ANSWER, 5},
      {"other command answered by a reply instead of ACK", {frame_of(0x80, {1, 2})},
       [&] { return link.end_session(); }, RADIO_ERROR_ANSWER, 5},
      {"softpot reply too short for width 2", {{0x50}, frame_of(0x8A, {0x05, 0x12})},
       [&] { return link.read_softpot(5, 2, value); }, RADIO_ERROR_ANSWER, 5},
      {"softpot answered by NAK after ACK", {{0x50}, {0x60}},
       [&] { return link.read_softpot(5, 1, value); }, RADIO_ERROR_NAK, 5},
      {"identity answered by another reply", {{0x50}, frame_of(0x82, {0, 1})},
       [&] { return link.read_software_version(text); }, RADIO_ERROR_ANSWER, 5},
      // Replies to another request: stale, so tried again rather than taken.
      {"memory reply for another address", {{0x50}, frame_of(0x80, {0, 1, 0, 7, 7})},
       [&] { return link.read_memory(0, two); }, RADIO_ERROR_ANSWER, 5},
      {"memory reply for another address and length", {{0x50}, frame_of(0x80, {0, 1, 0, 7})},
       [&] { return link.read_memory(0, two); }, RADIO_ERROR_ANSWER, 5},
      {"softpot reply for another id", {{0x50}, frame_of(0x8A, {0x06, 0x12})},
       [&] { return link.read_softpot(5, 1, value); }, RADIO_ERROR_ANSWER, 5},
      {"identity reply for another sub-id", {{0x50}, frame_of(0x8B, {0, 'M', '1'})},
       [&] { return link.read_software_version(text); }, RADIO_ERROR_ANSWER, 5},
  };
  for (const CASE& c : cases) {
    frames_answered = 0;
    answer_with(c.answer);
    EXPECT_EQ(c.command(), 0) << c.name;
    expect_error(c.code);
    EXPECT_EQ(frames_answered, c.attempts) << c.name;
  }
  // No failing case wrote into its output: value, two and text keep their starting contents.
  EXPECT_EQ(value, -1);
  EXPECT_EQ(two, (BYTES{0xEE, 0xEE}));
  EXPECT_EQ(text, "");
}

TEST_F(CommandTest, AStaleReplyIsRefusedAndTheRequestTriedAgain) {
  // The first attempt's own reply follows the stale one; the drain before the
  // second attempt throws it away.
  BYTES two(2);
  int value = -1;
  std::string text;
  struct CASE {
    const char* name;
    BYTES stale, own;
    std::function<int()> command;
    std::function<void()> expect_own;
  };
  const std::vector<CASE> cases = {
      {"memory", frame_of(0x80, {0, 1, 0, 0xAA, 0xBB}), frame_of(0x80, {0, 2, 0, 0x12, 0x34}),
       [&] { return link.read_memory(0x200, two); },
       [&] { EXPECT_EQ(two, (BYTES{0x12, 0x34})); }},
      {"softpot", frame_of(0x8A, {4, 0x77}), frame_of(0x8A, {5, 0x09}),
       [&] { return link.read_softpot(5, 1, value); }, [&] { EXPECT_EQ(value, 9); }},
      {"identity", frame_of(0x8B, {0, 'M', '1'}), frame_of(0x8B, {3, 'R', '7'}),
       [&] { return link.read_software_version(text); }, [&] { EXPECT_EQ(text, "R7"); }},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    frames_answered = 0;
    // Each frame is ACKed. The first attempt also gets a stale reply before its own, and the retry
    // gets only its own.
    line.on_frame = [&](int, std::span<const std::uint8_t>) {
      line.arrive_now(BYTES{0x50});
      if (++frames_answered == 1) line.arrive_now(c.stale);
      line.arrive_now(c.own);
    };
    // Success after exactly two frames: the stale reply is refused, and the first attempt's own
    // reply, left on the line behind it, is drained before the retry.
    EXPECT_EQ(c.command(), 1);
    EXPECT_EQ(frames_answered, 2);
    c.expect_own();
  }
}

TEST_F(CommandTest, EachAnswerMayBeginUntilItsTimeoutAndOneMillisecondHavePassed) {
  // One answer of each case (the echo, the ACK or the reply) comes late; the
  // others follow at once. Each may begin timeout + 1 ms after the program
  // starts waiting for it; one millisecond later every attempt fails.
  enum STAGE { ECHO, ACK, REPLY };
  constexpr int N = 100;  // long enough that timeouts in n stand apart from fixed ones
  BYTES block(N);
  const BYTES data(N, 0x5A);
  // The reply payload repeats the request's three address bytes, all zero for address 0, and then
  // N data bytes.
  BYTES memory(3, 0x00);  // the echo of address 0
  memory.resize(3 + N, 0x11);
  int value = 0;
  std::string text;
  struct CASE {
    const char* name;
    std::function<int()> command;
    STAGE late;
    int timeout_ms;
    BYTES reply;  // empty: the command has none
    int code;     // recorded when the answer comes too late
  };
  // Timeouts grow with N. For read_memory the echo has 5*4+500 = 520 ms and the reply 5*100+1000 =
  // 1500 ms. For write_memory the reply has 12*100+1000 = 2200 ms. Fixed waits are 200 ms for an
  // ACK and 500 ms for a bare echo.
  const std::vector<CASE> cases = {
      {"read_memory echo", [&] { return link.read_memory(0, block); }, ECHO, 5 * 4 + 500,
       frame_of(0x80, memory), RADIO_ERROR_NO_ECHO},
      {"read_memory ACK", [&] { return link.read_memory(0, block); }, ACK, 200,
       frame_of(0x80, memory), RADIO_ERROR_TIMEOUT},
      {"read_memory reply", [&] { return link.read_memory(0, block); }, REPLY, 5 * N + 1000,
       frame_of(0x80, memory), RADIO_ERROR_TIMEOUT},
      {"write_memory echo", [&] { return link.write_memory(0, data); }, ECHO, 5 * (3 + N) + 500,
       frame_of(0x84), RADIO_ERROR_NO_ECHO},
      {"write_memory ACK", [&] { return link.write_memory(0, data); }, ACK, N + 1000,
       frame_of(0x84), RADIO_ERROR_TIMEOUT},
      {"write_memory reply", [&] { return link.write_memory(0, data); }, REPLY, 12 * N + 1000,
       frame_of(0x84), RADIO_ERROR_TIMEOUT},
      {"read_word ACK", [&] { return link.read_word(0, 0, value); }, ACK, 200,
       frame_of(0x81, {1, 2}), RADIO_ERROR_TIMEOUT},
      {"read_word reply", [&] { return link.read_word(0, 0, value); }, REPLY, 200,
       frame_of(0x81, {1, 2}), RADIO_ERROR_TIMEOUT},
      {"get_max_block_size ACK", [&] { return link.get_max_block_size(value); }, ACK, 200,
       frame_of(0x82, {0, 64}), RADIO_ERROR_TIMEOUT},
      {"get_max_block_size reply", [&] { return link.get_max_block_size(value); }, REPLY, 200,
       frame_of(0x82, {0, 64}), RADIO_ERROR_TIMEOUT},
      {"read_model_number ACK", [&] { return link.read_model_number(text); }, ACK, 200,
       frame_of(0x8B, {0, 'M'}), RADIO_ERROR_TIMEOUT},
      {"read_model_number reply", [&] { return link.read_model_number(text); }, REPLY, 200,
       frame_of(0x8B, {0, 'M'}), RADIO_ERROR_TIMEOUT},
      {"read_softpot reply", [&] { return link.read_softpot(5, 1, value); }, REPLY, 200,
       frame_of(0x8A, {5, 9}), RADIO_ERROR_TIMEOUT},
      {"end_session echo", [&] { return link.end_session(); }, ECHO, 500, {},
       RADIO_ERROR_NO_ECHO},
      {"end_session ACK", [&] { return link.end_session(); }, ACK, 200, {}, RADIO_ERROR_TIMEOUT},
      {"store_softpot ACK", [&] { return link.store_softpot(5, 2, 7); }, ACK, 200, {},
       RADIO_ERROR_TIMEOUT},
      {"test_mode_on ACK", [&] { return link.test_mode_on(0); }, ACK, 200, {},
       RADIO_ERROR_TIMEOUT},
  };
  // The line does not echo by itself, so on_frame sends the echo and can delay it like the ACK and
  // the reply.
  line.echo = false;
  for (const CASE& c : cases) {
    for (const bool in_time : {true, false}) {
      // For read_memory's echo the late answer starts at 521 ms, which must succeed, or at 522 ms,
      // which must fail on every attempt.
      const std::int64_t late_us = (c.timeout_ms + (in_time ? 1 : 2)) * 1000LL;
      const auto delay = [&](STAGE stage) { return stage == c.late ? late_us : 0; };
      frames_answered = 0;
      line.on_frame = [&](int opcode, std::span<const std::uint8_t> payload) {
        ++frames_answered;
        // Each stage's delay is counted from the end of the previous one, since that is where the
        // program starts waiting for it.
        std::int64_t at = line.now_us() + delay(ECHO);
        line.arrive(build_frame(opcode, payload), at);
        at += delay(ACK);
        line.arrive(BYTES{0x50}, at);
        if (!c.reply.empty()) line.arrive(c.reply, at + delay(REPLY));
      };
      last_error.set(0, 0);
      const std::string what = std::string(c.name) + (in_time ? " in time" : " too late");
      if (in_time) {
        EXPECT_EQ(c.command(), 1) << what;
        EXPECT_EQ(last_error.code, 0) << what;
        EXPECT_EQ(frames_answered, 1) << what;
      } else {
        EXPECT_EQ(c.command(), 0) << what;
        expect_error(c.code);
        // A late answer is retried until every attempt is used, and each retry gets the same late
        // script.
        EXPECT_EQ(frames_answered, RADIO_COMMAND_ATTEMPTS) << what;
      }
    }
  }
}

TEST_F(CommandTest, RepliesGiveTheirValues) {
  int value = 0;
  BYTES two(2);
  answer_with({{0x50}, frame_of(0x80, {0, 0, 0, 0xAB, 0xCD})});
  ASSERT_TRUE(link.read_memory(0, two));
  EXPECT_EQ(two, (BYTES{0xAB, 0xCD}));

  answer_with({{0x50}, frame_of(0x8A, {0x11, 0x01, 0x02, 0x03})});
  // The value is the first width bytes after the id, high byte first. Width 1 gives 0x01, width 2
  // gives 0x0102 and width 3 gives 0x010203.
  for (int width : {1, 2, 3}) {
    ASSERT_TRUE(link.read_softpot(0x11, width, value));
    EXPECT_EQ(value, 0x010203 >> (8 * (3 - width))) << width;
  }
}

TEST_F(CommandTest, IdentityTextsKeepAtMostTheirBufferLessTheTerminator) {
  // The echoed sub-id is dropped; the text ends at the limit or at a NUL.
  const auto reply = [](int sub_id, const std::string& text) {
    BYTES payload{static_cast<std::uint8_t>(sub_id)};
    payload.insert(payload.end(), text.begin(), text.end());
    return frame_of(0x8B, payload);
  };
  const std::string long_text = "ABCDEFGHIJKLMNOPQRS";
  using READ = int (C_RADIO_LINK::*)(std::string&);
  struct CASE {
    const char* name;
    READ read;
    int sub_id;
    BYTES answer;
    std::string text;
  };
  // Limits: model number 15 characters, identity 1 10, software and codeplug versions 9 each. A
  // reply shorter than its limit is kept whole.
  const std::vector<CASE> cases = {
      {"model number, 15 of 19", &C_RADIO_LINK::read_model_number, 0, reply(0, long_text),
       "ABCDEFGHIJKLMNO"},
      {"identity 1, 10 of 19", &C_RADIO_LINK::read_identity_1, 1, reply(1, long_text),
       "ABCDEFGHIJ"},
      {"identity 1, 10 of 10", &C_RADIO_LINK::read_identity_1, 1, reply(1, "ABCDEFGHIJ"),
       "ABCDEFGHIJ"},
      {"software version, 9 of 19", &C_RADIO_LINK::read_software_version, 3,
       reply(3, long_text), "ABCDEFGHI"},
      {"software version, short", &C_RADIO_LINK::read_software_version, 3,
       frame_of(0x8B, {3, 'R', '0', '7'}), "R07"},
      {"codeplug version, 9 of 19", &C_RADIO_LINK::read_codeplug_version, 4,
       reply(4, long_text), "ABCDEFGHI"},
      {"codeplug version, ends at a NUL", &C_RADIO_LINK::read_codeplug_version, 4,
       reply(4, std::string("CP7\0JUNK", 8)), "CP7"},
      {"codeplug version, empty reply", &C_RADIO_LINK::read_codeplug_version, 4, frame_of(0x8B),
       ""},
  };
  for (const CASE& c : cases) {
    std::vector<BYTES> requests;
    line.on_frame = [&](int, std::span<const std::uint8_t> payload) {
      requests.emplace_back(payload.begin(), payload.end());
      line.arrive_now(BYTES{0x50});
      line.arrive_now(c.answer);
    };
    // Starts as "old", so the empty-reply case proves the text is replaced and not left as it was.
    std::string text = "old";
    ASSERT_TRUE((link.*c.read)(text)) << c.name;
    EXPECT_EQ(text, c.text) << c.name;
    // Each read sends one frame whose payload is only its sub-id.
    EXPECT_EQ(requests, (std::vector<BYTES>{{static_cast<std::uint8_t>(c.sub_id)}})) << c.name;
  }
}

TEST_F(CommandTest, SimulatedRadioAnswersEveryCommand) {
  SIM_RADIO& r = attach_radio({.model_number = "M4711"});
  std::string model, id, software, codeplug;
  int wide = 0, narrow = 0, size = 0;
  ASSERT_TRUE(link.read_model_number(model));
  ASSERT_TRUE(link.read_identity_1(id));
  ASSERT_TRUE(link.read_software_version(software));
  ASSERT_TRUE(link.read_codeplug_version(codeplug));
  ASSERT_TRUE(link.read_softpot(17, 2, wide));
  ASSERT_TRUE(link.read_softpot(3, 1, narrow));
  ASSERT_TRUE(link.get_max_block_size(size));
  EXPECT_EQ(model, "M4711");
  EXPECT_FALSE(id.empty());
  EXPECT_FALSE(software.empty());
  EXPECT_FALSE(codeplug.empty());
  EXPECT_EQ(wide, r.softpot(17));
  // Softpot 17 holds a value wider than one byte, so the width-2 read is checked against both
  // bytes.
  EXPECT_GT(wide, 0xFF);
  EXPECT_EQ(narrow, r.softpot(3));
  // The simulated radio reports 128 as its largest block.
  EXPECT_EQ(size, 128);
  EXPECT_EQ(last_error.code, 0);
}

TEST(CommandDeathTest, SoftpotWidthOutsideItsRangeIsAnInternalError) {
  C_RADIO_STREAM link;
  int value = 0;
  EXPECT_EXIT(link.read_softpot(1, 4, value), ::testing::ExitedWithCode(255), "RADIO, 1068");
  EXPECT_EXIT(link.store_softpot(1, 3, 0), ::testing::ExitedWithCode(255), "RADIO, 1223");
  EXPECT_EXIT(link.set_softpot_live(1, 0, 0), ::testing::ExitedWithCode(255), "RADIO, 1159");
}

}  // namespace
}  // namespace command_test
