#pragma once
// Inside the serial driver layer: the POSIX driver's record, and what the
// layer and the driver share.

#include <linux/serial.h>
#include <termios.h>

#include <cstdint>

#include "radiolink/comm_port.h"

struct COMM_DRIVER_DATA {
  COMM_DRIVER_DATA() = default;
  ~COMM_DRIVER_DATA() {
    if (fd >= 0) ::close(fd);
  }
  COMM_DRIVER_DATA(const COMM_DRIVER_DATA&) = delete;
  COMM_DRIVER_DATA& operator=(const COMM_DRIVER_DATA&) = delete;

  int rx_queue_size = 0;
  int tx_queue_size = 0;
  termios settings{};  // applied by set_parameters and the flow-control operations
  bool dtr_on = true;  // the lines the port drives while open
  bool rts_on = true;
  std::int64_t byte_us = 1042;  // line time of one byte at the current settings
  int line_error_bits = 0;      // accumulated COMM_LINE_ bits
  serial_icounter_struct counts{};
  bool have_counts = false;
  int fd = -1;
};

// Takes the record off the open-port list; a heap record is freed with it.
void comm_unlink_port(COMM_PORT& port);
// The default of every operation the driver lacks.
int comm_unsupported(COMM_PORT& port);
std::int64_t comm_monotonic_us();
void comm_sleep_until_us(std::int64_t deadline_us);

// Opens the device of COM port index + 1 exclusively and prepares raw line
// settings, which set_parameters applies. Returns 0 or the negative status
// also left in last status; a failure's reason goes to open_failure.
int posix_open(COMM_PORT& port, int index, int rx_queue_size, int tx_queue_size);
int port_set_parameters(COMM_PORT& port, long baud, char parity, int data_bits, int stop_bits);
// Drops DTR and RTS and closes the device, which ends its lock and exclusive
// use; the record keeps its list entry. Returns 0 or the layer status of close.
int posix_release_device(COMM_PORT& port);
void install_posix_operations(COMM_PORT& port);
