// The serial driver layer: port records, their default operations, the list of
// open ports, and the waits.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <list>
#include <new>

#include "radiolink/comm_driver.h"

namespace {

struct OPEN_ENTRY {
  COMM_PORT* port;
  std::unique_ptr<COMM_PORT> owned;  // null for the failure record
};

// Front = most recently opened.
std::list<OPEN_ENTRY>& open_ports() {
  static std::list<OPEN_ENTRY> list;
  return list;
}

bool exit_routine_registered = false;
int rx_queue_size_for_new_ports = 1050;
int tx_queue_size_for_new_ports = 1050;
void (*message_pump)() = nullptr;
int pump_for_yield(COMM_PORT*) { return pump_messages(); }
COMM_YIELD yield_callback = pump_for_yield;

}  // namespace

std::int64_t comm_monotonic_us() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000;
}

void comm_sleep_until_us(std::int64_t deadline_us) {
  timespec at{};
  at.tv_sec = deadline_us / 1'000'000;
  at.tv_nsec = (deadline_us % 1'000'000) * 1000;
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
  }
}

void comm_unlink_port(COMM_PORT& port) {
  open_ports().remove_if([&](const OPEN_ENTRY& e) { return e.port == &port; });
}

int comm_unsupported(COMM_PORT& port) {
  port.last_status = COMM_NOT_SUPPORTED;
  return COMM_NOT_SUPPORTED;
}

namespace {

int unsupported(COMM_PORT& port) { return comm_unsupported(port); }
int unsupported_int(COMM_PORT& port, int) { return unsupported(port); }
int unsupported_params(COMM_PORT& port, long, char, int, int) { return unsupported(port); }
int unsupported_block(COMM_PORT& port, std::span<std::uint8_t>) { return unsupported(port); }
int unsupported_write(COMM_PORT& port, std::span<const std::uint8_t>) { return unsupported(port); }
int unsupported_dump(COMM_PORT& port, const COMM_PRINT& print) {
  print("Port dump not supported for this driver");
  print("");
  return unsupported(port);
}
int default_close(COMM_PORT& port) {
  comm_unlink_port(port);  // frees a heap record: nothing may touch `port` after this
  return COMM_OK;
}
void clear_status(COMM_PORT& port) { port.last_status = COMM_OK; }

constexpr COMM_OPERATIONS default_operations{
    unsupported,       unsupported,      unsupported_int,   default_close,
    unsupported_params, unsupported_int, unsupported_int,   unsupported_int,
    unsupported_int,   unsupported_int,  unsupported,       unsupported,
    unsupported,       unsupported,      unsupported,       unsupported_write,
    unsupported_block, unsupported_dump, unsupported_int,   unsupported,
    unsupported,       unsupported,      unsupported,       clear_status,
};

// The record port_open hands back when memory runs out: never freed, and on
// the open-port list at most once.
COMM_PORT& failure_record() {
  static COMM_PORT record;
  port_init(record);
  record.driver.reset();
  record.last_status = COMM_NO_MEMORY;
  record.port_index = -1;
  record.driver_kind = -1;
  record.open_failure = {};
  record.open_failure.error_number = ENOMEM;
  auto& list = open_ports();
  const bool listed =
      std::any_of(list.begin(), list.end(), [](const OPEN_ENTRY& e) { return e.port == &record; });
  if (!listed) list.push_front({&record, nullptr});
  return record;
}

}  // namespace

COMM_PORT::COMM_PORT() : ops(default_operations) {}
COMM_PORT::~COMM_PORT() = default;

void port_init(COMM_PORT& port) {
  if (!exit_routine_registered) {
    open_ports();  // constructed before the exit routine is registered, so it outlives it
    std::atexit(close_all_ports);
    exit_routine_registered = true;
  }
  port.ops = default_operations;
  port.last_status = COMM_OK;
  port.bytes_moved = 0;
}

COMM_PORT* port_open(int port_index, long baud, char parity, int data_bits, int stop_bits) {
  COMM_PORT* port = nullptr;
  try {
    auto record = std::make_unique<COMM_PORT>();
    port = record.get();
    port_init(*port);
    open_ports().push_front({port, std::move(record)});
    port->driver = std::make_unique<COMM_DRIVER_DATA>();
  } catch (const std::bad_alloc&) {
    if (port) comm_unlink_port(*port);
    return &failure_record();
  }
  port->port_index = port_index;
  port->driver_kind = COMM_DRIVER_POSIX;
  if (posix_open(*port, port_index, rx_queue_size_for_new_ports, tx_queue_size_for_new_ports) < 0)
    return port;
  if (port_set_parameters(*port, baud, parity, data_bits, stop_bits) != COMM_OK) {
    // Refused settings fail the open: give the device back now rather than at
    // exit, or the next open of it would find it in use. As after any failed
    // open, the record keeps its status and the default operations.
    posix_release_device(*port);
    return port;
  }
  install_posix_operations(*port);
  return port;
}

void close_all_ports() {
  auto& list = open_ports();
  while (!list.empty()) {
    COMM_PORT& head = *list.front().port;
    const std::size_t before = list.size();
    head.ops.close(head);
    if (list.size() == before) list.pop_front();  // a close that did not unlink
  }
}

int open_port_count() { return static_cast<int>(open_ports().size()); }

bool port_is_listed(const COMM_PORT* port) {
  const auto& list = open_ports();
  return std::any_of(list.begin(), list.end(), [&](const OPEN_ENTRY& e) { return e.port == port; });
}

void set_queue_sizes(int rx, int tx) {
  rx_queue_size_for_new_ports = rx;
  tx_queue_size_for_new_ports = tx;
}

std::string comm_device_path(int port_index) {
  const std::string name = "QPA_COM" + std::to_string(port_index + 1);
  if (const char* device = std::getenv(name.c_str()); device && *device) return device;
  return "/dev/ttyS" + std::to_string(port_index);
}

void set_yield_callback(COMM_YIELD callback) { yield_callback = callback; }

void set_message_pump(void (*pump)()) { message_pump = pump; }

int pump_messages() {
  if (message_pump) message_pump();
  return 0;
}

int delay_ms(COMM_PORT* port, int ms) {
  const std::int64_t end = comm_monotonic_us() + static_cast<std::int64_t>(ms) * 1000;
  for (;;) {
    const int result = yield_callback ? yield_callback(port) : 0;
    if (result < 0) return result;
    const std::int64_t now = comm_monotonic_us();
    if (now > end) return 0;
    // Sleep in slices so that the window system keeps being served.
    comm_sleep_until_us(std::min(end + 1, now + 10'000));
  }
}

int delay_ticks(int ticks) { return delay_ms(nullptr, ticks * 55); }

int map_system_error(int error_number) {
  switch (error_number) {
    case ENOENT:
    case ENXIO:
    case ENODEV:
    case EIO: return COMM_NO_PORT;
    case EACCES:
    case EPERM:
    case EBUSY:
    case EWOULDBLOCK: return COMM_ACCESS_DENIED;
    case ENOMEM: return COMM_NO_MEMORY;
    default: return COMM_SYSTEM;
  }
}
