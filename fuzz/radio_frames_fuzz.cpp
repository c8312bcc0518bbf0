// The radio link fed with arbitrary line bytes: the receiver, the commands'
// judging of replies and the block transfer must end, and never read or write
// out of bounds.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "radiolink/radio_stream.h"

namespace {

// Input: a mode byte, then chunks of [length, bytes...]. Once the previous
// chunk is all read, the next reaches the line 10 ms after the program starts
// waiting for input; what is sent is lost.
class FEED_LINE final : public C_BYTE_LINK, public C_LINK_CLOCK {
 public:
  explicit FEED_LINE(std::span<const std::uint8_t> input) : input_(input) {}

  std::int64_t now_us() override { return now_; }
  void wait_until(C_BYTE_LINK* port, std::int64_t deadline_us, int) override {
    if (port && next_ >= ready_.size() && !input_.empty() && now_ + 10'000 <= deadline_us) {
      now_ += 10'000;
      release_chunk();
    } else if (now_ < deadline_us) {
      now_ = deadline_us;
    }
  }
  int put_byte(int) override { return 1; }
  int get_byte() override {
    if (next_ >= ready_.size()) return -1;
    return ready_[next_++];
  }
  int take_status() override { return 0; }
  int set_line(int) override { return 0; }

 private:
  void release_chunk() {
    const std::size_t length = std::min<std::size_t>(input_[0], input_.size() - 1);
    ready_.assign(input_.begin() + 1, input_.begin() + 1 + static_cast<std::ptrdiff_t>(length));
    next_ = 0;
    input_ = input_.subspan(1 + length);
  }

  std::span<const std::uint8_t> input_;
  std::vector<std::uint8_t> ready_;
  std::size_t next_ = 0;
  std::int64_t now_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  FEED_LINE line(std::span(data + 1, size - 1));
  C_RADIO_STREAM link;
  link.set_clock(line);
  link.set_port(&line);
  switch (data[0] % 4) {
    case 0:
      for (int i = 0; i < 16; ++i) {
        int opcode = 0;
        std::vector<std::uint8_t> payload;
        if (link.receive_frame(opcode, &payload, 200) == FRAME_OK && payload.size() > 256)
          __builtin_trap();
      }
      break;
    case 1: {
      std::vector<std::uint8_t> block(16);
      int value = 0;
      std::string text;
      (void)link.read_memory(0x100, block);
      (void)link.read_softpot(17, 3, value);
      (void)link.read_model_number(text);
      if (text.size() > 15) __builtin_trap();
      (void)link.get_max_block_size(value);
      break;
    }
    case 2: {
      std::vector<std::uint8_t> image(600);
      if (link.read(image) > 600) __builtin_trap();
      break;
    }
    default: {
      std::vector<std::uint8_t> image(300, 0x5A);
      if (link.write(image) > 300) __builtin_trap();
      break;
    }
  }
  return 0;
}
