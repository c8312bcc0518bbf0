#pragma once
// A radio link on a simulated line, optionally with a simulated radio on it.

#include <gtest/gtest.h>

#include <memory>

#include "radiolink/radio_stream.h"
#include "services/c_error.h"
#include "sim_line.h"

class LinkTest : public ::testing::Test {
 protected:
  LinkTest() {
    link.set_clock(line);
    link.set_port(&line);
    last_error.set(0, 0);
  }

  SIM_RADIO& attach_radio(SIM_OPTIONS options = {}) {
    radio = std::make_unique<SIM_RADIO>(std::move(options));
    line.radio = radio.get();
    return *radio;
  }

  // Answers every frame the program sends with these frames, in turn.
  void answer_with(std::vector<std::vector<std::uint8_t>> answers) {
    line.on_frame = [this, answers = std::move(answers)](int, std::span<const std::uint8_t>) {
      for (const auto& bytes : answers) line.arrive_now(bytes);
      ++frames_answered;
    };
  }

  void expect_error(int code) const {
    EXPECT_EQ(last_error.category, ERROR_CATEGORY_RADIO);
    EXPECT_EQ(last_error.code, code);
  }

  SIM_LINE line;
  C_RADIO_STREAM link;
  std::unique_ptr<SIM_RADIO> radio;
  int frames_answered = 0;
};

inline std::vector<std::uint8_t> frame_of(int opcode, std::vector<std::uint8_t> payload = {}) {
  return build_frame(opcode, payload);
}
