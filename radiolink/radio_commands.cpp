// The radio's commands 0x10-0x23: each one frame, the radio's acknowledgement,
// for some a reply frame, and a pause.
#include <algorithm>

#include "radiolink/radio_link.h"
#include "services/c_error.h"
#include "services/fatal_error.h"

namespace {

// Stores the code as the last error of the radio category. Each later record overwrites it, so
// only the cause of the latest failure remains.
void record(int code) { last_error.set(ERROR_CATEGORY_RADIO, code); }

// Keeps the low 8 bits after the shift: byte_of(0x012345, 8) is 0x23.
std::uint8_t byte_of(long value, int shift) { return static_cast<std::uint8_t>(value >> shift); }

// Reply bytes, high first, as one number.
int big_endian(std::span<const std::uint8_t> bytes) {
  int value = 0;
  // Example: 0x01, 0x2C gives 300.
  for (std::uint8_t b : bytes) value = value * 256 + b;
  return value;
}

// Whether a reply begins with the part of the request it echoes. One that does
// not answers an earlier request whose reply came after its timeout.
bool echoes(std::span<const std::uint8_t> reply, std::span<const std::uint8_t> echo) {
  // An echo longer than the reply never matches.
  return reply.size() >= echo.size() && std::equal(echo.begin(), echo.end(), reply.begin());
}

}  // namespace

// Runs up to RADIO_COMMAND_ATTEMPTS rounds of send, acknowledgement and optional reply. A failed
// send or receive, or any answer other than ACK, starts the next round. Returns 1 on success, and
// 0 when the judge fails the command or every attempt is used up.
int C_RADIO_LINK::run_command(const COMMAND& command, std::span<const std::uint8_t> request,
                              const JUDGE& judge) {
  for (int attempt = 0; attempt < RADIO_COMMAND_ATTEMPTS; ++attempt) {
    if (send_frame(command.opcode, request) != FRAME_OK) continue;
    int opcode = 0;
    if (receive_frame(opcode, nullptr, command.ack_timeout_ms) != FRAME_OK) continue;
    if (opcode != RADIO_ACK) {
      // Also for memory commands, so the user never sees an unrelated old error.
      record(opcode == RADIO_NAK               ? RADIO_ERROR_NAK
             : command.memory                  ? RADIO_ERROR_MEMORY_ANSWER
                                               : RADIO_ERROR_ANSWER);
      continue;
    }
    // A command without a reply takes its pause and returns without calling the judge.
    if (command.reply_timeout_ms == 0) {
      if (command.pause_ms > 0) pause_more_than(command.pause_ms);
      return 1;
    }
    // The reply lands in reply_, which the judge reads. A retry verdict starts the next round from
    // the send.
    if (receive_frame(opcode, &reply_, command.reply_timeout_ms) != FRAME_OK) continue;
    switch (judge(opcode, reply_)) {
      case VERDICT::done: return 1;
      case VERDICT::failed: return 0;
      case VERDICT::retry: break;
    }
  }
  return 0;
}

// The answer to a memory command that is not the one expected ends it at once.
C_RADIO_LINK::VERDICT C_RADIO_LINK::wrong_memory_answer(int opcode) {
  // A refusal gets its own code; any other wrong opcode is recorded as a wrong memory answer. Both
  // end the command.
  record(opcode == RADIO_REPLY_REFUSED ? RADIO_ERROR_REFUSED : RADIO_ERROR_MEMORY_ANSWER);
  return VERDICT::failed;
}

// Any other answer is tried again, unless the radio refused the command.
C_RADIO_LINK::VERDICT C_RADIO_LINK::wrong_answer(int opcode) {
  if (opcode == RADIO_REPLY_REFUSED) {
    record(RADIO_ERROR_REFUSED);
    return VERDICT::failed;
  }
  record(opcode == RADIO_NAK ? RADIO_ERROR_NAK : RADIO_ERROR_ANSWER);
  return VERDICT::retry;
}

int C_RADIO_LINK::end_session() {
  // No reply is awaited. After the acknowledgement it pauses more than 21 ms.
  return run_command({RADIO_CMD_END_SESSION, 200, 0, 21, false}, {});
}

int C_RADIO_LINK::test_mode_off(int) {
  const std::uint8_t request[] = {0x00};
  // The payload byte 0 asks for test mode off and 1 for on; both pause more than 101 ms.
  return run_command({RADIO_CMD_TEST_MODE, 200, 0, 101, false}, request);
}

int C_RADIO_LINK::test_mode_on(int) {
  const std::uint8_t request[] = {0x01};
  return run_command({RADIO_CMD_TEST_MODE, 200, 0, 101, false}, request);
}

int C_RADIO_LINK::set_test_channel(int, int channel) {
  // A leading 0, then the channel in two bytes, high first: channel 300 sends 0x00, 0x01, 0x2C.
  const std::uint8_t request[] = {0x00, byte_of(channel, 8), byte_of(channel, 0)};
  return run_command({RADIO_CMD_TEST_CHANNEL, 200, 0, 101, false}, request);
}

int C_RADIO_LINK::set_test_selector(int a, int b) {
  // Only the low byte of each argument is sent.
  const std::uint8_t request[] = {byte_of(a, 0), byte_of(b, 0)};
  return run_command({RADIO_CMD_TEST_SELECTOR, 200, 0, 101, false}, request);
}

int C_RADIO_LINK::read_identity(int sub_id, std::size_t limit, std::string& text) {
  const std::uint8_t request[] = {static_cast<std::uint8_t>(sub_id)};
  return run_command({RADIO_CMD_IDENTITY, 200, 200, 0, false}, request,
                     [&](int opcode, std::span<const std::uint8_t> reply) {
                       // A reply without even the sub-id carries no text to misplace.
                       if (opcode == RADIO_REPLY_IDENTITY &&
                           (reply.empty() || echoes(reply, request))) {
                         // The sub-id echo, then the text; `limit` counts its terminator.
                         const std::size_t k = std::min(reply.size(), limit);
                         // Example: limit 16 and a 40-byte reply keep bytes 1 to 15, and the text
                         // ends at the first zero byte. An empty reply or one of just the sub-id
                         // gives empty text.
                         const auto bytes = k > 1 ? reply.subspan(1, k - 1) : reply.first(0);
                         const auto end = std::find(bytes.begin(), bytes.end(), 0);
                         text.assign(bytes.begin(), end);
                         return VERDICT::done;
                       }
                       return wrong_answer(opcode);
                     });
}

// Each limit counts the terminator, so a model number holds at most 15 characters.
int C_RADIO_LINK::read_model_number(std::string& text) { return read_identity(0, 16, text); }
int C_RADIO_LINK::read_identity_1(std::string& text) { return read_identity(1, 11, text); }
int C_RADIO_LINK::read_software_version(std::string& text) { return read_identity(3, 10, text); }
int C_RADIO_LINK::read_codeplug_version(std::string& text) { return read_identity(4, 10, text); }

int C_RADIO_LINK::read_softpot(int id, int width, int& value) {
  // Widths outside 1..3 stop at fatal_error before anything is sent.
  if (width < 1 || width > 3) fatal_error("RADIO", 1068);
  const std::uint8_t request[] = {static_cast<std::uint8_t>(id), 0x00};
  return run_command({RADIO_CMD_SOFTPOT, 200, 200, 0, false}, request,
                     [&](int opcode, std::span<const std::uint8_t> reply) {
                       // A reply too short for the width, or for another softpot, is tried again.
                       if (opcode == RADIO_REPLY_SOFTPOT &&
                           reply.size() >= static_cast<std::size_t>(1 + width) &&
                           echoes(reply, std::span(request).first(1))) {
                         // Example: width 2 and the reply id, 0x01, 0x2C give 300.
                         value = big_endian(reply.subspan(1, static_cast<std::size_t>(width)));
                         return VERDICT::done;
                       }
                       return wrong_answer(opcode);
                     });
}

int C_RADIO_LINK::softpot_command(int mode, int id, int width, int value) {
  // The request is id and mode, then the value as one byte for width 1, or two bytes high first
  // for width 2.
  std::vector<std::uint8_t> request{static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(mode)};
  if (width == 2) request.push_back(byte_of(value, 8));
  request.push_back(byte_of(value, 0));
  return run_command({RADIO_CMD_SOFTPOT, 200, 0, 21, false}, request);
}

int C_RADIO_LINK::store_softpot(int id, int width, int value) {
  // Mode 0x01 is used for storing and 0x02 for the live setting. Only widths 1 and 2 pass,
  // matching the value bytes softpot_command writes.
  if (width < 1 || width > 2) fatal_error("RADIO", 1223);
  return softpot_command(0x01, id, width, value);
}

int C_RADIO_LINK::set_softpot_live(int id, int width, int value) {
  if (width < 1 || width > 2) fatal_error("RADIO", 1159);
  return softpot_command(0x02, id, width, value);
}

int C_RADIO_LINK::read_word(int address, int argument, int& value) {
  // The argument as two bytes, then the 24-bit address, each high byte first.
  const std::uint8_t request[] = {byte_of(argument, 8), byte_of(argument, 0), byte_of(address, 16),
                                  byte_of(address, 8), byte_of(address, 0)};
  return run_command({RADIO_CMD_READ_WORD, 200, 200, 0, true}, request,
                     [&](int opcode, std::span<const std::uint8_t> reply) {
                       // As a memory command, any wrong answer ends it without retry. The value is
                       // the first two reply bytes.
                       if (opcode != RADIO_REPLY_WORD || reply.size() < 2)
                         return wrong_memory_answer(opcode);
                       value = big_endian(reply.first(2));
                       return VERDICT::done;
                     });
}

int C_RADIO_LINK::get_max_block_size(int& size) {
  return run_command({RADIO_CMD_MAX_BLOCK, 200, 200, 0, true}, {},
                     [&](int opcode, std::span<const std::uint8_t> reply) {
                       if (opcode != RADIO_REPLY_MAX_BLOCK || reply.size() < 2)
                         return wrong_memory_answer(opcode);
                       size = big_endian(reply.first(2));
                       return VERDICT::done;
                     });
}

int C_RADIO_LINK::read_memory(int address, std::span<std::uint8_t> dst) {
  const int n = static_cast<int>(dst.size());
  // The request is the block length, then the 24-bit address high first. The reply must echo those
  // three address bytes, then carry exactly n data bytes.
  const std::uint8_t request[] = {static_cast<std::uint8_t>(n), byte_of(address, 16),
                                  byte_of(address, 8), byte_of(address, 0)};
  // The reply timeout grows with the block: 64 bytes give 5 * 64 + 1000 = 1320 ms.
  return run_command({RADIO_CMD_READ_MEMORY, 200, 5 * n + 1000, 0, true}, request,
                     [&](int opcode, std::span<const std::uint8_t> reply) {
                       // Another block's reply is stale whatever its length: tried again.
                       if (opcode == RADIO_REPLY_MEMORY && reply.size() >= 3 &&
                           !echoes(reply, std::span(request).subspan(1)))
                         return wrong_answer(opcode);
                       if (opcode != RADIO_REPLY_MEMORY || reply.size() != dst.size() + 3)
                         return wrong_memory_answer(opcode);
                       std::copy(reply.begin() + 3, reply.end(), dst.begin());
                       return VERDICT::done;
                     });
}

int C_RADIO_LINK::write_memory(int address, std::span<const std::uint8_t> src) {
  const int n = static_cast<int>(src.size());
  std::vector<std::uint8_t> request{byte_of(address, 16), byte_of(address, 8), byte_of(address, 0)};
  request.insert(request.end(), src.begin(), src.end());
  // Both timeouts grow with the data: 64 bytes give 1064 ms for the acknowledgement and 1768 ms
  // for the reply. The verdict rests on the reply opcode alone.
  return run_command({RADIO_CMD_WRITE_MEMORY, n + 1000, 12 * n + 1000, 0, true}, request,
                     [&](int opcode, std::span<const std::uint8_t>) {
                       if (opcode == RADIO_REPLY_WRITTEN) return VERDICT::done;
                       if (opcode == RADIO_REPLY_WRITE_REFUSED) {
                         record(RADIO_ERROR_WRITE_REFUSED);
                         return VERDICT::failed;
                       }
                       return wrong_memory_answer(opcode);
                     });
}
