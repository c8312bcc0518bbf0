/*
 * Tests the POSIX serial-port layer, opening a pseudo-terminal in place of a COM device. They
 * cover how a port index becomes a device path and how system errors become layer status codes.
 * They also cover how an open checks its line settings, which operations a port or a failed open
 * supports, and how failures are described to the user. Every port_open, failed or not, adds an
 * entry that open_port_count counts until the port is closed. TearDown therefore calls
 * close_all_ports, so each test starts with an empty list.
 */
#include "radiolink/comm_port.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "pty_pair.h"

namespace comm_port_test {
namespace {

constexpr int PORT = 6;  // COM7, named by QPA_COM7 in these tests

class CommPortTest : public ::testing::Test {
 protected:
  void TearDown() override { close_all_ports(); }
};

TEST(CommDevice, ComPortNOpensTtySUnlessQpaComNNamesAnother) {
  // Cleared first, so the default path is what the first check sees, whatever the environment
  // held.
  unsetenv("QPA_COM2");
  EXPECT_EQ(comm_device_path(1), "/dev/ttyS1");
  setenv("QPA_COM2", "/dev/ttyUSB0", 1);
  EXPECT_EQ(comm_device_path(1), "/dev/ttyUSB0");
  unsetenv("QPA_COM2");
}

TEST(CommDevice, SystemErrorsMapToLayerCodes) {
  // Missing or failing devices give -14, permission or busy problems -3, no memory -5, and a
  // device of the wrong kind or a bad argument -1.
  const std::vector<std::pair<int, int>> cases = {
      {ENOENT, -14}, {ENXIO, -14}, {ENODEV, -14}, {EIO, -14},   {EACCES, -3},  {EPERM, -3},
      {EBUSY, -3},   {EWOULDBLOCK, -3}, {ENOMEM, -5}, {ENOTTY, -1}, {EINVAL, -1},
  };
  for (auto [error_number, status] : cases) EXPECT_EQ(map_system_error(error_number), status);
}

TEST_F(CommPortTest, OpensAPseudoTerminalRawAndPassesBytesBothWays) {
  PTY_PAIR pty(PORT);
  COMM_PORT* port = port_open(PORT, 9600, 'n', 8, 1);
  // On failure the streamed description shows why the pseudo-terminal could not be opened.
  ASSERT_EQ(port->last_status, COMM_OK) << describe_open_failure(*port);
  EXPECT_EQ(port->driver_kind, COMM_DRIVER_POSIX);
  EXPECT_EQ(port->port_index, PORT);
  EXPECT_EQ(open_port_count(), 1);

  // With nothing pending, get_byte reports COMM_NO_DATA rather than blocking, and an empty
  // read_block succeeds and moves no bytes.
  EXPECT_EQ(port->ops.get_byte(*port), COMM_NO_DATA);
  EXPECT_EQ(port->ops.read_block(*port, {}), COMM_OK);
  EXPECT_EQ(port->bytes_moved, 0);

  // Bytes that a line discipline would change (CR, ^C, XOFF) pass unchanged.
  const std::uint8_t out[] = {0x0D, 0x03, 0x13, 0xFF};
  // CR, ^C, XOFF and 0xFF must reach the far end byte for byte, which only happens when the port
  // is in raw mode.
  ASSERT_EQ(port->ops.write_block(*port, std::span(out)), COMM_OK);
  EXPECT_EQ(pty.read_far(4), std::string("\x0D\x03\x13\xFF", 4));

  ASSERT_EQ(::write(pty.far, out, 4), 4);
  port_wait_input(*port, 1'000'000);
  for (std::uint8_t b : out) EXPECT_EQ(port->ops.get_byte(*port), b);
  // After the four bytes are taken, the input is empty again.
  EXPECT_EQ(port->ops.get_byte(*port), COMM_NO_DATA);

  EXPECT_EQ(port->ops.close(*port), COMM_OK);
  // Closing removes the entry, so the count falls back to 0.
  EXPECT_EQ(open_port_count(), 0);
}

TEST_F(CommPortTest, APortOpenElsewhereIsRefused) {
  PTY_PAIR pty(PORT);
  COMM_PORT* first = port_open(PORT, 9600, 'N', 8, 1);
  ASSERT_EQ(first->last_status, COMM_OK);
  COMM_PORT* second = port_open(PORT, 9600, 'N', 8, 1);
  // The second open of the same device is refused, and its description says the port is in use.
  EXPECT_EQ(second->last_status, COMM_ACCESS_DENIED);
  EXPECT_NE(describe_open_failure(*second).find("in use"), std::string::npos);
  // Both opens stay listed, the refused one included; TearDown closes them.
  EXPECT_EQ(open_port_count(), 2);
}

TEST_F(CommPortTest, FailedOpensStayListedWithTheDefaultOperations) {
  const auto missing = std::filesystem::temp_directory_path() / "qpa-no-such-tty";
  const auto plain_file = std::filesystem::temp_directory_path() / "qpa-plain-file";
  // Creates an empty ordinary file, which exists but is not a terminal.
  std::fclose(std::fopen(plain_file.c_str(), "w"));
  struct CASE {
    std::string device;
    int status;
    const char* advice;
  };
  // A missing path gives COMM_NO_PORT with advice naming QPA_COM7. A plain file gives COMM_SYSTEM
  // and is called not a serial device.
  const std::vector<CASE> cases = {
      {missing, COMM_NO_PORT, "QPA_COM7"},
      {plain_file, COMM_SYSTEM, "not a serial device"},
  };
  for (const CASE& c : cases) {
    setenv("QPA_COM7", c.device.c_str(), 1);
    COMM_PORT* port = port_open(PORT, 9600, 'N', 8, 1);
    EXPECT_EQ(port->last_status, c.status) << c.device;
    EXPECT_EQ(port->open_failure.device, c.device);
    EXPECT_NE(describe_open_failure(*port).find(c.advice), std::string::npos)
        << describe_open_failure(*port);
    // A failed open still has the default operations, and they answer COMM_NOT_SUPPORTED.
    EXPECT_EQ(port->ops.get_byte(*port), COMM_NOT_SUPPORTED);
  }
  unsetenv("QPA_COM7");
  std::filesystem::remove(plain_file);
  // Both failed opens stay listed until close_all_ports removes them.
  EXPECT_EQ(open_port_count(), 2);
  close_all_ports();
  EXPECT_EQ(open_port_count(), 0);
}

// Line settings and the status an open with them gives.
struct LINE_CASE {
  long baud;
  char parity;
  int data_bits, stop_bits, status;
};

TEST_F(CommPortTest, LineSettingsAreChecked) {
  PTY_PAIR pty(PORT);
  // Parity letters are accepted in either case ('n', 'e'). 115200 baud is refused as
  // COMM_BAD_BAUD, and 9 data bits or 3 stop bits are refused.
  const std::vector<LINE_CASE> cases = {
      {9600, 'n', 8, 1, COMM_OK},           {115200, 'N', 8, 1, COMM_BAD_BAUD},
      {9600, 'X', 8, 1, COMM_BAD_PARITY},   {9600, 'N', 8, 3, COMM_BAD_STOP_BITS},
      {9600, 'e', 7, 2, COMM_OK},           {9600, 'N', 9, 1, COMM_BAD_DATA_BITS},
  };
  for (const LINE_CASE& c : cases) {
    COMM_PORT* port = port_open(PORT, c.baud, c.parity, c.data_bits, c.stop_bits);
    EXPECT_EQ(port->last_status, c.status) << c.baud << c.parity << c.data_bits << c.stop_bits;
    port->ops.close(*port);
  }
}

TEST_F(CommPortTest, RefusedLineSettingsLeaveTheDeviceFreeForTheNextOpen) {
  PTY_PAIR pty(PORT);
  // 128000 baud fails as COMM_SYSTEM, not COMM_BAD_BAUD.
  const std::vector<LINE_CASE> cases = {
      {115200, 'N', 8, 1, COMM_BAD_BAUD},     {128000, 'N', 8, 1, COMM_SYSTEM},
      {9600, 'X', 8, 1, COMM_BAD_PARITY},     {9600, 'N', 8, 3, COMM_BAD_STOP_BITS},
      {9600, 'N', 9, 1, COMM_BAD_DATA_BITS},
  };
  for (const LINE_CASE& c : cases) {
    COMM_PORT* refused = port_open(PORT, c.baud, c.parity, c.data_bits, c.stop_bits);
    EXPECT_EQ(refused->last_status, c.status) << c.baud << c.parity << c.data_bits << c.stop_bits;
    // A handle of -1 shows that the refused open released the device, which the retry below
    // depends on.
    EXPECT_EQ(port_handle(*refused), -1) << c.baud << c.parity << c.data_bits << c.stop_bits;
    EXPECT_TRUE(port_is_listed(refused)) << "its failure stays readable";
    // The open is retried with settings the device takes, as the user would.
    COMM_PORT* retry = port_open(PORT, 9600, 'N', 8, 1);
    EXPECT_EQ(retry->last_status, COMM_OK) << describe_open_failure(*retry);
    retry->ops.close(*retry);
    // The refused port keeps the default operations even after a successful open of the same
    // device.
    EXPECT_EQ(refused->ops.get_byte(*refused), COMM_NOT_SUPPORTED);
    refused->ops.close(*refused);
  }
  EXPECT_EQ(open_port_count(), 0);
}

TEST_F(CommPortTest, OperationsWithoutDriverSupportSayNotSupported) {
  PTY_PAIR pty(PORT);
  COMM_PORT* port = port_open(PORT, 9600, 'N', 8, 1);
  ASSERT_EQ(port->last_status, COMM_OK);
  EXPECT_EQ(port->ops.reserved(*port), COMM_NOT_SUPPORTED);
  // An unsupported operation also stores its status in last_status until clear_status resets it.
  EXPECT_EQ(port->last_status, COMM_NOT_SUPPORTED);
  port->ops.clear_status(*port);
  EXPECT_EQ(port->last_status, COMM_OK);
  std::vector<std::string> lines;
  // dump hands its report to the callback one line at a time.
  EXPECT_EQ(port->ops.dump(*port, [&](const std::string& l) { lines.push_back(l); }), COMM_OK);
  EXPECT_GT(lines.size(), 3u);
}

TEST_F(CommPortTest, AVanishedFarEndReadsAsNothingWaiting) {
  PTY_PAIR pty(PORT);
  COMM_PORT* port = port_open(PORT, 9600, 'N', 8, 1);
  ASSERT_EQ(port->last_status, COMM_OK);
  const std::uint8_t b = 0x42;
  ASSERT_EQ(::write(pty.far, &b, 1), 1);
  pty.close_far();
  port_wait_input(*port, 100'000);
  // What was sent before the hang-up may or may not survive it; then nothing.
  int reads = 0;
  while (port->ops.get_byte(*port) >= 0 && reads < 10) ++reads;
  EXPECT_LE(reads, 1);
  EXPECT_EQ(port->ops.get_byte(*port), COMM_NO_DATA);
  // Writing to a hung-up line reports COMM_SHORT_WRITE.
  EXPECT_EQ(port->ops.put_byte(*port, 0x42), COMM_SHORT_WRITE);
}

TEST(CommFailure, PermissionProblemNamesTheGroupToJoin) {
  // A port object built by hand: describe_open_failure needs only its fields and no device.
  COMM_PORT port;
  port.port_index = 0;
  port.last_status = COMM_ACCESS_DENIED;
  port.open_failure = {EACCES, "/dev/ttyUSB0", "dialout"};
  const std::string text = describe_open_failure(port);
  EXPECT_NE(text.find("/dev/ttyUSB0"), std::string::npos) << text;
  EXPECT_NE(text.find("group 'dialout'"), std::string::npos) << text;
}

}  // namespace
}  // namespace comm_port_test
