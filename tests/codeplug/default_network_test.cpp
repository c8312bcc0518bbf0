// The default network qpa.net, shipped beside the programs: the network of the
// corpus image v7-valid.img as the model saves it. DefaultNetwork.IsCurrent
// fails when lang/qpa.net no longer matches what the model makes, and with
// QPA_WRITE_CORPUS set writes it anew.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "codeplug/codeplug.h"
#include "codeplug/depend_list.h"
#include "codeplug/edition.h"
#include "codeplug/field_def.h"
#include "codeplug/file_header.h"
#include "codeplug/file_stores.h"
#include "codeplug/file_stream.h"
#include "section_images.h"
#include "services/c_error.h"
#include "support/test_paths.h"

namespace default_network_test {
namespace {

namespace fs = std::filesystem;
using section_images::BYTES;

const fs::path SOURCE = fs::path(QPA_LANG_SOURCE_DIR).parent_path() / "qpa.net";
constexpr char DESCRIPTION[] = "Default network";
constexpr std::int64_t MADE_AT = 1797206400;  // 2026-12-14 00:00 UTC

BYTES read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return BYTES(std::istreambuf_iterator<char>(in), {});
}

class DefaultNetwork : public section_images::SECTION_TEST {
 protected:
  void SetUp() override {
    SECTION_TEST::SetUp();
    install_codeplug_hooks();
    set_edition(dealer_edition());
    set_file_time_source([] { return MADE_AT; });
    last_error.set(0, 0);
  }
  void TearDown() override {
    C_CODEPLUG fresh;
    current_codeplug().set_version(7);
    current_codeplug().assign(fresh);
    backup_codeplug().assign(fresh);
    set_file_time_source(nullptr);
    set_edition(EDITION{});
    set_codeplug_version_source(nullptr);
    set_field_item_resolver(nullptr);
    SECTION_TEST::TearDown();
  }

  // The network file the model saves from the corpus image, whose first
  // personality, the current one, is trunked.
  static BYTES made() {
    BYTES image = read_bytes(fs::path(QPA_TEST_DATA_DIR) / "codeplugs" / "v7-valid.img");
    C_CODEPLUG model;
    EXPECT_TRUE(model.decode_image(image));
    C_FILE_STREAM stream(BYTES{});
    EXPECT_EQ(C_DSIF_NET(stream).write(&model, DESCRIPTION), 0);
    return stream.bytes();
  }
};

TEST_F(DefaultNetwork, IsCurrent) {
  const BYTES bytes = made();
  ASSERT_FALSE(bytes.empty());
  if (std::getenv("QPA_WRITE_CORPUS") != nullptr) {
    std::ofstream(SOURCE, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  EXPECT_EQ(read_bytes(SOURCE), bytes);
}

// Read from beside the program as the programs read it: a network file, read
// into a codeplug whose current personality is trunked, whose network then
// validates without an invalid field.
TEST_F(DefaultNetwork, ReadsFromTheProgramFolderAndValidates) {
  const fs::path beside = fs::canonical("/proc/self/exe").parent_path() / "qpa.net";
  ASSERT_TRUE(fs::is_regular_file(beside)) << "the build copies it beside the programs";
  EXPECT_EQ(read_bytes(beside), read_bytes(SOURCE));

  C_CODEPLUG& cp = current_codeplug();
  cp.add_trunked_personality(0);
  cp.select_personality(1);
  backup_codeplug().assign(cp);

  C_FILE_STREAM stream(beside, FILE_OPEN::for_reading);
  ASSERT_EQ(stream.error(), 0);
  ASSERT_EQ(get_file_kind(stream), FILE_KIND_NETWORK);
  std::string description;
  EXPECT_EQ(get_file_description(stream, description), 0);
  EXPECT_EQ(description, DESCRIPTION);
  ASSERT_EQ(C_DSIF_NET(stream).read(&cp), 0);
  EXPECT_EQ(get_decode_error(), 0);
  EXPECT_EQ(last_error.category, 0);

  C_DEPEND_LIST invalid;
  EXPECT_TRUE(cp.validate_network_parts(&invalid));
  for (const C_DEPEND_ENTRY& e : invalid.entries())
    ADD_FAILURE() << "invalid: " << find_field_by_number(e.field)->name << " row " << e.row;
}

}  // namespace
}  // namespace default_network_test
