#pragma once
// The radio's memory as a data stream: reads and writes are cut into blocks,
// each one memory command, with the progress callback called before each.
// Results are byte counts (success: the count asked for); seek returns the new
// address; error() is always 0. last_error holds the reason of a short count.

#include "radiolink/radio_link.h"

// A read reply carries the block and 8 bytes of framing in at most
// FRAME_MAX_BYTES, and a write's echo likewise: no block is larger.
inline constexpr int RADIO_BLOCK_LIMIT = FRAME_MAX_BYTES - 8;

class C_RADIO_STREAM : public C_RADIO_LINK {
 public:
  int read(std::span<std::uint8_t> dst) override;
  int write(std::span<const std::uint8_t> src) override;
  int error() override { return 0; }

 private:
  // The block size for a transfer of n bytes, 0 when the radio takes none.
  int block_size(int n) const;
  template <typename SPAN, typename MOVE>
  int transfer(SPAN data, MOVE move_block);
};

// The program's radio link, owned by the program main.
extern C_RADIO_STREAM* radio_link;
