// The file corpus under tests/data/files: a file of every kind, most written
// by the model's own stores, the old personality file and a version-5 radio
// image file put together by hand. Each is of a known model, as a radio's
// data is, but for no-model-number.rad, whose radio-wide part fails through
// its empty model number. FileCorpus.FilesAreCurrent makes them
// again and, with QPA_WRITE_CORPUS set, writes them and the seeds of the
// file and image fuzz targets. One suite runs over every file found there,
// with the store its kind calls for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "codeplug/cp_table.h"
#include "codeplug/field_def.h"
#include "codeplug/field_ids.h"
#include "codeplug/file_header.h"
#include "codeplug/file_stores.h"
#include "codeplug/model_table.h"
#include "section_images.h"
#include "services/c_error.h"
#include "support/test_paths.h"

namespace file_corpus_test {
namespace {

namespace fs = std::filesystem;
using section_images::BYTES;
using section_images::encode;

const fs::path DATA = fs::path(QPA_TEST_DATA_DIR);
const fs::path FILES = DATA / "files";
const fs::path SEEDS = DATA / "../../fuzz/corpus";

// The fuzz target that reads each kind.
const std::map<int, std::string> FUZZ_TARGET_OF_KIND = {
    {FILE_KIND_NETWORK, "fuzz_network_file"},
    {FILE_KIND_PERSONALITY, "fuzz_personality_file"},
    {FILE_KIND_RADIO_IMAGE, "fuzz_radio_file"},
    {FILE_KIND_OLD_NETWORK, "fuzz_old_network_file"},
    {FILE_KIND_OLD_PERSONALITY, "fuzz_old_personality_file"},
};

C_CODEPLUG& cp() { return current_codeplug(); }

BYTES read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return BYTES(std::istreambuf_iterator<char>(in), {});
}

void write_bytes(const fs::path& path, const BYTES& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

int kind_of(const BYTES& file) {
  C_FILE_STREAM stream(file);
  return get_file_kind(stream);
}

// A codeplug made afresh at version 7 for this model (by default the first
// the model table knows): personalities of these kinds, each with values of
// its own, the first one current.
void make_codeplug(C_CODEPLUG& codeplug, std::initializer_list<int> kinds,
                   std::string_view model = model_by_index(0)->model_number) {
  C_CODEPLUG fresh;
  codeplug.set_version(7);
  codeplug.assign(fresh);
  codeplug.internal.model_number().set_string(model);
  codeplug.external.model_number().set_string(model);
  codeplug.internal.serial_number().set_string("321CBA7654");
  codeplug.external.serial_number().set_string("321CBA7654");
  int index = 0;
  for (const int kind : kinds) {
    kind == CONVENTIONAL_KIND ? codeplug.add_conventional_personality(0)
                              : codeplug.add_trunked_personality(0);
    codeplug.select_personality(++index);
    if (kind == CONVENTIONAL_KIND) {
      for (int row = 0; row < index; ++row) codeplug.conventional_copy.table().add_row();
    } else {
      codeplug.trunked_item(F_NC1_CONTINUOUS)->set_value(10 + index);
      codeplug.trunked_table(F_NETWORK_PROGRAMMER_DATA)->add_row();
    }
  }
  if (index > 0) codeplug.select_personality(1);
}

// A model codeplug saved in the format of `kind` at `version`. It is made
// apart from current_codeplug, whose items that assignments skip hold what
// earlier tests left there; current_codeplug only gives the program's
// version and the kind of personality the personality writer's flag tells.
BYTES made(std::initializer_list<int> kinds, int kind, const char* description,
           int version = 7, std::string_view model_number = model_by_index(0)->model_number) {
  C_CODEPLUG model;
  make_codeplug(model, kinds, model_number);
  model.set_version(version);
  cp().assign(model);
  cp().set_version(version);
  C_FILE_STREAM stream(BYTES{});
  EXPECT_EQ(write_file_of_kind(kind, stream, model, description), 0);
  cp().set_version(7);
  return stream.bytes();
}

// A header made at `version`, then `body`.
BYTES long_file(int kind, int version, const char* description, const BYTES& body) {
  cp().set_version(version);
  FILE_HEADER header;
  make_file_header(header, kind, description);
  cp().set_version(7);
  BYTES file(header.bytes.begin(), header.bytes.end());
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

// An old personality file: a short header with the image's length, then the image.
BYTES old_personality_file(const BYTES& image) {
  SHORT_HEADER header;
  make_short_header(header, static_cast<long>(image.size()));
  BYTES file(header.bytes.begin(), header.bytes.end());
  file.insert(file.end(), image.begin(), image.end());
  return file;
}

// The version-5 image of the codeplug corpus, whose external part is at 512.
BYTES version_5_image() { return read_bytes(DATA / "codeplugs" / "v5-valid-both-kinds.img"); }

std::map<std::string, BYTES> corpus_files() {
  const int T = TRUNKED_KIND;
  const int C = CONVENTIONAL_KIND;
  std::map<std::string, BYTES> files = {
      {"network.net", made({T}, FILE_KIND_NETWORK, "A network")},
      {"trunked.per", made({T, C}, FILE_KIND_PERSONALITY, "A trunked personality")},
      {"conventional.per", made({C}, FILE_KIND_PERSONALITY, "A conventional personality")},
      {"one-trunked.rad", made({T}, FILE_KIND_RADIO_IMAGE, "One trunked personality")},
      {"no-model-number.rad", made({T}, FILE_KIND_RADIO_IMAGE, "No model number", 7, "")},
      {"several.rad", made({T, C, T, C}, FILE_KIND_RADIO_IMAGE, "Four personalities")},
      {"old-network.bin", made({T}, FILE_KIND_OLD_NETWORK, "", 4)},
      {"v5-both-kinds.rad", long_file(FILE_KIND_RADIO_IMAGE, 5, "Version 5", version_5_image())},
  };
  C_CODEPLUG model;
  make_codeplug(model, {T, C});
  files["old-personality.bin"] = old_personality_file(encode(model));
  return files;
}

class FILE_CORPUS_TEST : public section_images::SECTION_TEST {
 protected:
  void SetUp() override {
    SECTION_TEST::SetUp();
    install_codeplug_hooks();
    set_file_time_source([] { return std::int64_t{0}; });
  }
  void TearDown() override {
    C_CODEPLUG fresh;
    cp().set_version(7);
    cp().assign(fresh);
    backup_codeplug().assign(fresh);
    set_file_time_source(nullptr);
    set_codeplug_version_source(nullptr);
    set_field_item_resolver(nullptr);
    SECTION_TEST::TearDown();
  }
};

using FileCorpus = FILE_CORPUS_TEST;

TEST_F(FileCorpus, FilesAreCurrent) {
  const bool write = std::getenv("QPA_WRITE_CORPUS") != nullptr;
  for (const auto& [name, bytes] : corpus_files()) {
    SCOPED_TRACE(name);
    if (write) {
      write_bytes(FILES / name, bytes);
      write_bytes(SEEDS / FUZZ_TARGET_OF_KIND.at(kind_of(bytes)) / name, bytes);
    }
    EXPECT_EQ(read_bytes(FILES / name), bytes);
  }
  if (!write) return;
  // The image target reads the version from the first byte.
  for (const auto& entry : fs::directory_iterator(DATA / "codeplugs")) {
    if (entry.path().extension() != ".img") continue;
    const std::string name = entry.path().filename().string();
    BYTES seed{static_cast<std::uint8_t>(name[1] - '0')};
    const BYTES image = read_bytes(entry.path());
    seed.insert(seed.end(), image.begin(), image.end());
    write_bytes(SEEDS / "fuzz_image" / entry.path().stem(), seed);
  }
}

// A radio image file headed "5l" holds its external part at 512; read, the
// codeplug is version 7 and each trunked personality keeps the network
// identity of its old record as row 0 of its network programmer data.
TEST_F(FileCorpus, AVersion5RadioFileIsReadAt512AndKeepsItsNetworkIdentity) {
  const BYTES file = read_bytes(FILES / "v5-both-kinds.rad");
  auto read = [](const BYTES& bytes) {
    make_codeplug(cp(), {});
    backup_codeplug().assign(cp());
    clear_decode_error();
    C_FILE_STREAM stream(bytes);
    return C_DSIF_RAD(stream).read(&cp());
  };
  ASSERT_EQ(read(file), 0);
  EXPECT_EQ(get_decode_error(), 0);
  EXPECT_EQ(cp().codeplug_version(), 7);
  ASSERT_EQ(cp().personality_count(), 2);  // the trunked one and the old conventional data
  auto* entry = dynamic_cast<C_CP_TRUNKED_PERS*>(cp().personality(1));
  ASSERT_NE(entry, nullptr);
  const long identity[] = {1, 2, 3, 4};  // type, operator, length of area, length of zone
  for (C_CP_TRUNKED_PERS* personality : {entry, &cp().trunked_copy}) {
    C_CP_TABLE& data = personality->network.data.table();
    ASSERT_EQ(data.get_row_count(), 1);
    for (int col = 0; col < 4; ++col) EXPECT_EQ(data.get_cell_value(0, col), identity[col]) << col;
  }

  // Headed "7l", the same body is looked for at 640, where there is none.
  BYTES headed_7 = file;
  headed_7[223] = '7';
  EXPECT_NE(read(headed_7), 0);
  EXPECT_NE(get_decode_error(), 0);
}

// Restoring from backup_codeplug cannot put back items that copies skip,
// such as the spare bytes at the end of the internal root: a damaged file
// must not reach them at all.
TEST_F(FileCorpus, ADamagedFileLeavesEvenWhatCopiesSkip) {
  BYTES file = read_bytes(FILES / "several.rad");
  const std::size_t root = FILE_HEADER_SIZE;
  file.at(root + 68) = 0x5A;
  section_images::reseal(file, root, 75, false);
  file.at(root + EXTERNAL_PART_AT + 1) ^= 0x01;

  make_codeplug(cp(), {TRUNKED_KIND});
  backup_codeplug().assign(cp());
  const BYTES before = encode(cp());
  C_FILE_STREAM stream(file);
  EXPECT_NE(C_DSIF_RAD(stream).read(&cp()), 0);
  EXPECT_NE(get_decode_error(), 0);
  clear_decode_error();
  EXPECT_EQ(encode(cp()), before);
}

// Every file of the corpus, by name.
std::vector<std::string> file_names() {
  std::vector<std::string> names;
  if (fs::is_directory(FILES))
    for (const auto& entry : fs::directory_iterator(FILES))
      if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The value the loaded codeplug holds and no file carries.
constexpr long LOADED = 3;

class CodeplugFile : public FILE_CORPUS_TEST, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    FILE_CORPUS_TEST::SetUp();
    file = read_bytes(FILES / GetParam());
    ASSERT_FALSE(file.empty());
    kind = kind_of(file);
    ASSERT_LT(kind, FILE_KIND_UNKNOWN);
  }

  // The codeplug a file is read into, as after a load: a trunked and a
  // conventional personality, the trunked one current, backed up.
  static void load_codeplug() {
    make_codeplug(cp(), {TRUNKED_KIND, CONVENTIONAL_KIND});
    cp().trunked_item(F_NC1_CONTINUOUS)->set_value(LOADED);
    backup_codeplug().assign(cp());
    clear_decode_error();
    last_error.set(0, 0);
  }
  // The loaded codeplug with `bytes` read into it by the store for `as`.
  static int load(const BYTES& bytes, int as) {
    load_codeplug();
    C_FILE_STREAM stream(bytes);
    return read_file_of_kind(as, stream, cp());
  }
  std::string description() const {
    C_FILE_STREAM stream(file);
    std::string text;
    EXPECT_EQ(get_file_description(stream, text), 0);
    return text;
  }
  // A radio image file at the program's version and the old network file are
  // the codeplug whole: the model writes them back byte for byte.
  bool written_back_whole() const {
    C_FILE_STREAM stream(file);
    HEADER_VALUES values;
    if (kind == FILE_KIND_RADIO_IMAGE)
      return read_header_values(stream, values) && values.version() == 7;
    return kind == FILE_KIND_OLD_NETWORK;
  }
  // Reading `bytes` with the store for `as` fails with a reason and leaves
  // the loaded codeplug as it was.
  void expect_refused(const BYTES& bytes, int as) {
    load_codeplug();
    const BYTES before = encode(cp());
    C_FILE_STREAM stream(bytes);
    EXPECT_NE(read_file_of_kind(as, stream, cp()), 0);
    EXPECT_TRUE(last_error.category != 0 || get_decode_error() != 0);
    clear_decode_error();
    EXPECT_EQ(cp().codeplug_version(), 7);
    EXPECT_EQ(encode(cp()), before);
  }

  BYTES file;
  int kind = FILE_KIND_UNKNOWN;
};

TEST_P(CodeplugFile, ReadsWritesBackAndReadsTheSame) {
  ASSERT_EQ(load(file, kind), 0);
  EXPECT_EQ(get_decode_error(), 0);
  const BYTES read_once = encode(cp());
  if (!file_kind_has_writer(kind)) return;

  C_FILE_STREAM out(BYTES{});
  ASSERT_EQ(write_file_of_kind(kind, out, cp(), description()), 0);
  const BYTES written = out.bytes();
  EXPECT_EQ(kind_of(written), kind);
  if (written_back_whole()) {
    EXPECT_EQ(written, file);
  }
  ASSERT_EQ(load(written, kind), 0);
  EXPECT_EQ(get_decode_error(), 0);
  EXPECT_EQ(encode(cp()), read_once);
}

TEST_P(CodeplugFile, DamagedCopiesFailAndLeaveTheCodeplug) {
  const std::size_t header = kind < FILE_KIND_OLD_NETWORK ? FILE_HEADER_SIZE : SHORT_HEADER_SIZE;
  {
    SCOPED_TRACE("cut inside the header");
    expect_refused(BYTES(file.begin(), file.begin() + header / 2), kind);
  }
  {
    SCOPED_TRACE("cut four bytes into the body");
    ASSERT_GT(file.size(), header + 4);
    expect_refused(BYTES(file.begin(), file.begin() + header + 4), kind);
  }
  {
    SCOPED_TRACE("the first record's type byte flipped");
    BYTES flipped = file;
    flipped.at(header + 1) ^= 0x01;
    expect_refused(flipped, kind);
  }
}

// Network and trunked personality files share their body, so each may be
// read as the other.
TEST_P(CodeplugFile, StoresOfOtherKindsRefuseIt) {
  for (int as = FILE_KIND_NETWORK; as < FILE_KIND_UNKNOWN; ++as) {
    const bool same_body = std::max(kind, as) == FILE_KIND_PERSONALITY &&
                           std::min(kind, as) == FILE_KIND_NETWORK;
    if (as == kind || same_body) continue;
    SCOPED_TRACE(as);
    expect_refused(file, as);
  }
}

INSTANTIATE_TEST_SUITE_P(Corpus, CodeplugFile, ::testing::ValuesIn(file_names()),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::replace_if(name.begin(), name.end(),
                                           [](char c) { return !std::isalnum(c); }, '_');
                           return name;
                         });

}  // namespace
}  // namespace file_corpus_test
