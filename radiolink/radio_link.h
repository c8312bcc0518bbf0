#pragma once
// The radio protocol over a byte link: checksummed frames that the line echoes
// back, acknowledged by the radio, and the commands built on them. Commands
// return 1 when done and 0 when they failed, with the reason in last_error
// (category 5); they never show anything.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "radiolink/byte_link.h"
#include "radiolink/frame.h"
#include "services/data_stream.h"

enum FRAME_RESULT {
  FRAME_OK = 0,
  FRAME_NO_ECHO = 1,       // (5, 38)
  FRAME_TIMEOUT = 2,       // (5, 18)
  FRAME_INCOMPLETE = 3,    // (5, 19)
  FRAME_OVERFLOW = 4,      // (5, 20)
  FRAME_BAD_CHECKSUM = 5,  // (5, 21)
  FRAME_NO_MEMORY = 8,     // (2, 8)
  FRAME_NO_PORT = 10,      // (5, 26)
};

// Radio error codes recorded in last_error with ERROR_CATEGORY_RADIO.
enum RADIO_ERROR {
  RADIO_ERROR_NAK = 17,
  RADIO_ERROR_TIMEOUT = 18,
  RADIO_ERROR_INCOMPLETE = 19,
  RADIO_ERROR_OVERFLOW = 20,
  RADIO_ERROR_CHECKSUM = 21,
  RADIO_ERROR_REFUSED = 22,
  RADIO_ERROR_WRITE_REFUSED = 25,
  RADIO_ERROR_NO_PORT = 26,
  RADIO_ERROR_MEMORY_ANSWER = 27,
  RADIO_ERROR_ANSWER = 28,
  RADIO_ERROR_NO_ECHO = 38,
};

enum RADIO_OPCODE {
  RADIO_CMD_END_SESSION = 0x10,
  RADIO_CMD_READ_MEMORY = 0x11,
  RADIO_CMD_READ_WORD = 0x12,
  RADIO_CMD_MAX_BLOCK = 0x13,
  RADIO_CMD_WRITE_MEMORY = 0x17,
  RADIO_CMD_TEST_MODE = 0x19,
  RADIO_CMD_SOFTPOT = 0x20,
  RADIO_CMD_TEST_CHANNEL = 0x21,
  RADIO_CMD_TEST_SELECTOR = 0x22,
  RADIO_CMD_IDENTITY = 0x23,
  RADIO_REPLY_MEMORY = 0x80,
  RADIO_REPLY_WORD = 0x81,
  RADIO_REPLY_MAX_BLOCK = 0x82,
  RADIO_REPLY_WRITTEN = 0x84,
  RADIO_REPLY_WRITE_REFUSED = 0x85,
  RADIO_REPLY_REFUSED = 0x86,
  RADIO_REPLY_SOFTPOT = 0x8A,
  RADIO_REPLY_IDENTITY = 0x8B,
};

inline constexpr int RADIO_COMMAND_ATTEMPTS = 5;

// Called with the percent done (0-99) before every block of a transfer; the
// radio image store reports 100 through it once a whole transfer is done.
using PROGRESS_CALLBACK = std::function<void(int percent)>;

class C_RADIO_LINK : public C_DATA_STREAM {
 public:
  C_RADIO_LINK();
  ~C_RADIO_LINK() override;

  long seek(long address) override;

  virtual C_BYTE_LINK* set_port(C_BYTE_LINK* port);
  virtual void set_progress_callback(PROGRESS_CALLBACK callback);
  const PROGRESS_CALLBACK& progress_callback() const { return progress_; }

  virtual int end_session();
  virtual int test_mode_off(int ignored);
  virtual int test_mode_on(int ignored);
  // Identity texts: at most 15, 10, 9 and 9 characters.
  virtual int read_model_number(std::string& text);
  virtual int read_identity_1(std::string& text);
  virtual int set_test_channel(int flag, int channel);
  virtual int set_test_selector(int a, int b);
  virtual int read_software_version(std::string& text);
  virtual int read_codeplug_version(std::string& text);
  // width 1-3 for reads, 1-2 for store and set; values go high byte first.
  virtual int read_softpot(int id, int width, int& value);
  virtual int store_softpot(int id, int width, int value);
  virtual int set_softpot_live(int id, int width, int value);

  int read_word(int address, int argument, int& value);
  int get_max_block_size(int& size);
  // dst.size() bytes from address; the count goes out as one byte.
  int read_memory(int address, std::span<std::uint8_t> dst);
  int write_memory(int address, std::span<const std::uint8_t> src);

  FRAME_RESULT send_frame(int opcode, std::span<const std::uint8_t> payload);
  // With `payload`, the frame's payload is stored there.
  FRAME_RESULT receive_frame(int& opcode, std::vector<std::uint8_t>* payload, int timeout_ms);

  // Tests run the link in simulated time; the clock is not owned.
  void set_clock(C_LINK_CLOCK& clock) { clock_ = &clock; }
  // The clock the link's waits run on; the alignment windows wait on it too.
  C_LINK_CLOCK& clock() const { return *clock_; }

  C_BYTE_LINK* port() const { return port_; }
  long current_address() const { return current_address_; }
  int largest_block() const { return largest_block_; }

 protected:
  // What a command makes of the reply frame.
  enum class VERDICT { done, failed, retry };
  struct COMMAND {
    int opcode;
    int ack_timeout_ms;
    int reply_timeout_ms;  // 0: the command has no reply
    int pause_ms;          // after the acknowledgement, for commands without a reply
    bool memory;           // 0x11, 0x12, 0x13, 0x17: a wrong acknowledgement records code 27
  };
  using JUDGE = std::function<VERDICT(int opcode, std::span<const std::uint8_t> reply)>;

  // The command cycle: up to five attempts of frame, acknowledgement, reply.
  int run_command(const COMMAND& command, std::span<const std::uint8_t> request,
                  const JUDGE& judge = {});
  static VERDICT wrong_memory_answer(int opcode);
  static VERDICT wrong_answer(int opcode);
  int read_identity(int sub_id, std::size_t limit, std::string& text);
  int softpot_command(int mode, int id, int width, int value);
  void pause_more_than(int ms);
  void drain();

  PROGRESS_CALLBACK progress_;
  C_BYTE_LINK* port_ = nullptr;  // not owned
  long current_address_ = 0;
  int largest_block_ = 0;
  std::vector<std::uint8_t> reply_;  // payload of the last reply
  C_LINK_CLOCK* clock_;
};
