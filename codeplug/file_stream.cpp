/*
 * Reads and writes a codeplug file through either a descriptor or an in-memory byte vector. Every
 * transfer goes to an explicit offset kept in position_, not to the descriptor's own offset. A
 * stream opened for writing creates a uniquely named temporary file beside the target, and all
 * writes land there; commit() syncs and closes it, renames it over the target, then syncs the
 * folder. discard() is the shared cleanup: it closes the descriptor and removes any temporary
 * still named, so the destructor, a failed write and a failed commit all leave the target as it
 * was. Failures go through fail(), which records a file-category code in last_error and returns 1.
 */
#include "codeplug/file_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <new>
#include <string>
#include <system_error>
#include <utility>

#include "services/c_error.h"

namespace fs = std::filesystem;

namespace {

constexpr int FILE_ERROR_OPEN = 1;
constexpr int FILE_ERROR_READ = 3;
constexpr int FILE_ERROR_WRITE = 4;
constexpr int FILE_ERROR_SEEK = 7;
// Recorded by read_rest under the memory category, not the file category.
constexpr int MEMORY_ERROR = 8;

// Returns 1 so callers can write "return fail(code)"; the code goes into the program-wide
// last_error.
int fail(int code) {
  last_error.set(ERROR_CATEGORY_FILE, code);
  return 1;
}

// O_EXCL makes the name ours alone; a name left by another run is skipped.
int create_temporary(const fs::path& target, fs::path& made) {
  // Shared by every stream in the process, so together with the process id each candidate name
  // differs; for example, target codeplug.bin in process 412 first tries .codeplug.bin.412.0.tmp.
  static unsigned serial = 0;
  // A bare file name has no parent path, so the temporary goes into the current folder, next to
  // the target, where a rename can replace the target in one step.
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  for (int attempt = 0; attempt < 100; ++attempt) {
    // Appended, not "." + string: g++ 12 at -O2 warns falsely (-Wrestrict) on the latter.
    std::string name = ".";
    name += target.filename().string();
    name += '.' + std::to_string(::getpid()) + '.' + std::to_string(serial++) + ".tmp";
    fs::path candidate = folder / name;
    // The process umask narrows mode 0666; the constructor copies an existing target's mode
    // afterwards.
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      made = std::move(candidate);
      return fd;
    }
    // Any error other than a name clash ends the search at once and leaves errno for the caller;
    // 100 clashes in a row also give -1, with errno at EEXIST.
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// Makes a finished rename survive a power cut; a folder that cannot be synced
// still holds the new file, so this is not a failure of the save.
void sync_folder(const fs::path& target) {
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  // The folder is opened read-only only to get a descriptor that fsync accepts.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

C_FILE_STREAM::C_FILE_STREAM(const fs::path& path, FILE_OPEN mode)
    : for_writing_(mode == FILE_OPEN::for_writing) {
  if (!for_writing_) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    // A directory opens without error, so fstat rejects it here; discard() leaves fd_ at -1, which
    // the next line turns into an open error.
    if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || S_ISDIR(st.st_mode))) discard();
    if (fd_ < 0) fail(FILE_ERROR_OPEN);
    return;
  }

  // A link is kept as a link: the file it names is the one replaced.
  std::error_code ec;
  // weakly_canonical follows the link chain, so the rename replaces the final file, not the link;
  // on any error the path is used as given.
  target_ = fs::is_symlink(path, ec) ? fs::weakly_canonical(path, ec) : path;
  if (ec) target_ = path;

  // Refuse, before any temporary exists, what an ordinary open for writing
  // would refuse, and anything but a plain file, which a rename would replace.
  struct stat st {};
  const bool exists = ::stat(target_.c_str(), &st) == 0;
  // A missing target is allowed, but an existing one must be a regular file the process may write;
  // a read-only target, for example, fails here with (1, 1) and no temporary is made.
  if (exists && (!S_ISREG(st.st_mode) || ::access(target_.c_str(), W_OK) != 0)) {
    fail(FILE_ERROR_OPEN);
    return;
  }
  fd_ = create_temporary(target_, temporary_);
  if (fd_ < 0) {
    // errno still holds the value from the failed open in create_temporary, read before fail() is
    // entered.
    fail(errno == ENOENT || errno == ENOTDIR ? FOLDER_MISSING : FILE_ERROR_OPEN);
    return;
  }
  // Gives the replacement the permission bits of the file it replaces, with the file-type bits
  // masked off.
  if (exists) ::fchmod(fd_, st.st_mode & 07777);
}

// Has no descriptor; is_open() is true through in_memory_ alone.
C_FILE_STREAM::C_FILE_STREAM(std::vector<std::uint8_t> bytes)
    : in_memory_(true), memory_(std::move(bytes)) {}

C_FILE_STREAM::~C_FILE_STREAM() { discard(); }

// After the first call fd_ is -1 and temporary_ is empty, so later calls do nothing; removal
// errors are swallowed through the error_code overload.
void C_FILE_STREAM::discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) {
    std::error_code ec;
    fs::remove(temporary_, ec);
    temporary_.clear();
  }
}

// Copies exactly dst.size() bytes from position_ or reports failure, and position_ still advances
// by the bytes actually copied; asking for 10 bytes at position 95 of a 100-byte memory file
// copies 5, moves position_ to 100 and returns 1 with (1, 3).
int C_FILE_STREAM::read(std::span<std::uint8_t> dst) {
  if (!is_open()) return fail(FILE_ERROR_READ);
  std::size_t done = 0;
  if (in_memory_) {
    const auto at = static_cast<std::size_t>(position_);
    if (at < memory_.size()) done = std::min(dst.size(), memory_.size() - at);
    if (done > 0) std::memcpy(dst.data(), memory_.data() + at, done);
  } else {
    while (done < dst.size()) {
      // pread reads at an absolute offset and may return fewer bytes than asked, hence the loop; a
      // return of 0 means end of file, a short read that leaves failed_ false.
      const ssize_t got = ::pread(fd_, dst.data() + done, dst.size() - done,
                                  static_cast<off_t>(position_) + static_cast<off_t>(done));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) failed_ = true;
      if (got <= 0) break;
      done += static_cast<std::size_t>(got);
    }
  }
  position_ += static_cast<long>(done);
  return done == dst.size() ? 0 : fail(FILE_ERROR_READ);
}

int C_FILE_STREAM::write(std::span<const std::uint8_t> src) {
  // Rejects a length that would carry position_ past LONG_MAX.
  if (!is_open() || src.size() > static_cast<std::size_t>(LONG_MAX - position_))
    return fail(FILE_ERROR_WRITE);
  if (in_memory_) {
    const auto at = static_cast<std::size_t>(position_);
    // Writing beyond the end grows the vector, filling with zeros any gap left by a seek past the
    // end.
    if (memory_.size() < at + src.size()) memory_.resize(at + src.size());
    if (!src.empty()) std::memcpy(memory_.data() + at, src.data(), src.size());
    position_ += static_cast<long>(src.size());
    return 0;
  }
  std::size_t done = 0;
  while (done < src.size()) {
    const ssize_t put = ::pwrite(fd_, src.data() + done, src.size() - done,
                                 static_cast<off_t>(position_) + static_cast<off_t>(done));
    if (put < 0 && errno == EINTR) continue;
    // A return of 0 counts as failure as well, so the loop cannot spin without progress.
    if (put <= 0) {
      // A file missing bytes must never become the target.
      failed_ = true;
      // Closes fd_ and removes the temporary, so is_open() turns false and every later call,
      // commit() included, fails.
      discard();
      return fail(FILE_ERROR_WRITE);
    }
    done += static_cast<std::size_t>(put);
  }
  position_ += static_cast<long>(done);
  return 0;
}

// Any non-negative position is accepted, even one past the end; a later read there comes up short,
// and a later write extends the file.
long C_FILE_STREAM::seek(long position) {
  if (!is_open() || position < 0) return fail(FILE_ERROR_SEEK);
  position_ = position;
  return 0;
}

// failed_ is set only by a descriptor read error or a failed write; a short read at end of file
// leaves it false.
int C_FILE_STREAM::error() { return !is_open() || failed_ ? 1 : 0; }

// For a descriptor this is the current length on disk, so while writing it is the temporary's
// length so far.
long C_FILE_STREAM::size() {
  if (in_memory_) return static_cast<long>(memory_.size());
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) {
    fail(FILE_ERROR_SEEK);
    return -1;
  }
  return static_cast<long>(st.st_size);
}

// The bytes go into a local vector first, so out changes only on success; from equal to the size
// gives an empty out and 0.
int C_FILE_STREAM::read_rest(long from, std::vector<std::uint8_t>& out) {
  const long total = size();
  if (total < 0) return 1;
  if (from < 0 || total < from) return fail(FILE_ERROR_READ);
  if (seek(from) != 0) return 1;
  std::vector<std::uint8_t> rest;
  try {
    // resize can throw for a very large file; that is reported under the memory category and does
    // not escape.
    rest.resize(static_cast<std::size_t>(total - from));
  } catch (const std::bad_alloc&) {
    last_error.set(ERROR_CATEGORY_MEMORY, MEMORY_ERROR);
    return 1;
  }
  if (read(rest) != 0) return 1;
  out = std::move(rest);
  return 0;
}

int C_FILE_STREAM::commit() {
  // In-memory and reading streams have nothing to replace and report success.
  if (in_memory_ || !for_writing_) return 0;
  if (fd_ < 0 || failed_) return fail(FILE_ERROR_WRITE);
  // fsync runs before the rename so the data is on disk before the name points at it; both results
  // are taken before testing, so close always runs.
  const bool written = ::fsync(fd_) == 0;
  const bool closed = ::close(fd_) == 0;
  fd_ = -1;
  // On any failure the temporary is removed and the target keeps its old contents; a second
  // commit() finds fd_ at -1 and fails with (1, 4).
  if (!written || !closed || ::rename(temporary_.c_str(), target_.c_str()) != 0) {
    discard();
    return fail(FILE_ERROR_WRITE);
  }
  // The temporary now lives under the target's name, so discard() must not remove it.
  temporary_.clear();
  sync_folder(target_);
  return 0;
}
