/*
 * Round-trips the current codeplug through the file store of each file kind and checks what ends
 * up in the codeplug afterwards. The FileStores fixture pins the file time to 0. It starts each
 * test from one trunked personality at version 7 that holds SAVED in the NC1 item, and it gives
 * each test its own temporary folder. save() writes through the store for a kind. load() first
 * sets LOADED and copies the codeplug into the backup, so a rejected file can be told apart from
 * one whose values were taken. TearDown puts back the edition, version, backup and hooks that the
 * tests change.
 */
#include "codeplug/file_stores.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "codeplug/edition.h"
#include "codeplug/field_def.h"
#include "codeplug/field_ids.h"
#include "codeplug/file_header.h"
#include "codeplug/image_cursor.h"
#include "section_images.h"
#include "services/c_error.h"

namespace file_stores_test {
namespace {

namespace fs = std::filesystem;
using section_images::BYTES;

// Values no fresh item holds: what a file carries and what the loaded codeplug holds.
constexpr long SAVED = 7;
constexpr long LOADED = 3;

class FileStores : public section_images::SECTION_TEST {
 protected:
  void SetUp() override {
    SECTION_TEST::SetUp();
    install_codeplug_hooks();
    // A fixed file time, so that written files do not depend on the clock.
    set_file_time_source([] { return std::int64_t{0}; });
    cp().clear_personalities();
    cp().set_version(7);
    cp().add_trunked_personality(0);
    // Selection is 1-based here: personality 1 is the trunked one just added.
    cp().select_personality(1);
    nc1().set_value(SAVED);
    last_error.set(0, 0);
    // The steady clock's tick count gives each test run its own folder name.
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    folder_ = fs::temp_directory_path() / ("file_stores_" + std::to_string(stamp));
    fs::create_directories(folder_);
  }
  void TearDown() override {
    std::error_code ignored;
    // Removal errors are ignored, so a folder that is only partly removed cannot fail the test.
    fs::remove_all(folder_, ignored);
    // Every hook and global a test may replace is restored, so later tests start from the
    // defaults.
    set_edition(EDITION{});
    cp().clear_personalities();
    cp().set_version(7);
    backup_codeplug().clear_personalities();
    set_file_time_source(nullptr);
    set_codeplug_version_source(nullptr);
    set_field_item_resolver(nullptr);
    SECTION_TEST::TearDown();
  }

  static C_CODEPLUG& cp() { return current_codeplug(); }
  static C_CODE& nc1() { return *cp().trunked_item(F_NC1_CONTINUOUS); }
  fs::path file(const char* name) const { return folder_ / name; }

  // Saves the current codeplug in the format of `kind`; the store's result.
  int save(int kind, const fs::path& path) {
    // The stream lives only for this call, so the file exists afterwards only if the store's write
    // commits it.
    C_FILE_STREAM stream(path, FILE_OPEN::for_writing);
    switch (kind) {
      case FILE_KIND_NETWORK: return C_DSIF_NET(stream).write(&cp(), "net");
      case FILE_KIND_PERSONALITY: return C_DSIF_PER(stream).write(&cp(), "per");
      case FILE_KIND_RADIO_IMAGE: return C_DSIF_RAD(stream).write(&cp(), "rad");
      // The old network store takes no name argument, unlike the three newer stores.
      case FILE_KIND_OLD_NETWORK: return C_DSIF_NET_OLD(stream).write(&cp());
      // Any other kind returns 1. This includes the old personality kind, which has no writer
      // here.
      default: return 1;
    }
  }
  // Reads the file into the current codeplug as a file of `kind`, after
  // the loaded value has been set and backed up.
  int load(int kind, const fs::path& path) {
    // LOADED is set before the backup is taken, so the codeplug and its backup agree before the
    // read.
    nc1().set_value(LOADED);
    backup_codeplug().assign(cp());
    C_FILE_STREAM stream(path, FILE_OPEN::for_reading);
    switch (kind) {
      case FILE_KIND_NETWORK: return C_DSIF_NET(stream).read(&cp());
      case FILE_KIND_PERSONALITY: return C_DSIF_PER(stream).read(&cp());
      case FILE_KIND_RADIO_IMAGE: return C_DSIF_RAD(stream).read(&cp());
      case FILE_KIND_OLD_NETWORK: return C_DSIF_NET_OLD(stream).read(&cp());
      // The old personality kind can only be read; the damaged-file cases feed it other files.
      case FILE_KIND_OLD_PERSONALITY: return C_DSIF_PER_OLD(stream).read(&cp());
      default: return 1;
    }
  }
  static BYTES contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as raw bytes, so tests can compare or patch exact offsets.
    return BYTES(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static void put(const fs::path& path, const BYTES& bytes) {
    // trunc replaces any earlier content, so a shortened image really ends where the test cuts it.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // The section encoding of the whole codeplug; it is compared before and after a failed load to
  // show that nothing changed.
  static BYTES image() { return section_images::encode(cp()); }
  static int kind_of(const fs::path& path) {
    C_FILE_STREAM stream(path, FILE_OPEN::for_reading);
    // The kind is detected from the file's bytes alone, not from its name.
    return get_file_kind(stream);
  }

  fs::path folder_;
};

TEST_F(FileStores, EachKindIsWrittenAndReadBack) {
  struct CASE {
    int kind;
    int version;
  };
  // The old network kind is written at version 4 and the other kinds at version 7.
  for (const CASE c : {CASE{FILE_KIND_NETWORK, 7}, CASE{FILE_KIND_PERSONALITY, 7},
                       CASE{FILE_KIND_RADIO_IMAGE, 7}, CASE{FILE_KIND_OLD_NETWORK, 4}}) {
    SCOPED_TRACE(c.kind);
    cp().set_version(c.version);
    nc1().set_value(SAVED);
    const fs::path path = file("saved");
    ASSERT_EQ(save(c.kind, path), 0);
    // The kind detected from the written bytes must match the store that wrote them.
    EXPECT_EQ(kind_of(path), c.kind);
    ASSERT_EQ(load(c.kind, path), 0);
    EXPECT_EQ(get_decode_error(), 0);
    EXPECT_EQ(nc1().get_value(), SAVED);
    // A read gives back the version that the file was written at.
    EXPECT_EQ(cp().codeplug_version(), c.version);
  }
}

TEST_F(FileStores, FileBytes) {
  // The network body starts with four fixed bytes right after the header. Its length is the size
  // that get_size(1) reports for the codeplug.
  ASSERT_EQ(save(FILE_KIND_NETWORK, file("a.net")), 0);
  const BYTES net = contents(file("a.net"));
  ASSERT_GE(net.size(), FILE_HEADER_SIZE + 4);
  EXPECT_EQ(BYTES(net.begin() + FILE_HEADER_SIZE, net.begin() + FILE_HEADER_SIZE + 4),
            (BYTES{0x09, 0x80, 0x00, 0x0B}));
  EXPECT_EQ(net.size(), FILE_HEADER_SIZE + static_cast<std::size_t>(cp().get_size(1)));

  cp().set_version(4);
  // The old network format has no FILE_HEADER: the file is exactly 69 bytes, and its last byte is
  // the range checksum of bytes 9 to 67 (subspan(9, 59)).
  ASSERT_EQ(save(FILE_KIND_OLD_NETWORK, file("a.old")), 0);
  const BYTES old = contents(file("a.old"));
  ASSERT_EQ(old.size(), 69u);
  EXPECT_EQ(old[8], 0x3C);
  EXPECT_EQ(old[11], 0x00);
  EXPECT_EQ(old[68], range_checksum(std::span(old).subspan(9, 59)));
}

TEST_F(FileStores, NewerFilesAreRefusedByTheDealerOnly) {
  struct CASE {
    const EDITION* edition;
    int result;
    long value;
  };
  ASSERT_EQ(save(FILE_KIND_NETWORK, file("a.net")), 0);
  BYTES newer = contents(file("a.net"));
  // One header byte is changed in place; the loop then shows that only the dealer edition refuses
  // the file.
  newer[223] = '8';
  put(file("a.net"), newer);
  for (const CASE c : {CASE{&dealer_edition(), 1, LOADED}, CASE{&network_edition(), 0, SAVED}}) {
    set_edition(*c.edition);
    last_error.set(0, 0);
    // The dealer refuses with 1 and error 1/39 and keeps LOADED. The network edition accepts the
    // file and takes SAVED.
    EXPECT_EQ(load(FILE_KIND_NETWORK, file("a.net")), c.result);
    EXPECT_EQ(nc1().get_value(), c.value);
    if (c.result != 0) {
      EXPECT_EQ(last_error.category, 1);
      EXPECT_EQ(last_error.code, 39);
    }
    // Restores version 7 before the next edition is tried.
    cp().set_version(7);
  }
}

// The network planner edits a personality at the version its file was written
// in; the dealer's codeplug keeps its own version.
TEST_F(FileStores, PersonalityImportKeepsTheFileVersionInTheNetworkEditionOnly) {
  struct CASE {
    const EDITION* edition;
    int file_version;
    int codeplug_version;
    int kind;
    int after;
  };
  // The network edition always ends at the file's version (5 into 7 gives 5, 7 into 5 gives 7, 7
  // into 6 gives 7). The dealer edition keeps the codeplug's own version.
  const CASE cases[] = {
      {&dealer_edition(), 5, 7, TRUNKED_KIND, 7},
      {&network_edition(), 5, 7, TRUNKED_KIND, 5},
      {&network_edition(), 7, 5, TRUNKED_KIND, 7},
      {&dealer_edition(), 7, 7, CONVENTIONAL_KIND, 7},
      {&network_edition(), 7, 6, CONVENTIONAL_KIND, 7},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(std::to_string(c.file_version) + " into " + std::to_string(c.codeplug_version) +
                 (c.edition == &network_edition() ? " network" : " dealer"));
    set_edition(*c.edition);
    cp().clear_personalities();
    cp().set_version(c.file_version);
    cp().add_trunked_personality(0);
    cp().add_conventional_personality(0);
    // Index 1 is the trunked personality and index 2 the conventional one, in the order they were
    // added above.
    cp().select_personality(c.kind == CONVENTIONAL_KIND ? 2 : 1);
    nc1().set_value(SAVED);
    ASSERT_EQ(save(FILE_KIND_PERSONALITY, file("a.per")), 0);
    // The version is changed after saving, so the load has to decide between the file's version
    // and the codeplug's.
    cp().set_version(c.codeplug_version);
    ASSERT_EQ(load(FILE_KIND_PERSONALITY, file("a.per")), 0);
    EXPECT_EQ(cp().codeplug_version(), c.after);
    EXPECT_EQ(cp().current_kind, c.kind);
    // NC1 is read through the trunked item, so only trunked files are checked for its value.
    if (c.kind == TRUNKED_KIND) {
      EXPECT_EQ(nc1().get_value(), SAVED);
    }
  }
}

TEST_F(FileStores, DamagedFilesFailAndLeaveTheCodeplugAsItWas) {
  ASSERT_EQ(save(FILE_KIND_NETWORK, file("a.net")), 0);
  ASSERT_EQ(save(FILE_KIND_RADIO_IMAGE, file("a.rad")), 0);
  const BYTES net = contents(file("a.net"));
  const BYTES rad = contents(file("a.rad"));
  // The old network store is used here only at version 4.
  cp().set_version(4);
  ASSERT_EQ(save(FILE_KIND_OLD_NETWORK, file("a.old")), 0);
  const BYTES old = contents(file("a.old"));
  // The loaded codeplug differs from every file: a second personality.
  cp().add_conventional_personality(0);
  cp().select_personality(1);

  // Flips the lowest bit of one byte, which is enough to break a checksum.
  auto flipped = [](BYTES b, std::size_t at) {
    b.at(at) ^= 0x01;
    return b;
  };
  struct CASE {
    const char* name;
    int kind;
    BYTES bytes;
    int category;
    int code;
  };
  // Cases with category 0 leave last_error unset and must raise the decode flag instead. The
  // 69-byte old file cut at 40 bytes, for example, fails with 1/3.
  const std::vector<CASE> cases = {
      {"network file cut inside its header", FILE_KIND_NETWORK, BYTES(net.begin(), net.begin() + 100), 1, 3},
      {"old network file cut short", FILE_KIND_OLD_NETWORK, BYTES(old.begin(), old.begin() + 40), 1, 3},
      {"old network header checksum", FILE_KIND_OLD_NETWORK, flipped(old, 4), 6, 34},
      {"old network body checksum", FILE_KIND_OLD_NETWORK, flipped(old, 20), 6, 34},
      {"radio image file read as an old network file", FILE_KIND_OLD_NETWORK, rad, 6, 34},
      {"radio image cut in its external part", FILE_KIND_RADIO_IMAGE,
       BYTES(rad.begin(), rad.begin() + FILE_HEADER_SIZE + EXTERNAL_PART_AT + 40), 0, 0},
      {"network file read as an old personality file", FILE_KIND_OLD_PERSONALITY, net, 0, 0},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    // Old network loads run at version 4, matching how that file was saved.
    cp().set_version(c.kind == FILE_KIND_OLD_NETWORK ? 4 : 7);
    put(file("damaged"), c.bytes);
    last_error.set(0, 0);
    clear_decode_error();
    nc1().set_value(LOADED);
    // The encoding is taken with LOADED set, so a load that wrote any field would change it.
    const BYTES before = image();
    EXPECT_NE(load(c.kind, file("damaged")), 0);
    EXPECT_EQ(nc1().get_value(), LOADED);
    // The added conventional personality must survive: two personalities before the load, two
    // after.
    EXPECT_EQ(cp().personality_count(), 2);
    // The decode flag is put aside while image() runs, so both encodings are made with the flag
    // clear; it is then restored for the check below.
    const int flag = get_decode_error();
    clear_decode_error();
    EXPECT_EQ(image(), before);
    if (flag != 0) set_decode_error();
    if (c.category != 0) {
      EXPECT_EQ(last_error.category, c.category);
      EXPECT_EQ(last_error.code, c.code);
    } else {
      EXPECT_NE(get_decode_error(), 0);
    }
    clear_decode_error();
  }
}

// From version 7 the header flag follows the personality kind (0 trunked, 1 conventional). A
// version-6 file loads as trunked even when its flag is forced to 1.
TEST_F(FileStores, PersonalityFileKindFollowsFlagFromVersion7) {
  struct CASE {
    int version;
    int saved_kind;
    bool flag_forced;  // the flag byte set to 1 after saving
    int flag;
    int loaded_kind;
  };
  const CASE cases[] = {
      {7, TRUNKED_KIND, false, 0, TRUNKED_KIND},
      {7, CONVENTIONAL_KIND, false, 1, CONVENTIONAL_KIND},
      {6, TRUNKED_KIND, true, 1, TRUNKED_KIND},  // a version-6 file is always trunked
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.version * 10 + c.saved_kind);
    cp().clear_personalities();
    cp().set_version(c.version);
    cp().add_trunked_personality(0);
    cp().add_conventional_personality(0);
    cp().select_personality(c.saved_kind == CONVENTIONAL_KIND ? 2 : 1);
    ASSERT_EQ(cp().current_kind, c.saved_kind);
    nc1().set_value(SAVED);
    ASSERT_EQ(save(FILE_KIND_PERSONALITY, file("a.per")), 0);
    FILE_HEADER header;
    BYTES bytes = contents(file("a.per"));
    // Copies only the header out of the saved file, so its flag can be read and, when forced,
    // patched back.
    std::copy_n(bytes.begin(), FILE_HEADER_SIZE, header.bytes.begin());
    if (c.flag_forced) {
      header.set_flag(1);
      // The patched header overwrites the first FILE_HEADER_SIZE bytes; the body stays as saved.
      std::copy(header.bytes.begin(), header.bytes.end(), bytes.begin());
      put(file("a.per"), bytes);
    }
    EXPECT_EQ(header.flag(), c.flag);
    // Selects the other personality, so the load itself must set current_kind.
    cp().select_personality(c.saved_kind == CONVENTIONAL_KIND ? 1 : 2);
    ASSERT_EQ(load(FILE_KIND_PERSONALITY, file("a.per")), 0);
    EXPECT_EQ(cp().current_kind, c.loaded_kind);
  }
}

TEST_F(FileStores, OldNetworkFileIntoAnEmptyListAddsATrunkedPersonality) {
  cp().set_version(4);
  ASSERT_EQ(save(FILE_KIND_OLD_NETWORK, file("a.old")), 0);
  // With no personalities left, the load has nowhere to put the file's values unless it adds one.
  cp().clear_personalities();
  cp().set_version(7);
  ASSERT_EQ(load(FILE_KIND_OLD_NETWORK, file("a.old")), 0);
  EXPECT_EQ(cp().personality_count(), 1);
  EXPECT_EQ(cp().current_kind, TRUNKED_KIND);
  EXPECT_EQ(nc1().get_value(), SAVED);
  EXPECT_EQ(cp().codeplug_version(), 4);  // the version stays 4 after an old network file
}

}  // namespace
}  // namespace file_stores_test
