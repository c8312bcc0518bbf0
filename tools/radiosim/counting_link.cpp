/*
 * Forwards each byte to the inner link, counting finished outgoing frames and received bytes.
 */
#include "tools/radiosim/counting_link.h"

int COUNTING_LINK::put_byte(int byte) {
  // Any step but more ends a frame; reset starts the next.
  if (sending_.take(static_cast<std::uint8_t>(byte)) != FRAME_ASSEMBLER::STEP::more) {
    ++frames_sent;
    sending_.reset();
  }
  return inner_.put_byte(byte);
}

int COUNTING_LINK::get_byte() {
  const int b = inner_.get_byte();
  if (b >= 0) ++received;
  return b;
}
