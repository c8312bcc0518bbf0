#pragma once
// Checks of what a user may not read or write. Root reads and writes every
// file, so such checks run in a child process that, when the tests run as
// root, takes an ordinary user's identity and the folder the checks work in.
// That user may not enter the clone (a root's home, a mktemp folder), so the
// folder lies under the system's temporary folder and holds copies of the
// programs the checks run.

#include <grp.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <system_error>

namespace ordinary_user {

// A fresh folder of a test's own that an ordinary user can be given, whatever
// folder the clone lies in; removed with all it holds when dropped, by the
// process that made it. A death test's child, which ends inside its test
// before the test's objects are dropped, removes those it made as it exits,
// and leaves those of its parent alone.
class FOLDER : public std::filesystem::path {
 public:
  explicit FOLDER(const std::string& name) {
    std::string pattern = (std::filesystem::temp_directory_path() / ("qpa-" + name + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()))
      assign(pattern);
    else
      ADD_FAILURE() << "cannot make a folder " << pattern;
    living().folders.insert(this);
  }
  ~FOLDER() {
    living().folders.erase(this);
    remove();
  }
  FOLDER(const FOLDER&) = delete;
  FOLDER& operator=(const FOLDER&) = delete;

  // Copies `program` and the named files the build puts beside it into the
  // folder `into` of this one; the copy's path.
  std::filesystem::path copy_program(const std::filesystem::path& program,
                                     std::initializer_list<const char*> files = {},
                                     const std::string& into = "program") const {
    const std::filesystem::path folder = *this / into;
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(program, folder / program.filename());
    for (const char* file : files) std::filesystem::copy_file(program.parent_path() / file, folder / file);
    return folder / program.filename();
  }

 private:
  // The folders not yet dropped, removed when the process exits.
  struct LIVING {
    std::set<const FOLDER*> folders;
    ~LIVING() {
      for (const FOLDER* folder : folders) folder->remove();
    }
  };
  static LIVING& living() {
    static LIVING folders;
    return folders;
  }

  void remove() const {
    if (empty() || ::getpid() != owner_) return;
    // A check may have left folders closed to writing, which an ordinary
    // user who runs the tests could not empty.
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(*this, ec), end; !ec && it != end; it.increment(ec))
      if (it->symlink_status(ec).type() == std::filesystem::file_type::directory)
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(*this, ec);
  }

  const pid_t owner_ = ::getpid();
};

// When the process runs as root: gives `folder` and all it holds to the user
// nobody, then takes that user's identity for good. False when that failed.
inline bool become(const FOLDER& folder) {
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
inline bool run_checks(const FOLDER& folder, const std::function<void()>& checks) {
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
