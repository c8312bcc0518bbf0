#pragma once
// The serial driver layer: an open port is a COMM_PORT record with a table of
// driver operations. The one driver runs POSIX serial devices through termios:
// raw, non-blocking reads that return at once, writes that never wait.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

// Status codes of the layer (0 = no error).
enum COMM_ERROR {
  COMM_OK = 0,
  COMM_SYSTEM = -1,
  COMM_BAD_PORT = -2,
  COMM_ACCESS_DENIED = -3,  // no permission, or the port is in use
  COMM_NO_MEMORY = -5,
  COMM_NO_DATA = -8,        // nothing waiting (read_block, get_byte)
  COMM_SHORT_WRITE = -9,    // fewer bytes accepted than asked (write_block, put_byte)
  COMM_NO_PORT = -14,       // no such port, or its hardware is missing
  COMM_NOT_SUPPORTED = -24,
  COMM_BAD_BAUD = -25,
  COMM_BAD_PARITY = -26,
  COMM_BAD_DATA_BITS = -27,
  COMM_BAD_STOP_BITS = -28,
};

inline constexpr int COMM_DRIVER_POSIX = 15;

// Line-error bits of line_errors.
inline constexpr int COMM_LINE_OVERRUN = 0x02;
inline constexpr int COMM_LINE_PARITY = 0x04;
inline constexpr int COMM_LINE_FRAME = 0x08;
inline constexpr int COMM_LINE_BREAK = 0x10;

// Modem-status bits of modem_status.
inline constexpr int COMM_MODEM_CTS = 0x10;
inline constexpr int COMM_MODEM_DSR = 0x20;
inline constexpr int COMM_MODEM_RI = 0x40;
inline constexpr int COMM_MODEM_CD = 0x80;

struct COMM_PORT;
struct COMM_DRIVER_DATA;

using COMM_PRINT = std::function<void(const std::string& line)>;

// The driver operations, in table order. Every default sets last status to
// COMM_NOT_SUPPORTED and returns it (close and clear_status excepted).
struct COMM_OPERATIONS {
  int (*get_byte)(COMM_PORT&);
  int (*peek_byte)(COMM_PORT&);
  int (*put_byte)(COMM_PORT&, int byte);
  int (*close)(COMM_PORT&);
  int (*set_parameters)(COMM_PORT&, long baud, char parity, int data_bits, int stop_bits);
  int (*set_xon_xoff)(COMM_PORT&, int on);
  int (*set_rts_cts)(COMM_PORT&, int on);
  int (*set_dtr_dsr)(COMM_PORT&, int on);
  int (*set_dtr)(COMM_PORT&, int on);
  int (*set_rts)(COMM_PORT&, int on);
  int (*tx_free)(COMM_PORT&);
  int (*tx_used)(COMM_PORT&);
  int (*rx_free)(COMM_PORT&);
  int (*rx_used)(COMM_PORT&);
  int (*clear_tx)(COMM_PORT&);
  int (*write_block)(COMM_PORT&, std::span<const std::uint8_t> src);
  int (*read_block)(COMM_PORT&, std::span<std::uint8_t> dst);
  int (*dump)(COMM_PORT&, const COMM_PRINT& print);
  int (*send_break)(COMM_PORT&, int ms);
  int (*modem_status)(COMM_PORT&);
  int (*line_errors)(COMM_PORT&);
  int (*clear_errors)(COMM_PORT&);
  int (*reserved)(COMM_PORT&);
  void (*clear_status)(COMM_PORT&);
};

// Why a port could not be opened, kept so that the message to the user can say
// what to do about it.
struct COMM_OPEN_FAILURE {
  int error_number = 0;  // errno of the failing call; 0 when the open worked
  std::string device;    // the device path tried
  std::string group;     // the group owning the device, on a permission problem
};

struct COMM_PORT {
  COMM_PORT();
  ~COMM_PORT();
  COMM_PORT(const COMM_PORT&) = delete;
  COMM_PORT& operator=(const COMM_PORT&) = delete;

  std::unique_ptr<COMM_DRIVER_DATA> driver;  // null in the failure record
  int port_index = 0;                        // 0 = COM1; -1 in the failure record
  int last_status = COMM_OK;
  int driver_kind = 0;
  int bytes_moved = 0;  // by the last write_block / read_block
  COMM_OPERATIONS ops;
  COMM_OPEN_FAILURE open_failure;
};

// Opens COM port index + 1 with the given line settings. Never null: the
// caller tests last_status (0 = open and usable). A failed open, also one
// whose line settings the device refused, leaves the device closed and the
// record with the default operations. The record stays on the open-port list
// until its close operation (or close_all_ports) runs.
COMM_PORT* port_open(int port_index, long baud, char parity, int data_bits, int stop_bits);

// Gives the record the default operations and a clear status; the first call
// registers close_all_ports to run at exit. port_open links the record into the
// open-port list.
void port_init(COMM_PORT& port);

// Closes every port still open, newest first.
void close_all_ports();

int open_port_count();
// True while the record is on the open-port list (not yet closed).
bool port_is_listed(const COMM_PORT* port);

void set_queue_sizes(int rx, int tx);

// The device of COM port index + 1: $QPA_COMn when set, else /dev/ttyS<index>.
std::string comm_device_path(int port_index);

// What the layer does while it waits (send_break): by default pump_messages.
using COMM_YIELD = int (*)(COMM_PORT* port);
void set_yield_callback(COMM_YIELD callback);

// The program sets the GUI's non-waiting event dispatch here; without one
// pump_messages does nothing.
void set_message_pump(void (*pump)());
int pump_messages();

int delay_ms(COMM_PORT* port, int ms);
int delay_ticks(int ticks);

// Waits until `wanted` bytes may be waiting on the port, or timeout_us has
// passed. Once the first byte is there it sleeps for the line time of the
// rest, so a frame costs a few wake-ups rather than one a byte.
void port_wait_input(COMM_PORT& port, std::int64_t timeout_us, int wanted = 1);

// The port's file descriptor, or -1.
int port_handle(const COMM_PORT& port);

// errno of a failed system call as a layer status.
int map_system_error(int error_number);

// A sentence for the user on why the port could not be opened and what to do.
std::string describe_open_failure(const COMM_PORT& port);
