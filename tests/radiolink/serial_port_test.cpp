/*
 * Tests that the serial port opens a pseudo-terminal pair standing in for a numbered port, moves
 * bytes both ways, and stays unusable and quiet when opening fails. Each test opens C_SERIAL_PORT
 * in a scope and then checks open_port_count, since a failed open leaves a record that only
 * close_all_ports removes. One test drives the port through C_RADIO_STREAM with a clock that
 * counts waits, to check that a hung-up line is not polled once per byte time.
 */
#include "radiolink/serial_port.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "pty_pair.h"
#include "radiolink/comm_port.h"
#include "radiolink/radio_stream.h"

namespace serial_port_test {
namespace {

// The number the tests pass to both PTY_PAIR and C_SERIAL_PORT, so both sides name the same
// device.
constexpr int PORT = 5;  // COM6

// The program's clock, counting the waits of the link.
class COUNTING_CLOCK final : public C_LINK_CLOCK {
 public:
  std::int64_t now_us() override { return monotonic_link_clock().now_us(); }
  // Keeps real timing by delegating to the monotonic clock and only counts each wait; the hang-up
  // test bounds that count.
  void wait_until(C_BYTE_LINK* port, std::int64_t deadline_us, int wanted) override {
    ++waits;
    monotonic_link_clock().wait_until(port, deadline_us, wanted);
  }
  int waits = 0;
};

TEST(SerialPort, APortThatCannotBeOpenedIsUnusableAndQuiet) {
  // Points this port at a path that cannot exist so the open must fail; the variable is unset
  // after the scope so later tests are unaffected.
  setenv("QPA_COM6", "/nonexistent/tty", 1);
  {
    C_SERIAL_PORT port(PORT, 9600);
    EXPECT_TRUE(port.take_status() & SERIAL_PORT_UNUSABLE);
    // Taken twice: the unusable flag is still set after the first take, so taking it does not
    // clear it.
    EXPECT_TRUE(port.take_status() & SERIAL_PORT_UNUSABLE);
    // An unusable port writes nothing (0) and reads nothing (-1) rather than failing.
    EXPECT_EQ(port.put_byte(0x13), 0);
    EXPECT_EQ(port.get_byte(), -1);
    ASSERT_NE(port.driver_port(), nullptr);
    // The driver record exists even after a failed open and keeps COMM_NO_PORT as its last status.
    EXPECT_EQ(port.driver_port()->last_status, COMM_NO_PORT);
  }
  unsetenv("QPA_COM6");
  EXPECT_EQ(open_port_count(), 1) << "the failed record stays listed for close_all_ports";
  close_all_ports();
}

TEST(SerialPort, ReadsWritesAndClosesAPseudoTerminal) {
  PTY_PAIR pty(PORT);
  {
    C_SERIAL_PORT port(PORT, 9600);
    ASSERT_EQ(port.take_status(), 0) << describe_open_failure(*port.driver_port());
    // Nothing has been written at the far end yet, so a read gives -1 at once.
    EXPECT_EQ(port.get_byte(), -1);
    // Only the low byte 0xF3 of 0x1F3 reaches the far end, and the call counts one byte written.
    EXPECT_EQ(port.put_byte(0x1F3), 1);
    EXPECT_EQ(pty.read_far(1), "\xF3");
    std::uint8_t b = 0x60;
    ASSERT_EQ(::write(pty.far, &b, 1), 1);
    // Waits for the byte to come through the pseudo-terminal, since the far end's write need not
    // be readable at once.
    port.wait_input(1'000'000, 1);
    EXPECT_EQ(port.get_byte(), 0x60);
  }
  // A port that opened and closed normally leaves no record behind.
  EXPECT_EQ(open_port_count(), 0);
}

TEST(SerialPort, APortOpenedWithRefusedSettingsDoesNotKeepTheDevice) {
  PTY_PAIR pty(PORT);
  {
    // 115200 is expected to be refused here; the retry at 9600 on the same device must still open,
    // which shows the refused open let go of the device.
    C_SERIAL_PORT refused(PORT, 115200);
    EXPECT_TRUE(refused.take_status() & SERIAL_PORT_UNUSABLE);
    C_SERIAL_PORT retry(PORT, 9600);
    EXPECT_EQ(retry.take_status(), 0) << describe_open_failure(*retry.driver_port());
  }
  // Only the refused open's record remains.
  EXPECT_EQ(open_port_count(), 1) << "the failed record stays listed for close_all_ports";
  close_all_ports();
}

TEST(SerialPort, AHungUpLineIsWaitedOutWithoutWakingEveryByteTime) {
  PTY_PAIR pty(PORT);
  C_SERIAL_PORT port(PORT, 9600);
  ASSERT_EQ(port.take_status(), 0) << describe_open_failure(*port.driver_port());
  pty.close_far();  // as when the adapter is unplugged: poll reports a hang-up from now on
  COUNTING_CLOCK clock;
  C_RADIO_STREAM link;
  link.set_clock(clock);
  link.set_port(&port);
  int opcode = 0;
  // With the far end closed no byte ever arrives, so the receive ends in FRAME_TIMEOUT while the
  // clock counts its waits.
  EXPECT_EQ(link.receive_frame(opcode, nullptr, 100), FRAME_TIMEOUT);
  // Waking once a byte time (about 1 ms at 9600 baud) would take about 100 waits.
  EXPECT_LE(clock.waits, 3);
}

TEST(SerialPort, OutlivingTheDriverLayersCloseAllIsHarmless) {
  PTY_PAIR pty(PORT);
  // The port is still open when close_all_ports runs and is destroyed after it at the end of the
  // test; neither step may fail.
  C_SERIAL_PORT port(PORT, 9600);
  ASSERT_EQ(port.take_status(), 0);
  close_all_ports();  // as at exit, before a static port is destroyed
}

}  // namespace
}  // namespace serial_port_test
