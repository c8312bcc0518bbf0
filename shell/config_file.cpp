#include "shell/config_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t HEADER_AT = 0, HEADER_SIZE = 32;
constexpr std::size_t COM_PORT_AT = 32;
constexpr std::size_t LANGUAGE_AT = 36, LANGUAGE_SIZE = 3;
constexpr std::size_t DATA_PATH_AT = 39, DATA_PATH_SIZE = DATA_PATH_MAX + 1;
static_assert(DATA_PATH_AT + DATA_PATH_SIZE == CONFIG_RECORD_SIZE);

using RECORD_BYTES = std::array<std::uint8_t, CONFIG_RECORD_SIZE>;

// A text too long for its field is written empty rather than cut into another path.
void put_text(RECORD_BYTES& bytes, std::size_t at, std::size_t size, const std::string& text) {
  if (text.size() >= size) return;
  std::copy(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

// The text of a field that ends within it; false when no NUL ends it there.
bool get_text(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t size,
              std::string& out) {
  const auto field = bytes.subspan(at, size);
  const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
  if (end == field.end()) return false;
  out.assign(field.begin(), end);
  return true;
}

bool is_language_code(std::string_view code) {
  auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  return code.size() == 2 && letter(code[0]) && letter(code[1]);
}

bool is_com_port(long index) { return index >= 0 && index < COM_PORT_COUNT; }

// Whole blocks only: a short count is retried, an error or the end stops it.
std::size_t read_at_start(int fd, std::span<std::uint8_t> out) {
  std::size_t done = 0;
  while (done < out.size()) {
    const ssize_t got = ::pread(fd, out.data() + done, out.size() - done, static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

bool write_at_start(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put =
        ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    done += static_cast<std::size_t>(put);
  }
  return true;
}

// Only a plain file is the settings file: a folder or a pipe of that name is not.
// O_NONBLOCK keeps a pipe from holding up the open.
int open_plain_file(const fs::path& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = EISDIR;
    return -1;
  }
  return fd;
}

}  // namespace

RECORD_BYTES CONFIG_RECORD::encode() const {
  RECORD_BYTES bytes{};
  put_text(bytes, HEADER_AT, HEADER_SIZE, header);
  const auto port = static_cast<std::uint32_t>(com_port);
  for (std::size_t i = 0; i < 4; ++i)
    bytes[COM_PORT_AT + i] = static_cast<std::uint8_t>(port >> (8 * i));
  put_text(bytes, LANGUAGE_AT, LANGUAGE_SIZE, language);
  put_text(bytes, DATA_PATH_AT, DATA_PATH_SIZE, data_path);
  return bytes;
}

CONFIG_REPAIRS decode_config_record(std::span<const std::uint8_t> bytes, CONFIG_RECORD& record) {
  CONFIG_REPAIRS repairs;
  auto whole = [&bytes](std::size_t at, std::size_t size) { return bytes.size() >= at + size; };
  if (!whole(0, CONFIG_RECORD_SIZE)) repairs.settings = true;

  // The header is not checked; one that does not end in its field is written anew.
  std::string text;
  if (whole(HEADER_AT, HEADER_SIZE) && get_text(bytes, HEADER_AT, HEADER_SIZE, text))
    record.header = text;

  if (whole(COM_PORT_AT, 4)) {
    std::uint32_t port = 0;
    for (std::size_t i = 0; i < 4; ++i) port |= std::uint32_t{bytes[COM_PORT_AT + i]} << (8 * i);
    const auto index = static_cast<std::int32_t>(port);
    if (is_com_port(index))
      record.com_port = index;
    else
      repairs.settings = true;
  }

  if (whole(LANGUAGE_AT, LANGUAGE_SIZE)) {
    if (get_text(bytes, LANGUAGE_AT, LANGUAGE_SIZE, text) && is_language_code(text)) {
      record.language = text;
    } else {
      record.language = DEFAULT_LANGUAGE;
      repairs.language = true;
    }
  }

  // Only a full path names the same folder wherever the program is started.
  if (whole(DATA_PATH_AT, DATA_PATH_SIZE)) {
    if (get_text(bytes, DATA_PATH_AT, DATA_PATH_SIZE, text) &&
        (text.empty() || fs::path(text).is_absolute()))
      record.data_path = text;
    else
      repairs.settings = true;
  }
  return repairs;
}

C_CONFIG_FILE::C_CONFIG_FILE(const fs::path& program_folder) : program_folder_(program_folder) {
  const fs::path path = program_folder / CONFIG_FILE_NAME;
  record_.data_path = program_folder.string();

  fd_ = open_plain_file(path, O_RDWR);
  writable_ = fd_ >= 0;
  if (fd_ < 0 && errno == ENOENT) {
    // First run: the defaults are the file. A file that cannot be filled is
    // removed, so that the next run makes it afresh.
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0 && !write_at_start(fd_, record_.encode())) {
      ::close(fd_);
      fd_ = -1;
      std::error_code ec;
      fs::remove(path, ec);
    }
    writable_ = fd_ >= 0;
    return;
  }
  if (fd_ < 0) fd_ = open_plain_file(path, O_RDONLY);
  if (fd_ < 0) return;

  RECORD_BYTES bytes{};
  const std::size_t got = read_at_start(fd_, bytes);
  repairs_ = decode_config_record(std::span(bytes).first(got), record_);
}

C_CONFIG_FILE::~C_CONFIG_FILE() {
  if (fd_ < 0) return;
  if (writable_) write_at_start(fd_, record_.encode());
  ::close(fd_);
}

int C_CONFIG_FILE::get_com_port(int& out) const {
  out = record_.com_port;
  return 1;
}

int C_CONFIG_FILE::get_language(std::string& out) const {
  out = record_.language;
  return 1;
}

int C_CONFIG_FILE::get_data_path(std::string& out) const {
  out = record_.data_path.empty() ? program_folder_.string() : record_.data_path;
  return 1;
}

int C_CONFIG_FILE::set_com_port(int index) {
  if (!writable_ || !is_com_port(index)) return 0;
  record_.com_port = index;
  return 1;
}

int C_CONFIG_FILE::set_language(std::string_view code) {
  if (!writable_ || !is_language_code(code)) return 0;
  record_.language = std::string(code);
  return 1;
}

int C_CONFIG_FILE::set_data_path(std::string_view path) {
  if (!writable_ || path.size() > DATA_PATH_MAX) return 0;
  record_.data_path = std::string(path);
  return 1;
}

int validate_data_path(std::string& path) {
  const bool blank = std::any_of(path.begin(), path.end(), [](char c) {
    return c == ' ' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
  });
  if (path.empty() || blank || !fs::path(path).is_absolute()) return 0;

  std::string cleaned = fs::path(path).lexically_normal().string();
  if (cleaned.size() > 1 && cleaned.back() == '/') cleaned.pop_back();
  if (cleaned.size() > DATA_PATH_MAX) return 0;

  const fs::path folder(cleaned);
  std::error_code ec;
  const fs::file_status status = fs::status(folder, ec);
  if (fs::exists(status)) {
    if (!fs::is_directory(status)) return 0;
  } else if (status.type() != fs::file_type::not_found ||
             !fs::is_directory(folder.parent_path(), ec) || !fs::create_directory(folder, ec)) {
    return 0;
  }
  path = cleaned;
  return 1;
}
