// The radio image store against radiosim: the real serial code on a
// pseudo-terminal, the simulated radio's memory seeded and saved as files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "codeplug/codeplug.h"
#include "codeplug/cp_table.h"
#include "codeplug/edition.h"
#include "codeplug/field_ids.h"
#include "codeplug/file_header.h"
#include "codeplug/file_stores.h"
#include "codeplug/image_cursor.h"
#include "codeplug/radio/dsi_radio.h"
#include "codeplug/section_images.h"
#include "radiolink/serial_port.h"
#include "support/scripted_port.h"
#include "services/c_error.h"
#include "tools/radiosim/counting_link.h"
#include "tools/radiosim/launch.h"
#include "support/test_paths.h"

namespace dsi_radio_test {
namespace {

namespace fs = std::filesystem;
using section_images::BYTES;
using section_images::encode;
constexpr int PORT = 7;  // COM8, named by QPA_COM8
const fs::path CORPUS = fs::path(QPA_TEST_DATA_DIR) / "codeplugs";

// Reads a whole file as bytes. A file that cannot be opened gives an empty vector, which stop()
// returns when radiosim saved nothing.
BYTES load(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return BYTES(std::istreambuf_iterator<char>(in), {});
}

// Creates or truncates the file and writes every byte.
void save(const fs::path& file, const BYTES& bytes) {
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A whole radio memory: the image, then 0xFF up to the largest image.
BYTES radio_memory(BYTES image) {
  // Pads up to LARGEST_IMAGE; an image already longer would be cut to that size.
  image.resize(LARGEST_IMAGE, 0xFF);
  return image;
}

// A corpus image, which is as a radio holds it (its size word set).
BYTES radio_image(const char* name) { return load(CORPUS / name); }

// Each test gets a radiosim process on a pseudo-terminal, a serial port wrapped by a
// frame-counting link, and a store that reads and writes through that link. start() must run
// before any store call that reaches the radio, and stop() returns the memory radiosim saved.
class DsiRadioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the folder name keeps test processes running side by side from sharing
    // files.
    folder = fs::temp_directory_path() / ("qpa-dsi-radio-" + std::to_string(getpid()));
    fs::create_directories(folder);
    // Clears the global error state, so every check of last_error or the decode error sees only
    // this test's calls.
    last_error.set(0, 0);
    clear_decode_error();
  }
  void TearDown() override {
    // Detaches the link before the counting link is destroyed, and destroys that before the port
    // it refers to.
    link.set_port(nullptr);
    counter.reset();
    port.reset();
    stop();
    unsetenv("QPA_COM8");
    fs::remove_all(folder);
    // Tests change the edition and the codeplug version, so both go back to the dealer-free
    // default and version 7 for the next test.
    set_edition(EDITION{});
    current_codeplug().set_version(7);
  }

  // radiosim with this memory, saving it at its end; extra options after.
  void start(const BYTES& memory, std::vector<std::string> options = {}) {
    save(folder / "in.img", memory);
    // radiosim loads in.img and writes its memory to out.img when it ends; the options a test
    // passes come after these.
    options.insert(options.begin(), {"--image", (folder / "in.img").string(), "--save",
                                     (folder / "out.img").string()});
    const RADIOSIM_PROCESS sim = start_radiosim(RADIOSIM_PATH, options);
    pid = sim.pid;
    // An ASSERT here only leaves start(), so the test goes on against no radio; pid is set first
    // so stop() can still end the process.
    ASSERT_FALSE(sim.path.empty()) << "radiosim did not start";
    // Sets QPA_COM8 to radiosim's pseudo-terminal, so the port opened for PORT reaches the
    // simulated radio.
    setenv("QPA_COM8", sim.path.c_str(), 1);
    port = std::make_unique<C_SERIAL_PORT>(PORT, 9600);
    // A nonzero status means the pseudo-terminal did not open.
    ASSERT_EQ(port->take_status(), 0);
    counter = std::make_unique<COUNTING_LINK>(*port);
    link.set_port(counter.get());
  }
  // Ends radiosim; its memory as it saved it.
  BYTES stop() {
    // Without a running radiosim there is nothing to end or load.
    if (pid <= 0) return {};
    link.end_session();
    kill(pid, SIGTERM);
    int status = 0;
    // Waits for the process to exit, so out.img is complete before it is read.
    waitpid(pid, &status, 0);
    // Reset so the second stop() made by TearDown does nothing.
    pid = -1;
    return load(folder / "out.img");
  }

  fs::path folder;
  pid_t pid = -1;
  std::unique_ptr<C_SERIAL_PORT> port;
  std::unique_ptr<COUNTING_LINK> counter;
  // Declared before store, which is built holding a reference to it.
  C_RADIO_STREAM link;
  C_DSI_RADIO store{link};
};

TEST_F(DsiRadioTest, WholeImageReadThenWrittenBack) {
  const BYTES image = radio_image("v7-several.img");
  start(radio_memory(image));
  std::vector<int> percents;
  // Set on the link, as a transfer window may: the store reports through it.
  link.set_progress_callback([&](int percent) { percents.push_back(percent); });

  // A null codeplug with SCOPE_ALL reads the whole image into current_codeplug().
  ASSERT_EQ(store.read(nullptr, SCOPE_ALL), 0);
  EXPECT_TRUE(store.copied());
  // The size word is bytes 692 and 693, high byte first, and the store reads that many bytes plus
  // EXTERNAL_PART_AT.
  EXPECT_EQ(store.bytes_read(), (image[692] << 8 | image[693]) + EXTERNAL_PART_AT);
  // The image comes in several blocks, each reported, and a complete
  // transfer ends full.
  EXPECT_GT(percents.size(), 3u);
  EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
  // Progress only rises, reaches 100 once, and ends there.
  EXPECT_EQ(std::count(percents.begin(), percents.end(), 100), 1);
  EXPECT_EQ(percents.empty() ? 0 : percents.back(), 100);

  C_CODEPLUG& cp = current_codeplug();
  // A whole-image read re-encodes to exactly the bytes the radio held.
  EXPECT_EQ(encode(cp), image);
  percents.clear();
  ASSERT_EQ(store.write(&cp, SCOPE_ALL), 0);
  EXPECT_GT(percents.size(), 3u);
  // A write reports from 0 to 100, reaching 100 once.
  EXPECT_EQ(percents.front(), 0);
  EXPECT_EQ(percents.back(), 100);
  EXPECT_EQ(std::count(percents.begin(), percents.end(), 100), 1);
  const int b = cp.get_external_size(1);
  const BYTES written = encode(cp);
  const BYTES memory = stop();
  ASSERT_EQ(memory.size(), static_cast<std::size_t>(LARGEST_IMAGE));
  EXPECT_EQ(BYTES(memory.begin(), memory.begin() + static_cast<long>(written.size())), written);
  // The size word radiosim saved equals the codeplug's external size.
  EXPECT_EQ(memory[692] << 8 | memory[693], b);
  // The write is rounded up to 32 bytes with zeros.
  const std::size_t c = (written.size() + 31) / 32 * 32;
  for (std::size_t i = written.size(); i < c; ++i) EXPECT_EQ(memory[i], 0) << i;
  if (c < memory.size()) {
    // The byte past the rounding still holds radio_memory's 0xFF padding, so nothing beyond the
    // rounded size was written.
    EXPECT_EQ(memory[c], 0xFF);
  }
}

// The dealer's round trip: a radio read, saved as a radio image file,
// reopened, edited and written back.
TEST_F(DsiRadioTest, RadioImageSavedAsFileEditedAndWrittenBack) {
  // A dealer edition, whose version-7 image the RAD file writer accepts.
  set_edition(dealer_edition());
  const BYTES image = radio_image("v7-several.img");
  start(radio_memory(image));
  ASSERT_EQ(store.read(nullptr, SCOPE_ALL), 0);
  const fs::path rad = folder / "radio.rad";
  {
    C_FILE_STREAM out(rad, FILE_OPEN::for_writing);
    // The file stream closes at the end of this block, before the file is reopened.
    ASSERT_EQ(C_DSIF_RAD(out).write(&current_codeplug(), "from the radio"), 0);
  }

  // Reopened over another codeplug, so only the file can bring the radio's back.
  BYTES other = load(CORPUS / "v7-fresh-trunked.img");
  // Another image decoded into current_codeplug(), with backup_codeplug() set to match.
  ASSERT_TRUE(current_codeplug().decode_image(other));
  backup_codeplug().assign(current_codeplug());
  {
    C_FILE_STREAM in(rad, FILE_OPEN::for_reading);
    // A file written by C_DSIF_RAD is recognized as a radio image file.
    ASSERT_EQ(get_file_kind(in), FILE_KIND_RADIO_IMAGE);
    ASSERT_EQ(C_DSIF_RAD(in).read(&current_codeplug()), 0);
  }
  C_CODEPLUG& cp = current_codeplug();
  ASSERT_EQ(encode(cp), image);

  C_CODE* item = cp.find_item(F_NC1_CONTINUOUS);
  ASSERT_NE(item, nullptr);
  long min = 0, max = 0, step = 0;
  item->get_range(min, max, step, 0);
  // Picks a value other than the current one: max, or min when it is already max. check_value
  // confirms the choice is allowed.
  const long value = item->get_value() == max ? min : max;
  ASSERT_EQ(item->check_value(value, 0), CHECK_VALID);
  item->set_value(value);
  ASSERT_EQ(store.write(&cp, SCOPE_ALL), 0);

  const BYTES expected = encode(cp);
  // Proves the edit reached the encoded image, so the comparison below can tell it from the
  // original.
  EXPECT_NE(expected, image);
  BYTES memory = stop();
  ASSERT_GE(memory.size(), expected.size());
  EXPECT_EQ(BYTES(memory.begin(), memory.begin() + static_cast<long>(expected.size())), expected);
  C_CODEPLUG radio;
  // Decoding the saved memory on its own shows the edited value reached the radio.
  ASSERT_TRUE(radio.decode_image(memory));
  EXPECT_EQ(radio.find_item(F_NC1_CONTINUOUS)->get_value(), value);
}

struct SIZE_WORD_CASE {
  int word;
  // Otherwise the count read, the size word plus 640: word 0 gives 640 and 16384 gives 17024.
  int bytes_read;  // 0: refused before any block read
};

class DsiRadioSizeWordTest : public DsiRadioTest,
                             public ::testing::WithParamInterface<SIZE_WORD_CASE> {};

TEST_P(DsiRadioSizeWordTest, ReadsAsMuchAsTheWordSays) {
  // An erased memory, 0xFF throughout except the size word set below.
  BYTES memory(LARGEST_IMAGE, 0xFF);
  // The size word goes into bytes 692 and 693, high byte first.
  memory[692] = static_cast<std::uint8_t>(GetParam().word >> 8);
  memory[693] = static_cast<std::uint8_t>(GetParam().word);
  start(memory);
  BYTES loaded = load(CORPUS / "v7-fresh-trunked.img");
  ASSERT_TRUE(current_codeplug().decode_image(loaded));
  const BYTES before = encode(current_codeplug());
  // Every case fails, since an erased memory holds no codeplug, and the loaded codeplug must stay
  // as it was.
  EXPECT_EQ(store.read(nullptr, SCOPE_ALL), 1);  // no codeplug in an erased memory
  EXPECT_EQ(store.bytes_read(), GetParam().bytes_read);
  EXPECT_FALSE(store.copied());
  EXPECT_EQ(encode(current_codeplug()), before);
  if (GetParam().bytes_read > 0) {
    // A failed decode leaves backup_codeplug restored from the loaded codeplug.
    EXPECT_EQ(get_decode_error(), 1);
    EXPECT_EQ(encode(backup_codeplug()), before);
  } else {
    // Words above 16384 are refused as RADIO_IMAGE_TOO_LARGE before any block is read.
    EXPECT_EQ(last_error.category, 6);
    EXPECT_EQ(last_error.code, RADIO_IMAGE_TOO_LARGE);
    const int frames = counter->frames_sent;
    EXPECT_LE(frames, 2);  // the size word's read, nothing after it
  }
}

INSTANTIATE_TEST_SUITE_P(Words, DsiRadioSizeWordTest,
                         ::testing::Values(SIZE_WORD_CASE{0, 640}, SIZE_WORD_CASE{16384, 17024},
                                           SIZE_WORD_CASE{16385, 0}, SIZE_WORD_CASE{65535, 0}));

TEST_F(DsiRadioTest, RadioVanishingMidReadLeavesTheCodeplug) {
  BYTES loaded = load(CORPUS / "v7-fresh-trunked.img");
  ASSERT_TRUE(current_codeplug().decode_image(loaded));
  const BYTES before = encode(current_codeplug());
  // Blocks of at most 64 bytes make the read take many blocks; --vanish-after 3 makes the radio
  // disappear partway through it.
  start(radio_memory(radio_image("v7-large.img")), {"--max-block", "64", "--vanish-after", "3"});
  std::vector<int> percents;
  store.set_progress_callback([&](int percent) { percents.push_back(percent); });
  EXPECT_EQ(store.read(nullptr, SCOPE_ALL), 1);
  EXPECT_FALSE(percents.empty());
  EXPECT_EQ(std::count(percents.begin(), percents.end(), 100), 0);  // an incomplete transfer never ends full
  EXPECT_FALSE(store.copied());
  // A failed read reports 0 bytes read, not the bytes that came before the failure.
  EXPECT_EQ(store.bytes_read(), 0);
  EXPECT_EQ(last_error.category, 5);
  EXPECT_EQ(encode(current_codeplug()), before);
}

struct WRITE_CASE {
  int scope;
  // SCOPE_ALL starts at 0 and SCOPE_NETWORK at 640. Either way the write ends at 1663, the 1640
  // bytes of image rounded up to 1664.
  std::size_t from;  // the first address written; the last is 1663
};

class DsiRadioWriteTest : public DsiRadioTest, public ::testing::WithParamInterface<WRITE_CASE> {};

TEST_P(DsiRadioWriteTest, WritesTheImageRoundedUpTo32Bytes) {
  // Three conventional personalities and three channels: 1000 external bytes.
  BYTES empty = load(CORPUS / "v7-empty.img");
  C_CODEPLUG cp;
  ASSERT_TRUE(cp.decode_image(empty));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(cp.add_conventional_personality(0));
  ASSERT_TRUE(cp.select_personality(3));
  for (int i = 0; i < 3; ++i) cp.conventional_copy.table().add_row();
  // 640 plus 1000 external bytes gives a 1640-byte image, which a write rounds up to 1664.
  ASSERT_EQ(cp.get_external_size(1), 1000);

  // Reset to their defaults by every write.
  C_CODE& head_93 = *cp.list().options.section_92.section_93.item_at(0);
  const long default_93 = head_93.get_value();
  // Moved off its default, so the check after the write shows the reset.
  head_93.set_value(default_93 + 5);

  // Memory filled with 0x5A, so every byte the write leaves alone still reads 0x5A.
  start(BYTES(LARGEST_IMAGE, 0x5A));
  ASSERT_EQ(store.write(&cp, GetParam().scope), 0);
  EXPECT_EQ(head_93.get_value(), default_93);
  BYTES expected = encode(cp);
  // The zeros past the encoded image are the padding up to 1664.
  expected.resize(1664, 0);
  const BYTES memory = stop();
  ASSERT_EQ(memory.size(), static_cast<std::size_t>(LARGEST_IMAGE));
  // The size word saved is 0x03E8, which is 1000, the external size.
  EXPECT_EQ(memory[692], 0x03);
  EXPECT_EQ(memory[693], 0xE8);
  for (std::size_t i = 0; i < memory.size(); ++i) {
    const bool written = i >= GetParam().from && i < 1664;
    ASSERT_EQ(memory[i], written ? expected[i] : 0x5A) << "at " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Scopes, DsiRadioWriteTest,
                         ::testing::Values(WRITE_CASE{SCOPE_ALL, 0}, WRITE_CASE{SCOPE_NETWORK, 640}),
                         [](const auto& info) { return "from_" + std::to_string(info.param.from); });

struct SCOPE_CASE {
  const char* name;
  const char* radio;
  int scope;
  bool copies;
  void (*expected)(C_CODEPLUG& current, C_CODEPLUG& radio);
};

void PrintTo(const SCOPE_CASE& c, std::ostream* out) { *out << c.name; }

class DsiRadioScopeTest : public DsiRadioTest, public ::testing::WithParamInterface<SCOPE_CASE> {};

TEST_P(DsiRadioScopeTest, CopiesThePartAsked) {
  const SCOPE_CASE& c = GetParam();
  // Collects the message boxes the store shows. Number 159 is the last one shown when a scope
  // copies nothing.
  SCRIPTED_PORT user;
  BYTES loaded = load(CORPUS / "v7-fresh-trunked.img");
  ASSERT_TRUE(current_codeplug().decode_image(loaded));
  // What the scope should make of the loaded codeplug.
  C_CODEPLUG expected, radio;
  // A second decode of the same bytes, so expected starts equal to the current codeplug.
  BYTES copy = loaded;
  ASSERT_TRUE(expected.decode_image(copy));
  BYTES image = radio_image(c.radio);
  ASSERT_TRUE(radio.decode_image(image));
  // A trunked radio gets a row in its network table and a matching external size, then is
  // re-encoded so the image radiosim holds includes it.
  if (radio.current_kind == TRUNKED_KIND) {
    // A network of its own, so the network copy shows.
    radio.trunked_table(F_NETWORK_PROGRAMMER_DATA)->add_row();
    radio.external.external_size().set_value(radio.get_external_size(1));
    image = encode(radio);
  }
  const BYTES before = encode(expected);
  // Applies the scope's copy to expected, giving what the store's read should leave in the current
  // codeplug.
  if (c.expected) c.expected(expected, radio);
  // Each copying case changes the loaded codeplug, so a wrong copy shows.
  if (c.copies) {
    EXPECT_NE(encode(expected), before);
  }

  start(radio_memory(image));
  EXPECT_EQ(store.read(nullptr, c.scope), 0);
  EXPECT_EQ(store.copied(), c.copies);
  EXPECT_EQ(encode(current_codeplug()), encode(expected));
  // Only a non-copying case ends with box 159.
  const bool told = !user.boxes.empty() && user.boxes.back().text_number == 159;
  EXPECT_EQ(told, !c.copies);
}

INSTANTIATE_TEST_SUITE_P(
    Scopes, DsiRadioScopeTest,
    ::testing::Values(
        SCOPE_CASE{"network_of_conventional", "v7-fresh-conventional.img", SCOPE_NETWORK, false,
                   nullptr},
        SCOPE_CASE{"network", "v7-several.img", SCOPE_NETWORK, true,
                   [](C_CODEPLUG& cur, C_CODEPLUG& radio) { cur.copy_network_parts(radio); }},
        SCOPE_CASE{"personality", "v7-fresh-conventional.img", SCOPE_PERSONALITY, true,
                   [](C_CODEPLUG& cur, C_CODEPLUG& radio) { cur.copy_current_personality(radio); }},
        SCOPE_CASE{"network_and_personality", "v7-several.img", SCOPE_NETWORK_AND_PERSONALITY,
                   true,
                   [](C_CODEPLUG& cur, C_CODEPLUG& radio) {
                     // Network parts first, then the current personality, matching the combined
                     // scope.
                     cur.copy_network_parts(radio);
                     cur.copy_current_personality(radio);
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// The dealer edition writes no image of a codeplug below version 7 (what an
// old network file leaves), neither to a file nor to a radio.
enum class TARGET { file, radio };

struct REFUSAL_CASE {
  const char* name;
  const EDITION& (*edition)();
  int version;
  TARGET target;
  bool refused;
};

void PrintTo(const REFUSAL_CASE& c, std::ostream* out) { *out << c.name; }

class DsiRadioOldVersionTest : public DsiRadioTest,
                               public ::testing::WithParamInterface<REFUSAL_CASE> {};

TEST_P(DsiRadioOldVersionTest, DealerWritesNoImageBelowVersion7) {
  const REFUSAL_CASE& c = GetParam();
  set_edition(c.edition());
  BYTES loaded = load(CORPUS / "v7-several.img");
  C_CODEPLUG& cp = current_codeplug();
  // Decoded at version 7, then given the version from the case.
  ASSERT_TRUE(cp.decode_image(loaded));
  cp.set_version(c.version);
  C_CODE& head_93 = *cp.list().options.section_92.section_93.item_at(0);
  // Raised by 5, so a reset made by a refused write would show.
  head_93.set_value(head_93.get_value() + 5);  // what a radio write resets first
  const long marked = head_93.get_value();
  const BYTES model = encode(cp);

  // The RAD file target first holds 100 bytes of 0x5A, so a refused write can be seen to leave the
  // file as it was.
  const BYTES previous(100, 0x5A);
  const fs::path rad = folder / "saved.rad";
  BYTES written;
  int result = 0;
  if (c.target == TARGET::file) {
    save(rad, previous);
    {
      C_FILE_STREAM out(rad, FILE_OPEN::for_writing);
      result = C_DSIF_RAD(out).write(&cp, "saved");
    }
    written = load(rad);
    // Exactly one file remains in the folder, so a refused write leaves no second file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
  } else {
    start(BYTES(LARGEST_IMAGE, 0x5A));
    result = store.write(&cp, SCOPE_ALL);
    if (c.refused) {
      // A refused radio write sends no frame at all.
      EXPECT_EQ(counter->frames_sent, 0);
    }
    written = stop();
    ASSERT_EQ(written.size(), static_cast<std::size_t>(LARGEST_IMAGE));
  }

  if (c.refused) {
    EXPECT_EQ(result, 1);
    EXPECT_EQ(last_error.category, ERROR_CATEGORY_FORMAT);
    EXPECT_EQ(last_error.code, OLD_CODEPLUG_VERSION);
    // The error code maps to message 903 through ERROR_CODE_TABLE.
    EXPECT_EQ(error_message_for(ERROR_CODE_TABLE, last_error.code), 903);
    // The file keeps its 100 old bytes, or the radio its 0x5A memory.
    EXPECT_EQ(written, c.target == TARGET::file ? previous : BYTES(LARGEST_IMAGE, 0x5A));
    EXPECT_EQ(head_93.get_value(), marked);  // nothing reset for the write either
    EXPECT_EQ(encode(cp), model);
  } else {
    ASSERT_EQ(result, 0);
    const BYTES image = encode(cp);
    // A RAD file puts FILE_HEADER_SIZE header bytes before the image; the radio holds the image
    // from address 0.
    const std::size_t from = c.target == TARGET::file ? FILE_HEADER_SIZE : 0;
    ASSERT_GE(written.size(), from + image.size());
    EXPECT_EQ(BYTES(written.begin() + static_cast<long>(from),
                    written.begin() + static_cast<long>(from + image.size())),
              image);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Editions, DsiRadioOldVersionTest,
    ::testing::Values(REFUSAL_CASE{"dealer_file_at_4", dealer_edition, 4, TARGET::file, true},
                      REFUSAL_CASE{"dealer_radio_at_4", dealer_edition, 4, TARGET::radio, true},
                      REFUSAL_CASE{"network_file_at_4", network_edition, 4, TARGET::file, false},
                      REFUSAL_CASE{"dealer_file_at_7", dealer_edition, 7, TARGET::file, false},
                      REFUSAL_CASE{"dealer_radio_at_7", dealer_edition, 7, TARGET::radio, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dsi_radio_test
