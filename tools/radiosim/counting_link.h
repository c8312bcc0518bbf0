#pragma once
// A byte link in front of the port that counts what passes, for tests and the
// transfer benchmark that talk to radiosim.

#include "radiolink/byte_link.h"
#include "radiolink/frame.h"

class COUNTING_LINK final : public C_BYTE_LINK {
 public:
  explicit COUNTING_LINK(C_BYTE_LINK& inner) : inner_(inner) {}
  int put_byte(int byte) override;
  int get_byte() override;
  int take_status() override { return inner_.take_status(); }
  int set_line(int flag) override { return inner_.set_line(flag); }
  void wait_input(std::int64_t timeout_us, int wanted) override {
    inner_.wait_input(timeout_us, wanted);
  }

  long received = 0;    // bytes that came over the line, the echoes included
  int frames_sent = 0;  // frames the program sent

 private:
  C_BYTE_LINK& inner_;
  FRAME_ASSEMBLER sending_;
};
