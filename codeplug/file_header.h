#pragma once
// The headers of codeplug files and how a file's kind is recognised. Network,
// personality and radio image files start with a 227-byte header (numbers
// little-endian); the two old formats with a 9-byte one (high byte first).

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "codeplug/file_stream.h"

inline constexpr std::size_t FILE_HEADER_SIZE = 227;
inline constexpr std::size_t SHORT_HEADER_SIZE = 9;
inline constexpr std::size_t FILE_DESCRIPTION_FIELD = 200;  // the longest description read
inline constexpr std::size_t FILE_DESCRIPTION_MAX = 199;    // the longest written, NUL behind it
inline constexpr std::uint32_t OLD_NETWORK_BODY_LENGTH = 60;

enum FILE_KIND : int {
  FILE_KIND_NETWORK = 0,
  FILE_KIND_PERSONALITY = 1,
  FILE_KIND_RADIO_IMAGE = 2,
  FILE_KIND_OLD_NETWORK = 3,
  FILE_KIND_OLD_PERSONALITY = 4,
  FILE_KIND_UNKNOWN = 5,
};

// What the file readers take from a header.
struct HEADER_VALUES {
  std::uint8_t flag = 0;  // personality files: 1 when the personality is conventional
  std::array<std::uint8_t, 3> reserved{};
  std::array<char, 2> version_text{};
  // The decimal number the version text starts with; 0 when it starts with no digit.
  int version() const;
};

struct FILE_HEADER {
  std::array<std::uint8_t, FILE_HEADER_SIZE> bytes{};

  bool has_magic() const;
  int kind() const;
  // The text up to the field's first NUL, at most 200 bytes.
  std::string description() const;
  std::uint32_t time() const;
  std::uint8_t flag() const;
  // The checksum does not cover the flag, so it may be set after make_file_header.
  void set_flag(std::uint8_t flag);
  std::uint8_t checksum() const;
  HEADER_VALUES values() const;
};

struct SHORT_HEADER {
  std::array<std::uint8_t, SHORT_HEADER_SIZE> bytes{};

  std::uint32_t time() const;
  std::uint32_t length() const;
  // Byte 4 is the checksum of the time.
  bool checksum_ok() const;
};

// Where headers get the time of writing (seconds since 1970 UTC); an empty
// function restores the system clock.
void set_file_time_source(std::function<std::int64_t()> source);

// (8-bit sum of the bytes) - 0x55.
std::uint8_t range_checksum(std::span<const std::uint8_t> bytes);

// Stamped with the current time and the program-wide codeplug version; the
// description is cut to 199 bytes.
void make_file_header(FILE_HEADER& out, int kind, std::string_view description);
void make_short_header(SHORT_HEADER& out, long length);

// At the current position; the stream's result. A failed read leaves out as it was.
int write_file_header(const FILE_HEADER& header, C_FILE_STREAM& stream);
int read_file_header(FILE_HEADER& out, C_FILE_STREAM& stream);

// The values of the header at the start of the file; false, out unchanged,
// when the header cannot be read or has no magic.
bool read_header_values(C_FILE_STREAM& stream, HEADER_VALUES& out);

// A kind field other than 0-5 is returned as it stands.
FILE_KIND get_file_kind(C_FILE_STREAM& stream);

// The text the file windows show for a file; out is unchanged on failure and
// for a header of a kind without a description.
int get_file_description(C_FILE_STREAM& stream, std::string& out);

// A header's description as UTF-8. It is stored as the codeplug's texts are
// (ISO-8859-1); earlier versions of the programs stored what was typed, letters
// of ISO-8859-1, as UTF-8 (cut at 199 bytes, even inside a letter). A
// description that reads whole as UTF-8 beyond ASCII, every letter one that
// ISO-8859-1 holds, shows as that UTF-8, the cut letter left out; any other
// as ISO-8859-1.
std::string shown_description(std::string_view bytes);
