#include "support/radio_memory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "codeplug/codeplug.h"
#include "codeplug/string_items.h"
#include "support/test_paths.h"

namespace fs = std::filesystem;

namespace {

// The sections whose records hold such entries: of the radio-wide part, and
// of a trunked personality.
using RADIO_SECTION = C_CP_SECTION& (*)(C_CODEPLUG&);
using PERSONALITY_SECTION = C_CP_SECTION& (*)(C_CP_TRUNKED_PERS&);
const RADIO_SECTION RADIO_SECTIONS[] = {
    [](C_CODEPLUG& cp) -> C_CP_SECTION& { return cp.internal; },
    [](C_CODEPLUG& cp) -> C_CP_SECTION& { return cp.internal.section_02; },
    [](C_CODEPLUG& cp) -> C_CP_SECTION& { return cp.internal.section_02.section_07; },
    [](C_CODEPLUG& cp) -> C_CP_SECTION& { return cp.internal.rssi_levels; },
    [](C_CODEPLUG& cp) -> C_CP_SECTION& { return cp.external; },
    [](C_CODEPLUG& cp) -> C_CP_SECTION& { return cp.external.section_35; },
    [](C_CODEPLUG& cp) -> C_CP_SECTION& { return cp.list().options; },
    [](C_CODEPLUG& cp) -> C_CP_SECTION& { return cp.list().options.audio_power; },
};
const PERSONALITY_SECTION PERSONALITY_SECTIONS[] = {
    [](C_CP_TRUNKED_PERS& p) -> C_CP_SECTION& { return p.network; },
    [](C_CP_TRUNKED_PERS& p) -> C_CP_SECTION& { return p.unit; },
};

// A number or a text entry set to `full` (every bit of a number, or a
// text) or to empty (0, no text); other entries are left.
void set(C_CODE& item, bool full) {
  if (C_CODE_VALUE* value = item.as_value())
    value->assign_value(full ? static_cast<int>(value->mask >> value->shift) : 0);
  else if (auto* text = dynamic_cast<C_CODE_STRING*>(&item))
    text->set_string(full ? "CARRIED" : "");
}

// Whether two entries store the same; false for entries of other kinds.
bool same(C_CODE& a, C_CODE& b) {
  if (a.as_value() && b.as_value()) return a.as_value()->value == b.as_value()->value;
  const auto* x = dynamic_cast<C_CODE_STRING*>(&a);
  const auto* y = dynamic_cast<C_CODE_STRING*>(&b);
  return x && y && x->bytes() == y->bytes();
}

// The entries (by item_at) that a copy from a section of other values into
// the section as the image holds it leaves as they were.
template <class OF>
std::vector<std::size_t> left_by_copy(const BYTES& image, OF section_of) {
  BYTES bytes = image;
  C_CODEPLUG read(bytes), other(bytes), copied(bytes);
  C_CP_SECTION& original = section_of(read);
  C_CP_SECTION& source = section_of(other);
  C_CP_SECTION& target = section_of(copied);
  for (std::size_t i = 0; C_CODE* item = source.item_at(i); ++i) {
    set(*item, true);
    if (same(*item, *original.item_at(i))) set(*item, false);
  }
  target.copy_from(source);
  std::vector<std::size_t> entries;
  for (std::size_t i = 0; C_CODE* item = source.item_at(i); ++i)
    if (!same(*item, *original.item_at(i)) && same(*target.item_at(i), *original.item_at(i)))
      entries.push_back(i);
  return entries;
}

}  // namespace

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

BYTES radio_held_image_carrying(const std::string& corpus_name) {
  const BYTES held = radio_held_image(corpus_name);
  BYTES bytes = held;
  C_CODEPLUG cp(bytes);
  for (RADIO_SECTION section_of : RADIO_SECTIONS)
    for (std::size_t i : left_by_copy(held, section_of)) set(*section_of(cp).item_at(i), true);
  for (PERSONALITY_SECTION section_of : PERSONALITY_SECTIONS) {
    const auto in_copy = [section_of](C_CODEPLUG& c) -> C_CP_SECTION& {
      return section_of(c.trunked_copy);
    };
    const std::vector<std::size_t> entries = left_by_copy(held, in_copy);
    EXPECT_FALSE(entries.empty());
    for (int p = 1; p <= cp.personality_count(); ++p)
      if (auto* trunked = dynamic_cast<C_CP_TRUNKED_PERS*>(cp.personality(p)))
        for (std::size_t i : entries) set(*section_of(*trunked).item_at(i), true);
  }
  BYTES image;
  EXPECT_TRUE(cp.encode_whole_image(image));
  return image;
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

namespace {

// The NAME=value lines of a cpdump text by name.
std::map<std::string, std::string> fields_of(const std::string& dump) {
  std::map<std::string, std::string> fields;
  std::istringstream lines(dump);
  for (std::string line; std::getline(lines, line);)
    if (const auto at = line.find('='); at != std::string::npos) fields[line.substr(0, at)] = line.substr(at + 1);
  return fields;
}

// The fields of two cpdump texts whose values differ, a line each:
// "NAME=shown, expected value" ("(none)" for a field one of them lacks).
std::string fields_differing(const std::string& expected, const std::string& shown) {
  const std::map<std::string, std::string> want = fields_of(expected), have = fields_of(shown);
  std::string differing;
  const auto tell = [&](const std::string& name) {
    const auto w = want.find(name), h = have.find(name);
    differing += name + "=" + (h == have.end() ? "(none)" : h->second) + ", expected " +
                 (w == want.end() ? "(none)" : w->second) + "\n";
  };
  for (const auto& [name, value] : want)
    if (const auto h = have.find(name); h == have.end() || h->second != value) tell(name);
  for (const auto& [name, value] : have)
    if (!want.contains(name)) tell(name);
  return differing;
}

}  // namespace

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
  EXPECT_TRUE(BYTES(memory.begin(), memory.begin() + static_cast<long>(written.size())) == written)
      << "the radio's memory is not what was read with the changes (the fields that differ follow)";
  const int personalities = expected.personality_count();
  EXPECT_GT(personalities, 0);
  for (int personality = 1; personality <= personalities; ++personality) {
    SCOPED_TRACE(personality);
    const std::string dump = cpdump_raw(saved, personality);
    EXPECT_NE(dump.find("validation=valid"), std::string::npos) << dump;
    EXPECT_EQ(fields_differing(cpdump_raw(expected_file, personality), dump), "")
        << "the fields the radio holds that differ from what was expected";
  }
}
