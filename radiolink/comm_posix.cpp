// The POSIX driver of the serial driver layer: termios and ioctl on a tty.
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <vector>

#include "radiolink/comm_driver.h"

namespace {

// Every operation reaches the driver state through here. The record must have driver data, which
// the failure record (driver null) does not have.
COMM_DRIVER_DATA& data(COMM_PORT& port) { return *port.driver; }

// Maps the errno to a layer status, stores it as the last status and returns the same value, so a
// caller can end with return fail(port, errno).
int fail(COMM_PORT& port, int error_number) {
  port.last_status = map_system_error(error_number);
  return port.last_status;
}

// Reads the line-error counters and ORs what changed into the accumulated bits.
void accumulate_line_errors(COMM_PORT& port) {
  auto& d = data(port);
  serial_icounter_struct now{};
  if (ioctl(d.fd, TIOCGICOUNT, &now) != 0) return;  // not a UART (USB adapters vary, ptys)
  // The first successful read only stores a baseline. Later calls compare against the previous
  // snapshot, so errors counted before the first call never set a bit. The bits stay set until
  // clear_errors.
  if (d.have_counts) {
    // Either a UART overrun or a receive-buffer overrun counts as COMM_LINE_OVERRUN.
    if (now.overrun != d.counts.overrun || now.buf_overrun != d.counts.buf_overrun)
      d.line_error_bits |= COMM_LINE_OVERRUN;
    if (now.parity != d.counts.parity) d.line_error_bits |= COMM_LINE_PARITY;
    if (now.frame != d.counts.frame) d.line_error_bits |= COMM_LINE_FRAME;
    if (now.brk != d.counts.brk) d.line_error_bits |= COMM_LINE_BREAK;
  }
  d.counts = now;
  d.have_counts = true;
}

// Drives DTR and RTS to the flags in the driver data. Lines to raise go in one TIOCMBIS call and
// lines to drop go in one TIOCMBIC call; a mask left at zero skips its call.
void apply_lines(COMM_PORT& port) {
  auto& d = data(port);
  int set = 0, clear = 0;
  (d.dtr_on ? set : clear) |= TIOCM_DTR;
  (d.rts_on ? set : clear) |= TIOCM_RTS;
  // Pseudo-terminals and some adapters have no modem lines; that is no error.
  if (set) (void)ioctl(d.fd, TIOCMBIS, &set);
  if (clear) (void)ioctl(d.fd, TIOCMBIC, &clear);
}

// Pushes the cached termios settings to the device at once and then reasserts DTR and RTS. A
// refused tcsetattr sets last status from errno and skips the lines.
int apply_settings(COMM_PORT& port) {
  auto& d = data(port);
  if (tcsetattr(d.fd, TCSANOW, &d.settings) != 0) return fail(port, errno);
  apply_lines(port);
  return COMM_OK;
}

// Reads a queue count with the given ioctl (TIOCOUTQ for output, FIONREAD for input). A failed
// call or a negative count reads as 0, so callers never see an error from it.
int queued(COMM_PORT& port, unsigned long request) {
  int n = 0;
  if (ioctl(data(port).fd, request, &n) != 0 || n < 0) return 0;
  return n;
}

// Writes only what fits in the configured transmit queue size minus what the kernel still holds,
// so the call never waits. Example: a size of 1024 with 1000 queued and 100 to send writes 24,
// sets bytes_moved to 24 and returns COMM_SHORT_WRITE. An empty span returns COMM_OK, and a failed
// write counts as 0 bytes.
int posix_write_block(COMM_PORT& port, std::span<const std::uint8_t> src) {
  auto& d = data(port);
  accumulate_line_errors(port);
  const int room = d.tx_queue_size - queued(port, TIOCOUTQ);
  const auto count = static_cast<std::size_t>(std::max(0, room));
  const ssize_t written = ::write(d.fd, src.data(), std::min(src.size(), count));
  port.bytes_moved = written > 0 ? static_cast<int>(written) : 0;
  if (static_cast<std::size_t>(port.bytes_moved) >= src.size()) return COMM_OK;
  port.last_status = COMM_SHORT_WRITE;
  return COMM_SHORT_WRITE;
}

// A read returns what is queued, up to dst.size(); 0 also when that is fewer.
int posix_read_block(COMM_PORT& port, std::span<std::uint8_t> dst) {
  accumulate_line_errors(port);
  port.bytes_moved = 0;
  if (dst.empty()) return COMM_OK;
  // EAGAIN is an empty queue; EIO and end-of-file mean the other side of a
  // pseudo-terminal (or a USB adapter) is gone, which is also "nothing waiting".
  const ssize_t got = ::read(data(port).fd, dst.data(), dst.size());
  // With VMIN and VTIME at 0 and O_NONBLOCK, read returns at once. Every failure gives
  // COMM_NO_DATA with bytes_moved 0, and last status is left unchanged.
  if (got <= 0) return COMM_NO_DATA;
  port.bytes_moved = static_cast<int>(got);
  return COMM_OK;
}

// Returns the byte as 0..255 or a negative status, so a caller tells them apart by sign.
int posix_get_byte(COMM_PORT& port) {
  std::uint8_t byte = 0;
  const int status = posix_read_block(port, std::span(&byte, 1));
  return status != COMM_OK ? status : byte;
}

// Only the low 8 bits go out (0x1FF sends 0xFF). The status rules of write_block apply.
int posix_put_byte(COMM_PORT& port, int byte) {
  const std::uint8_t b = static_cast<std::uint8_t>(byte & 0xFF);
  return posix_write_block(port, std::span(&b, 1));
}

// Drops DTR and RTS and closes the descriptor, then takes the record off the open-port list. The
// result of the release is returned.
int posix_close(COMM_PORT& port) {
  const int result = posix_release_device(port);
  comm_unlink_port(port);
  return result;
}

int posix_set_xon_xoff(COMM_PORT& port, int on) {
  auto& flags = data(port).settings.c_iflag;
  // Turning software flow control on sets IXON and IXOFF. Turning it off also clears IXANY.
  flags = on ? (flags | IXON | IXOFF) : (flags & ~(IXON | IXOFF | IXANY));
  return apply_settings(port);
}

int posix_set_rts_cts(COMM_PORT& port, int on) {
  auto& d = data(port);
  // CRTSCTS and the RTS flag move together, so turning hardware flow control off also drops RTS
  // when apply_settings reasserts the lines.
  d.settings.c_cflag = on ? (d.settings.c_cflag | CRTSCTS) : (d.settings.c_cflag & ~CRTSCTS);
  d.rts_on = on != 0;
  return apply_settings(port);
}

int posix_set_dtr_dsr(COMM_PORT& port, int on) {
  // Only "off" is accepted. It drops DTR through apply_settings.
  if (on) return comm_unsupported(port);  // termios has no DSR flow control
  data(port).dtr_on = false;
  return apply_settings(port);
}

int posix_set_dtr(COMM_PORT& port, int on) {
  // Changes only the modem line, not the termios settings. It reports COMM_OK even when the ioctl
  // fails, because apply_lines ignores the result.
  data(port).dtr_on = on != 0;
  apply_lines(port);
  return COMM_OK;
}

int posix_set_rts(COMM_PORT& port, int on) {
  data(port).rts_on = on != 0;
  apply_lines(port);
  return COMM_OK;
}

int posix_tx_used(COMM_PORT& port) {
  accumulate_line_errors(port);
  return queued(port, TIOCOUTQ);
}
// The configured size minus the kernel's count, so the result is below zero whenever the kernel
// holds more than that size.
int posix_tx_free(COMM_PORT& port) { return data(port).tx_queue_size - posix_tx_used(port); }
int posix_rx_used(COMM_PORT& port) {
  accumulate_line_errors(port);
  return queued(port, FIONREAD);
}
int posix_rx_free(COMM_PORT& port) { return data(port).rx_queue_size - posix_rx_used(port); }

int posix_clear_tx(COMM_PORT& port) {
  // Discards output the kernel has not yet sent.
  return tcflush(data(port).fd, TCOFLUSH) == 0 ? COMM_OK : fail(port, errno);
}

int posix_send_break(COMM_PORT& port, int ms) {
  (void)ioctl(data(port).fd, TIOCSBRK);
  delay_ms(&port, ms);
  (void)ioctl(data(port).fd, TIOCCBRK);
  return COMM_OK;
}

int posix_modem_status(COMM_PORT& port) {
  int lines = 0;
  // Translates the kernel's modem bits into COMM_MODEM_* bits. A device without modem status reads
  // as 0 (no lines).
  if (ioctl(data(port).fd, TIOCMGET, &lines) != 0) return 0;
  return ((lines & TIOCM_CTS) ? COMM_MODEM_CTS : 0) | ((lines & TIOCM_DSR) ? COMM_MODEM_DSR : 0) |
         ((lines & TIOCM_RI) ? COMM_MODEM_RI : 0) | ((lines & TIOCM_CD) ? COMM_MODEM_CD : 0);
}

int posix_line_errors(COMM_PORT& port) {
  accumulate_line_errors(port);
  // 0x1E is exactly the four COMM_LINE_* bits (0x02 | 0x04 | 0x08 | 0x10).
  return data(port).line_error_bits & 0x1E;
}

int posix_clear_errors(COMM_PORT& port) {
  // Clears only the accumulated bits. The counter snapshot stays, so errors already counted are
  // not reported again.
  data(port).line_error_bits = 0;
  return COMM_OK;
}

int posix_dump(COMM_PORT& port, const COMM_PRINT& print) {
  auto& d = data(port);
  const auto bit = [](bool on) { return on ? '1' : '0'; };
  // Reads fresh status, so a dump also folds new counter changes into the line-error bits.
  const int errors = posix_line_errors(port);
  const int modem = posix_modem_status(port);
  const tcflag_t c = d.settings.c_cflag;
  // Any CSIZE value other than CS5, CS6 or CS7 prints as 8.
  const int size = (c & CSIZE) == CS5 ? 5 : (c & CSIZE) == CS6 ? 6 : (c & CSIZE) == CS7 ? 7 : 8;
  print("");
  print("Port type:  POSIX termios  Device: " + comm_device_path(port.port_index));
  // Parity shows only whether it is enabled, not which kind.
  print("ByteSize: " + std::to_string(size) + "  Parity: " + bit(c & PARENB) +
        "  StopBits: " + ((c & CSTOPB) ? "2" : "1"));
  print(std::string("OutCtsFlow: ") + bit(c & CRTSCTS) + "  OutX: " +
        bit(d.settings.c_iflag & IXON) + "  InX: " + bit(d.settings.c_iflag & IXOFF) +
        "  DTR: " + bit(d.dtr_on) + "  RTS: " + bit(d.rts_on));
  print("RX count/free: " + std::to_string(posix_rx_used(port)) + "/" +
        std::to_string(posix_rx_free(port)) + "  TX count/free: " +
        std::to_string(posix_tx_used(port)) + "/" + std::to_string(posix_tx_free(port)));
  print(std::string("BREAK/FE/OE/PE: ") + bit(errors & COMM_LINE_BREAK) +
        bit(errors & COMM_LINE_FRAME) + bit(errors & COMM_LINE_OVERRUN) +
        bit(errors & COMM_LINE_PARITY) + "  CTS/DSR/RI/CD: " + bit(modem & COMM_MODEM_CTS) +
        bit(modem & COMM_MODEM_DSR) + bit(modem & COMM_MODEM_RI) + bit(modem & COMM_MODEM_CD));
  return COMM_OK;
}

// Looks the rate up in the table of termios speed constants. Any rate not listed returns B0, which
// the caller treats as "no code".
speed_t speed_code(long baud) {
  struct RATE {
    long baud;
    speed_t code;
  };
  static constexpr std::array<RATE, 16> rates{{{50, B50},
                                               {75, B75},
                                               {110, B110},
                                               {134, B134},
                                               {150, B150},
                                               {200, B200},
                                               {300, B300},
                                               {600, B600},
                                               {1200, B1200},
                                               {1800, B1800},
                                               {2400, B2400},
                                               {4800, B4800},
                                               {9600, B9600},
                                               {19200, B19200},
                                               {38400, B38400},
                                               {57600, B57600}}};
  for (const auto& r : rates)
    if (r.baud == baud) return r.code;
  return B0;
}

}  // namespace

// Closing twice is harmless, because a descriptor already at -1 returns COMM_OK. fd is set to -1
// before close, so a failing close still leaves the record closed.
int posix_release_device(COMM_PORT& port) {
  auto& d = data(port);
  if (d.fd < 0) return COMM_OK;
  const int lines = TIOCM_DTR | TIOCM_RTS;
  (void)ioctl(d.fd, TIOCMBIC, &lines);
  const int fd = d.fd;
  d.fd = -1;
  return ::close(fd) == 0 ? COMM_OK : map_system_error(errno);
}

int port_set_parameters(COMM_PORT& port, long baud, char parity, int data_bits, int stop_bits) {
  // Rates above 57600 are refused at once, except 128000 and 256000. Those pass here and fail
  // later at speed_code.
  if (baud > 57600 && baud != 128000 && baud != 256000) {
    port.last_status = COMM_BAD_BAUD;
    return COMM_BAD_BAUD;
  }
  auto& s = data(port).settings;
  // Builds the new control flags in a local copy, so a refused parity, stop-bit or data-bit value
  // returns before the cached settings change.
  tcflag_t cflag = s.c_cflag & ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB);
  // Parity letters are case-insensitive: N none, E even, O odd, M mark, S space. CMSPAR makes the
  // parity bit fixed, and PARODD chooses mark over space.
  switch (std::toupper(static_cast<unsigned char>(parity))) {
    case 'N': break;
    case 'E': cflag |= PARENB; break;
    case 'O': cflag |= PARENB | PARODD; break;
    case 'M': cflag |= PARENB | PARODD | CMSPAR; break;
    case 'S': cflag |= PARENB | CMSPAR; break;
    default: port.last_status = COMM_BAD_PARITY; return COMM_BAD_PARITY;
  }
  if (stop_bits == 2)
    cflag |= CSTOPB;
  else if (stop_bits != 1) {
    port.last_status = COMM_BAD_STOP_BITS;
    return COMM_BAD_STOP_BITS;
  }
  switch (data_bits) {
    case 5: cflag |= CS5; break;
    case 6: cflag |= CS6; break;
    case 7: cflag |= CS7; break;
    case 8: cflag |= CS8; break;
    default: port.last_status = COMM_BAD_DATA_BITS; return COMM_BAD_DATA_BITS;
  }
  // 128000 and 256000 have no termios speed code: the system refuses them.
  const speed_t code = speed_code(baud);
  // EINVAL goes through map_system_error, and the cached settings stay as they were.
  if (code == B0) return fail(port, EINVAL);
  s.c_cflag = cflag;
  // Character time on the line, used by port_wait_input: start bit, data bits, parity bit and stop
  // bits. Example: 8N1 at 9600 baud is 10 bits, and 10 * 1000000 / 9600 = 1041 us. The floor of 1
  // us keeps the product nonzero.
  const int bits = 1 + data_bits + ((cflag & PARENB) ? 1 : 0) + stop_bits;
  data(port).byte_us = std::max<std::int64_t>(1, bits * 1'000'000LL / baud);
  cfsetispeed(&s, code);
  cfsetospeed(&s, code);
  apply_settings(port);
  // A failed tcsetattr shows here through the last status, which apply_settings set.
  return port.last_status;
}

namespace {

// The owning group's name for the permission message. A missing group entry gives the numeric gid,
// and a failed stat gives an empty string, which the message replaces with dialout.
std::string group_of(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return {};
  group entry{};
  group* found = nullptr;
  std::vector<char> buffer(4096);
  if (getgrgid_r(st.st_gid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
    return std::to_string(st.st_gid);
  return found->gr_name;
}

}  // namespace

// Opens the device and prepares raw settings in the driver data but does not apply them;
// apply_settings, reached through port_set_parameters, writes them later. Each system-call failure
// goes through the failed lambda, which records errno for describe_open_failure.
int posix_open(COMM_PORT& port, int index, int rx_queue_size, int tx_queue_size) {
  auto& d = data(port);
  d.rx_queue_size = rx_queue_size;
  d.tx_queue_size = tx_queue_size;
  d.line_error_bits = 0;
  port.last_status = COMM_OK;
  port.open_failure = {};
  port.open_failure.device = comm_device_path(index);
  const std::string& path = port.open_failure.device;

  // On EACCES or EPERM it also looks up the owning group. It closes any descriptor already opened,
  // so a failed open never keeps the device.
  const auto failed = [&](int error_number) {
    port.open_failure.error_number = error_number;
    if (error_number == EACCES || error_number == EPERM) port.open_failure.group = group_of(path);
    if (d.fd >= 0) ::close(d.fd);
    d.fd = -1;
    return fail(port, error_number);
  };

  // Returns without setting error_number, so describe_open_failure falls back to the status and
  // says no port of that number exists.
  if (index < 0) {
    port.last_status = COMM_BAD_PORT;
    return COMM_BAD_PORT;
  }
  // O_NONBLOCK keeps open from waiting for carrier, and O_NOCTTY keeps the device from becoming
  // the controlling terminal.
  d.fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (d.fd < 0) return failed(errno);
  // TIOCEXCL keeps other users out but not root; the lock also keeps out a
  // second copy of this program running as root.
  if (flock(d.fd, LOCK_EX | LOCK_NB) != 0) return failed(errno);
  (void)ioctl(d.fd, TIOCEXCL);
  // A device that is not a terminal fails here with ENOTTY, which the failure message reports as
  // "not a serial device".
  if (tcgetattr(d.fd, &d.settings) != 0) return failed(errno);

  // Raw mode with the receiver on and carrier ignored (CLOCAL). Hardware and software flow control
  // stay off until set_rts_cts or set_xon_xoff turns them on.
  cfmakeraw(&d.settings);
  d.settings.c_cflag |= CLOCAL | CREAD;
  d.settings.c_cflag &= ~CRTSCTS;
  d.settings.c_iflag &= ~(IXON | IXOFF | IXANY);
  d.settings.c_cc[VMIN] = 0;  // reads return at once with what is queued
  d.settings.c_cc[VTIME] = 0;
  // Both lines start raised and reach the device on the first apply_settings.
  d.dtr_on = true;
  d.rts_on = true;
  return COMM_OK;
}

void install_posix_operations(COMM_PORT& port) {
  // peek_byte, reserved and clear_status keep the defaults from port_init, so peek_byte reports
  // COMM_NOT_SUPPORTED.
  auto& o = port.ops;
  o.get_byte = posix_get_byte;
  o.put_byte = posix_put_byte;
  o.close = posix_close;
  o.set_parameters = port_set_parameters;
  o.set_xon_xoff = posix_set_xon_xoff;
  o.set_rts_cts = posix_set_rts_cts;
  o.set_dtr_dsr = posix_set_dtr_dsr;
  o.set_dtr = posix_set_dtr;
  o.set_rts = posix_set_rts;
  o.tx_free = posix_tx_free;
  o.tx_used = posix_tx_used;
  o.rx_free = posix_rx_free;
  o.rx_used = posix_rx_used;
  o.clear_tx = posix_clear_tx;
  o.write_block = posix_write_block;
  o.read_block = posix_read_block;
  o.dump = posix_dump;
  o.send_break = posix_send_break;
  o.modem_status = posix_modem_status;
  o.line_errors = posix_line_errors;
  o.clear_errors = posix_clear_errors;
}

void port_wait_input(COMM_PORT& port, std::int64_t timeout_us, int wanted) {
  // A zero or negative timeout returns at once without polling.
  if (timeout_us <= 0) return;
  const std::int64_t deadline = comm_monotonic_us() + timeout_us;
  const int fd = port_handle(port);
  // Without a descriptor the call still waits out the full timeout, so callers keep their pacing.
  if (fd < 0) {
    comm_sleep_until_us(deadline);
    return;
  }
  pollfd p{fd, POLLIN, 0};
  // ppoll takes the timeout as a timespec: 1500000 us becomes 1 s and 500000000 ns.
  const timespec wait{static_cast<time_t>(timeout_us / 1'000'000),
                      static_cast<long>(timeout_us % 1'000'000) * 1000};
  const int ready = ppoll(&p, 1, &wait, nullptr);
  // A hung-up line (the other side of a pseudo-terminal closed, a USB adapter
  // unplugged) reports at once and forever, with POLLIN set as well although
  // nothing can be read. Nothing will arrive before the deadline, so sleep
  // instead of letting the caller spin; what was queued the caller has read.
  constexpr short hung_up = POLLHUP | POLLERR | POLLNVAL;
  // Readiness without POLLIN is treated the same as a hang-up.
  if (ready > 0 && ((p.revents & hung_up) || !(p.revents & POLLIN))) {
    comm_sleep_until_us(deadline);
    return;
  }
  // Once data has arrived, it sleeps for the line time of the bytes still missing instead of
  // waking for each byte. Example: wanted 10, 1 queued and byte_us 1041 give 9 * 1041 = 9369 us,
  // cut to the deadline. A poll timeout or error returns at once.
  const int missing = wanted - queued(port, FIONREAD);
  if (ready > 0 && missing > 0)
    comm_sleep_until_us(std::min(deadline, comm_monotonic_us() + missing * port.driver->byte_us));
}

// Also -1 for the failure record, which has no driver data.
int port_handle(const COMM_PORT& port) { return port.driver ? port.driver->fd : -1; }

std::string describe_open_failure(const COMM_PORT& port) {
  const COMM_OPEN_FAILURE& f = port.open_failure;
  const std::string device = f.device.empty() ? "The serial port" : f.device;
  // Named after the 1-based port number, so index 0 gives QPA_COM1.
  const std::string variable = "QPA_COM" + std::to_string(port.port_index + 1);
  switch (f.error_number) {
    case 0: break;
    case ENOENT:
    case ENXIO:
    case ENODEV:
    case EIO:
      return device + ": no such serial device. Plug in the serial adapter, or name its device in "
                      "the environment variable " + variable + " (for example /dev/ttyUSB0).";
    case EACCES:
    case EPERM:
      // An unknown owning group falls back to dialout in both the group name and the command.
      return device + ": permission denied. Add your user to the group '" +
             (f.group.empty() ? std::string("dialout") : f.group) +
             "' that owns the device (sudo usermod -aG " +
             (f.group.empty() ? std::string("dialout") : f.group) +
             " $USER), then log out and in again.";
    case EBUSY:
    // flock with LOCK_NB fails with EWOULDBLOCK while another process holds the lock, so that also
    // reads as "in use".
    case EWOULDBLOCK:
      return device + " is in use by another program. Close that program and try again.";
    case ENOMEM: return "Not enough memory to open the serial port.";
    case ENOTTY: return device + " is not a serial device.";
    default: return device + ": " + std::strerror(f.error_number) + ".";
  }
  switch (port.last_status) {
    // A clean open gives an empty string.
    case COMM_OK: return {};
    case COMM_BAD_BAUD:
    case COMM_BAD_PARITY:
    case COMM_BAD_DATA_BITS:
    case COMM_BAD_STOP_BITS: return device + " does not accept the line settings.";
    case COMM_BAD_PORT: return "There is no serial port of that number.";
    default: return device + " could not be opened (error " + std::to_string(port.last_status) + ").";
  }
}
