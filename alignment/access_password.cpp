#include "alignment/access_password.h"

#include <crypt.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "services/c_error.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* HASH_METHOD = "$y$";  // yescrypt
constexpr std::size_t HASH_CHARACTERS = 43;
// More than any hash line; a larger file is no setting of ours.
constexpr std::size_t LARGEST_FILE = 1024;
constexpr int CANNOT_BE_OBTAINED = 8;

bool is_hash_character(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '/';
}

// A whole yescrypt hash: its setting as crypt(3) takes it, then the hash.
bool is_valid_hash(const std::string& line) {
  if (line.rfind(HASH_METHOD, 0) != 0 || crypt_checksalt(line.c_str()) != CRYPT_SALT_OK)
    return false;
  const std::string_view hash = std::string_view(line).substr(line.rfind('$') + 1);
  if (hash.size() != HASH_CHARACTERS) return false;
  for (char c : hash)
    if (!is_hash_character(c)) return false;
  return true;
}

ACCESS_PASSWORD unobtainable() {
  last_error.set(ERROR_CATEGORY_MEMORY, CANNOT_BE_OBTAINED);
  return {ACCESS_PASSWORD::STATE::unobtainable, {}};
}

// The whole file, at most LARGEST_FILE + 1 bytes; false when it cannot be read.
bool read_small_file(const fs::path& path, std::string& text) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::vector<char> bytes(LARGEST_FILE + 1);
  std::size_t got = 0;
  bool failed = false;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    failed = n < 0;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  text.assign(bytes.data(), got);
  return !failed;
}

// crypt(3) of the phrase with that setting (a salt, or a whole hash); empty when it fails.
std::string hashed(std::string_view phrase, const char* setting) {
  const std::string text(phrase);
  auto data = std::make_unique<crypt_data>();
  const char* out = crypt_rn(text.c_str(), setting, data.get(), sizeof(crypt_data));
  std::string result = out ? out : "";
  // What crypt kept of the phrase goes with the buffer.
  std::memset(data.get(), 0, sizeof(crypt_data));
  return result;
}

// Equal texts, in a time that does not depend on where they differ.
bool same_text(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  volatile unsigned char difference = 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    difference = static_cast<unsigned char>(difference | (a[i] ^ b[i]));
  return difference == 0;
}

// Writes `text` to a new file beside `target` and renames it over the target.
std::string replace_file(const fs::path& target, const std::string& text) {
  std::string temporary = (target.parent_path() / (target.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return "cannot write in " + target.parent_path().string() + ": " + std::strerror(errno);
  // Every user of the installation reads it; it holds only the hash.
  bool written = ::fchmod(fd, 0644) == 0;
  std::size_t done = 0;
  while (written && done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    written = n > 0;
    if (written) done += static_cast<std::size_t>(n);
  }
  written = written && ::fsync(fd) == 0;
  const int error = errno;
  written = ::close(fd) == 0 && written;
  if (!written || std::rename(temporary.c_str(), target.c_str()) != 0) {
    const std::string why = std::strerror(written ? errno : error);
    ::unlink(temporary.c_str());
    return "cannot write " + target.string() + ": " + why;
  }
  return "";
}

}  // namespace

ACCESS_PASSWORD read_access_password(const fs::path& folder) {
  const fs::path path = folder / ACCESS_PASSWORD_FILE;
  std::error_code error;
  if (fs::symlink_status(path, error).type() == fs::file_type::not_found) return {};
  std::string text;
  if (!read_small_file(path, text) || text.size() > LARGEST_FILE) return unobtainable();
  if (text.ends_with('\n')) text.pop_back();
  if (text.ends_with('\r')) text.pop_back();
  if (text.empty()) return {};
  if (!is_valid_hash(text)) return unobtainable();
  return {ACCESS_PASSWORD::STATE::set, text};
}

std::string write_access_password(const fs::path& folder, std::string_view password) {
  if (password.size() > ACCESS_PASSWORD_LIMIT)
    return "the access password has more than " + std::to_string(ACCESS_PASSWORD_LIMIT) +
           " characters";
  if (password.find('\0') != std::string_view::npos)
    return "the access password holds a NUL character";
  std::string line;
  if (!password.empty()) {
    char salt[CRYPT_GENSALT_OUTPUT_SIZE];
    if (!crypt_gensalt_rn(HASH_METHOD, 0, nullptr, 0, salt, sizeof salt))
      return std::string("cannot make a salt: ") + std::strerror(errno);
    line = hashed(password, salt);
    if (!is_valid_hash(line)) return "cannot hash the access password";
  }
  return replace_file(folder / ACCESS_PASSWORD_FILE, line + "\n");
}

bool access_password_matches(const std::string& hash, std::string_view entry) {
  if (!is_valid_hash(hash) || entry.find('\0') != std::string_view::npos) return false;
  return same_text(hashed(entry, hash.c_str()), hash);
}
