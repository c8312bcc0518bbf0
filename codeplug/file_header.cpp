/*
 * Builds, parses and recognises the two header layouts of codeplug files: the 227-byte FILE_HEADER
 * at the AT_ offsets, with little-endian numbers, and the 9-byte SHORT_HEADER, with big-endian
 * numbers. make_file_header and make_short_header fill a header, stamping it with time_of_writing
 * and a range_checksum, and the FILE_HEADER accessors read fields back at the same offsets.
 * get_file_kind probes a stream for the long header's magic first and falls back to the short
 * header, putting last_error back after probes that fail. get_file_description and
 * shown_description turn a header's text into what the file windows show.
 */
#include "codeplug/file_header.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "codeplug/field_def.h"
#include "codeplug/text_codec.h"
#include "services/c_error.h"

namespace {

constexpr std::array<std::uint8_t, 9> MAGIC{0x9B, 0x37, 0xF2, 0xB1, 0xC9, 0x5E, 0x9A, 0x40, 0x1D};

// Offsets in FILE_HEADER.
constexpr std::size_t AT_KIND = 9;
// The description field spans bytes 11 to 210 (200 bytes), so the two 16-bit words follow it at
// 211 and 213.
constexpr std::size_t AT_DESCRIPTION = 11;
constexpr std::size_t AT_WORDS = 211;
// Four time bytes, 215 to 218; the flag at 219 is followed by three reserved bytes, 220 to 222.
constexpr std::size_t AT_TIME = 215;
constexpr std::size_t AT_FLAG = 219;
// Two version characters at 223 and 224; byte 225 is left zero by make_file_header.
constexpr std::size_t AT_VERSION = 223;
// The last byte of the 227.
constexpr std::size_t AT_CHECKSUM = 226;

// Offsets in SHORT_HEADER.
constexpr std::size_t SHORT_AT_CHECKSUM = 4;
// Bytes 0 to 3 hold the time, byte 4 its checksum, bytes 5 to 8 the length.
constexpr std::size_t SHORT_AT_LENGTH = 5;

// Recorded with the format category when not even a short header can be read.
constexpr int FORMAT_ERROR_START = 3;

std::function<std::int64_t()>& time_source() {
  // Empty until set_file_time_source is called, and empty again after it is called with an empty
  // function.
  static std::function<std::int64_t()> source;
  return source;
}

// Only the low 32 bits fit the headers.
std::uint32_t time_of_writing() {
  const auto& source = time_source();
  const std::int64_t now = source ? source()
                                  : std::chrono::duration_cast<std::chrono::seconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count();
  // Going through uint64 keeps the low 32 bits even for negative seconds: 2^32 + 5 becomes 5.
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(now));
}

// Writes low byte first into exactly out.size() bytes, dropping what does not fit: 0x1234 into two
// bytes gives 34 12.
void put_little(std::span<std::uint8_t> out, std::uint32_t value) {
  for (auto& b : out) {
    b = static_cast<std::uint8_t>(value);
    value >>= 8;
  }
}

std::uint32_t get_little(std::span<const std::uint8_t> in) {
  std::uint32_t value = 0;
  // Walks from the last byte back, so the first byte ends lowest: 34 12 gives 0x1234.
  for (auto it = in.rbegin(); it != in.rend(); ++it) value = (value << 8) | *it;
  return value;
}

// The mirror of put_little: 0x1234 into two bytes gives 12 34.
void put_big(std::span<std::uint8_t> out, std::uint32_t value) {
  for (auto it = out.rbegin(); it != out.rend(); ++it) {
    *it = static_cast<std::uint8_t>(value);
    value >>= 8;
  }
}

std::uint32_t get_big(std::span<const std::uint8_t> in) {
  std::uint32_t value = 0;
  for (const std::uint8_t b : in) value = (value << 8) | b;
  return value;
}

}  // namespace

int HEADER_VALUES::version() const {
  int value = 0;
  // Stops at the first non-digit: "7l" gives 7, "12" gives 12, and a leading NUL gives 0.
  for (const char c : version_text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
  }
  return value;
}

bool FILE_HEADER::has_magic() const {
  // Compares only the first nine bytes.
  return std::equal(MAGIC.begin(), MAGIC.end(), bytes.begin());
}

int FILE_HEADER::kind() const {
  return static_cast<int>(get_little(std::span(bytes).subspan(AT_KIND, 2)));
}

std::string FILE_HEADER::description() const {
  // With no NUL in the field, all 200 bytes are returned.
  const auto field = std::span(bytes).subspan(AT_DESCRIPTION, FILE_DESCRIPTION_FIELD);
  const auto end = std::find(field.begin(), field.end(), 0);
  return std::string(field.begin(), end);
}

std::uint32_t FILE_HEADER::time() const { return get_little(std::span(bytes).subspan(AT_TIME, 4)); }
std::uint8_t FILE_HEADER::flag() const { return bytes[AT_FLAG]; }
void FILE_HEADER::set_flag(std::uint8_t flag) { bytes[AT_FLAG] = flag; }
std::uint8_t FILE_HEADER::checksum() const { return bytes[AT_CHECKSUM]; }

HEADER_VALUES FILE_HEADER::values() const {
  HEADER_VALUES v;
  v.flag = bytes[AT_FLAG];
  // The three reserved bytes that follow the flag.
  std::copy_n(bytes.begin() + AT_FLAG + 1, v.reserved.size(), v.reserved.begin());
  std::copy_n(bytes.begin() + AT_VERSION, v.version_text.size(), v.version_text.begin());
  return v;
}

std::uint32_t SHORT_HEADER::time() const { return get_big(std::span(bytes).first(4)); }
std::uint32_t SHORT_HEADER::length() const {
  return get_big(std::span(bytes).subspan(SHORT_AT_LENGTH, 4));
}
bool SHORT_HEADER::checksum_ok() const {
  // Recomputes the checksum over bytes 0 to 3 and compares it with byte 4.
  return bytes[SHORT_AT_CHECKSUM] == range_checksum(std::span(bytes).first(4));
}

void set_file_time_source(std::function<std::int64_t()> source) {
  time_source() = std::move(source);
}

std::uint8_t range_checksum(std::span<const std::uint8_t> bytes) {
  std::uint8_t sum = 0;
  // The sum wraps modulo 256: bytes 0x60 and 0x05 sum to 0x65, less 0x55 gives 0x10; an empty
  // range gives 0xAB.
  for (const std::uint8_t b : bytes) sum = static_cast<std::uint8_t>(sum + b);
  return static_cast<std::uint8_t>(sum - 0x55);
}

void make_file_header(FILE_HEADER& out, int kind, std::string_view description) {
  auto& b = out.bytes;
  // Zero fill leaves the flag, the reserved bytes and byte 225 zero, and ends the description with
  // a NUL.
  b.fill(0);
  std::copy(MAGIC.begin(), MAGIC.end(), b.begin());
  put_little(std::span(b).subspan(AT_KIND, 2), static_cast<std::uint32_t>(kind));
  // At most 199 bytes, so byte 210 stays NUL.
  const std::size_t length = std::min(description.size(), FILE_DESCRIPTION_MAX);
  std::copy_n(description.begin(), length, b.begin() + AT_DESCRIPTION);
  put_little(std::span(b).subspan(AT_WORDS, 2), 257);
  put_little(std::span(b).subspan(AT_WORDS + 2, 2), 278);
  put_little(std::span(b).subspan(AT_TIME, 4), time_of_writing());
  // The version printed as "<number>l", of which two characters fit.
  const std::string version =
      std::to_string(static_cast<unsigned>(current_codeplug_version())) + "l";
  // Only the first two characters go in: version 7 gives "7l", version 10 gives "10" without the
  // l.
  std::copy_n(version.begin(), 2, b.begin() + AT_VERSION);
  // Covers bytes 0 to 218, from the magic through the time, so the flag, reserved bytes and
  // version lie outside it.
  b[AT_CHECKSUM] = range_checksum(std::span(b).first(AT_FLAG));
}

void make_short_header(SHORT_HEADER& out, long length) {
  auto& b = out.bytes;
  // A length that does not fit 32 bits is cut to its low 32.
  put_big(std::span(b).first(4), time_of_writing());
  b[SHORT_AT_CHECKSUM] = range_checksum(std::span(b).first(4));
  put_big(std::span(b).subspan(SHORT_AT_LENGTH, 4), static_cast<std::uint32_t>(length));
}

int write_file_header(const FILE_HEADER& header, C_FILE_STREAM& stream) {
  return stream.write(header.bytes);
}

int read_file_header(FILE_HEADER& out, C_FILE_STREAM& stream) {
  FILE_HEADER header;
  // Reads into a local header first, so a failed read leaves out untouched.
  if (const int result = stream.read(header.bytes); result != 0) return result;
  out = header;
  return 0;
}

bool read_header_values(C_FILE_STREAM& stream, HEADER_VALUES& out) {
  FILE_HEADER header;
  // Seeks to 0 first; on success the stream is left just past the header.
  if (stream.seek(0) != 0 || read_file_header(header, stream) != 0 || !header.has_magic())
    return false;
  out = header.values();
  return true;
}

FILE_KIND get_file_kind(C_FILE_STREAM& stream) {
  // Probing a short file is not a failure: what was there before stays recorded.
  const C_ERROR before = last_error;
  if (stream.seek(0) != 0) {
    last_error = before;
    return FILE_KIND_UNKNOWN;
  }
  // Only bytes that were read decide: the magic first, then the kind behind it.
  FILE_HEADER header;
  // Reads only the nine magic bytes and then the kind bytes 9 and 10, so an 11-byte file is enough
  // to be recognised.
  const auto start = std::span(header.bytes);
  if (stream.read(start.first(MAGIC.size())) == 0 && header.has_magic() &&
      stream.read(start.subspan(AT_KIND, 2)) == 0) {
    last_error = before;
    // The kind is cast without a range check.
    return static_cast<FILE_KIND>(header.kind());
  }
  // Errors from a failed long-header probe are discarded before the short header is tried.
  last_error = before;

  SHORT_HEADER short_header;
  if (stream.seek(0) != 0 || stream.read(short_header.bytes) != 0) {
    last_error.set(ERROR_CATEGORY_FORMAT, FORMAT_ERROR_START);
    return FILE_KIND_UNKNOWN;
  }
  // A bad checksum answers unknown without recording an error.
  if (!short_header.checksum_ok()) return FILE_KIND_UNKNOWN;
  // The low byte of the length alone tells the two old formats apart.
  return short_header.bytes[SHORT_HEADER_SIZE - 1] == OLD_NETWORK_BODY_LENGTH
             ? FILE_KIND_OLD_NETWORK
             : FILE_KIND_OLD_PERSONALITY;
}

int get_file_description(C_FILE_STREAM& stream, std::string& out) {
  // get_file_kind leaves the stream position past byte 0, so the case that reads seeks back first.
  switch (get_file_kind(stream)) {
    case FILE_KIND_NETWORK:
    case FILE_KIND_PERSONALITY:
    case FILE_KIND_RADIO_IMAGE: {
      // The checksum byte is not needed, so a file one byte short still shows its text.
      FILE_HEADER header;
      if (const int result = stream.seek(0); result != 0) return result;
      // Reads bytes 0 to 225.
      if (const int result = stream.read(std::span(header.bytes).first(AT_CHECKSUM)); result != 0)
        return result;
      out = header.description();
      return 0;
    }
    case FILE_KIND_OLD_NETWORK:
      out = "PXM Network file";
      return 0;
    case FILE_KIND_OLD_PERSONALITY:
      out = "PXM Personality file";
      return 0;
    case FILE_KIND_UNKNOWN:
      out = "Unknown";
      return 0;
    // A kind outside the enum answers 0 and leaves out as it was.
    default:
      return 0;
  }
}

std::string shown_description(std::string_view bytes) {
  const UTF8_SCAN scan = scan_utf8(bytes);
  // Whole means every byte is valid UTF-8, or the text was cut inside a letter exactly at the
  // 199-byte limit.
  const bool whole = scan.valid_length == bytes.size() ||
                     (scan.cut_at_end && bytes.size() == FILE_DESCRIPTION_MAX);
  // The bytes up to valid_length are returned as they are only when the scan reports beyond_ascii,
  // not beyond_latin1, and the text is whole; anything else goes through codeplug_to_utf8.
  if (scan.beyond_ascii && !scan.beyond_latin1 && whole)
    return std::string(bytes.substr(0, scan.valid_length));
  return codeplug_to_utf8(bytes);
}
