// radiosim: a simulated radio on a pseudo-terminal. Prints the terminal's path
// on its first line, then answers the radio protocol until it is ended.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <queue>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tools/radiosim/sim_radio.h"

namespace {

constexpr std::int64_t BYTE_TIME_US = 1042;  // 10 bits at 9600 baud (1041.7 us)

const char* const USAGE =
    "usage: radiosim [options]\n"
    "  --image FILE      memory from a raw image file (at most 17024 bytes)\n"
    "  --save FILE       memory to a raw image file after every write and at the end\n"
    "  --model TEXT      model number the radio reports\n"
    "  --max-block N     largest block the radio reports (default 128)\n"
    "  --pace            send at the real line rate (1.042 ms a byte)\n"
    "  --log             log every frame on standard error\n"
    "  --exit-with-parent  end when the process that started it ends\n"
    "faults:\n"
    "  --no-echo         do not echo the host's bytes\n"
    "  --nak K           answer the next K frames with NAK\n"
    "  --bad-checksum    reply frames carry a wrong checksum\n"
    "  --slow-reply MS   send replies MS milliseconds after the acknowledgement\n"
    "  --refuse          answer 0x86 instead of every reply\n"
    "  --refuse-write    answer 0x85 to every memory write\n"
    "  --short-reply     replies stop one byte short of their end\n"
    "  --vanish-after K  fall silent after K memory blocks\n"
    "  --late-reply KIND K  hold the first memory, softpot or identity reply and send\n"
    "                    it K requests later, between that request's ACK and reply\n"
    "  --babble          send random bytes all the time and answer nothing\n";

volatile sig_atomic_t stop_requested = 0;
void on_signal(int) { stop_requested = 1; }

std::int64_t now_us() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1'000'000 + t.tv_nsec / 1000;
}

struct SETTINGS {
  SIM_OPTIONS radio;
  std::string image, save;
  bool pace = false, log = false, babble = false, exit_with_parent = false;
};

bool parse_int(const char* text, int& value) {
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(text, &end, 0);
  if (errno || end == text || *end || v < 0 || v > 1'000'000) return false;
  value = static_cast<int>(v);
  return true;
}

// The reply kinds --late-reply can hold back.
const std::pair<const char*, int> LATE_KINDS[] = {
    {"memory", 0x80}, {"softpot", 0x8A}, {"identity", 0x8B}};

bool parse_late_reply(const char* kind, const char* count, SIM_OPTIONS& radio) {
  for (const auto& [name, opcode] : LATE_KINDS)
    if (std::strcmp(kind, name) == 0) {
      radio.late_reply = opcode;
      return parse_int(count, radio.late_by) && radio.late_by > 0;
    }
  return false;
}

bool parse(int argc, char** argv, SETTINGS& s) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool has_value = i + 1 < argc;
    const auto number = [&](int& value) { return has_value && parse_int(argv[++i], value); };
    if (a == "--image" && has_value) s.image = argv[++i];
    else if (a == "--save" && has_value) s.save = argv[++i];
    else if (a == "--model" && has_value) s.radio.model_number = argv[++i];
    else if (a == "--max-block") { if (!number(s.radio.max_block)) return false; }
    else if (a == "--pace") s.pace = true;
    else if (a == "--log") s.log = true;
    else if (a == "--no-echo") s.radio.echo = false;
    else if (a == "--nak") { if (!number(s.radio.nak_count)) return false; }
    else if (a == "--bad-checksum") s.radio.bad_checksum = true;
    else if (a == "--slow-reply") { if (!number(s.radio.slow_reply_ms)) return false; }
    else if (a == "--refuse") s.radio.refuse = true;
    else if (a == "--refuse-write") s.radio.refuse_write = true;
    else if (a == "--short-reply") s.radio.short_reply = true;
    else if (a == "--exit-with-parent") s.exit_with_parent = true;
    else if (a == "--vanish-after") { if (!number(s.radio.vanish_after)) return false; }
    else if (a == "--late-reply" && i + 2 < argc) {
      if (!parse_late_reply(argv[i + 1], argv[i + 2], s.radio)) return false;
      i += 2;
    }
    else if (a == "--babble") s.babble = true;
    else return false;
  }
  return true;
}

bool load_image(const std::string& path, SIM_RADIO& radio) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  if (bytes.size() > radio.memory().size()) return false;
  radio.memory().fill(0xFF);
  std::copy(bytes.begin(), bytes.end(), radio.memory().begin());
  return true;
}

bool save_image(const std::string& path, SIM_RADIO& radio) {
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(radio.memory().data()),
              static_cast<std::streamsize>(radio.memory().size()));
    if (!out.flush()) return false;
  }
  return std::rename(temporary.c_str(), path.c_str()) == 0;
}

// A byte waiting for its turn on the line: from the host (to echo and take)
// or from the radio. Ordered by due time, then by arrival.
struct LINE_BYTE {
  std::int64_t due;
  std::uint64_t order;
  bool from_host;
  std::uint8_t byte;
  bool operator>(const LINE_BYTE& o) const {
    return due != o.due ? due > o.due : order > o.order;
  }
};

class LINE {
 public:
  LINE(int master, SIM_RADIO& radio, const SETTINGS& s) : fd_(master), radio_(radio), s_(s) {}

  void arrived(std::span<const std::uint8_t> bytes, std::int64_t at) {
    for (std::uint8_t b : bytes) queue_.push({at, order_++, true, b});
  }

  // Puts on the line what is due; returns when the next byte is due (or -1).
  std::int64_t run(std::int64_t now) {
    std::vector<std::uint8_t> burst;
    while (!queue_.empty()) {
      const LINE_BYTE next = queue_.top();
      // Paced, a byte is whole (and only then seen at the far end) when its
      // stop bit has gone by.
      const std::int64_t slot =
          s_.pace ? std::max(next.due, line_free_) + BYTE_TIME_US : next.due;
      if (slot > now) {
        flush(burst);
        return slot;
      }
      queue_.pop();
      if (next.from_host) {
        sends_.clear();
        radio_.take_byte(next.byte, slot, sends_);
        for (const SIM_SEND& send : sends_) {
          if (send.echo) {
            burst.insert(burst.end(), send.bytes.begin(), send.bytes.end());
            continue;
          }
          for (std::uint8_t b : send.bytes) queue_.push({slot + send.delay_us, order_++, false, b});
        }
      } else {
        burst.push_back(next.byte);
      }
      // The host's byte and its echo share one slot.
      if (s_.pace) {
        line_free_ = slot;
        flush(burst);  // each byte at its own time
      }
    }
    flush(burst);
    return -1;
  }

 private:
  void flush(std::vector<std::uint8_t>& bytes) {
    // Bytes the terminal cannot take are lost, as on a line nobody reads.
    if (!bytes.empty()) (void)!::write(fd_, bytes.data(), bytes.size());
    bytes.clear();
  }

  int fd_;
  SIM_RADIO& radio_;
  const SETTINGS& s_;
  std::priority_queue<LINE_BYTE, std::vector<LINE_BYTE>, std::greater<>> queue_;
  std::uint64_t order_ = 0;
  std::int64_t line_free_ = 0;
  std::vector<SIM_SEND> sends_;
};

int open_terminal(std::string& slave_path, int& slave) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return -1;
  const char* name = ptsname(master);
  if (!name) return -1;
  slave_path = name;
  // Held open so that the terminal lives while no program has it open; raw so
  // that its line discipline neither echoes nor rewrites what passes.
  slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave < 0) return -1;
  for (int fd : {master, slave}) {
    termios t{};
    if (tcgetattr(fd, &t) == 0) {
      cfmakeraw(&t);
      tcsetattr(fd, TCSANOW, &t);
    }
  }
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  return master;
}

}  // namespace

int main(int argc, char** argv) {
  SETTINGS settings;
  if (argc == 2 && std::string(argv[1]) == "--help") {
    std::fputs(USAGE, stdout);
    return 0;
  }
  if (!parse(argc, argv, settings)) {
    std::fputs(USAGE, stderr);
    return 2;
  }
  // A test that dies must not leave its radio running (and holding its output).
  if (settings.exit_with_parent) {
    const pid_t parent = getppid();
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) return 0;
  }
  SIM_RADIO radio(settings.radio);
  if (!settings.image.empty() && !load_image(settings.image, radio)) {
    std::fprintf(stderr, "radiosim: cannot read image %s (at most %d bytes)\n",
                 settings.image.c_str(), SIM_MEMORY_SIZE);
    return 1;
  }
  if (settings.log)
    radio.log = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
  if (!settings.save.empty())
    radio.memory_written = [&] { save_image(settings.save, radio); };

  std::string path;
  int slave = -1;
  const int master = open_terminal(path, slave);
  if (master < 0) {
    std::fprintf(stderr, "radiosim: cannot open a pseudo-terminal: %s\n", std::strerror(errno));
    return 1;
  }
  std::printf("%s\n", path.c_str());
  std::fflush(stdout);

  // The signals are let through only while waiting, so none is missed.
  sigset_t blocked, waiting;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGTERM);
  sigaddset(&blocked, SIGINT);
  sigaddset(&blocked, SIGHUP);
  sigprocmask(SIG_BLOCK, &blocked, &waiting);
  sigdelset(&waiting, SIGTERM);
  sigdelset(&waiting, SIGINT);
  sigdelset(&waiting, SIGHUP);
  struct sigaction action {};
  action.sa_handler = on_signal;
  for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaction(s, &action, nullptr);

  LINE line(master, radio, settings);
  std::mt19937 noise(1327);
  std::int64_t next_babble = now_us();
  std::vector<std::uint8_t> input(4096);
  while (!stop_requested) {
    const std::int64_t now = now_us();
    std::int64_t due = line.run(now);
    if (settings.babble) {
      while (next_babble <= now) {
        const auto b = static_cast<std::uint8_t>(noise());
        (void)!::write(master, &b, 1);
        next_babble += BYTE_TIME_US;
      }
      due = next_babble;
    }
    pollfd p{master, POLLIN, 0};
    timespec wait{};
    timespec* timeout = nullptr;
    if (due >= 0) {
      const std::int64_t left = std::max<std::int64_t>(0, due - now_us());
      wait = {static_cast<time_t>(left / 1'000'000), static_cast<long>(left % 1'000'000) * 1000};
      timeout = &wait;
    }
    if (ppoll(&p, 1, timeout, &waiting) > 0 && (p.revents & POLLIN)) {
      const ssize_t got = ::read(master, input.data(), input.size());
      if (got > 0 && !settings.babble)
        line.arrived(std::span(input).first(static_cast<std::size_t>(got)), now_us());
    }
  }
  if (!settings.save.empty() && !save_image(settings.save, radio)) {
    std::fprintf(stderr, "radiosim: cannot save image %s\n", settings.save.c_str());
    return 1;
  }
  close(slave);
  close(master);
  return 0;
}
