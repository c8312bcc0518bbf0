#pragma once
// A radio as the service program sees it over the line: it echoes every byte,
// acknowledges each frame and answers the commands from its memory, softpots
// and identity texts. Faults can be switched on to test the program's side.
// No I/O here: the caller feeds bytes in and puts the answers on a line.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "radiolink/frame.h"

inline constexpr int SIM_MEMORY_SIZE = 17024;

class SIM_RADIO;
// What the radio answers to a softpot read: a value of the softpot's width.
using SIM_READING = std::function<int(const SIM_RADIO& radio, int id)>;

struct SIM_OPTIONS {
  bool echo = true;
  int nak_count = 0;          // NAK the next k frames instead of acknowledging them
  bool bad_checksum = false;  // every reply frame carries a wrong checksum
  int slow_reply_ms = 0;      // replies follow the acknowledgement this late
  bool refuse = false;        // 0x86 instead of every reply
  bool refuse_write = false;  // 0x85 to every memory write
  bool short_reply = false;   // replies stop one byte short of their end
  int vanish_after = -1;      // fall silent after answering this many memory blocks
  int late_reply = 0;         // the first reply of this opcode is held back...
  int late_by = 0;            // ...and sent this many requests later, after that one's ACK
  int max_block = 128;        // the largest block reported to 0x13
  std::string model_number = "M9600A-4UB";
  std::string identity_1 = "ID00421";
  std::string software_version = "R07.12";
  std::string codeplug_version = "CP7.0";
  // Softpots set before the first frame, {id, value}: stored and live.
  std::vector<std::pair<int, int>> softpots = {};
  SIM_READING reading = {};  // null: sim_reading
};

// Bytes the radio puts on the line, delay_us after the byte that caused them.
struct SIM_SEND {
  std::int64_t delay_us;
  std::vector<std::uint8_t> bytes;
  bool echo;  // the echo of the byte just taken, sent while it is on the line
};

class SIM_RADIO {
 public:
  explicit SIM_RADIO(SIM_OPTIONS options);

  // One byte from the line at now_us; what the radio sends in answer goes to `out`.
  void take_byte(std::uint8_t byte, std::int64_t now_us, std::vector<SIM_SEND>& out);

  std::array<std::uint8_t, SIM_MEMORY_SIZE>& memory() { return memory_; }
  bool silent() const { return silent_; }
  int softpot(int id) const { return softpots_[static_cast<std::size_t>(id & 0xFF)]; }
  int live_softpot(int id) const { return live_softpots_[static_cast<std::size_t>(id & 0xFF)]; }
  // Whether the softpot was set by SIM_OPTIONS::softpots.
  bool preset(int id) const { return preset_[static_cast<std::size_t>(id & 0xFF)]; }
  bool test_mode() const { return test_mode_; }
  int test_channel() const { return test_channel_; }

  // Every frame taken: opcode and payload, in order.
  struct FRAME_SEEN {
    int opcode;
    std::vector<std::uint8_t> payload;
  };
  std::vector<FRAME_SEEN> frames;

  std::function<void(const std::string& line)> log;  // one line per frame each way
  std::function<void()> memory_written;

 private:
  void answer(int opcode, std::span<const std::uint8_t> payload, std::vector<SIM_SEND>& out);
  void send(std::vector<SIM_SEND>& out, std::int64_t delay_us, int opcode,
            std::span<const std::uint8_t> payload);
  void send_reply(std::vector<SIM_SEND>& out, int opcode, std::span<const std::uint8_t> payload);

  SIM_OPTIONS options_;
  FRAME_ASSEMBLER frame_;
  std::int64_t last_byte_us_ = 0;
  int naks_left_;
  int blocks_ = 0;
  bool silent_ = false;
  bool late_taken_ = false;         // the late reply was held (and maybe sent)
  std::vector<std::uint8_t> late_;  // the held reply's frame, until it is sent
  int requests_until_late_ = 0;
  bool test_mode_ = false;
  int test_channel_ = 0;
  int selector_a_ = 0, selector_b_ = 0;
  std::array<std::uint8_t, SIM_MEMORY_SIZE> memory_{};
  std::array<int, 256> softpots_{};
  std::array<int, 256> live_softpots_{};
  std::array<bool, 256> preset_{};
};

// The default reading: the stored value; softpot 19, a measurement, follows
// live softpot 6 as 4 x v - 20 (held in 0..255) unless it was preset.
int sim_reading(const SIM_RADIO& radio, int id);

// Softpot 17 is two bytes wide, every other one byte.
int sim_softpot_width(int id);

// Printable hex of a byte sequence: "F1 13 FB".
std::string sim_hex(std::span<const std::uint8_t> bytes);
