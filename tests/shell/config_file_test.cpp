// The settings file qpa.cfg: its exact bytes, files that cannot be written or
// are damaged, and the checking of a typed data folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "shell/config_file.h"
#include "support/ordinary_user.h"

namespace config_file_test {
namespace {

namespace fs = std::filesystem;
using BYTES = std::vector<std::uint8_t>;

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty vector, so a
// missing file fails the comparison instead of stopping the test.
BYTES read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return BYTES(std::istreambuf_iterator<char>(in), {});
}

// Truncates before writing, so a shorter record leaves none of the file's earlier bytes behind.
void write_bytes(const fs::path& path, const BYTES& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// A record laid out by hand, zeros wherever no text is.
BYTES record_bytes(std::uint32_t port, const std::string& code, const std::string& folder,
                   const std::string& header = "QPA CONFIG FILE - QPA.CFG") {
  // The record is 300 bytes. The header starts at 0, the COM index fills bytes 32 to 35, the
  // language code starts at 36, and the data folder runs from 39 to the end. That leaves the
  // folder 261 bytes, which is 260 characters and a NUL.
  BYTES bytes(300, 0);
  std::copy(header.begin(), header.end(), bytes.begin());
  // Stores the COM index least significant byte first. Port 3 gives 03 00 00 00, and -1 read back
  // as the 32-bit 0xFFFFFFFF gives four 0xFF bytes.
  for (int i = 0; i < 4; ++i) bytes[32 + i] = static_cast<std::uint8_t>(port >> (8 * i));
  std::copy(code.begin(), code.end(), bytes.begin() + 36);
  std::copy(folder.begin(), folder.end(), bytes.begin() + 39);
  return bytes;
}

// The three settings as the getters give them.
struct SETTINGS {
  // Starts at -1, so a getter that leaves the port unset shows up as a mismatch against any real
  // index.
  int port = -1;
  std::string code, path;
  // The defaulted comparison lets one EXPECT_EQ check all three settings, and PrintTo below makes
  // gtest print them readably when they differ.
  bool operator==(const SETTINGS&) const = default;
};
void PrintTo(const SETTINGS& s, std::ostream* os) {
  *os << "COM index " << s.port << ", \"" << s.code << "\", \"" << s.path << '"';
}

// Each getter must report success with 1. The values it hands back are gathered so one comparison
// covers them.
SETTINGS settings_of(const C_CONFIG_FILE& file) {
  SETTINGS s;
  EXPECT_EQ(file.get_com_port(s.port), 1);
  EXPECT_EQ(file.get_language(s.code), 1);
  EXPECT_EQ(file.get_data_path(s.path), 1);
  return s;
}

// A file that cannot be written takes no setting.
void expect_setters_refuse(C_CONFIG_FILE& file) {
  // Even values the later tests accept must be refused, and each setter must answer 0.
  EXPECT_FALSE(file.writable());
  EXPECT_EQ(file.set_com_port(0), 0);
  EXPECT_EQ(file.set_language("de"), 0);
  EXPECT_EQ(file.set_data_path("/tmp"), 0);
}

// Each test gets its own folder and the path of qpa.cfg inside it.
class ConfigFile : public ::testing::Test {
 protected:
  const ordinary_user::FOLDER folder{"config"};
  const fs::path file = folder / "qpa.cfg";
};

TEST_F(ConfigFile, AFirstRunCreatesTheFileWithTheDefaults) {
  {
    C_CONFIG_FILE settings(folder);
    EXPECT_TRUE(settings.writable());
    // Created at once, before anything is set.
    EXPECT_EQ(read_bytes(file), record_bytes(1, "en", folder.string()));
    // Defaults are COM index 1, language "en" and the program folder as the data folder.
    EXPECT_EQ(settings_of(settings), (SETTINGS{1, "en", folder.string()}));
  }
  // Closing a file that was never changed leaves the bytes written at creation.
  EXPECT_EQ(read_bytes(file), record_bytes(1, "en", folder.string()));
}

// What is set is written on close, case kept; a shorter text leaves zeros
// where the longer one was.
TEST_F(ConfigFile, SetValuesAreWrittenBackWhole) {
  {
    C_CONFIG_FILE settings(folder);
    // A long folder is stored first so that the shorter one set later must clear its tail.
    // record_bytes zero-fills, so the byte comparison checks those zeros.
    EXPECT_EQ(settings.set_data_path("/Service/Radio Data/Long Name"), 1);
  }
  {
    C_CONFIG_FILE settings(folder);
    EXPECT_EQ(settings.set_com_port(3), 1);
    EXPECT_EQ(settings.set_language("De"), 1);
    EXPECT_EQ(settings.set_data_path("/Data"), 1);
  }
  EXPECT_EQ(read_bytes(file), record_bytes(3, "De", "/Data"));
  // A fresh object reads the stored record back, which checks the round trip.
  EXPECT_EQ(settings_of(C_CONFIG_FILE(folder)), (SETTINGS{3, "De", "/Data"}));
}

TEST_F(ConfigFile, ValuesThatCannotBeStoredAreRefused) {
  C_CONFIG_FILE settings(folder);
  // Indexes 0 to 3 are accepted here, so 4 and -1 both fall outside.
  EXPECT_EQ(settings.set_com_port(4), 0);
  EXPECT_EQ(settings.set_com_port(-1), 0);
  // A code must be exactly two letters, so a three-letter code and one with a digit are both
  // refused.
  EXPECT_EQ(settings.set_language("eng"), 0);
  EXPECT_EQ(settings.set_language("e1"), 0);
  // "/" with 260 x's is 261 characters, one more than the field holds, so it is refused. With 259
  // x's it is 260 characters and fits.
  EXPECT_EQ(settings.set_data_path("/" + std::string(260, 'x')), 0);
  EXPECT_EQ(settings.set_data_path("/" + std::string(259, 'x')), 1);
  // Refused values leave the defaults in place.
  EXPECT_EQ(settings_of(settings), (SETTINGS{1, "en", "/" + std::string(259, 'x')}));
}

TEST_F(ConfigFile, AReadOnlyFileIsReadAndKept) {
  const BYTES stored = record_bytes(2, "fr", "/srv/radios", "SOME OTHER HEADER");
  write_bytes(file, stored);
  // Every write bit is removed. Permission bits alone do not stop a superuser, so the checks go
  // through ordinary_user::run_checks.
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const auto checks = [&] {
    C_CONFIG_FILE settings(folder);
    EXPECT_EQ(settings_of(settings), (SETTINGS{2, "fr", "/srv/radios"}));
    expect_setters_refuse(settings);
  };
  EXPECT_TRUE(ordinary_user::run_checks(folder, checks));
  // Even the foreign header survives, because a file that cannot be written is never rewritten.
  EXPECT_EQ(read_bytes(file), stored);
}

// Where no file can be written the defaults serve the run, and every setter
// says that nothing can be stored.
TEST_F(ConfigFile, WithoutAWritableFileTheDefaultsServeAndSettersRefuse) {
  // program_folder makes the case's program folder inside the test folder and returns it.
  // needs_user marks the case that rests on permission bits.
  struct CASE {
    const char* what;
    std::function<fs::path(const fs::path&)> program_folder;
    bool needs_user = false;
  };
  const CASE cases[] = {
      {"program folder missing", [](const fs::path& f) { return f / "gone"; }},
      {"qpa.cfg is a folder",
       [](const fs::path& f) {
         // A folder named qpa.cfg takes the file's place, so no file can be created there.
         fs::create_directory(f / "qpa.cfg");
         return f;
       }},
      {"program folder read-only",
       [](const fs::path& f) {
         const fs::path ro = f / "read-only";
         fs::create_directory(ro);
         // With read and execute but no write, the folder can be listed but nothing can be created
         // in it.
         fs::permissions(ro, fs::perms::owner_read | fs::perms::owner_exec);
         return ro;
       },
       true},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path program = c.program_folder(folder);
    const auto check = [&] {
      C_CONFIG_FILE settings(program);
      // The data folder default is the program folder even when that folder does not exist.
      EXPECT_EQ(settings_of(settings), (SETTINGS{1, "en", program.string()}));
      expect_setters_refuse(settings);
    };
    if (c.needs_user)
      EXPECT_TRUE(ordinary_user::run_checks(folder, check));
    else
      check();
    // No case may leave a settings file behind. For the missing folder the path simply does not
    // exist.
    EXPECT_FALSE(fs::is_regular_file(program / "qpa.cfg"));
  }
}

// Whatever the file holds, each field is taken only when it is whole and
// sound; the others keep their defaults and the repairs say which message is due.
TEST(ConfigRecord, DamagedOrShortRecordsGiveDefaultsForWhatIsUnsound) {
  // A sound record that each case alters or cuts.
  const BYTES good = record_bytes(3, "de", "/srv/data");
  // Returns a copy of the sound record with the given bytes laid over it from offset at. For
  // example, with(32, {4, 0, 0, 0}) sets the COM index to 4.
  auto with = [&good](std::size_t at, const BYTES& bytes) {
    BYTES out = good;
    std::copy(bytes.begin(), bytes.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
    return out;
  };
  BYTES longer = good;
  // One hundred 0xEE bytes past the record must be ignored.
  longer.resize(400, 0xEE);
  struct CASE {
    const char* what;
    BYTES bytes;
    int port;
    std::string code, path;
    bool language_repaired, settings_repaired;
  };
  // A code or folder missing because the record is cut counts as a settings repair. An unsound
  // code that is present counts as a language repair. For example, cutting at 36 keeps port 3 but
  // gives "en" with only settings_repaired set.
  const CASE cases[] = {
      {"sound", good, 3, "de", "/srv/data", false, false},
      {"longer than a record", longer, 3, "de", "/srv/data", false, false},
      {"upper-case code", with(36, {'F', 'R', 0}), 3, "FR", "/srv/data", false, false},
      {"empty", {}, 1, "en", "", false, true},
      {"cut in the header", BYTES(good.begin(), good.begin() + 20), 1, "en", "", false, true},
      {"cut after the COM index", BYTES(good.begin(), good.begin() + 36), 3, "en", "", false, true},
      {"cut in the data folder", BYTES(good.begin(), good.begin() + 100), 3, "de", "", false, true},
      {"one byte short", BYTES(good.begin(), good.end() - 1), 3, "de", "", false, true},
      {"COM index 4", with(32, {4, 0, 0, 0}), 1, "de", "/srv/data", false, true},
      {"COM index -1", with(32, {0xFF, 0xFF, 0xFF, 0xFF}), 1, "de", "/srv/data", false, true},
      {"one-letter code", with(36, {'d', 0, 0}), 3, "en", "/srv/data", true, false},
      {"empty code", with(36, {0, 0, 0}), 3, "en", "/srv/data", true, false},
      {"code with a digit", with(36, {'d', '1', 0}), 3, "en", "/srv/data", true, false},
      {"code without its NUL", with(36, {'d', 'e', 'u'}), 3, "en", "/srv/data", true, false},
      {"data folder without its NUL", with(39, BYTES(261, 'x')), 3, "de", "", false, true},
      {"relative data folder", with(39, {'d', 'a', 't', 'a', 0}), 3, "de", "", false, true},
      {"all 0xFF", BYTES(300, 0xFF), 1, "en", "", true, true},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    CONFIG_RECORD record;
    // The decoder fills the record field by field and returns which repairs were made.
    const CONFIG_REPAIRS repairs = decode_config_record(c.bytes, record);
    EXPECT_EQ(record.com_port, c.port);
    EXPECT_EQ(record.language, c.code);
    EXPECT_EQ(record.data_path, c.path);
    EXPECT_EQ(repairs.language, c.language_repaired);
    EXPECT_EQ(repairs.settings, c.settings_repaired);
    // The header is always the standard text, whatever the input held, including an empty record.
    EXPECT_EQ(record.header, "QPA CONFIG FILE - QPA.CFG");
  }
}

// A damaged file is read as far as it is sound and written back whole.
TEST_F(ConfigFile, AShortFileIsCompletedOnClose) {
  const BYTES good = record_bytes(0, "xx", "/srv/data");
  // The first 38 bytes hold the header, the COM index 0 and "xx" without its NUL, so the code and
  // the folder are both incomplete.
  write_bytes(file, BYTES(good.begin(), good.begin() + 38));
  {
    C_CONFIG_FILE settings(folder);
    EXPECT_TRUE(settings.repairs().settings);
    EXPECT_FALSE(settings.repairs().language);
  }
  // The port read is kept. The code and folder are replaced by defaults, and all 300 bytes are
  // written on close.
  EXPECT_EQ(read_bytes(file), record_bytes(0, "en", folder.string()));
}

// A record that names no data folder uses the program folder, and so does one
// made in a program folder too long for the field.
TEST_F(ConfigFile, AnEmptyDataFolderMeansTheProgramFolder) {
  write_bytes(file, record_bytes(1, "en", ""));
  {
    C_CONFIG_FILE settings(folder);
    // An empty stored folder reads as the program folder and is not counted as damage.
    EXPECT_EQ(settings_of(settings).path, folder.string());
    EXPECT_FALSE(settings.repairs().settings);
  }
  // The empty field is kept as it is rather than filled in.
  EXPECT_EQ(read_bytes(file), record_bytes(1, "en", ""));

  fs::path deep = folder;
  while (deep.string().size() <= 260) deep /= std::string(60, 'd');
  fs::create_directories(deep);
  EXPECT_EQ(settings_of(C_CONFIG_FILE(deep)).path, deep.string());
  // The deep folder does not fit the field, so the new record stores an empty folder. The getter
  // still gives the deep path.
  EXPECT_EQ(read_bytes(deep / "qpa.cfg"), record_bytes(1, "en", ""));
}

TEST_F(ConfigFile, ValidateDataPath) {
  fs::create_directory(folder / "data");
  write_bytes(folder / "plain", {1});
  const std::string base = folder.string();
  // Folder names at the longest path that fits, and one character over it.
  const std::string longest = base + "/" + std::string(DATA_PATH_MAX - base.size() - 1, 'L');
  const std::string too_long = longest + "L";
  struct CASE {
    std::string typed;
    int result;
    std::string cleaned;  // what path holds afterwards
    bool exists_after;
  };
  // Relative paths, blanks, tabs, two missing levels and paths through a file are refused. An
  // existing folder is accepted, "." parts and a trailing slash are removed, and a missing last
  // level is created.
  const CASE cases[] = {
      {"", 0, "", false},
      {"data", 0, "data", false},
      {"./data", 0, "./data", false},
      {base + "/new folder", 0, base + "/new folder", false},
      {base + "/new\tfolder", 0, base + "/new\tfolder", false},
      {base + "/data", 1, base + "/data", true},
      {base + "/./data/", 1, base + "/data", true},
      {base + "/Data", 1, base + "/Data", true},  // created: case is kept
      {base + "/data/new", 1, base + "/data/new", true},
      {base + "/missing/new", 0, base + "/missing/new", false},
      {base + "/plain", 0, base + "/plain", true},
      {base + "/plain/new", 0, base + "/plain/new", false},
      {longest, 1, longest, true},
      {too_long, 0, too_long, false},
      {"/", 1, "/", true},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.typed);
    std::string path = c.typed;
    // The path is passed by reference. It is rewritten in place to its cleaned form and then
    // checked for what it holds.
    EXPECT_EQ(validate_data_path(path), c.result);
    EXPECT_EQ(path, c.cleaned);
    std::error_code ec;
    // Existence is checked only for absolute results, since a relative one would depend on the
    // working directory. The error_code overload keeps a failing check from throwing.
    if (fs::path(c.cleaned).is_absolute()) {
      EXPECT_EQ(fs::exists(c.cleaned, ec), c.exists_after);
    }
  }
}

}  // namespace
}  // namespace config_file_test
