#include "radiolink/serial_port.h"

#include "radiolink/comm_port.h"

C_SERIAL_PORT* serial_port = nullptr;

C_SERIAL_PORT::C_SERIAL_PORT(int port_index, long baud) {
  port_ = port_open(port_index, baud, 'N', 8, 1);
  if (port_ && port_->last_status == COMM_OK) {
    // Results ignored: a pseudo-terminal or a plain adapter has no modem lines.
    port_->ops.set_dtr_dsr(*port_, 0);
    port_->ops.set_rts_cts(*port_, 0);
    port_->ops.set_dtr(*port_, 0);
    port_->ops.set_xon_xoff(*port_, 0);
  } else {
    status_flags_ |= SERIAL_PORT_UNUSABLE;
  }
}

// A port that could not be opened stays on the open-port list, so its failure
// can still be read; close_all_ports frees it at exit.
// A port that close_all_ports already closed at exit is gone.
C_SERIAL_PORT::~C_SERIAL_PORT() {
  if (usable() && port_is_listed(port_)) port_->ops.close(*port_);
}

int C_SERIAL_PORT::put_byte(int byte) {
  if (!usable()) return 0;
  return port_->ops.put_byte(*port_, byte) == COMM_OK ? 1 : 0;
}

int C_SERIAL_PORT::get_byte() {
  if (!usable()) return -1;
  const int result = port_->ops.get_byte(*port_);
  return result == COMM_NO_DATA ? -1 : result;
}

int C_SERIAL_PORT::take_status() {
  const int flags = status_flags_;
  status_flags_ &= SERIAL_PORT_UNUSABLE;
  return flags;
}

int C_SERIAL_PORT::set_line(int flag) { return port_->ops.set_dtr(*port_, flag == 0 ? 1 : 0); }

void C_SERIAL_PORT::wait_input(std::int64_t timeout_us, int wanted) {
  if (usable())
    port_wait_input(*port_, timeout_us, wanted);
  else
    C_BYTE_LINK::wait_input(timeout_us, wanted);
}

COMM_PORT* C_SERIAL_PORT::driver_port() { return port_; }
