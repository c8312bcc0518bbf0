#pragma once
// One COM port opened through the serial driver layer with the radio's line
// settings: 8 data bits, no parity, 1 stop bit, no flow control, DTR and RTS off.

#include "radiolink/byte_link.h"

inline constexpr int SERIAL_PORT_UNUSABLE = 0x80;

class C_SERIAL_PORT : public C_COMM_LINK {
 public:
  // Opens COM port index + 1; test take_status() for SERIAL_PORT_UNUSABLE.
  C_SERIAL_PORT(int port_index, long baud);
  ~C_SERIAL_PORT() override;
  C_SERIAL_PORT(const C_SERIAL_PORT&) = delete;
  C_SERIAL_PORT& operator=(const C_SERIAL_PORT&) = delete;

  int put_byte(int byte) override;
  int get_byte() override;
  int take_status() override;
  // Drives DTR with the inverse of the flag.
  int set_line(int flag) override;
  void wait_input(std::int64_t timeout_us, int wanted) override;
  // The driver record, also of a port that could not be opened (its last
  // status and open failure say why).
  COMM_PORT* driver_port() override;

 private:
  bool usable() const { return !(status_flags_ & SERIAL_PORT_UNUSABLE); }

  int status_flags_ = 0;
  COMM_PORT* port_ = nullptr;  // owned by the driver layer's open-port list
};

// The program's serial port, null until one was opened; the program main owns it.
extern C_SERIAL_PORT* serial_port;
