#pragma once
// Runs a shipped program as a person or a script does: started with an
// environment of the test's choosing, its output in files, waited for with a
// deadline; and a real X server (Xvfb) of its own, driven by keys through
// XTEST (xdotool).

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace program_process {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using CLOCK = std::chrono::steady_clock;

inline constexpr auto DEADLINE = 30s;  // for anything an outside program does

inline std::string text_of(const fs::path& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::string bytes(static_cast<std::size_t>(std::max<std::streamoff>(0, in.tellg())), '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
  return bytes;
}

// The environment with each "NAME=value" of `changes` set, and each bare
// "NAME" removed.
inline std::vector<std::string> environment_with(const std::vector<std::string>& changes) {
  const auto name_of = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
  std::vector<std::string> result;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    bool changed = false;
    for (const std::string& change : changes) changed = changed || name_of(change) == name_of(text);
    if (!changed) result.push_back(text);
  }
  for (const std::string& change : changes)
    if (change.find('=') != std::string::npos) result.push_back(change);
  return result;
}

inline std::vector<char*> pointers_to(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Starts a program (looked for on PATH) with its standard input, output and
// error on the given descriptors, and `extra` (when given) as descriptor 3;
// -1 when it cannot be started.
inline pid_t spawn(std::vector<std::string> args, const std::vector<std::string>& changes, int in, int out,
                   int err, int extra = -1) {
  std::vector<std::string> env = environment_with(changes);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in, 0);
  posix_spawn_file_actions_adddup2(&actions, out, 1);
  posix_spawn_file_actions_adddup2(&actions, err, 2);
  if (extra >= 0) posix_spawn_file_actions_adddup2(&actions, extra, 3);
  pid_t pid = -1;
  if (posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, pointers_to(args).data(),
                   pointers_to(env).data()) != 0)
    pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// The exit status once the process ended, -1 for an end by a signal; nothing
// when it still runs at the deadline.
inline std::optional<int> wait_for_exit(pid_t pid, std::chrono::milliseconds within) {
  const auto deadline = CLOCK::now() + within;
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (done < 0 || CLOCK::now() > deadline) return std::nullopt;
    std::this_thread::sleep_for(10ms);
  }
}

inline void end_process(pid_t pid) {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  if (!wait_for_exit(pid, 5s)) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
}

// Waits until the condition holds, for an outside program's deadline.
inline bool eventually(const std::function<bool()>& condition) {
  const auto deadline = CLOCK::now() + DEADLINE;
  while (!condition()) {
    if (CLOCK::now() > deadline) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

struct RUN {
  int status = -2;  // -1 ended by a signal, -2 did not end by the deadline
  std::string out;
  std::string err;
};

// Runs a program to its end (or the deadline) with `input` as its standard
// input; its output goes through files in `folder`.
inline RUN run(const fs::path& folder, const std::vector<std::string>& args,
               const std::vector<std::string>& changes, const fs::path& input = "/dev/null") {
  const int in = ::open(input.c_str(), O_RDONLY | O_CLOEXEC);
  const int out = ::open((folder / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const int err = ::open((folder / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  RUN result;
  const pid_t pid = spawn(args, changes, in, out, err);
  for (int fd : {in, out, err}) ::close(fd);
  if (pid > 0) {
    const std::optional<int> status = wait_for_exit(pid, DEADLINE);
    if (!status) end_process(pid);
    result.status = status.value_or(-2);
  }
  result.out = text_of(folder / "stdout");
  result.err = text_of(folder / "stderr");
  return result;
}

// The titles of the message boxes, by their kinds, the same in both programs.
inline constexpr char QUESTION_TITLE[] = "^Question$";
inline constexpr char ERROR_TITLE[] = "^Error$";
inline constexpr char INFORMATION_TITLE[] = "^Information$";

// What an X server's screen shows: a pixel (0xRRGGBB) for each point, row by row.
struct SCREEN {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
  }
  bool operator==(const SCREEN&) const = default;
};

// How many points of the screen file `a` show something else in `b` (the
// files Xvfb keeps, a 32-bit word a point); all of them when their sizes differ.
inline long points_differing(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return static_cast<long>(std::max(a.size(), b.size()) / 4);
  constexpr std::size_t BLOCK = 256;
  long n = 0;
  for (std::size_t at = 0; at < a.size(); at += BLOCK) {
    const std::size_t size = std::min(BLOCK, a.size() - at);
    if (std::memcmp(a.data() + at, b.data() + at, size) == 0) continue;
    for (std::size_t i = at; i + 4 <= at + size; i += 4) n += std::memcmp(a.data() + i, b.data() + i, 4) != 0;
  }
  return n;
}

// The screen in the bytes of the file Xvfb keeps of it (-fbdir), an X window dump of 32-bit
// pixels: its header's fields are big-endian, the pixels in the server's order
// (least significant byte first here). Empty when the file is not such a dump.
inline SCREEN screen_of(const std::string& bytes) {
  const auto field = [&](std::size_t i) {
    std::uint32_t v = 0;
    for (std::size_t b = 0; b < 4; ++b) v = v << 8 | static_cast<unsigned char>(bytes[i * 4 + b]);
    return v;
  };
  SCREEN screen;
  if (bytes.size() < 100 || field(11) != 32 || field(7) != 0) return screen;
  const std::size_t start = field(0) + field(19) * 12, line = field(12);
  const int width = static_cast<int>(field(4)), height = static_cast<int>(field(5));
  if (line < static_cast<std::size_t>(width) * 4 || bytes.size() < start + line * static_cast<std::size_t>(height))
    return screen;
  screen.width = width;
  screen.height = height;
  screen.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::size_t at = start + static_cast<std::size_t>(y) * line + static_cast<std::size_t>(x) * 4;
      screen.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
          static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8 |
          static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16;
    }
  return screen;
}
inline SCREEN read_screen(const fs::path& file) { return screen_of(text_of(file)); }

// An X server of its own (no window manager), for as long as it lives.
// Windows get the keyboard only when they are given it.
class X_SERVER {
 public:
  // `folder` (made when missing) holds the output of the tools it runs.
  explicit X_SERVER(fs::path folder) : folder_(std::move(folder)) {
    fs::create_directories(folder_);
    // -displayfd: the server takes a free display and writes its number here.
    // -noreset: what is set on it stays when its last client goes.
    int pipe_ends[2];
    if (::pipe2(pipe_ends, O_CLOEXEC) != 0) {
      failure_ = "no pipe for Xvfb to give its display number";
      return;
    }
    const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    // -fbdir: it keeps what its screen shows in a file there (screen()).
    pid_ = spawn({"Xvfb", "-displayfd", "3", "-noreset", "-nolisten", "tcp", "-screen", "0", "1280x1024x24",
                  "-fbdir", folder_.string()},
                 {}, null, null, null, pipe_ends[1]);
    ::close(null);
    ::close(pipe_ends[1]);
    std::string number;
    char c = 0;
    pollfd p{pipe_ends[0], POLLIN, 0};
    while (pid_ > 0 && ::poll(&p, 1, 10000) > 0 && ::read(pipe_ends[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(pipe_ends[0]);
    if (number.empty()) {
      failure_ = "Xvfb cannot be started (scripts/install-deps installs it)";
      return;
    }
    display_ = "DISPLAY=:" + number;
    // The keyboard holds the letters beyond ASCII that the tests type. xdotool
    // types a letter missing from it on a key it binds for that letter alone
    // and unbinds at once, and a program busy elsewhere may read the key only
    // after it was unbound: the letter is lost. Keys unused in the server's map.
    const RUN mapped =
        run(folder_, {"xmodmap", "-e", "keycode 93 = eacute Eacute", "-e", "keycode 97 = udiaeresis Udiaeresis",
                      "-e", "keycode 103 = ssharp", "-e", "keycode 120 = EuroSign"},
            {display_});
    if (mapped.status != 0) {
      failure_ = mapped.status == -2 ? "xmodmap cannot be run" : "xmodmap ended with " + std::to_string(mapped.status);
      if (const auto end = mapped.err.find_last_not_of('\n'); end != std::string::npos)
        failure_ += ": " + mapped.err.substr(0, end + 1);
      failure_ += " (scripts/install-deps installs it); without the letters it puts on the keyboard, those typed "
                  "while a program is busy are lost";
    }
  }
  ~X_SERVER() { end_process(pid_); }
  X_SERVER(const X_SERVER&) = delete;
  X_SERVER& operator=(const X_SERVER&) = delete;

  // Why the server cannot serve the tests (a tool it needs is missing or
  // failed); empty when it can.
  const std::string& failure() const { return failure_; }

  // Starts a program on the server with the environment `changes` and its
  // output and errors in `log` (what log() then reads); -1 when it cannot be
  // started.
  pid_t start(const std::vector<std::string>& args, const fs::path& log, std::vector<std::string> changes = {}) {
    const fs::path runtime = folder_ / "run";  // Qt wants one only the user can enter
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    log_ = log;
    const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    changes.insert(changes.end(), {display_, "QT_QPA_PLATFORM=xcb", "XDG_RUNTIME_DIR=" + runtime.string()});
    const pid_t pid = spawn(args, changes, in, out, out);
    ::close(in);
    ::close(out);
    return pid;
  }
  std::string log() const { return log_.empty() ? std::string() : text_of(log_); }

  // Runs xdotool on the server; its output, or a failure when it failed.
  std::string xdotool(const std::vector<std::string>& args) const {
    const std::string out = xdotool_lines(args);
    return out.substr(0, out.find('\n'));
  }
  // The same, with every line of its output.
  std::string xdotool_lines(const std::vector<std::string>& args) const {
    std::vector<std::string> command = {"xdotool"};
    command.insert(command.end(), args.begin(), args.end());
    const RUN result = run(folder_, command, {display_});
    EXPECT_EQ(result.status, 0) << "xdotool " << args[0] << ": " << result.err
                                << "(scripts/install-deps installs xdotool)";
    return result.out;
  }
  // The visible window of that title, once it is there.
  std::string window_titled(const char* title) const {
    const RUN found = search({"--sync", "--onlyvisible", "--name", title});
    EXPECT_EQ(found.status, 0) << "xdotool search: " << found.err << "(scripts/install-deps installs xdotool)";
    return found.out.substr(0, found.out.find('\n'));
  }
  // The visible windows of that title, none when there is none.
  std::vector<std::string> windows_titled(const char* title) const {
    const RUN found = search({"--onlyvisible", "--name", title});
    std::vector<std::string> ids;
    std::istringstream lines(found.out);
    for (std::string id; std::getline(lines, id);) ids.push_back(id);
    return ids;
  }
  // Gives the window the keyboard and types the keys.
  void keys(const std::string& window, const std::vector<std::string>& names) const {
    std::vector<std::string> args = {"windowfocus", "--sync", window, "key", "--delay", "50"};
    args.insert(args.end(), names.begin(), names.end());
    xdotool(args);
  }
  // Gives the window the keyboard and sends the keys at once, as keys typed
  // ahead of a busy program come: the program meets them all waiting.
  void burst(const std::string& window, const std::vector<std::string>& names) const {
    std::vector<std::string> args = {"windowfocus", "--sync", window, "key", "--delay", "0"};
    args.insert(args.end(), names.begin(), names.end());
    xdotool(args);
  }
  // Gives the window the keyboard and types the text.
  void type(const std::string& window, const std::string& text) const {
    xdotool({"windowfocus", "--sync", window, "type", "--delay", "50", text});
  }
  // Replaces the text of the window's field that has the keyboard by `name`,
  // and takes it with Enter.
  void type_name(const std::string& window, const std::string& name) const {
    keys(window, {"ctrl+a"});
    type(window, name);
    keys(window, {"Return"});
  }
  // What the screen shows now.
  SCREEN screen() const { return read_screen(folder_ / "Xvfb_screen0"); }
  // What it shows once it has changed from `before` and stays the same a
  // moment: a program has drawn what it was asked.
  SCREEN screen_changed_from(const SCREEN& before) const {
    std::string now = text_of(folder_ / "Xvfb_screen0");
    EXPECT_TRUE(eventually([&] {
      std::this_thread::sleep_for(200ms);
      std::string again = text_of(folder_ / "Xvfb_screen0");
      const bool settled = again == now && !(screen_of(now) == before);
      now = std::move(again);
      return settled;
    })) << "the screen did not change";
    return screen_of(now);
  }
  // Gives the window the keyboard, types the keys and waits until what they
  // opened is drawn: the keys for a window are sent once it is there, as a
  // person sees it first. Drawn means changed, and still but for a text
  // cursor blinking.
  void keys_drawn(const std::string& window, const std::vector<std::string>& names) const {
    constexpr long CURSOR = 64;  // the points a blinking text cursor changes
    std::string now = text_of(folder_ / "Xvfb_screen0");
    const std::string before = now;
    keys(window, names);
    EXPECT_TRUE(eventually([&] {
      std::this_thread::sleep_for(100ms);
      std::string again = text_of(folder_ / "Xvfb_screen0");
      const bool drawn = points_differing(again, now) <= CURSOR && points_differing(again, before) > CURSOR;
      now = std::move(again);
      return drawn;
    })) << "nothing was drawn: " << points_differing(now, before) << " points changed";
  }
  // Where the window's top left corner is on the screen.
  std::pair<int, int> window_place(const std::string& window) const {
    std::istringstream shell(xdotool_lines({"getwindowgeometry", "--shell", window}));
    int x = 0, y = 0;
    for (std::string line; std::getline(shell, line);) {
      if (line.starts_with("X=")) x = std::stoi(line.substr(2));
      if (line.starts_with("Y=")) y = std::stoi(line.substr(2));
    }
    return {x, y};
  }
  // A click of the left button at a point of the screen; the pointer then
  // goes to the screen's corner, off what the screen is read for.
  void click(int x, int y) const {
    xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "1", "mousemove", "0", "0"});
  }
  bool visible(const char* title) const { return !windows_titled(title).empty(); }
  // Whether no window is open inside the main window of that title: File,
  // Settings opens only then (in both programs), and is closed again.
  bool none_inside(const char* main_title) const {
    keys(window_titled(main_title), {"alt+f", "t"});
    if (!eventually([&] { return visible("^Settings$"); })) {
      keys(window_titled(main_title), {"Escape"});  // the File menu
      return false;
    }
    keys(window_titled("^Settings$"), {"Escape"});
    return gone("^Settings$");
  }
  // Whether no window of that title is visible by the deadline.
  bool gone(const char* title) const {
    return eventually([&] { return !visible(title); });
  }
  // Answers the message of that title with Return once it is shown (the one
  // that is not `besides`, a window of the same title), and waits until it
  // has gone.
  void answer(const char* title, const std::string& besides = "") const {
    std::string box;
    EXPECT_TRUE(eventually([&] {
      for (const std::string& id : windows_titled(title))
        if (id != besides) box = id;
      return !box.empty();
    })) << title << "\n" << log();
    if (box.empty()) return;
    keys(box, {"Return"});
    EXPECT_TRUE(eventually([&] {
      const std::vector<std::string> ids = windows_titled(title);
      return std::find(ids.begin(), ids.end(), box) == ids.end();
    })) << title << "\n" << log();
  }

 private:
  fs::path folder_;
  fs::path log_;
  pid_t pid_ = -1;
  std::string display_;
  std::string failure_;

  // xdotool search walks the whole window tree and stops with BadWindow when
  // a window goes while it looks (a menu or a box just closed): such a search
  // is asked again, so a window's going never reads as "none of that title".
  RUN search(const std::vector<std::string>& args) const {
    std::vector<std::string> command = {"xdotool", "search"};
    command.insert(command.end(), args.begin(), args.end());
    RUN found;
    for (int tries = 0; tries < 20; ++tries) {
      found = run(folder_, command, {display_});
      if (found.status == 0 || found.err.find("BadWindow") == std::string::npos) break;
    }
    return found;
  }
};

}  // namespace program_process
