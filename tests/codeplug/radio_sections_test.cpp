#include "codeplug/radio_sections.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "codeplug/conventional_sections.h"
#include "codeplug/cp_table.h"
#include "codeplug/depend_list.h"
#include "codeplug/field_ids.h"
#include "section_images.h"
#include "support/scripted_port.h"
#include "test_context.h"
#include "test_table.h"

namespace radio_sections_test {
namespace {

using enum ITEM_CLASS;

using section_images::BYTES;
using section_images::decode;
using section_images::encode;
using section_images::record;

BYTES operator+(BYTES a, const BYTES& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

BYTES text14(const std::string& text) {
  BYTES bytes(text.begin(), text.end());
  bytes.resize(14, 0);
  return bytes;
}

// A 0x81 record in the layout of `version`; `spares` fills the fields only
// version 7 holds.
BYTES record_81(int version, int index, const std::vector<std::string>& texts, int spares = 0) {
  const auto n = static_cast<std::uint8_t>(texts.size());
  const auto s = static_cast<std::uint8_t>(spares);
  BYTES body = {0x11, 0x22, static_cast<std::uint8_t>(index), n};
  if (version >= 7) body = body + BYTES{s, s, s, s, s, s, s};
  for (const auto& t : texts) body = body + text14(t);
  return record(0x81, body, version >= 7);
}

long value_of(C_CP_SECTION& s, int field) { return s.find_item(field)->get_value(); }

C_CP_TABLE& table_at(C_CP_SECTION& s, std::size_t index) {
  return dynamic_cast<C_CP_TABLE&>(*s.item_at(index));
}

class RadioSections : public ::testing::Test {
 protected:
  void SetUp() override {
    clear_decode_error();
    invalid_field_list.clear();
  }
  void TearDown() override {
    clear_decode_error();
    invalid_field_list.clear();
  }
  SCRIPTED_PORT port;
  TEST_CONTEXT context;
};

TEST_F(RadioSections, FreshRecordsWriteTheirStatedBytes) {
  struct CASE {
    const char* name;
    std::function<std::unique_ptr<C_CP_SECTION>(CODEPLUG_CONTEXT*)> make;
    BYTES bytes;
  };
  const CASE cases[] = {
      {"81", [](auto* o) { return std::make_unique<C_CP_SECTION_81>(o); },
       BYTES{0x00, 0x0C, 0x81} + BYTES(11, 0x00) + BYTES{0xAB, 0x38}},
      {"9E", [](auto* o) { return std::make_unique<C_CP_AUDIO_POWER>(o); },
       BYTES{0x0A, 0x9E, 0x00, 0x2D, 0x64, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE4}},
      {"99", [](auto* o) { return std::make_unique<C_CP_SECTION_99>(o); },
       BYTES{0xE3, 0x99} + BYTES(226, 0x00) + BYTES{0x27}},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    auto section = c.make(&context);
    EXPECT_EQ(encode(*section), c.bytes);
    EXPECT_EQ(section->size(1), static_cast<int>(c.bytes.size()));
  }
}

TEST_F(RadioSections, PowerLevelsAreStoredAsTwentyTimesTheirRoot) {
  C_CP_AUDIO_POWER power(&context);
  for (auto [raw, watts] : {std::pair{44, 5}, {45, 5}, {100, 25}, {110, 30}}) {
    decode(power,
           record(0x9E, {0x00, 0x2D, static_cast<std::uint8_t>(raw), 0, 0, 0, 0, 0, 0}, false));
    EXPECT_EQ(value_of(power, F_HIGH_POWER_LEVEL), watts) << raw;
  }
  for (auto [watts, raw] : {std::pair{5, 45}, {25, 100}, {30, 110}}) {
    power.find_item(F_HIGH_POWER_LEVEL)->set_value(watts);
    EXPECT_EQ(encode(power)[4], raw) << watts;
  }
}

// The levels bound each other. A section check shows no message for them
// and validate names each failing level once, without its partner's note.
TEST_F(RadioSections, AudioPowerChecksItsLevelsSilently) {
  C_CP_AUDIO_POWER power(&context);
  C_CODE* low = power.find_item(F_LOW_POWER_LEVEL);
  C_CODE* high = power.find_item(F_HIGH_POWER_LEVEL);
  context.radio = {{F_LOW_POWER_LEVEL, low}, {F_HIGH_POWER_LEVEL, high}};
  EXPECT_EQ(power.check(0), CHECK_VALID);
  low->set_value(20);
  high->set_value(15);
  EXPECT_EQ(power.check(0), CHECK_DEPENDENT_RANGE);
  EXPECT_TRUE(port.boxes.empty());
  C_DEPEND_LIST list;
  EXPECT_FALSE(power.validate(0, &list));
  ASSERT_EQ(list.count(), 2);
  EXPECT_EQ(list.entries()[0].field, F_LOW_POWER_LEVEL);
  EXPECT_EQ(list.entries()[1].field, F_HIGH_POWER_LEVEL);
  EXPECT_EQ(invalid_field_list.count(), 0);
}

// Below version 7 the record is narrower, counts the personality from 0 and
// closes with an 8-bit sum, which validate judges also once the codeplug is
// promoted; it is written in the version-7 layout.
TEST_F(RadioSections, Section81ReadsEachLayoutAndWritesTheWideOne) {
  struct CASE {
    int version;
    int stored;
    int index;
  };
  const std::vector<std::string> texts = {"0123456789#*", "99 1"};
  for (CASE c : {CASE{1, 0, 1}, CASE{6, 0, 1}, CASE{6, 2, 3}, CASE{7, 2, 2}, CASE{7, 0, 0}}) {
    SCOPED_TRACE(c.version);
    SCOPED_TRACE(c.stored);
    for (bool good : {true, false}) {
      clear_decode_error();
      context.version = c.version;
      BYTES image = record_81(c.version, c.stored, texts, 0x5A);
      image.back() ^= good ? 0 : 1;
      C_CP_SECTION_81 section(&context);
      EXPECT_EQ(decode(section, image), image.size());
      EXPECT_EQ(get_decode_error(), 0);
      EXPECT_EQ(section.current_index().get_value(), c.index);
      EXPECT_EQ(section.table_rows(), 2);
      EXPECT_EQ(table_at(section, 8).get_cell_string(0, 0), texts[0]);
      EXPECT_EQ(section.validate(0, nullptr), good);
      context.version = 7;
      EXPECT_EQ(section.validate(0, nullptr), good);
      EXPECT_EQ(encode(section), record_81(7, c.index, texts, c.version >= 7 ? 0x5A : 0));
      EXPECT_TRUE(section.validate(0, nullptr));
    }
  }
}

TEST_F(RadioSections, TheCurrentIndexSettlesWithinTheList) {
  struct CASE {
    int count;
    int held;
    int settled;
  };
  for (CASE c : {CASE{3, 2, 2}, CASE{3, 3, 3}, CASE{3, 0, 1}, CASE{3, 4, 1}, CASE{3, 255, 1},
                 CASE{1, 256, 1}, CASE{0, 1, 0}, CASE{0, 0, 0}}) {
    C_CP_SECTION_81 section(&context);
    section.current_index().set_value(c.held);
    EXPECT_EQ(section.settle_current_index(c.count), c.settled) << c.count << " " << c.held;
    EXPECT_EQ(section.current_index().get_value(), c.settled);
  }
}

// A 0x8D tree in the layout of `version`: 0x8D at 0, 0x9E (version 7 on),
// 0x81 with one text, 0x92 without 0x93. Below version 7 the old
// conventional personality is said to begin at `old_at`.
BYTES options_image(int version, int old_at) {
  const bool wide = version >= 7;
  const std::size_t at_9e = 15;
  const std::size_t at_81 = wide ? at_9e + 12 : at_9e;
  const BYTES r81 = record_81(version, wide ? 2 : 1, {"12"});
  const std::size_t at_92 = at_81 + r81.size();
  auto word = [](std::size_t v) {
    return BYTES{static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
  };
  const std::uint8_t byte3 = 42 << 2 | 0x02 | 0x01;  // carried 42, both switches on
  BYTES r8d = wide ? BYTES{0x5A, byte3} + word(at_9e)
                   : BYTES{0xEE, byte3} + word(static_cast<std::size_t>(old_at));
  r8d = r8d + word(at_81) + word(at_92) + (wide ? BYTES{0x12, 0x34, 0x56, 0x78} : BYTES(4, 0xEE));
  BYTES image = record(0x8D, r8d, false);
  if (wide) image = image + record(0x9E, {7, 44, 110, 1, 2, 3, 4, 5, 6}, false);
  // 0x92: bytes 2, 3; byte 4; 0xFC | DISABLE_SHORT_DATA_DISPLAY; nibbles; byte 7; no 0x93.
  return image + r81 + record(0x92, {1, 2, 3, 0x05, 0x21, 4, 0, 0}, false);
}

TEST_F(RadioSections, RadioOptionsReadEachVersionAndWriteVersion7) {
  struct CASE {
    int version;
    int old_at;
    std::optional<std::size_t> old;
  };
  for (CASE c : {CASE{1, 300, std::nullopt}, CASE{2, 300, 300}, CASE{4, 0, 0}, CASE{5, 300, 300},
                 CASE{6, 300, 300}, CASE{7, 300, std::nullopt}, CASE{8, 300, std::nullopt}}) {
    SCOPED_TRACE(c.version);
    clear_decode_error();
    context.version = c.version;
    const BYTES image = options_image(c.version, c.old_at);
    C_CP_RADIO_OPTIONS options(&context);
    options.clear();  // as the list's clear before a decode
    EXPECT_EQ(decode(options, image), 15u);
    EXPECT_EQ(get_decode_error(), 0);
    EXPECT_EQ(options.old_conventional_offset(), c.old);
    EXPECT_EQ(value_of(options, F_TALK_AROUND), 1);
    EXPECT_EQ(value_of(options, F_INHIBIT_SPEAKER_AUDIO_OFF_H), 1);
    EXPECT_EQ(options.item_at(1)->get_value(), 42);
    EXPECT_EQ(options.section_81.current_index().get_value(), 2);
    EXPECT_EQ(options.section_81.table_rows(), 1);
    EXPECT_EQ(value_of(options, F_DISABLE_SHORT_DATA_DISPLAY), 1);
    EXPECT_EQ(options.section_92.item_at(3)->get_value(), 1);  // the carried six bits
    const bool wide = c.version >= 7;
    EXPECT_EQ(options.child_present(options.audio_power), wide);
    EXPECT_EQ(value_of(options, F_MINIMUM_AUDIO_VOLUME), wide ? 7 : 0);
    EXPECT_EQ(value_of(options, F_LOW_POWER_LEVEL), 5);
    EXPECT_EQ(value_of(options, F_HIGH_POWER_LEVEL), wide ? 30 : 25);
    EXPECT_EQ(options.item_at(8)->get_value(), wide ? 0x1234 : 0);
    EXPECT_TRUE(options.validate(0, nullptr));

    // Written in the version-7 layout: 0x9E always, 0x93 from version 6 on.
    const BYTES written = encode(options);
    EXPECT_EQ(static_cast<int>(written.size()), options.size(1));
    EXPECT_EQ(options.section_92.child_present(options.section_92.section_93), c.version >= 6);
    if (wide) {  // 0x9E, 0x81, 0x92 in that order, as read; only 0x92 gained 0x93
      const auto unchanged = static_cast<std::ptrdiff_t>(image.size() - 11);
      EXPECT_EQ(BYTES(written.begin(), written.begin() + unchanged),
                BYTES(image.begin(), image.begin() + unchanged));
    }
    context.version = 7;
    C_CP_RADIO_OPTIONS back(&context);
    EXPECT_EQ(decode(back, written), 15u);
    EXPECT_EQ(get_decode_error(), 0);
    EXPECT_EQ(value_of(back, F_TALK_AROUND), 1);
    EXPECT_EQ(value_of(back, F_HIGH_POWER_LEVEL), wide ? 30 : 25);
    EXPECT_EQ(back.section_81.current_index().get_value(), 2);
    EXPECT_EQ(value_of(back, F_DISABLE_SHORT_DATA_DISPLAY), 1);
    EXPECT_EQ(back.old_conventional_offset(), std::nullopt);
    EXPECT_TRUE(back.validate(0, nullptr));
    context.version = c.version;  // the codeplug's own version marks it
    EXPECT_EQ(encode(back), written);
  }
}

// A conventional personality in small: one byte, a count and its channels.
std::unique_ptr<C_CP_TABLE> channel_table(CODEPLUG_CONTEXT* owner, C_CODE_VALUE* count) {
  auto table = std::make_unique<TEST_TABLE>(owner, count, 40, 1);
  table->id = F_CONVENTIONAL_PERSONALITIES;
  return table;
}

struct CONVENTIONAL : C_CP_SECTION {
  explicit CONVENTIONAL(CODEPLUG_CONTEXT* o) : C_CP_SECTION(o, 0x8E) {
    static constexpr ITEM_SPEC record[] = {
        {.field = 43, .maximum = 50},
        {.maximum = 40},
        {.cls = table, .make_table = &channel_table, .rows = 1},
    };
    describe(record);
  }
  TEST_TABLE& channels() { return dynamic_cast<TEST_TABLE&>(*item_at(2)); }
};

TEST_F(RadioSections, TheOldConventionalPersonalityIsHandedToTheList) {
  struct CASE {
    int version;
    bool at_record;  // the old offset leads to a record (else it is 0)
    bool filled;
    long byte;
    int channels;
  };
  for (CASE c :
       {CASE{5, true, true, 17, 2}, CASE{5, false, true, 9, 0}, CASE{7, true, false, 9, 3}}) {
    SCOPED_TRACE(c.version);
    SCOPED_TRACE(c.at_record);
    clear_decode_error();
    context.version = c.version;
    BYTES image = options_image(c.version, c.at_record ? 200 : 0);
    image.resize(200, 0);
    image = image + record(0x8E, {17, 2, 5, 6}, false);
    C_CP_RADIO_OPTIONS options(&context);
    decode(options, image);
    CONVENTIONAL conventional(&context);  // what the list appended, already in use
    conventional.find_item(43)->set_value(9);
    for (long v : {1, 2, 3}) conventional.channels().add_row(v);
    EXPECT_EQ(options.fill_old_conventional(conventional, C_IMAGE_CURSOR(image)), c.filled);
    EXPECT_EQ(get_decode_error(), 0);
    EXPECT_EQ(value_of(conventional, 43), c.byte);
    EXPECT_EQ(conventional.table_rows(), c.channels);
  }
  // The conventional personality offers its channel table the same way.
  C_CP_CONV_PERS real(&context);
  EXPECT_EQ(real.find_item(F_CONVENTIONAL_PERSONALITIES), &real.table());

  // A failed read hands nothing over.
  clear_decode_error();
  context.version = 5;
  BYTES image = options_image(5, 200);
  image[image.size() - 10] = 0x93;  // the type byte of 0x92, read last
  C_CP_RADIO_OPTIONS options(&context);
  decode(options, image);
  EXPECT_EQ(get_decode_error(), 1);
  EXPECT_EQ(options.old_conventional_offset(), std::nullopt);
}

// Before a radio write 0x93 and 0x99 go back to their defaults where they
// are present, except column 0 of the 0x93 entries; the write holds the same.
// Every value of 0x93 and 0x99 away from its default: bytes 5 and 6, entries
// {1, 100, 1, 1, 8000}, texts "HELLO".
void fill_93_and_99(C_CP_SECTION_92& tree) {
  C_CP_SECTION_93& s93 = tree.section_93;
  for (C_CP_SECTION* s :
       {static_cast<C_CP_SECTION*>(&s93), static_cast<C_CP_SECTION*>(&s93.section_99)})
    for (std::size_t i : {0u, 1u}) s->item_at(i)->set_value(static_cast<long>(5 + i));
  const long cells[] = {1, 100, 1, 1, 8000};
  for (int row = 0; row < 16; ++row) {
    for (int col = 0; col < 5; ++col) table_at(s93, 3).set_cell_value(cells[col], row, col);
    table_at(s93.section_99, 2).set_cell_string("HELLO", row, 0);
  }
}

TEST_F(RadioSections, ResetBeforeARadioWrite) {
  struct CASE {
    int version;      // marked at this version: 0x93 only from 6 on
    bool without_99;  // the 0x93 record leads nowhere
    bool reset_93;
    bool reset_99;
  };
  for (CASE c :
       {CASE{7, false, true, true}, CASE{7, true, true, false}, CASE{5, false, false, false}}) {
    SCOPED_TRACE(c.version);
    SCOPED_TRACE(c.without_99);
    context.version = c.version;
    C_CP_SECTION_92 s92(&context);
    fill_93_and_99(s92);
    s92.mark();
    if (c.without_99) s92.section_93.item_at(2)->set_value(0);
    s92.reset_for_radio_write();

    auto check = [&](C_CP_SECTION_92& tree) {
      C_CP_TABLE& rows = table_at(tree.section_93, 3);
      C_CP_TABLE& strings = table_at(tree.section_93.section_99, 2);
      EXPECT_EQ(tree.section_93.item_at(1)->get_value(), c.reset_93 ? 0 : 6);
      EXPECT_EQ(tree.section_93.section_99.item_at(0)->get_value(), c.reset_99 ? 0 : 5);
      for (int row = 0; row < 16; ++row) {
        EXPECT_EQ(rows.get_cell_value(row, 0), 1);
        EXPECT_EQ(rows.get_cell_value(row, 1), c.reset_93 ? 0 : 100);
        EXPECT_EQ(rows.get_cell_value(row, 4), c.reset_93 ? 0 : 8000);
        EXPECT_EQ(strings.get_cell_string(row, 0), c.reset_99 ? "" : "HELLO");
      }
    };
    check(s92);
    if (!c.reset_93) continue;  // nothing of 0x93 is written
    // What was written is what the codeplug holds.
    const BYTES image = encode(s92);
    C_CP_SECTION_92 back(&context);
    fill_93_and_99(back);
    decode(back, image);
    EXPECT_EQ(get_decode_error(), 0);
    check(back);
  }
}

// Clear empties the text list and the offsets; copy leaves the carried
// fields of the target as they were.
TEST_F(RadioSections, ClearAndCopyFollowEachSectionsRules) {
  C_CP_RADIO_OPTIONS source(&context);
  const std::size_t carried_8d[] = {0, 1, 8, 9, 10};
  for (std::size_t i : carried_8d) source.item_at(i)->set_value(3);
  source.find_item(F_TALK_AROUND)->set_value(1);
  source.section_81.current_index().set_value(4);
  table_at(source.section_81, 8).add_row();
  table_at(source.section_81, 8).set_cell_string("123", 0, 0);
  source.find_item(F_MINIMUM_AUDIO_VOLUME)->set_value(8);
  for (std::size_t i = 3; i < 9; ++i) source.audio_power.item_at(i)->set_value(3);
  table_at(source.section_92.section_93, 3).set_cell_value(77, 15, 1);
  source.mark();

  C_CP_RADIO_OPTIONS target(&context);
  target.copy_from(source);
  for (std::size_t i : carried_8d) EXPECT_EQ(target.item_at(i)->get_value(), 0) << i;
  for (std::size_t i = 3; i < 9; ++i) EXPECT_EQ(target.audio_power.item_at(i)->get_value(), 0) << i;
  EXPECT_EQ(value_of(target, F_TALK_AROUND), 1);
  EXPECT_EQ(value_of(target, F_MINIMUM_AUDIO_VOLUME), 8);
  EXPECT_EQ(target.section_81.current_index().get_value(), 4);
  EXPECT_EQ(table_at(target.section_81, 8).get_cell_string(0, 0), "123");
  EXPECT_EQ(table_at(target.section_92.section_93, 3).get_cell_value(15, 1), 77);
  EXPECT_TRUE(target.child_present(target.section_81));

  source.clear();
  for (C_CP_SECTION* child : {static_cast<C_CP_SECTION*>(&source.audio_power),
                              static_cast<C_CP_SECTION*>(&source.section_81),
                              static_cast<C_CP_SECTION*>(&source.section_92)})
    EXPECT_FALSE(source.child_present(*child));
  EXPECT_FALSE(source.section_92.child_present(source.section_92.section_93));
  EXPECT_EQ(source.section_81.table_rows(), 0);
  EXPECT_EQ(source.section_81.current_index().get_value(), 4);  // values stay
  EXPECT_EQ(table_at(source.section_92.section_93, 3).get_row_count(), 16);
  EXPECT_EQ(table_at(source.section_92.section_93, 3).get_cell_value(15, 1), 77);
  EXPECT_EQ(source.size(1), 15);
}

// Every cut and every corrupted byte of a whole tree decodes without reading
// outside the image (the sanitizer build watches); every cut says so.
TEST_F(RadioSections, DamagedImagesSetTheDecodeErrorAndStayInTheBuffer) {
  for (int version : {5, 7}) {
    SCOPED_TRACE(version);
    context.version = 7;
    C_CP_RADIO_OPTIONS source(&context);
    table_at(source.section_81, 8).add_row();
    const BYTES good = version >= 7 ? encode(source) : options_image(version, 0);
    context.version = version;
    for (std::size_t length = 0; length < good.size(); ++length) {
      clear_decode_error();
      BYTES cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
      C_CP_RADIO_OPTIONS options(&context);
      EXPECT_LE(decode(options, cut), cut.size());
      EXPECT_EQ(get_decode_error(), 1) << "length " << length;
    }
    for (std::size_t at = 0; at < good.size(); ++at) {
      for (std::uint8_t value : {0x00, 0x7F, 0xFF}) {
        clear_decode_error();
        BYTES bad = good;
        bad[at] = value;
        C_CP_RADIO_OPTIONS options(&context);
        EXPECT_LE(decode(options, bad), bad.size());
        options.validate(0, nullptr);
        options.section_92.reset_for_radio_write();
      }
    }
  }
}

}  // namespace
}  // namespace radio_sections_test
