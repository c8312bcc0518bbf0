#include "support/radio_memory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "codeplug/codeplug.h"
#include "support/test_paths.h"

namespace fs = std::filesystem;

BYTES read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return BYTES(std::istreambuf_iterator<char>(in), {});
}

void write_bytes(const fs::path& path, const BYTES& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

BYTES radio_held_image(const std::string& corpus_name) {
  return read_bytes(fs::path(QPA_TEST_DATA_DIR) / "codeplugs" / corpus_name);
}

void write_radio_memory(const fs::path& file, const BYTES& image) {
  BYTES memory = image;
  memory.resize(LARGEST_IMAGE, 0xFF);
  write_bytes(file, memory);
}

std::string cpdump_raw(const fs::path& image, int personality, const std::string& options, const fs::path& out) {
  const fs::path text = image.string() + ".txt";
  std::string command = "'" + std::string(CPDUMP_PATH) + "' --version 7 " + options;
  if (personality > 0) command += " --personality " + std::to_string(personality);
  if (!out.empty()) command += " --out '" + out.string() + "'";
  command += " '" + image.string() + "' > '" + text.string() + "'";
  EXPECT_NE(std::system(command.c_str()), -1);
  const BYTES bytes = read_bytes(text);
  return std::string(bytes.begin(), bytes.end());
}

void expect_written_back(const fs::path& read, const fs::path& saved, const std::string& set) {
  const BYTES memory = read_bytes(saved);
  ASSERT_FALSE(memory.empty()) << saved;
  const fs::path expected_file = read.parent_path() / "expected.img";
  const std::string changed = cpdump_raw(read, 0, set, expected_file);
  if (!set.empty()) {
    EXPECT_TRUE(changed != cpdump_raw(read, 0)) << set;
  }
  BYTES expected_image = read_bytes(expected_file);
  C_CODEPLUG expected(expected_image);
  expected.list().options.section_92.reset_for_radio_write();
  BYTES written;
  ASSERT_TRUE(expected.encode_whole_image(written));
  ASSERT_GE(memory.size(), written.size());
  EXPECT_TRUE(BYTES(memory.begin(), memory.begin() + static_cast<long>(written.size())) == written);
  const int personalities = expected.personality_count();
  EXPECT_GT(personalities, 0);
  for (int personality = 1; personality <= personalities; ++personality) {
    SCOPED_TRACE(personality);
    const std::string dump = cpdump_raw(saved, personality);
    EXPECT_NE(dump.find("validation=valid"), std::string::npos) << dump;
    EXPECT_TRUE(dump == cpdump_raw(expected_file, personality));
  }
}
