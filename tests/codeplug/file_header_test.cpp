/*
 * Tests the two file headers: the long header of the network, personality and radio image files,
 * and the nine-byte short header of the old files. Each header is built from the codeplug version
 * source and the file time source, then its bytes, kind, description and values are read back
 * through a C_FILE_STREAM, and the errors left in last_error are checked. The fixture fixes the
 * version at 7 and the time at 0 before each test, clears last_error, and removes both sources
 * afterwards, so every header is the same unless a test swaps a source itself.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "codeplug/field_def.h"
#include "codeplug/file_header.h"
#include "services/c_error.h"

namespace file_header_test {
namespace {

using BYTES = std::vector<std::uint8_t>;
using namespace std::string_view_literals;

class FileHeader : public ::testing::Test {
 protected:
  void SetUp() override {
    set_version(7);
    set_file_time_source([] { return std::int64_t{0}; });
    last_error.set(0, 0);
  }
  void TearDown() override {
    set_codeplug_version_source(nullptr);
    set_file_time_source(nullptr);
  }
  // The lambda captures `version` by value, so every header made after this call carries that
  // number until the source is set again.
  static void set_version(int version) {
    set_codeplug_version_source([version] { return version; });
  }
  static FILE_HEADER header(int kind, std::string_view description = "") {
    FILE_HEADER h;
    make_file_header(h, kind, description);
    return h;
  }
  static BYTES bytes_of(const FILE_HEADER& h) { return BYTES(h.bytes.begin(), h.bytes.end()); }
  // The time source set here stays in force for the rest of the test, so headers made later in the
  // same test carry `time` too. The short header is then padded with zeros to `size` bytes to
  // stand in for a body.
  static BYTES old_file(std::uint32_t time, std::uint32_t length, std::size_t size) {
    set_file_time_source([time] { return std::int64_t{time}; });
    SHORT_HEADER s;
    make_short_header(s, length);
    BYTES file(s.bytes.begin(), s.bytes.end());
    file.resize(size, 0);
    return file;
  }
};

// The layout checked: magic in bytes 0 to 8, kind in 9 and 10, description from 11 to 210, four
// fixed bytes at 211, time at 215, flag at 219 and version text at 223 and 224.
TEST_F(FileHeader, NetworkHeaderBytes) {
  FILE_HEADER h = header(FILE_KIND_NETWORK);
  const BYTES magic{0x9B, 0x37, 0xF2, 0xB1, 0xC9, 0x5E, 0x9A, 0x40, 0x1D};
  EXPECT_EQ(BYTES(h.bytes.begin(), h.bytes.begin() + 9), magic);
  EXPECT_EQ(h.bytes[9], 0);
  EXPECT_EQ(h.bytes[10], 0);
  EXPECT_EQ(BYTES(h.bytes.begin() + 211, h.bytes.begin() + 215), (BYTES{0x01, 0x01, 0x16, 0x01}));
  EXPECT_EQ(h.bytes[223], '7');
  EXPECT_EQ(h.bytes[224], 'l');
  EXPECT_EQ(h.checksum(), 0x57);
  // Everything else is zero.
  for (std::size_t i = 11; i < 211; ++i) ASSERT_EQ(h.bytes[i], 0) << i;
  for (std::size_t i : {215, 216, 217, 218, 219, 220, 221, 222, 225}) EXPECT_EQ(h.bytes[i], 0) << i;

  // The checksum covers only the first 219 bytes, so setting the flag at 219 leaves it at 0x57.
  h.set_flag(1);
  EXPECT_EQ(h.bytes[219], 1);
  EXPECT_EQ(h.checksum(), 0x57);
  EXPECT_EQ(h.checksum(), range_checksum(std::span(h.bytes).first(219)));
}

TEST_F(FileHeader, TimeIsItsLow32BitsUnsigned) {
  struct CASE {
    std::int64_t now;
    std::uint32_t stored;
  };
  // Only the low 32 bits are kept. 0x1'8765'4321 keeps 0x87654321, and -1 becomes 0xFFFFFFFF
  // through two's complement.
  const CASE cases[] = {
      {0x12345678, 0x12345678},
      {0x1'8765'4321LL, 0x87654321},  // after 2106
      {0xFFFF'FFFFLL, 0xFFFFFFFF},
      {-1, 0xFFFFFFFF},
  };
  for (const CASE& c : cases) {
    set_file_time_source([&c] { return c.now; });
    const FILE_HEADER h = header(FILE_KIND_RADIO_IMAGE);
    EXPECT_EQ(h.time(), c.stored) << c.now;
    EXPECT_EQ(h.bytes[215], c.stored & 0xFF) << c.now;  // little-endian
    EXPECT_EQ(h.checksum(), range_checksum(std::span(h.bytes).first(219))) << c.now;
  }
}

TEST_F(FileHeader, VersionTextIsTheFirstTwoCharacters) {
  struct CASE {
    int version;
    const char* text;
    int read_back;
  };
  // A one-digit version is padded with 'l'. Longer numbers keep only their first two digits, so
  // 123 is written "12" and reads back as 12.
  const CASE cases[] = {{7, "7l", 7}, {4, "4l", 4}, {12, "12", 12}, {123, "12", 12}, {0, "0l", 0}};
  for (const CASE& c : cases) {
    set_version(c.version);
    C_FILE_STREAM stream(bytes_of(header(FILE_KIND_PERSONALITY)));
    HEADER_VALUES values;
    ASSERT_TRUE(read_header_values(stream, values)) << c.version;
    EXPECT_EQ(std::string(values.version_text.begin(), values.version_text.end()), c.text);
    EXPECT_EQ(values.version(), c.read_back);
  }
  HEADER_VALUES odd;
  // Text that does not start with a digit reads as version 0.
  odd.version_text = {'l', '7'};
  EXPECT_EQ(odd.version(), 0);
}

TEST_F(FileHeader, DescriptionsAreBounded) {
  const std::string long_text(250, 'D');
  // Written text is cut at 199 characters, so the field's last byte, at 210, stays a terminating
  // zero.
  const FILE_HEADER h = header(FILE_KIND_NETWORK, long_text);
  EXPECT_EQ(h.bytes[11 + 198], 'D');
  EXPECT_EQ(h.bytes[11 + 199], 0);
  std::string out;
  C_FILE_STREAM stream(bytes_of(h));
  ASSERT_EQ(get_file_description(stream, out), 0);
  EXPECT_EQ(out, long_text.substr(0, 199));

  // A file from elsewhere may fill all 200 bytes; the text stops at the field's end.
  FILE_HEADER full = header(FILE_KIND_RADIO_IMAGE);
  for (std::size_t i = 11; i < 211; ++i) full.bytes[i] = 'F';
  C_FILE_STREAM full_stream(bytes_of(full));
  ASSERT_EQ(get_file_description(full_stream, out), 0);
  EXPECT_EQ(out, std::string(200, 'F'));

  // An embedded zero ends the description, so "hidden" is never read.
  EXPECT_EQ(header(FILE_KIND_NETWORK, "Depot\0hidden"sv).description(), "Depot");
}

TEST_F(FileHeader, KindsDependOnlyOnBytesRead) {
  struct CASE {
    const char* what;
    BYTES file;
    int kind;
    bool format_error;  // (6, 3) recorded
  };
  // Eleven bytes, the magic and both kind bytes, are enough to tell the kind. Ten bytes give kind
  // 5 without an error.
  BYTES magic_kind_2 = bytes_of(header(FILE_KIND_RADIO_IMAGE));
  magic_kind_2.resize(11);
  BYTES magic_half_kind = magic_kind_2;
  magic_half_kind.resize(10);
  BYTES bad_short = old_file(0x01020304, 60, 69);
  bad_short[4] ^= 1;
  BYTES odd_kind = bytes_of(header(9));
  // In the short header the length decides the kind: 60 gives an old network, 1000 an old
  // personality, and 316, whose low byte is 60, still an old network. A bad short checksum gives
  // kind 5 without an error, and only files shorter than nine bytes record (6, 3).
  const CASE cases[] = {
      {"network", bytes_of(header(FILE_KIND_NETWORK)), 0, false},
      {"personality", bytes_of(header(FILE_KIND_PERSONALITY)), 1, false},
      {"radio image", bytes_of(header(FILE_KIND_RADIO_IMAGE)), 2, false},
      {"another kind field", odd_kind, 9, false},
      {"magic and kind only", magic_kind_2, 2, false},
      {"magic without all of the kind", magic_half_kind, 5, false},
      {"old network", old_file(0x01020304, 60, 69), 3, false},
      {"old personality", old_file(0x01020304, 1000, 1009), 4, false},
      {"length 60 modulo 256", old_file(0x01020304, 256 + 60, 325), 3, false},
      {"short header alone", old_file(0, 60, 9), 3, false},
      {"bad short checksum", bad_short, 5, false},
      {"eight bytes", BYTES(8, 0), 5, true},
      {"empty", BYTES{}, 5, true},
  };
  for (const CASE& c : cases) {
    // Every case starts from this error, so the expectation below shows whether probing kept it.
    last_error.set(2, 8);  // an older error that probing must not replace
    C_FILE_STREAM stream(c.file);
    EXPECT_EQ(get_file_kind(stream), c.kind) << c.what;
    EXPECT_EQ(last_error.category, c.format_error ? 6 : 2) << c.what;
    EXPECT_EQ(last_error.code, c.format_error ? 3 : 8) << c.what;
  }
}

TEST_F(FileHeader, DescriptionsByKind) {
  struct CASE {
    const char* what;
    BYTES file;
    int result;
    const char* text;
  };
  BYTES short_network = bytes_of(header(FILE_KIND_NETWORK, "Depot"));
  short_network.resize(226);  // the checksum byte is not needed
  BYTES cut_network = short_network;
  cut_network.resize(100);
  // A failed read returns 1 and leaves `out` as it was. An unknown kind field returns 0 but also
  // leaves `out` as it was. Old files get fixed texts, and bytes without a magic give "Unknown".
  const CASE cases[] = {
      {"network", bytes_of(header(FILE_KIND_NETWORK, "North")), 0, "North"},
      {"without its checksum byte", short_network, 0, "Depot"},
      {"cut inside the description", cut_network, 1, "(before)"},
      {"another kind field", bytes_of(header(7, "x")), 0, "(before)"},
      {"old network", old_file(1, 60, 69), 0, "PXM Network file"},
      {"old personality", old_file(1, 700, 709), 0, "PXM Personality file"},
      {"unknown", BYTES(300, 0xAA), 0, "Unknown"},
  };
  for (const CASE& c : cases) {
    C_FILE_STREAM stream(c.file);
    std::string out = "(before)";
    EXPECT_EQ(get_file_description(stream, out), c.result) << c.what;
    EXPECT_EQ(out, c.text) << c.what;
  }
  // Only the cut network file records an error, and no later case replaces it, so it is still here
  // after the loop.
  EXPECT_EQ(last_error.category, 1);  // the cut file's read
  EXPECT_EQ(last_error.code, 3);
}

TEST_F(FileHeader, UnreadableHeadersGiveNoValues) {
  FILE_HEADER written = header(FILE_KIND_PERSONALITY);
  written.set_flag(1);
  BYTES cut = bytes_of(written);
  cut.resize(FILE_HEADER_SIZE - 1);
  BYTES no_magic = bytes_of(written);
  no_magic[0] = 0;

  HEADER_VALUES values;
  values.flag = 0xEE;
  C_FILE_STREAM cut_stream(cut);
  // A cut header fails with the read error (1, 3). A header without its magic fails and leaves
  // `values` untouched, so the flag keeps 0xEE.
  EXPECT_FALSE(read_header_values(cut_stream, values));
  EXPECT_EQ(last_error.category, 1);
  EXPECT_EQ(last_error.code, 3);
  C_FILE_STREAM no_magic_stream(no_magic);
  EXPECT_FALSE(read_header_values(no_magic_stream, values));
  EXPECT_EQ(values.flag, 0xEE);

  FILE_HEADER out = header(FILE_KIND_NETWORK, "kept");
  C_FILE_STREAM again(cut);
  // read_file_header returns 1 on the cut header and does not overwrite what `out` held.
  EXPECT_EQ(read_file_header(out, again), 1);
  EXPECT_EQ(out.description(), "kept");

  C_FILE_STREAM whole(bytes_of(written));
  ASSERT_TRUE(read_header_values(whole, values));
  EXPECT_EQ(values.flag, 1);
  EXPECT_EQ(values.version(), 7);
}

TEST_F(FileHeader, ShortHeaderBytes) {
  const BYTES file = old_file(0x01020304, 60, 9);
  // Unlike the long header, the short header holds the time most significant byte first in bytes 0
  // to 3, then a checksum byte, then the length in bytes 5 to 8, so 60 is 00 00 00 3C.
  EXPECT_EQ(file, (BYTES{0x01, 0x02, 0x03, 0x04, 0xB5, 0x00, 0x00, 0x00, 0x3C}));
  SHORT_HEADER s;
  set_file_time_source([] { return std::int64_t{0x1'AABB'CCDDLL}; });
  // The 33-bit time keeps only its low 32 bits, 0xAABBCCDD, while the length keeps all of 0x12345.
  make_short_header(s, 0x12345);
  EXPECT_EQ(s.time(), 0xAABBCCDDu);
  EXPECT_EQ(s.length(), 0x12345u);
  EXPECT_TRUE(s.checksum_ok());
}

TEST_F(FileHeader, WrittenHeaderReadsBack) {
  C_FILE_STREAM stream(BYTES{});
  const FILE_HEADER h = header(FILE_KIND_PERSONALITY, "Fleet 3");
  ASSERT_EQ(write_file_header(h, stream), 0);
  EXPECT_EQ(stream.bytes(), bytes_of(h));
  FILE_HEADER back;
  // The stream must be rewound to 0 after the write, or the read starts at the end of the header.
  ASSERT_EQ(stream.seek(0), 0);
  ASSERT_EQ(read_file_header(back, stream), 0);
  EXPECT_EQ(back.kind(), FILE_KIND_PERSONALITY);
  EXPECT_EQ(back.description(), "Fleet 3");
}

}  // namespace
}  // namespace file_header_test
