// The real serial code against the simulated radio on a pseudo-terminal.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tools/radiosim/counting_link.h"
#include "tools/radiosim/launch.h"
#include "tools/radiosim/sim_radio.h"

#include "link_fixture.h"

#include "radiolink/comm_port.h"
#include "radiolink/radio_stream.h"
#include "radiolink/serial_port.h"
#include "services/c_error.h"
#include "support/ordinary_user.h"
#include "support/test_paths.h"

// Passed to posix_spawn below so the spawned simulator inherits this process's environment.
extern char** environ;

namespace radiosim_test {
namespace {

using BYTES = std::vector<std::uint8_t>;
constexpr int PORT = 7;  // COM8, named by QPA_COM8

// radiosim started with some options; ended (by its process id) when dropped.
class RADIOSIM {
 public:
  // start_radiosim gives the process id and the terminal path; an empty path means the simulator
  // did not start, which callers check.
  explicit RADIOSIM(const std::vector<std::string>& options) {
    RADIOSIM_PROCESS sim = start_radiosim(RADIOSIM_PATH, options);
    pid_ = sim.pid;
    path = sim.path;
  }
  ~RADIOSIM() { stop(); }
  RADIOSIM(const RADIOSIM&) = delete;
  RADIOSIM& operator=(const RADIOSIM&) = delete;

  // Ends the simulator; true when it ended cleanly.
  bool stop() {
    // Stopping twice, or stopping one that never started, reports false.
    if (pid_ <= 0) return false;
    kill(pid_, SIGTERM);
    int status = 0;
    // Waiting reaps the child and gives its exit status; pid_ is then cleared so the destructor
    // does not signal it again.
    waitpid(pid_, &status, 0);
    pid_ = -1;
    // Only a normal exit with status 0 counts; death by a signal or any other status does not.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  // The terminal the simulator opened; the fixture points QPA_COM8 at it.
  std::string path;

 private:
  pid_t pid_ = -1;
};

class RadiosimTest : public ::testing::Test {
 protected:
  // Order matters: the simulator must exist before QPA_COM8 names its terminal, and the variable
  // must be set before C_SERIAL_PORT opens COM8 at 9600 baud.
  void start(const std::vector<std::string>& options) {
    sim = std::make_unique<RADIOSIM>(options);
    ASSERT_FALSE(sim->path.empty()) << "radiosim did not start";
    setenv("QPA_COM8", sim->path.c_str(), 1);
    port = std::make_unique<C_SERIAL_PORT>(PORT, 9600);
    // A nonzero status means the open failed; describe_open_failure explains why in the message.
    ASSERT_EQ(port->take_status(), 0) << describe_open_failure(*port->driver_port());
    link.set_port(port.get());
    last_error.set(0, 0);
  }
  void TearDown() override {
    // The link is detached before the port it points at is destroyed. Members are destroyed in
    // reverse order, so the simulator outlives both.
    link.set_port(nullptr);
    port.reset();
    unsetenv("QPA_COM8");
  }

  std::unique_ptr<RADIOSIM> sim;
  std::unique_ptr<C_SERIAL_PORT> port;
  C_RADIO_STREAM link;
};

TEST_F(RadiosimTest, WholeImageReadAndWrittenBackByteForByte) {
  // A folder per process id keeps parallel runs from sharing files.
  const auto folder = std::filesystem::temp_directory_path() / ("qpa-radiosim-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const auto image_file = folder / "in.img", saved_file = folder / "out.img";
  BYTES image(17024);
  // A fixed seed makes the 17024-byte image the same on every run.
  std::mt19937 random(7);
  for (auto& b : image) b = static_cast<std::uint8_t>(random());
  std::ofstream(image_file, std::ios::binary)
      .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));

  // With blocks of at most 253 bytes the image takes 67 full blocks (16951 bytes) and a last one
  // of 73.
  start({"--image", image_file, "--save", saved_file, "--max-block", "253"});
  BYTES read_back(image.size());
  ASSERT_EQ(link.read(read_back), 17024);
  EXPECT_EQ(read_back, image);

  // The reversed image is the data written back, so the second read must return it.
  BYTES changed(image.rbegin(), image.rend());
  // The read moved the position to 17024; seeking to 0 makes the write and the next read start at
  // the first byte.
  link.seek(0);
  ASSERT_EQ(link.write(changed), 17024);
  link.seek(0);
  ASSERT_EQ(link.read(read_back), 17024);
  EXPECT_EQ(read_back, changed);
  EXPECT_TRUE(link.end_session());

  // The simulator writes --save when it ends, so the file is compared only after a clean stop.
  ASSERT_TRUE(sim->stop());
  std::ifstream saved(saved_file, std::ios::binary);
  EXPECT_EQ(BYTES(std::istreambuf_iterator<char>(saved), {}), changed);
  std::filesystem::remove_all(folder);
}

// Whoever starts it may end it as soon as it has printed its terminal: it
// still saves its memory and ends as after any signal.
TEST(Radiosim, ASignalRightAfterTheTerminalIsPrintedStillSaves) {
  const auto folder = std::filesystem::temp_directory_path() / ("qpa-radiosim-sig-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const auto image_file = folder / "in.img", saved_file = folder / "out.img";
  const BYTES image(17024, 0x5A);
  std::ofstream(image_file, std::ios::binary)
      .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
  // Twenty runs, each stopped the moment its terminal path is known, so a signal arriving that
  // early is tried repeatedly.
  for (int run = 0; run < 20; ++run) {
    SCOPED_TRACE(run);
    // Removing the previous run's file means each comparison sees only what this run saved.
    std::filesystem::remove(saved_file);
    RADIOSIM sim({"--image", image_file, "--save", saved_file});
    ASSERT_FALSE(sim.path.empty());
    ASSERT_TRUE(sim.stop());
    std::ifstream saved(saved_file, std::ios::binary);
    ASSERT_EQ(BYTES(std::istreambuf_iterator<char>(saved), {}), image);
  }
  std::filesystem::remove_all(folder);
}

TEST_F(RadiosimTest, IdentityAndSoftpotsOverTheLine) {
  // The value 0x0102 shows --softpot takes hexadecimal values as well as decimal.
  start({"--model", "M4711-X", "--softpot", "8=200", "--softpot", "6=30", "--softpot", "17=0x0102"});
  std::string model;
  int wide = 0, value = 0;
  ASSERT_TRUE(link.read_model_number(model));
  EXPECT_EQ(model, "M4711-X");
  ASSERT_TRUE(link.read_softpot(17, 2, wide));
  EXPECT_EQ(wide, 0x0102);
  // Stored and read back, so the second read must see the new value rather than the one given at
  // start.
  ASSERT_TRUE(link.store_softpot(17, 2, 0x0321));
  ASSERT_TRUE(link.read_softpot(17, 2, wide));
  EXPECT_EQ(wide, 0x0321);
  ASSERT_TRUE(link.read_softpot(8, 1, value));
  EXPECT_EQ(value, 200);
  // Softpot 19 measures what live softpot 6 drives.
  ASSERT_TRUE(link.read_softpot(19, 1, value));
  // With live softpot 6 at 30, this reading is 4 x 30 - 20 = 100; at 40 it becomes 140.
  EXPECT_EQ(value, 100);
  ASSERT_TRUE(link.set_softpot_live(6, 1, 40));
  ASSERT_TRUE(link.read_softpot(19, 1, value));
  EXPECT_EQ(value, 140);
}

// Bad options and files are refused before the terminal opens: status 2 and
// one line on standard error that says what is wrong.
TEST(RadiosimBadInput, RefusedWithOneLineThatSaysWhy) {
  namespace fs = std::filesystem;
  // Every file for these cases is made in this folder, and the program is copied into it before it
  // is run.
  const ordinary_user::FOLDER folder("radiosim-input");
  const std::string radiosim = folder.copy_program(RADIOSIM_PATH).string();
  const auto put = [&](const char* name, std::size_t size) {
    std::ofstream(folder / name, std::ios::binary) << std::string(size, '\x5A');
    return (folder / name).string();
  };
  // 17024 bytes is accepted; one byte more is refused.
  const std::string exact = put("exact.img", 17024), over = put("over.img", 17025);
  const std::string locked = put("locked.img", 100);
  // No permissions on this file give the "cannot be read" case.
  fs::permissions(locked, fs::perms::none);
  // A FIFO is a path that exists but is not a regular file.
  ASSERT_EQ(mkfifo((folder / "pipe.img").c_str(), 0600), 0);
  // The parent folder does not exist, so this path serves both as a missing image and as a save
  // path in a missing folder.
  const std::string missing = (folder / "none" / "x.img").string();

  struct CASE {
    std::vector<std::string> args;
    std::string err;  // in the one line on standard error
  };
  // Each case must exit with status 2 and write exactly one line to standard error, beginning
  // "radiosim: " and containing err. The --save case with a missing folder passes a valid image so
  // only the save path is at fault.
  const CASE cases[] = {
      {{"--image", folder.string()}, ": is a folder"},
      {{"--image", missing}, "x.img: no such file"},
      {{"--image", over}, "over.img: 17025 bytes, more than the radio's 17024"},
      {{"--image", locked}, "locked.img: cannot be read (permission denied)"},
      {{"--image", (folder / "pipe.img").string()}, "pipe.img: not a file"},
      {{"--image", exact, "--save", missing}, "--save " + missing + ": no such folder"},
      {{"--save", folder.string()}, "--save " + folder.string() + ": is a folder"},
      {{"--image"}, "--image needs a value"},
      {{"--nak", "x"}, "bad value for --nak: x"},
      {{"--late-reply", "memory"}, "--late-reply needs two values"},
      {{"--late-reply", "memo", "2"}, "bad value for --late-reply: memo 2"},
      {{"--colour"}, "unknown option --colour"},
      {{"--softpot", "6"}, "bad value for --softpot: 6"},
      {{"--softpot", "256=1"}, "bad value for --softpot: 256=1"},
      {{"--softpot", "1=65536"}, "bad value for --softpot: 1=65536"},
      {{"--softpot", "=1"}, "bad value for --softpot: =1"},
  };
  const auto check = [&](const CASE& c) {
    std::vector<std::string> args{radiosim};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const fs::path err = folder / "stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output goes nowhere and standard error to a file truncated for each case.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // A simulator that started after all is ended after 5 s.
    int status = 0;
    // The child is polled every 10 ms; after 5 s it is killed and reaped, and the case fails.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        ADD_FAILURE() << "still running";
      }
      usleep(10'000);
    }
    std::ifstream in(err);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_EQ(text.rfind("radiosim: ", 0), 0u) << text;
    EXPECT_NE(text.find(c.err), std::string::npos) << text;
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.err);
    if (c.err.find("permission denied") != std::string::npos)
      EXPECT_TRUE(ordinary_user::run_checks(folder, [&] { check(c); }));  // root reads every file
    else
      check(c);
  }
}

// kind is the value given to --late-reply.
struct LATE_REPLY {
  const char* kind;
  // Reads through the reply held back and what follows it; true when every
  // command succeeded. Checks the values itself.
  std::function<bool(C_RADIO_STREAM&)> read;
};

// Lets gtest print a parameter by its kind.
void PrintTo(const LATE_REPLY& r, std::ostream* out) { *out << r.kind; }

class RadiosimLateReplyTest : public RadiosimTest,
                              public ::testing::WithParamInterface<LATE_REPLY> {};

TEST_P(RadiosimLateReplyTest, NeverLandsInTheWrongPlace) {
  // Two requests late: after its own request's retry, ahead of the next one's reply.
  start({"--late-reply", GetParam().kind, "2"});
  // COUNTING_LINK sits between the link and the port and counts frames sent, so the first and
  // second passes can be compared.
  COUNTING_LINK counter(*port);
  link.set_port(&counter);
  ASSERT_TRUE(GetParam().read(link));
  // The first pass's count is kept and the counter restarted for the second, which has no reply
  // held back.
  const int late = counter.frames_sent;
  counter.frames_sent = 0;
  ASSERT_TRUE(GetParam().read(link));  // only one reply is ever held back
  // One attempt for the timeout of the held reply, one for refusing it.
  EXPECT_EQ(late, counter.frames_sent + 2);
}

// Default options; the read functions build an in-process SIM_RADIO from them for the expected
// values, so they match only while the simulator's own defaults match SIM_OPTIONS.
const SIM_OPTIONS SIM_DEFAULTS;

bool read_image(C_RADIO_STREAM& link) {
  SIM_RADIO radio(SIM_DEFAULTS);
  BYTES image(SIM_MEMORY_SIZE);
  // Seeking to 0 lets the same function read the whole memory again on the second pass.
  link.seek(0);
  if (link.read(image) != SIM_MEMORY_SIZE) return false;
  EXPECT_TRUE(std::equal(image.begin(), image.end(), radio.memory().begin()));
  return true;
}

bool read_softpots(C_RADIO_STREAM& link) {
  SIM_RADIO radio(SIM_DEFAULTS);
  int a = -1, b = -1;
  // Either failed read makes the function report failure before any value is checked.
  if (!link.read_softpot(3, 1, a) || !link.read_softpot(5, 1, b)) return false;
  EXPECT_EQ(a, radio.softpot(3));
  EXPECT_EQ(b, radio.softpot(5));
  return true;
}

bool read_identity(C_RADIO_STREAM& link) {
  std::string model, software;
  if (!link.read_model_number(model) || !link.read_software_version(software)) return false;
  EXPECT_EQ(model, SIM_DEFAULTS.model_number);
  EXPECT_EQ(software, SIM_DEFAULTS.software_version);
  return true;
}

// Test names come from each kind.
INSTANTIATE_TEST_SUITE_P(Kinds, RadiosimLateReplyTest,
                         ::testing::Values(LATE_REPLY{"memory", read_image},
                                           LATE_REPLY{"softpot", read_softpots},
                                           LATE_REPLY{"identity", read_identity}),
                         [](const auto& info) { return std::string(info.param.kind); });

struct FAULT {
  const char* name;
  std::vector<std::string> options;
  // The command's result is expected to be 0 in every case.
  std::function<int(C_RADIO_STREAM&)> command;  // returns what counts as success
  int code;                                      // 0: any radio error
  // Wall-clock limit in seconds for the whole failing command.
  double seconds;                                // the attempts' deadlines, with room
};

void PrintTo(const FAULT& f, std::ostream* out) { *out << f.name; }

class RadiosimFaultTest : public RadiosimTest, public ::testing::WithParamInterface<FAULT> {};

// A run passes when the command fails, records a radio error with the expected code when one is
// given, and returns within the case's time limit on the steady clock.
TEST_P(RadiosimFaultTest, GivesItsErrorWithinItsDeadline) {
  const FAULT& f = GetParam();
  start(f.options);
  const auto begin = std::chrono::steady_clock::now();
  EXPECT_EQ(f.command(link), 0);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
  EXPECT_EQ(last_error.category, ERROR_CATEGORY_RADIO);
  if (f.code) {
    EXPECT_EQ(last_error.code, f.code);
  }
  EXPECT_LT(took.count(), f.seconds);
}

int max_block(C_RADIO_STREAM& link) {
  int size = 0;
  // Returns get_max_block_size's own result; the size is not checked.
  return link.get_max_block_size(size);
}

// A short count is a failed transfer: 0 when it fell short.
int read_1024(C_RADIO_STREAM& link) {
  BYTES dst(1024);
  return link.read(dst) == 1024;
}

// Writes 64 bytes at address 0 and returns write_memory's result.
int write_64(C_RADIO_STREAM& link) {
  BYTES src(64, 0x5A);
  return link.write_memory(0, src);
}

// Each case starts the simulator with one fault option and names the command it should break. The
// vanishing and babbling cases have longer limits, and babble takes any radio error.
INSTANTIATE_TEST_SUITE_P(
    Faults, RadiosimFaultTest,
    ::testing::Values(
        // The acknowledgement is taken for the echo; then no acknowledgement
        // comes: five attempts of a 201 ms wait.
        FAULT{"no_echo", {"--no-echo"}, [](auto& l) { return l.end_session(); }, 18, 2.0},
        FAULT{"nak", {"--nak", "5"}, [](auto& l) { return l.store_softpot(5, 1, 1); }, 17, 2.0},
        FAULT{"bad_checksum", {"--bad-checksum"}, max_block, 21, 2.0},
        // Five attempts of a 200 ms reply wait; the replies come after 2 s.
        FAULT{"slow_reply", {"--slow-reply", "2000"}, max_block, 18, 2.0},
        FAULT{"refused", {"--refuse"}, read_1024, 22, 2.0},
        FAULT{"write_refused", {"--refuse-write"}, write_64, 25, 2.0},
        // Silent from the third block on: five attempts of 2 ms and a 521 ms echo wait.
        FAULT{"vanishes", {"--vanish-after", "2"}, read_1024, 38, 4.5},
        FAULT{"babble", {"--babble"}, max_block, 0, 8.0}),
    [](const auto& info) { return std::string(info.param.name); });

// The simulated radio's softpot readings in-process: softpot 19 follows live
// softpot 6 as 4 x v - 20 within 0..255 unless preset, and a test's own
// reading function answers instead.
using SimRadioReading = LinkTest;

// Each attach_radio replaces the simulated radio behind the same link and line.
TEST_F(SimRadioReading, Softpot19FollowsLiveSoftpot6UnlessPreset) {
  attach_radio({.softpots = {{6, 30}, {9, 7}}});
  int value = 0;
  // Worked through 4 x v - 20: 4 gives -4, held at 0; 6 gives 4; 68 gives 252; 69 gives 256, held
  // at 255. The first pair is checked without a set, since 6 starts at 30.
  for (auto [live, reading] : {std::pair{30, 100}, {40, 140}, {4, 0}, {5, 0}, {6, 4}, {68, 252},
                               {69, 255}, {127, 255}}) {
    if (live != 30) {
      ASSERT_TRUE(link.set_softpot_live(6, 1, live));
    }
    ASSERT_TRUE(link.read_softpot(19, 1, value));
    EXPECT_EQ(value, reading) << live;
  }
  ASSERT_TRUE(link.read_softpot(9, 1, value));
  EXPECT_EQ(value, 7);
  // A preset softpot other than 19 is reported as preset and holds its value live.
  EXPECT_TRUE(radio->preset(9));
  EXPECT_EQ(radio->live_softpot(9), 7);

  // With 19 itself preset to 77, its reading no longer follows softpot 6.
  attach_radio({.softpots = {{19, 77}}});
  ASSERT_TRUE(link.set_softpot_live(6, 1, 40));
  ASSERT_TRUE(link.read_softpot(19, 1, value));
  EXPECT_EQ(value, 77);

  // The reading function answers every read: softpot 17 on test channel 12 gives 17 x 1000 + 12 =
  // 17012.
  attach_radio({.reading = [](const SIM_RADIO& r, int id) { return id * 1000 + r.test_channel(); }});
  ASSERT_TRUE(link.set_test_channel(0, 12));
  ASSERT_TRUE(link.read_softpot(17, 2, value));
  EXPECT_EQ(value, 17012);
}

}  // namespace
}  // namespace radiosim_test
