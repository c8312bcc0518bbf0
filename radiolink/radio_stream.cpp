#include "radiolink/radio_stream.h"

#include <algorithm>

#include "services/c_error.h"

C_RADIO_STREAM* radio_link = nullptr;

int C_RADIO_STREAM::block_size(int n) const {
  int b = std::max(32, n / 20);
  b = std::min(b, largest_block_);
  return std::min(b, RADIO_BLOCK_LIMIT);
}

template <typename SPAN, typename MOVE>
int C_RADIO_STREAM::transfer(SPAN data, MOVE move_block) {
  if (!get_max_block_size(largest_block_)) return 0;
  const int n = static_cast<int>(data.size());
  const int b = block_size(n);
  int done = 0;
  if (n > 0 && b <= 0) {
    // A radio that takes no block at all would never let the transfer advance.
    last_error.set(ERROR_CATEGORY_RADIO, RADIO_ERROR_MEMORY_ANSWER);
    return done;
  }
  while (done < n) {
    if (progress_) {
      // Called through a copy: the callback pumps the event queue, where a
      // handler may set another callback (or none) and so destroy this one.
      const PROGRESS_CALLBACK progress = progress_;
      progress(static_cast<int>(static_cast<long long>(done) * 100 / n));
    }
    const int chunk = std::min(n - done, b);
    if (!move_block(static_cast<int>(current_address_),
                    data.subspan(static_cast<std::size_t>(done), static_cast<std::size_t>(chunk))))
      break;
    done += chunk;
    current_address_ += chunk;
  }
  return done;
}

int C_RADIO_STREAM::read(std::span<std::uint8_t> dst) {
  return transfer(dst, [this](int address, std::span<std::uint8_t> block) {
    return read_memory(address, block);
  });
}

int C_RADIO_STREAM::write(std::span<const std::uint8_t> src) {
  return transfer(src, [this](int address, std::span<const std::uint8_t> block) {
    return write_memory(address, block);
  });
}
