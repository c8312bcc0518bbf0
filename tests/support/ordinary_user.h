#pragma once
// Checks of what a user may not read or write. Root reads and writes every
// file, so such checks run in a child process that, when the tests run as
// root, takes an ordinary user's identity and the folder the checks work in.

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <system_error>

namespace ordinary_user {

// When the process runs as root: gives `folder` and all it holds to the user
// nobody, then takes that user's identity for good. False when that failed.
inline bool become(const std::filesystem::path& folder) {
  if (::geteuid() != 0) return true;
  const passwd* user = ::getpwnam("nobody");
  const uid_t uid = user ? user->pw_uid : 65534;
  const gid_t gid = user ? user->pw_gid : 65534;
  if (::chown(folder.c_str(), uid, gid) != 0) return false;
  std::error_code ec;
  for (std::filesystem::recursive_directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec))
    if (::lchown(it->path().c_str(), uid, gid) != 0) return false;
  return !ec && ::setgroups(0, nullptr) == 0 && ::setgid(gid) == 0 && ::setuid(uid) == 0;
}

// Runs `checks` in a child process that became an ordinary user over `folder`.
// Their failures are reported by the child as they happen; true when the child
// ran them all and none failed.
inline bool run_checks(const std::filesystem::path& folder, const std::function<void()>& checks) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (!become(folder)) {
      std::fprintf(stderr, "could not take an ordinary user's identity\n");
      std::_Exit(2);
    }
    checks();
    std::fflush(nullptr);
    // No clean-up: the parent owns the fixture and the files.
    std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace ordinary_user
