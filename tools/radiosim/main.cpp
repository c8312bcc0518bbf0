// radiosim: a simulated radio on a pseudo-terminal. Prints the terminal's path
// on its first line, then answers the radio protocol until it is ended.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <fstream>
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
    "  --softpot ID=V    softpot ID (0-255) holds V (0-65535), stored and live; may\n"
    "                    be repeated. Softpot 19 reads 4 x live softpot 6 - 20 (held\n"
    "                    in 0..255) unless set so\n"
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
    "  --babble          send random bytes all the time and answer nothing\n"
    "exit status: 0 ended by a signal, 1 the terminal could not be opened or the\n"
    "last save failed, 2 an option or file it was given cannot be used\n";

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

// ID=V of --softpot: a softpot id and a value of at most two bytes.
bool parse_softpot(const char* text, SIM_OPTIONS& radio) {
  const char* equals = std::strchr(text, '=');
  if (!equals) return false;
  int id = 0, value = 0;
  if (!parse_int(std::string(text, equals).c_str(), id) || !parse_int(equals + 1, value) ||
      id > 255 || value > 0xFFFF)
    return false;
  radio.softpots.emplace_back(id, value);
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

// How many values an option takes (--late-reply two, the flags none).
int values_of(const std::string& option) {
  if (option == "--late-reply") return 2;
  for (const char* o : {"--image", "--save", "--model", "--max-block", "--nak", "--slow-reply",
                        "--vanish-after", "--softpot"})
    if (option == o) return 1;
  return 0;
}

// Empty when the arguments make sense, else what is wrong with them.
std::string parse(int argc, char** argv, SETTINGS& s) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const int count = values_of(a);
    if (i + count >= argc) return a + (count == 1 ? " needs a value" : " needs two values");
    const char* value = count ? argv[i + 1] : "";
    i += count;
    bool good = true;
    if (a == "--image") s.image = value;
    else if (a == "--save") s.save = value;
    else if (a == "--model") s.radio.model_number = value;
    else if (a == "--max-block") good = parse_int(value, s.radio.max_block);
    else if (a == "--softpot") good = parse_softpot(value, s.radio);
    else if (a == "--pace") s.pace = true;
    else if (a == "--log") s.log = true;
    else if (a == "--no-echo") s.radio.echo = false;
    else if (a == "--nak") good = parse_int(value, s.radio.nak_count);
    else if (a == "--bad-checksum") s.radio.bad_checksum = true;
    else if (a == "--slow-reply") good = parse_int(value, s.radio.slow_reply_ms);
    else if (a == "--refuse") s.radio.refuse = true;
    else if (a == "--refuse-write") s.radio.refuse_write = true;
    else if (a == "--short-reply") s.radio.short_reply = true;
    else if (a == "--exit-with-parent") s.exit_with_parent = true;
    else if (a == "--vanish-after") good = parse_int(value, s.radio.vanish_after);
    else if (a == "--late-reply") good = parse_late_reply(value, argv[i], s.radio);
    else if (a == "--babble") s.babble = true;
    else return "unknown option " + a + " (radiosim --help lists them)";
    if (!good) {
      std::string given = value;
      if (count == 2) given += std::string(" ") + argv[i];
      return "bad value for " + a + ": " + given;
    }
  }
  return "";
}

// The system's reason for an error number, in lower case as part of a line.
std::string reason(int error) {
  std::string text = std::strerror(error);
  if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  return text;
}

// Loads the memory from a raw image of at most the memory's size, the rest
// 0xFF; empty when it did, else why not. Nothing is opened that is not a
// plain file, so a pipe or device cannot make it wait.
std::string load_image(const std::string& path, SIM_RADIO& radio) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0)
    return errno == ENOENT || errno == ENOTDIR ? "no such file"
                                               : "cannot be read (" + reason(errno) + ")";
  if (S_ISDIR(st.st_mode)) return "is a folder";
  if (!S_ISREG(st.st_mode)) return "not a file (a device, pipe or socket)";
  const std::size_t room = radio.memory().size();
  const auto too_large = [&](std::size_t bytes) {
    return std::to_string(bytes) + " bytes, more than the radio's " + std::to_string(room);
  };
  const auto size = static_cast<std::size_t>(st.st_size);
  if (size > room) return too_large(size);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "cannot be read (" + reason(errno) + ")";
  // One byte more than the memory holds tells a file that grew meanwhile.
  std::vector<std::uint8_t> bytes(room + 1);
  std::size_t got = 0;
  int error = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (error) return "cannot be read (" + reason(error) + ")";
  if (got > room) return too_large(got);
  radio.memory().fill(0xFF);
  std::copy_n(bytes.begin(), got, radio.memory().begin());
  return "";
}

// Whether the memory can be saved there: the target is no folder, and its
// temporary file can be made (and is removed again). Empty when it can.
std::string check_save_target(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return "is a folder";
  const std::string temporary = path + ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0)
    return errno == ENOENT || errno == ENOTDIR ? "no such folder"
                                               : "cannot be written (" + reason(errno) + ")";
  ::close(fd);
  ::unlink(temporary.c_str());
  return "";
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

int run(int argc, char** argv) {
  SETTINGS settings;
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::fputs(USAGE, stdout);
    return 0;
  }
  if (const std::string problem = parse(argc, argv, settings); !problem.empty()) {
    std::fprintf(stderr, "radiosim: %s\n", problem.c_str());
    return 2;
  }
  // A test that dies must not leave its radio running (and holding its output).
  if (settings.exit_with_parent) {
    const pid_t parent = getppid();
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) return 0;
  }
  SIM_RADIO radio(settings.radio);
  if (!settings.image.empty()) {
    if (const std::string why = load_image(settings.image, radio); !why.empty()) {
      std::fprintf(stderr, "radiosim: --image %s: %s\n", settings.image.c_str(), why.c_str());
      return 2;
    }
  }
  if (!settings.save.empty()) {
    if (const std::string why = check_save_target(settings.save); !why.empty()) {
      std::fprintf(stderr, "radiosim: --save %s: %s\n", settings.save.c_str(), why.c_str());
      return 2;
    }
  }
  if (settings.log)
    radio.log = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
  if (!settings.save.empty()) {
    radio.memory_written = [&] {
      if (!save_image(settings.save, radio))
        std::fprintf(stderr, "radiosim: cannot save image %s\n", settings.save.c_str());
    };
  }

  std::string path;
  int slave = -1;
  const int master = open_terminal(path, slave);
  if (master < 0) {
    std::fprintf(stderr, "radiosim: cannot open a pseudo-terminal: %s\n", std::strerror(errno));
    return 1;
  }
  // The signals are let through only while waiting, so none is missed; they
  // are caught before the path is printed, since whoever reads it may signal
  // at once and the memory must still be saved.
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

  std::printf("%s\n", path.c_str());
  std::fflush(stdout);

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
}  // namespace

// Whatever the standard library throws ends the program with one line, not an abort.
int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "radiosim: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "radiosim: unexpected failure\n");
  }
  return 2;
}
