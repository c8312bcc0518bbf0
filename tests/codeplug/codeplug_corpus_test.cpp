// The codeplug corpus under tests/data/codeplugs: images the model builds at
// version 7 as a radio holds them (a known model number, the size word set;
// v7-no-model-number.img lacks the model number) and hand-made images of older
// versions, named "v<version>-..."; those named "v<version>-valid..." validate
// without an invalid field.
// One suite runs over every image found there. The images are made again by
// CodeplugCorpus.ImagesAreCurrent, which writes them when QPA_WRITE_CORPUS is
// set (also into the section fuzz target's seeds).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "codeplug/ann_items.h"
#include "codeplug/codeplug.h"
#include "codeplug/cp_table.h"
#include "codeplug/encoding_items.h"
#include "codeplug/field_def.h"
#include "codeplug/field_effects.h"
#include "codeplug/field_ids.h"
#include "codeplug/model_table.h"
#include "codeplug/radio_sections.h"
#include "codeplug/string_items.h"
#include "codeplug/unit_tables.h"
#include "section_images.h"
#include "support/test_paths.h"

namespace codeplug_corpus_test {
namespace {

namespace fs = std::filesystem;
using section_images::BYTES;
using section_images::encode;
using section_images::record;

const fs::path CORPUS = fs::path(QPA_TEST_DATA_DIR) / "codeplugs";

BYTES operator+(BYTES a, const BYTES& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Both roots name this model; by default the first the model table knows.
void set_model_number(C_CODEPLUG& cp, std::string_view model = model_by_index(0)->model_number) {
  cp.internal.model_number().set_string(model);
  cp.external.model_number().set_string(model);
}

// The image as a radio holds it: its size word tells how much to read.
BYTES radio_held(C_CODEPLUG& cp) {
  cp.external.external_size().set_value(cp.get_external_size(1));
  return encode(cp);
}

// A model codeplug of a known model with personalities of these kinds (0
// trunked, 1 conventional with `channels` channels), each with a value of its
// own; with `limit`, only as many as keep the external part below it.
void fill_model(C_CODEPLUG& cp, const std::vector<int>& kinds, int channels = 0, int limit = 0) {
  set_model_number(cp);
  cp.internal.serial_number().set_string("123ABC4567");
  cp.external.serial_number().set_string("123ABC4567");
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    kinds[i] == CONVENTIONAL_KIND ? cp.add_conventional_personality(0)
                                  : cp.add_trunked_personality(0);
    const int index = static_cast<int>(i) + 1;
    cp.select_personality(index);
    if (kinds[i] == CONVENTIONAL_KIND) {
      C_CP_TABLE& table = cp.conventional_copy.table();
      for (int row = 0; row < channels; ++row) table.add_row();
    } else {
      cp.trunked_item(F_NC1_CONTINUOUS)->set_value(static_cast<long>(i % 200));
      cp.trunked_table(F_NETWORK_PROGRAMMER_DATA)->add_row();
    }
    if (limit && cp.get_external_size(1) > limit) {
      cp.delete_personality(index);
      break;
    }
  }
  if (cp.personality_count() > 0) cp.select_personality(1);
}

BYTES model_image(const std::vector<int>& kinds, int channels = 0, int limit = 0) {
  C_CODEPLUG cp;
  fill_model(cp, kinds, channels, limit);
  return radio_held(cp);
}

// A fresh trunked codeplug whose radio-wide part fails only through its
// empty model number.
BYTES no_model_number_image() {
  C_CODEPLUG cp;
  fill_model(cp, {TRUNKED_KIND});
  set_model_number(cp, "");
  return radio_held(cp);
}

// As many personalities of both kinds as fit below `bytes` of external part.
BYTES large_image(int bytes) {
  std::vector<int> kinds(200);
  for (std::size_t i = 0; i < kinds.size(); ++i)
    kinds[i] = i % 3 == 2 ? CONVENTIONAL_KIND : TRUNKED_KIND;
  return model_image(kinds, 10, bytes);
}

// An image of an older version made by hand: both roots with a known model
// number, the internal one with its RSSI levels (0x17); the external root at
// 512 with a list of one trunked personality whose only part is a network
// record in the layout of that version (from version 5 with its extras, from
// 6 with one row of network data), and the radio-wide 0x81 (two texts, index
// 0: the first personality) with 0x92; from version 2 they hang below a 0x8D
// whose old conventional personality offset is 0, so the list gains a
// conventional personality of defaults.
BYTES old_image(int version) {
  BYTES image(1024, 0);
  auto put = [&](std::size_t at, const BYTES& bytes) {
    std::copy(bytes.begin(), bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(at));
  };
  auto word = [](std::size_t at) {
    return BYTES{static_cast<std::uint8_t>(at >> 8), static_cast<std::uint8_t>(at & 0xFF)};
  };
  // Record bodies count from the byte behind T.
  auto put_in = [](BYTES& body, std::size_t at, const BYTES& bytes) {
    std::copy(bytes.begin(), bytes.end(), body.begin() + static_cast<std::ptrdiff_t>(at));
  };
  constexpr std::size_t RSSI = 100, LIST = 600, OPTIONS = 610, SECTION_81 = 630, SECTION_92 = 670,
                        TRUNKED = 700, NETWORK = 800, EXTRAS = 870, NETWORK_DATA = 900;
  const std::string model(model_by_index(0)->model_number);
  const BYTES model_bytes(model.begin(), model.end());

  BYTES internal(72, 0);
  put_in(internal, 12, model_bytes);
  put_in(internal, 62, word(RSSI));
  put(0, record(0x01, internal, false));
  put(RSSI, record(0x17, BYTES(7, 0), false));

  BYTES root(73, 0);
  put_in(root, 12, model_bytes);
  put_in(root, 59, word(LIST));
  put(OLD_EXTERNAL_PART_AT, record(0x30, root, false));
  // Below version 2 the list's first offset leads to 0x81 itself.
  BYTES list = word(version < 2 ? SECTION_81 : OPTIONS) + BYTES{0x01, 1} + word(TRUNKED);
  put(LIST, record(0x8B, list, false));
  put(OPTIONS,
      record(0x8D, BYTES{0, 0x02, 0, 0} + word(SECTION_81) + word(SECTION_92) + BYTES(4, 0),
             false));
  const std::string texts =
      "0123456789#* 9"
      "112           ";
  BYTES section_81{7, 8, 0, 2};
  section_81.insert(section_81.end(), texts.begin(), texts.end());
  put(SECTION_81, record(0x81, section_81, false));
  put(SECTION_92, record(0x92, {1, 2, 0, 0x05, 0, 0, 0, 0}, false));
  put(TRUNKED, record(0x80, BYTES{0, 0} + word(NETWORK) + BYTES(4, 0), false));

  BYTES network(56, 1);  // counters and timers at their minimum
  // Up to version 5 the identity, from 6 the network data offset and two bytes.
  put_in(network, 1, version < 6 ? BYTES{1, 2} : word(NETWORK_DATA));
  put_in(network, 3, {3, 4});
  put_in(network, 22, word(103));                                // NT
  for (std::size_t at : {25, 27, 30, 34, 35}) network[at] = 10;  // TA, TC, TJ, TT, TW
  network[28] = 5;                                               // TD
  put_in(network, 37, BYTES(10, 0));                             // base frequencies, channel offset
  put_in(network, 47, word(1) + word(1) + BYTES(3, 0));          // channel numbers, option bits
  put_in(network, 54, version < 5 ? BYTES{0, 0} : word(EXTRAS));
  put(NETWORK, record(0x83, network, false));
  BYTES extras(22, 0);  // the layout of versions 5 and 6
  put_in(extras, 3, {1, 1, 1, 0x01, 1, 1});
  put_in(extras, 9, word(1) + word(1));
  put(EXTRAS, record(0x95, extras, false));
  put(NETWORK_DATA, record(0x94, {1, 1, 2, 3, 4}, false));
  return image;
}

// Texts tried for a string field, longest first; the first its class takes is kept.
const char* const TEXTS[] = {"0123456789#* 0123456789", "123 456", "MPT 1", ""};

// Sets a text item to the first text it takes.
void fill_text(C_CODE_STRING& item) {
  for (const char* text : TEXTS)
    if (item.check_string(text, 0) == CHECK_VALID) {
      item.set_string(text);
      return;
    }
}

// Values tried for a number between min and max: by `variant` its maximum
// or the middle of its range first, then steps from either end.
std::vector<long> candidates(long min, long max, long step, int variant, int row = 0) {
  if (step < 1) step = 1;
  const long middle = min + (max - min) / step / 2 * step;
  std::vector<long> values{variant % 2 ? middle : max, min + step * row, max - step * row, min,
                           max};
  return values;
}

// The table's rows filled so that every cell holds a value it takes.
void fill_table(C_CP_TABLE& table, int rows, int variant) {
  while (table.get_row_count() < rows && table.add_row()) {
  }
  for (int row = 0; row < table.get_row_count(); ++row)
    for (int col = 0; col < table.columns(); ++col) {
      if (auto* text = dynamic_cast<C_CODE_STRING*>(table.cell(row, col))) {
        for (const char* t : TEXTS)
          if (text->check_string(t, 0) == CHECK_VALID) {
            table.set_cell_string(t, row, col);
            break;
          }
        continue;
      }
      long min = 0, max = 0, step = 0;
      table.get_cell_range(min, max, step, row, col, 0);
      for (long v : candidates(min, max, step, variant + row, row))
        if (v >= min && v <= max && table.check_cell_value(v, row, col, 0) == CHECK_VALID) {
          table.set_cell_value(v, row, col);
          break;
        }
    }
}

// Every field of the current personality (and the radio-wide ones) set to a
// value that checks valid as it is set: the network data first, then the
// other tables (a few rows each), since the ranges of other cells and fields
// follow their rows. Each change carries its effects on other data, as
// every editor's does.
void fill_valid(C_CODEPLUG& cp, int variant) {
  enum { NETWORKS, TABLES, VALUES };
  for (int pass : {NETWORKS, TABLES, VALUES})
    for (int field = 0; field < FIELD_COUNT; ++field) {
      const FIELD_DEF* record = find_field_by_number(field);
      const int mode = record->mode();
      if (!record->has_item || record->is_row() || record->kind == FIELD_KIND_SUM ||
          (mode == 1 && cp.current_kind != TRUNKED_KIND) ||
          (mode == 2 && cp.current_kind != CONVENTIONAL_KIND))
        continue;
      C_CODE* item = cp.find_item(field);
      auto* table = dynamic_cast<C_CP_TABLE*>(item);
      const int wanted = field == F_NETWORK_PROGRAMMER_DATA ? NETWORKS : table ? TABLES : VALUES;
      if (!item || pass != wanted || dynamic_cast<C_ANN_CODE*>(item)) continue;
      if (table) {
        if (field != F_MPTCONVENTIONAL_PERSONALITY) fill_table(*table, 3, variant);
        continue;
      }
      if (auto* text = dynamic_cast<C_CODE_STRING*>(item)) {
        if (field != F_MODEL_NUMBER_IDENTIFIER) fill_text(*text);
        continue;
      }
      long min = 0, max = 0, step = 0;
      item->get_range(min, max, step, 0);
      for (long v : candidates(min, max, step, variant))
        if (item->check_value(v, 0) == CHECK_VALID) {
          item->set_value(v);
          break;
        }
      apply_field_effects(cp, field);
    }
}

// Personalities of both kinds whose fields hold valid values, the model
// numbers one the model table knows: an image that validates clean.
BYTES valid_image() {
  C_CODEPLUG cp;
  set_model_number(cp);
  const int kinds[] = {TRUNKED_KIND, CONVENTIONAL_KIND, TRUNKED_KIND, CONVENTIONAL_KIND};
  for (std::size_t i = 0; i < std::size(kinds); ++i) {
    kinds[i] == CONVENTIONAL_KIND ? cp.add_conventional_personality(0)
                                  : cp.add_trunked_personality(0);
    cp.select_personality(static_cast<int>(i) + 1);
    fill_valid(cp, static_cast<int>(i));
  }
  cp.select_personality(1);
  return radio_held(cp);
}

// The model cannot add tuning points: a fresh trunked codeplug of a known
// model whose softpot table is read from a hand-made record of seven points
// (test channels 100 to 106).
BYTES tuning_points_image() {
  C_CODEPLUG cp;
  fill_model(cp, {TRUNKED_KIND});
  section_images::decode(cp.internal.section_02.softpot_table,
                         section_images::softpot_image(std::vector<bool>(7, true)));
  return radio_held(cp);
}

std::map<std::string, BYTES> corpus_images() {
  return {
      {"v7-fresh-trunked.img", model_image({TRUNKED_KIND})},
      {"v7-fresh-conventional.img", model_image({CONVENTIONAL_KIND}, 2)},
      {"v7-several.img",
       model_image({TRUNKED_KIND, CONVENTIONAL_KIND, TRUNKED_KIND, CONVENTIONAL_KIND}, 3)},
      {"v7-empty.img", model_image({})},
      {"v7-large.img", large_image(EXTERNAL_PART_LIMIT - 400)},
      {"v7-valid.img", valid_image()},
      {"v7-no-model-number.img", no_model_number_image()},
      {"v7-tuning-points.img", tuning_points_image()},
      {"v1-valid-one-trunked.img", old_image(1)},
      {"v4-valid-both-kinds.img", old_image(4)},
      {"v5-valid-both-kinds.img", old_image(5)},
      {"v6-valid-both-kinds.img", old_image(6)},
  };
}

BYTES read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return BYTES(std::istreambuf_iterator<char>(in), {});
}

class CODEPLUG_CORPUS_TEST : public section_images::SECTION_TEST {
 protected:
  void SetUp() override {
    SECTION_TEST::SetUp();
    install_codeplug_hooks();
  }
  void TearDown() override {
    current_codeplug().set_version(7);
    set_codeplug_version_source(nullptr);
    set_field_item_resolver(nullptr);
    SECTION_TEST::TearDown();
  }
};

using CodeplugCorpus = CODEPLUG_CORPUS_TEST;

TEST_F(CodeplugCorpus, ImagesAreCurrent) {
  const bool write = std::getenv("QPA_WRITE_CORPUS") != nullptr;
  const fs::path seeds = fs::path(QPA_TEST_DATA_DIR) / "../../fuzz/corpus/fuzz_sections";
  for (const auto& [name, bytes] : corpus_images()) {
    SCOPED_TRACE(name);
    if (write) {
      fs::create_directories(CORPUS);
      std::ofstream(CORPUS / name, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()));
      // The fuzz target reads the version from the first byte.
      BYTES seed{static_cast<std::uint8_t>(name[1] - '0')};
      seed.insert(seed.end(), bytes.begin(), bytes.end());
      std::ofstream(seeds / ("codeplug_" + fs::path(name).stem().string()), std::ios::binary)
          .write(reinterpret_cast<const char*>(seed.data()),
                 static_cast<std::streamsize>(seed.size()));
    }
    EXPECT_EQ(read_file(CORPUS / name), bytes);
  }
}

// The version-6 image's 0x81 was read with a one-byte L and K; raised to
// version 7 as the imports raise it, it is written with a two-byte L and the
// 16-bit checksum of the record written, and reads back the same.
TEST_F(CodeplugCorpus, PromotedSection81IsSealedWide) {
  BYTES image = read_file(CORPUS / "v6-valid-both-kinds.img");
  C_CODEPLUG& cp = current_codeplug();
  cp.set_version(6);
  ASSERT_TRUE(cp.decode_image(image));
  cp.set_version(7);
  C_CP_SECTION_81& section_81 = cp.list().options.section_81;
  EXPECT_TRUE(section_81.validate(0, nullptr));
  const BYTES out = encode(cp);

  auto word = [&out](std::size_t at) { return std::size_t{out.at(at)} << 8 | out.at(at + 1); };
  const std::size_t options = word(word(EXTERNAL_PART_AT + 61) + 2);
  const std::size_t at = word(options + 6);
  ASSERT_EQ(out.at(at + 2), 0x81);
  const std::size_t length = word(at);
  EXPECT_EQ(length, 12u + 14u * 2);  // two texts
  const BYTES sealed(out.begin() + static_cast<std::ptrdiff_t>(at),
                     out.begin() + static_cast<std::ptrdiff_t>(at + 2 + length));
  EXPECT_EQ(word(at + 2 + length), section_images::checksum(sealed, sealed.size(), true));

  BYTES copy = out;
  clear_decode_error();
  ASSERT_TRUE(cp.decode_image(copy));
  EXPECT_TRUE(section_81.validate(0, nullptr));
  EXPECT_EQ(cp.current_index(), 1);
  EXPECT_EQ(encode(cp), out);
}

// Every image of the corpus, by name.
std::vector<std::string> corpus_names() {
  std::vector<std::string> names;
  if (fs::is_directory(CORPUS)) {
    for (const auto& entry : fs::directory_iterator(CORPUS))
      if (entry.path().extension() == ".img") names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class CodeplugImage : public CODEPLUG_CORPUS_TEST,
                      public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    CODEPLUG_CORPUS_TEST::SetUp();
    image = read_file(CORPUS / GetParam());
    version = GetParam()[1] - '0';
    ASSERT_FALSE(image.empty());
  }
  // Decodes into current_codeplug at the image's version (or `at`), which then
  // becomes 7 as the radio image file reader leaves it.
  void decode(BYTES bytes, int at = 0) {
    clear_decode_error();
    current_codeplug().set_version(at ? at : version);
    ASSERT_TRUE(current_codeplug().decode_image(bytes));
    current_codeplug().set_version(7);
  }

  BYTES image;
  int version = 7;
};

TEST_P(CodeplugImage, DecodesAndEncodesBack) {
  decode(image);
  const BYTES once = encode(current_codeplug());
  if (version == 7) {
    EXPECT_EQ(once, image);
  }
  decode(once, 7);
  EXPECT_EQ(encode(current_codeplug()), once);
  // Assigned, the same codeplug.
  backup_codeplug().assign(current_codeplug());
  EXPECT_EQ(encode(backup_codeplug()), once);
}

TEST_P(CodeplugImage, ValidationSurvivesTheRoundTrip) {
  decode(image);
  C_CODEPLUG& cp = current_codeplug();
  C_DEPEND_LIST first;
  const bool verdicts[] = {cp.validate_internal_part(&first), cp.validate_network_parts(&first),
                           cp.validate_personality_parts(&first)};
  decode(encode(cp), 7);
  C_DEPEND_LIST second;
  EXPECT_EQ(cp.validate_internal_part(&second), verdicts[0]);
  EXPECT_EQ(cp.validate_network_parts(&second), verdicts[1]);
  EXPECT_EQ(cp.validate_personality_parts(&second), verdicts[2]);
  EXPECT_EQ(second.count(), first.count());
  // Images named "v<version>-valid..." hold valid values only.
  if (GetParam().find("-valid") != std::string::npos) {
    EXPECT_TRUE(verdicts[0] && verdicts[1] && verdicts[2]);
    for (const C_DEPEND_LIST* list : {&first, &second})
      for (const C_DEPEND_ENTRY& e : list->entries())
        ADD_FAILURE() << "invalid: " << find_field_by_number(e.field)->name << " row " << e.row;
  }
}

// Whichever byte is damaged, a part that then fails validation names what
// failed: a field, or the section at fault. The walk is kept to the smaller
// images: its time grows with the square of the size.
TEST_P(CodeplugImage, EveryDamagedByteThatFailsValidationIsNamed) {
  if (image.size() > 2048) GTEST_SKIP() << "larger than 2 KiB";
  C_CODEPLUG& cp = current_codeplug();
  using PART = bool (C_CODEPLUG::*)(C_DEPEND_LIST*);
  const PART parts[] = {&C_CODEPLUG::validate_internal_part, &C_CODEPLUG::validate_network_parts,
                        &C_CODEPLUG::validate_personality_parts};
  int unnamed = 0;
  for (std::size_t at = 0; at < image.size(); ++at) {
    BYTES damaged = image;
    damaged[at] ^= 0xFF;
    clear_decode_error();
    cp.set_version(version);
    const bool decoded = cp.decode_image(damaged);
    cp.set_version(7);
    if (!decoded) continue;
    for (const PART part : parts) {
      C_DEPEND_LIST list;
      if (!(cp.*part)(&list) && list.count() == 0 && !list.first_fault() && ++unnamed <= 5)
        ADD_FAILURE() << "byte " << at << ": a part fails and names nothing";
    }
  }
  EXPECT_EQ(unnamed, 0);
}

TEST_P(CodeplugImage, RoomForAnotherPersonalityMeansItFits) {
  decode(image);
  C_CODEPLUG& cp = current_codeplug();
  for (int kind : {TRUNKED_KIND, CONVENTIONAL_KIND}) {
    cp.new_kind.set_value(kind);
    if (!cp.room_for_personality()) continue;
    kind == CONVENTIONAL_KIND ? cp.add_conventional_personality(0) : cp.add_trunked_personality(0);
    EXPECT_LE(cp.get_external_size(1), EXTERNAL_PART_LIMIT);
    BYTES out(LARGEST_IMAGE, 0);
    EXPECT_TRUE(cp.encode_image(out));
  }
}

// Records with an item that no section of a codeplug holds, and why none
// holds it.
struct WITHOUT_ITEM {
  std::vector<int> records;
  const char* why;
};
const WITHOUT_ITEM RECORDS_WITHOUT_ITEM[] = {
    {{F_BAUD1200FFSKTXDEVLIMATTEN, F_DTMFTXDEVLIMATTEN, F_INITIAL_DAC_CONTROL_VOLTAGE,
      F_INITIAL_DAC_POWER, F_OSCILLATORWARPWORD, F_PA_BIAS_VOLTAGE, F_PA_BIAS_VOLTAGE2,
      F_RADIO_AUDIO_VOLUME, F_REFERENCE_ATTENUATOR, F_RSSI_THRESHOLD_L0, F_RSSI_THRESHOLD_L1,
      F_RSSI_THRESHOLD_L2, F_SELECT_5_DEVIATION, F_TX_HIGH_BATTERY_THRESHOLD,
      F_TX_LOW_BATTERY_THRESHOLD},
     "alignment values: every field of the internal sections but the identity and the RSSI "
     "levels carries no field number"},
    {{F_ANN_GROUP_IDENT, F_ANN_GROUP_PREFIX},
     "display fields the own-group table's callback fills from its current row"},
};

const WITHOUT_ITEM* without_item(int field) {
  for (const WITHOUT_ITEM& group : RECORDS_WITHOUT_ITEM)
    if (std::find(group.records.begin(), group.records.end(), field) != group.records.end())
      return &group;
  return nullptr;
}

// Whether a record applies to an image of this version holding personalities
// of these kinds (both editions have the same records).
bool applies(const FIELD_DEF& record, int version, const std::set<int>& kinds) {
  if (version < record.version_from() || version >= record.version_below()) return false;
  const int mode = record.mode();
  return mode == 0 || kinds.count(mode == 1 ? TRUNKED_KIND : CONVENTIONAL_KIND) > 0;
}

std::set<int> kinds_of(C_CODEPLUG& cp) {
  std::set<int> kinds;
  for (int i = 1; i <= cp.personality_count(); ++i)
    if (C_CP_PERSONALITY* p = cp.personality(i)) kinds.insert(p->kind);
  return kinds;
}

// Every record that applies to the image reaches one item in each program-wide
// codeplug, and no two parts of the codeplug hold an item of its field number;
// the others reach one at most.
TEST_P(CodeplugImage, DictionaryRecordsResolveToOneItem) {
  decode(image);
  C_CODEPLUG& cp = current_codeplug();
  backup_codeplug().assign(cp);
  const std::set<int> kinds = kinds_of(cp);
  C_CP_SECTION* parts[] = {&cp.internal, &cp.external, &cp.trunked_copy, &cp.conventional_copy};
  for (int field = 0; field < FIELD_COUNT; ++field) {
    const FIELD_DEF* record = find_field_by_number(field);
    if (!record->has_item) continue;
    SCOPED_TRACE(record->name);
    C_CODE* item = record->item();
    EXPECT_EQ(item, cp.find_item(field));
    if (const WITHOUT_ITEM* group = without_item(field)) {
      EXPECT_EQ(item, nullptr) << group->why;
      continue;
    }
    const bool wanted = applies(*record, version, kinds);
    if (wanted) {
      ASSERT_NE(item, nullptr);
      EXPECT_NE(record->backup_item(), nullptr);
      EXPECT_NE(record->backup_item(), item);
    }
    if (!item || item->id == NO_FIELD) continue;
    int holders = 0;
    for (C_CP_SECTION* part : parts) holders += part->find_item(item->id) ? 1 : 0;
    // Both roots hold the model number; the record is the internal one's.
    if (item->id == F_MODEL_NUMBER_IDENTIFIER)
      EXPECT_EQ(item, &cp.internal.model_number());
    else
      EXPECT_EQ(holders, 1);
  }
}

// Fields whose limits cannot all be set, and why: left out whole, or only
// where their own check refuses a limit outright.
struct LIMIT_EXCLUSION {
  bool whole;
  const char* why;
};
const std::map<int, LIMIT_EXCLUSION> LIMIT_EXCLUSIONS = {
    {F_PERSONALITY_TYPE, {true, "the kind of the personality about to be added: not in the image"}},
    {F_MPTCONVENTIONAL_PERSONALITY, {true, "the offsets of the personalities, which writes set"}},
    {F_CONVENTIONAL_PERSONALITIES,
     {false, "a frequency whose channel number above the band base two bytes cannot hold"}},
    {F_DCONV_PERS_RX, {false, "as CONVENTIONAL_PERSONALITIES"}},
    {F_DCONV_PERS_TX, {false, "as CONVENTIONAL_PERSONALITIES"}},
};

bool excluded_whole(int field) {
  const auto it = LIMIT_EXCLUSIONS.find(field);
  return it != LIMIT_EXCLUSIONS.end() && it->second.whole;
}

// The shortest and the longest text an item takes; none when it takes no text tried.
std::vector<std::string> text_limits(C_CODE& item) {
  const auto* text = dynamic_cast<C_CODE_STRING*>(&item);
  const std::size_t width = text ? static_cast<std::size_t>(text->get_length()) : 0;
  std::vector<std::string> taken;
  std::vector<std::string> tried{"", std::string(width, '1'), std::string(width, 'A')};
  for (const MODEL_RECORD& model : model_table()) tried.emplace_back(model.model_number);
  for (const std::string& t : tried)
    if (item.check_string(t, 0) == CHECK_VALID) taken.push_back(t);
  if (taken.empty()) return {};
  auto [shortest, longest] = std::minmax_element(
      taken.begin(), taken.end(), [](const auto& a, const auto& b) { return a.size() < b.size(); });
  return {*shortest, *longest};
}

// A field's limits: its item, or one cell in row 0 of its table.
struct LIMIT_PROBE {
  C_CODE* item;
  int col = -1;  // with a column, `item` is a table
  C_CP_TABLE* table() const { return col < 0 ? nullptr : dynamic_cast<C_CP_TABLE*>(item); }
  C_CODE* target() const { return col < 0 ? item : table()->cell(0, col); }
  bool text() const { return dynamic_cast<C_CODE_STRING*>(target()) != nullptr; }
  void range(long& min, long& max, long& step) const {
    col < 0 ? item->get_range(min, max, step, 0) : item->get_cell_range(min, max, step, 0, col, 0);
  }
  void set(long v) const { col < 0 ? item->set_value(v) : item->set_cell_value(v, 0, col); }
  void set(const std::string& t) const {
    col < 0 ? item->set_string(t) : item->set_cell_string(t, 0, col);
  }
  std::string held() const {
    if (text()) return col < 0 ? item->get_string() : item->get_cell_string(0, col);
    return std::to_string(col < 0 ? item->get_value() : item->get_cell_value(0, col));
  }
};

class LIMITS_TEST : public CodeplugImage {
 protected:
  // The field's item as `back` holds it after `cp` went through an image: a
  // radio-wide field through the whole image, a field of the current
  // personality through that personality's body written and read in the
  // layout of version `at`.
  C_CODE* through_image(C_CODEPLUG& cp, int field, bool radio_wide, int at) {
    BYTES out(LARGEST_IMAGE, 0);
    clear_decode_error();
    if (radio_wide) {
      EXPECT_TRUE(cp.encode_image(out));
      EXPECT_TRUE(back.decode_image(out));
      return back.find_item(field);
    }
    cp.external.version_item().set_version(at);
    back.external.version_item().set_version(at);
    EXPECT_TRUE(cp.write_current_personality(out));
    C_CP_PERSONALITY& copy = back.working_copy(cp.current_kind);
    copy.clear();
    C_IMAGE_CURSOR cursor(out);
    copy.read(cursor);
    cp.external.version_item().set_version(7);
    back.external.version_item().set_version(7);
    return back.find_item(field);
  }

  // Sets the field to each of its limits and reads it back through an image;
  // then the field has its value again.
  void keeps_limits(C_CODEPLUG& cp, const FIELD_DEF& record, LIMIT_PROBE probe, bool radio_wide,
                    int at) {
    SCOPED_TRACE(std::string(record.name) + " column " + std::to_string(probe.col));
    std::vector<std::string> texts;
    std::vector<long> values;
    if (probe.text()) {
      texts = text_limits(*probe.target());
      ASSERT_FALSE(texts.empty()) << "no text is taken";
    } else {
      long min = 0, max = 0, step = 0;
      probe.range(min, max, step);
      // A check box is on or off, whatever its item holds.
      if (record.kind == FIELD_KIND_CHECK_BOX) max = std::min(max, min + 1);
      values = {min, max};
      std::erase_if(values, [&](long v) { return refused(record, probe, v); });
    }
    const std::string was = probe.held();
    const long was_value = probe.text() ? 0 : std::stol(was);
    const std::size_t count = texts.empty() ? values.size() : texts.size();
    for (std::size_t i = 0; i < count; ++i) {
      texts.empty() ? probe.set(values[i]) : probe.set(texts[i]);
      apply_field_effects(cp, record.number);
      const std::string held = probe.held();
      C_CODE* item = through_image(cp, record.number, radio_wide, at);
      ASSERT_NE(item, nullptr);
      if (auto* table = dynamic_cast<C_CP_TABLE*>(item)) {
        ASSERT_GT(table->get_row_count(), 0);
      }
      EXPECT_EQ((LIMIT_PROBE{item, probe.col}.held()), held);
    }
    probe.text() ? probe.set(was) : probe.set(was_value);
    apply_field_effects(cp, record.number);
  }

  // Whether the field refuses the limit: ANN items show other fields and take
  // only what fits them; a field of LIMIT_EXCLUSIONS may refuse it outright.
  static bool refused(const FIELD_DEF& record, const LIMIT_PROBE& probe, long v) {
    const CHECK_RESULT result = probe.col < 0 ? probe.item->check_value(v, 0)
                                              : probe.item->check_cell_value(v, 0, probe.col, 0);
    if (dynamic_cast<C_ANN_CODE*>(probe.item)) return result != CHECK_VALID;
    if (result != CHECK_INVALID) return false;
    EXPECT_TRUE(LIMIT_EXCLUSIONS.count(record.number)) << "refuses its own limit " << v;
    return true;
  }

  C_CODEPLUG back;
};

using CodeplugLimits = LIMITS_TEST;

// The kind of working copy that holds the item, or -1 for a radio-wide one.
// An item without a field number of its own belongs where its record's mode says.
int holder_kind(C_CODEPLUG& cp, const FIELD_DEF& record, C_CODE* item) {
  for (int kind : {TRUNKED_KIND, CONVENTIONAL_KIND}) {
    const bool held = item->id == NO_FIELD ? record.mode() == kind + 1
                                           : cp.working_copy(kind).find_item(item->id) == item;
    if (held) return kind;
  }
  return -1;
}

// Each field set to its minimum and its maximum reads back so from an image:
// the fields of each personality kind on a personality of that kind, table
// cells in row 0 through the table, texts at their shortest and longest, and
// fields of older layouts through the layout of an image of such a version.
TEST_P(CodeplugLimits, EveryFieldKeepsItsLimits) {
  decode(image);
  C_CODEPLUG& cp = current_codeplug();
  std::vector<int> passes;  // the personality selected for each kind tested
  for (int kind : {TRUNKED_KIND, CONVENTIONAL_KIND})
    for (int i = 1; i <= cp.personality_count(); ++i)
      if (cp.personality(i) && cp.personality(i)->kind == kind) {
        passes.push_back(i);
        break;
      }
  if (passes.empty()) passes.push_back(0);  // the radio-wide fields alone
  for (std::size_t pass = 0; pass < passes.size(); ++pass) {
    if (passes[pass]) cp.select_personality(passes[pass]);
    const int kind = passes[pass] ? cp.current_kind : -2;
    for (int field = 0; field < FIELD_COUNT; ++field) {
      const FIELD_DEF* record = find_field_by_number(field);
      C_CODE* item = record->has_item ? cp.find_item(field) : nullptr;
      if (!item || excluded_whole(field)) continue;
      const int holder = holder_kind(cp, *record, item);
      if (holder == -1 ? pass != 0 : holder != kind) continue;
      // Fields of older layouts on images of a version that has them.
      const bool now = record->version_from() <= 7 && record->version_below() > 7;
      const bool then = record->version_from() <= version && version < record->version_below();
      if (!now && !then) continue;
      const int at = now ? 7 : version;
      auto* table = dynamic_cast<C_CP_TABLE*>(item);
      std::vector<int> cols{-1};
      if (table && record->is_row()) {
        cols = {record->link()};
      } else if (table) {
        cols.clear();
        for (int col = 0; col < table->columns(); ++col)
          if (table->get_column_id(col) != NO_FIELD) cols.push_back(col);
      }
      if (table && table->get_row_count() == 0 && !table->add_row()) {
        ADD_FAILURE() << record->name << ": no row to set";
        continue;
      }
      for (int col : cols) keeps_limits(cp, *record, {item, col}, holder == -1, at);
    }
  }
}

std::string test_name(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = info.param.substr(0, info.param.size() - 4);
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Corpus, CodeplugImage, ::testing::ValuesIn(corpus_names()), test_name);
INSTANTIATE_TEST_SUITE_P(Corpus, CodeplugLimits, ::testing::ValuesIn(corpus_names()), test_name);

}  // namespace
}  // namespace codeplug_corpus_test
