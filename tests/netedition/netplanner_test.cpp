// netplanner as it ships, copied with its language files into a program
// folder of the test's own: its options, and its windows on a real X server
// (Xvfb) driven by keys through XTEST (xdotool).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shell/config_file.h"
#include "support/program_process.h"
#include "support/test_paths.h"

namespace {

using namespace program_process;

const char MAIN_TITLE[] = "^Network planner$";
const char QUESTION_TITLE[] = "^Attention$";  // message 0, the exit question's title

class Netplanner : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "qpa-netplanner-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    program_ = folder_ / "program";
    fs::create_directory(program_);
    fs::copy_file(NETPLANNER_PATH, program_ / "netplanner");
    for (const char* file : {"w_dealer.en", "qpahlp_n.en", "qpaumn.en", "qpa.net"})
      fs::copy_file(fs::path(QPA_LANG_BUILD_DIR) / file, program_ / file);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  RUN netplanner(const std::vector<std::string>& options) const {
    std::vector<std::string> args = {(program_ / "netplanner").string()};
    args.insert(args.end(), options.begin(), options.end());
    return run(folder_, args, {});
  }

  fs::path folder_;
  fs::path program_;  // the program folder: netplanner and its files
};

TEST_F(Netplanner, HelpShowsTheUsageAndAnythingElseIsRefusedWithoutOpeningAWindow) {
  const RUN help = netplanner({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Usage: netplanner"), std::string::npos) << help.out;
  EXPECT_EQ(netplanner({"-h"}).out, help.out);

  struct CASE {
    const char* argument;
    const char* says;
  };
  for (const CASE& c : {CASE{"--set-access-password", "netplanner: unknown option --set-access-password"},
                        CASE{"plan.net", "netplanner: plan.net: no file is named on the command line"}}) {
    SCOPED_TRACE(c.argument);
    const RUN refused = netplanner({c.argument});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err.rfind(c.says, 0), 0u) << refused.err;
    EXPECT_EQ(refused.out, "");
  }
  EXPECT_FALSE(fs::exists(program_ / CONFIG_FILE_NAME));
}

TEST_F(Netplanner, OnAnXServerFileExitYesEndsItWithTheSettingsMade) {
  fs::create_directory(folder_ / "x");
  const X_SERVER x(folder_ / "x");
  ASSERT_FALSE(x.display().empty()) << "Xvfb cannot be started: scripts/install-deps installs it";
  fs::create_directory(folder_ / "run");
  fs::permissions(folder_ / "run", fs::perms::owner_all);
  const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  const int log = ::open((folder_ / "netplanner.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  pid_t pid = spawn({(program_ / "netplanner").string()},
                    {x.display(), "QT_QPA_PLATFORM=xcb", "XDG_RUNTIME_DIR=" + (folder_ / "run").string()}, in, log,
                    log);
  ::close(in);
  ::close(log);
  ASSERT_GT(pid, 0);

  const std::string main = x.window_titled(MAIN_TITLE);
  EXPECT_FALSE(main.empty()) << text_of(folder_ / "netplanner.log");
  EXPECT_TRUE(x.visible("^Program version$"));
  if (!main.empty()) {
    x.keys(main, {"alt+f", "x"});
    x.keys(x.window_titled(QUESTION_TITLE), {"Return"});
  }
  const std::optional<int> status = wait_for_exit(pid, DEADLINE);
  EXPECT_EQ(status, 0) << text_of(folder_ / "netplanner.log");
  if (!status) end_process(pid);
  EXPECT_EQ(fs::file_size(program_ / CONFIG_FILE_NAME), CONFIG_RECORD_SIZE);
}

}  // namespace
