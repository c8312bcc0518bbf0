// A whole 17024-byte radio image read and written through the real serial code
// against radiosim pacing its line at 9600 baud. Prints, for each direction,
// the wall time, the floor the line allows (every byte on the line at 10 bits,
// plus the 2 ms the protocol waits before each frame), their ratio, and the CPU
// time this process used.
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "radiolink/comm_port.h"
#include "radiolink/radio_stream.h"
#include "radiolink/serial_port.h"
#include "tools/radiosim/counting_link.h"
#include "tools/radiosim/launch.h"


namespace {

const char* const USAGE =
    "usage: radio_transfer_bench [LARGEST_BLOCK]\n"
    "Reads and writes a whole 17024-byte image through the serial code against\n"
    "radiosim at the real line rate (about 40 s) and prints the time against the\n"
    "line's floor and the CPU time used. LARGEST_BLOCK is the largest block the\n"
    "simulated radio reports (1-65535, default 253).\n";

constexpr double BYTE_SECONDS = 10.0 / 9600.0;
constexpr double FRAME_PAUSE_SECONDS = 0.002;

double cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

template <typename TRANSFER>
bool measure(const char* what, C_RADIO_STREAM& link, COUNTING_LINK& line, TRANSFER transfer) {
  int blocks = 0;
  link.set_progress_callback([&](int) { ++blocks; });
  link.seek(0);
  line.received = 0;
  const double cpu_start = cpu_seconds();
  const auto start = std::chrono::steady_clock::now();
  const int moved = transfer();
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
  const double cpu = cpu_seconds() - cpu_start;
  const int frames = blocks + 1;  // the largest-block question, then one frame a block
  const double floor = static_cast<double>(line.received) * BYTE_SECONDS + frames * FRAME_PAUSE_SECONDS;
  std::printf("%-5s %5d bytes in %3d blocks: wall %7.3f s, line floor %7.3f s (%ld bytes on the line, "
              "%d frames), ratio %.3f, CPU %.3f s (%.2f %%)\n",
              what, moved, blocks, wall.count(), floor, line.received, frames, wall.count() / floor,
              cpu, 100.0 * cpu / wall.count());
  return moved == 17024;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string first = argc > 1 ? argv[1] : "";
  if (first == "--help" || first == "-h") {
    std::fputs(USAGE, stdout);
    return 0;
  }
  const std::string largest_block = argc > 1 ? first : "253";
  char* end = nullptr;
  const long block = std::strtol(largest_block.c_str(), &end, 10);
  if (argc > 2 || largest_block.empty() || *end != '\0' || block < 1 || block > 0xFFFF) {
    std::fputs(USAGE, stderr);
    return 2;
  }
  const RADIOSIM_PROCESS radiosim =
      start_radiosim(RADIOSIM_PATH, {"--pace", "--max-block", largest_block});
  const pid_t sim = radiosim.pid;
  const std::string& path = radiosim.path;
  if (sim <= 0 || path.empty()) {
    std::fprintf(stderr, "radiosim did not start\n");
    return 1;
  }
  setenv("QPA_COM1", path.c_str(), 1);
  int result = 1;
  {
    C_SERIAL_PORT port(0, 9600);
    if (port.take_status() & SERIAL_PORT_UNUSABLE) {
      std::fprintf(stderr, "%s\n", describe_open_failure(*port.driver_port()).c_str());
    } else {
      COUNTING_LINK line(port);
      C_RADIO_STREAM link;
      link.set_port(&line);
      std::vector<std::uint8_t> image(17024);
      const bool read_ok = measure("read", link, line, [&] { return link.read(image); });
      const bool write_ok = measure("write", link, line, [&] { return link.write(image); });
      result = read_ok && write_ok ? 0 : 1;
    }
  }
  kill(sim, SIGTERM);
  waitpid(sim, nullptr, 0);
  return result;
}
