// The external root, section 0x35 and the personality list: bytes as stated,
// the place of the list behind a root at 640, the kinds each version gives
// the rows, the old conventional personality of versions 2 to 6, damaged
// lists, copies between two codeplugs and the limit of the one-byte L.

#include "codeplug/external_sections.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "codeplug/conventional_sections.h"
#include "codeplug/encoding_items.h"
#include "codeplug/field_def.h"
#include "codeplug/field_ids.h"
#include "codeplug/radio_tables.h"
#include "section_images.h"

namespace external_sections_test {
namespace {

using namespace section_images;

BYTES operator+(BYTES a, const BYTES& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::uint8_t hi(int v) { return static_cast<std::uint8_t>(v >> 8); }
std::uint8_t lo(int v) { return static_cast<std::uint8_t>(v & 0xFF); }

// A trunked personality of one byte, counting the clears and copies during
// which its context designated it.
struct TRUNKED_STAND_IN : C_CP_PERSONALITY {
  explicit TRUNKED_STAND_IN(CODEPLUG_CONTEXT* o)
      : C_CP_PERSONALITY(o, {.type = 0x80, .expected_length = 2}, TRUNKED_KIND) {
    static constexpr ITEM_SPEC record[] = {{}};
    describe(record);
  }
  void read(C_IMAGE_CURSOR& c) override { C_CP_SECTION::read(c); }
  bool write(C_IMAGE_CURSOR& c) override { return C_CP_SECTION::write(c); }
  bool validate(int r, C_DEPEND_LIST* l) override { return C_CP_SECTION::validate(r, l); }
  CHECK_RESULT check(int r) override { return C_CP_SECTION::check(r); }
  int size(int whole) override { return C_CP_SECTION::size(whole); }
  void clear() override {
    if (owner->trunked == this) ++designated_clears;
  }
  void copy_content(const C_CP_SECTION& other, COPY_SCOPE scope) override {
    if (owner->trunked == this && other.owner->trunked == &other) ++designated_copies;
    C_CP_SECTION::copy_content(other, scope);
  }
  long value() { return item_at(0)->get_value(); }

  static inline int designated_clears = 0;
  static inline int designated_copies = 0;
};

std::unique_ptr<C_CP_PERSONALITY> make_test_personality(int kind, CODEPLUG_CONTEXT* o) {
  if (kind == CONVENTIONAL_KIND) return std::make_unique<C_CP_CONV_PERS>(o);
  return std::make_unique<TRUNKED_STAND_IN>(o);
}

BYTES stand_in(std::uint8_t value) { return record(0x80, {value}, false); }

// A 0x8B record: the options' offset, the flag byte, the rows.
BYTES record_8b(int options_at, const std::vector<int>& rows) {
  BYTES body = {hi(options_at), lo(options_at), 0x01, static_cast<std::uint8_t>(rows.size())};
  for (int r : rows) body = body + BYTES{hi(r), lo(r)};
  return record(0x8B, body, false);
}

// 0x8D of versions 2 to 6 with the old conventional personality's offset.
BYTES record_8d_old(int conventional_at) {
  return record(0x8D, {0, 0x03, hi(conventional_at), lo(conventional_at), 0, 0, 0, 0, 0, 0, 0, 0},
                false);
}

// 0x8D of version 7 whose only child is 0x81 there.
BYTES record_8d(int section_81_at) {
  return record(0x8D, {0, 0, 0, 0, hi(section_81_at), lo(section_81_at), 0, 0, 0, 0, 0, 0}, false);
}

// 0x81 without texts, in the layout of version 7 or below.
BYTES record_81(int version, int index) {
  BYTES body = {0, 0, static_cast<std::uint8_t>(index), 0};
  if (version >= 7) body = body + BYTES(7, 0);
  return record(0x81, body, version >= 7);
}

// A version 2-6 conventional personality without channels.
BYTES old_conventional(std::uint8_t tone) { return record(0x8E, {0x01, 0, 0, tone, 6, 0}, false); }

class ExternalSections : public SECTION_TEST {
 protected:
  void TearDown() override {
    set_codeplug_version_source(nullptr);
    SECTION_TEST::TearDown();
  }
  // The program-wide version, which the root reads by.
  void program_version(int v) {
    set_codeplug_version_source([v] { return v; });
  }
  // The kinds of the slots, -1 where one is empty.
  static std::vector<int> kinds(const C_CP_PERSONALITY_LIST& list) {
    std::vector<int> out;
    for (int i = 0; i < list.slots(); ++i) {
      const C_CP_PERSONALITY* p = list.personality(i);
      out.push_back(p ? p->kind : -1);
    }
    return out;
  }
  static long stand_in_value(const C_CP_PERSONALITY_LIST& list, int i) {
    return dynamic_cast<TRUNKED_STAND_IN&>(*list.personality(i)).value();
  }
  C_CP_PERSONALITY_LIST list() { return C_CP_PERSONALITY_LIST(&context, &make_test_personality); }
};

TEST_F(ExternalSections, ClearedAndFreshRecordsWriteTheirStatedBytes) {
  struct CASE {
    const char* name;
    std::function<std::unique_ptr<C_CP_SECTION>(CODEPLUG_CONTEXT*)> make;
    BYTES bytes;
  };
  const CASE cases[] = {
      {"cleared 30", [](auto* o) { return std::make_unique<C_CP_EXTERNAL>(o); },
       BYTES{0x4A, 0x30} + BYTES(73, 0x00) + BYTES{0x25}},
      {"cleared 8B", [](auto* o) { return std::make_unique<C_CP_PERSONALITY_LIST>(o); },
       BYTES{0x05, 0x8B, 0x00, 0x00, 0x00, 0x00, 0x3B}},
      {"cleared 35", [](auto* o) { return std::make_unique<C_CP_SECTION_35>(o); },
       BYTES{0xFE, 0x35} + BYTES(253, 0x00) + BYTES{0xDE}},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    auto section = c.make(&context);
    section->clear();
    EXPECT_EQ(encode(*section), c.bytes);
    EXPECT_EQ(section->size(1), static_cast<int>(c.bytes.size()));
  }
}

// At version 7 the external part starts at 640 and the list right behind
// the 76 bytes of the root; offsets count from the start of the image. The
// personalities are the model's own and read back as they were written.
TEST_F(ExternalSections, TheListFollowsTheRootAt716) {
  BYTES image(17024, 0);
  C_CP_EXTERNAL root(&context);
  root.personalities.add_personality(CONVENTIONAL_KIND);
  ASSERT_TRUE(root.personalities.table().add_row());
  root.personalities.add_personality(TRUNKED_KIND);
  ASSERT_TRUE(root.personalities.table().add_row());
  root.personalities.options.section_81.current_index().set_value(2);
  root.mark();
  C_IMAGE_CURSOR cursor(image, 640);
  ASSERT_TRUE(root.write(cursor));
  EXPECT_EQ(cursor.position(), 640u + static_cast<std::size_t>(root.size(1)));
  EXPECT_EQ(image[640 + 61], 0x02);
  EXPECT_EQ(image[640 + 62], 0xCC);
  EXPECT_EQ(image[716], 9);  // 5 + 2 x 2
  EXPECT_EQ(image[717], 0x8B);
  const int at_35 = 716 + root.personalities.size(1);
  EXPECT_EQ(image[640 + 71], hi(at_35));
  EXPECT_EQ(image[640 + 72], lo(at_35));
  EXPECT_EQ(image[static_cast<std::size_t>(at_35) + 1], 0x35);

  C_CP_EXTERNAL back(&context);
  C_IMAGE_CURSOR reader(image, 640);
  back.read(reader);
  EXPECT_EQ(get_decode_error(), 0);
  EXPECT_EQ(kinds(back.personalities), (std::vector<int>{CONVENTIONAL_KIND, TRUNKED_KIND}));
  BYTES again(17024, 0);
  C_IMAGE_CURSOR writer(again, 640);
  back.mark();
  ASSERT_TRUE(back.write(writer));
  EXPECT_EQ(again, image);
}

// Below version 7 the root has its 76 bytes, but only the identity, the size
// word and the two offsets are read; the version item keeps what it held.
// It is written in the layout of version 7.
TEST_F(ExternalSections, RootReadsEachLayoutAndWritesVersion7) {
  BYTES body = BYTES{0x12, 0x34} + BYTES{'S', 'N', '4', '2'} + BYTES(6, 0) + BYTES(16, 0);
  body = body + BYTES(22, 0xEE) + BYTES{0x0A, 0xBC} + BYTES(7, 0xEE) + BYTES{0, 0} +
         BYTES(8, 0xEE) + BYTES{0, 0} + BYTES{0xEE, 0xEE};
  const BYTES image = record(0x30, body, false);
  ASSERT_EQ(image.size(), 76u);
  struct CASE {
    int version;
    long carried;
    int read_version;
  };
  for (CASE c : {CASE{6, 0, 5}, CASE{7, 0xEEEE, 0xEE + 7}}) {
    SCOPED_TRACE(c.version);
    program_version(c.version);
    C_CP_EXTERNAL root(&context);
    root.version_item().set_version(5);
    EXPECT_EQ(decode(root, image), 76u);
    EXPECT_EQ(get_decode_error(), 0);
    EXPECT_EQ(root.serial_number().get_string(), "SN42");
    EXPECT_EQ(root.external_size().get_value(), 0x0ABC);
    EXPECT_EQ(root.item_at(3)->get_value(), c.carried);
    EXPECT_EQ(root.version_item().get_version(), c.read_version);
    const BYTES written = encode(root);
    ASSERT_EQ(written.size(), 76u);  // both offsets 0: no child
    EXPECT_EQ(written[2], 0x12);
    EXPECT_EQ(written[30], c.version >= 7 ? 0xEE : 0x00);
    EXPECT_EQ(written[52], 0x0A);
    EXPECT_EQ(written[53], 0xBC);
  }
}

// A copy takes the identity, the version, the size word and the children;
// the fields only version 7 holds stay as the target had them.
TEST_F(ExternalSections, RootCopyKeepsTheCarriedFieldsOfTheTarget) {
  C_CP_EXTERNAL source(&context, &make_test_personality);
  source.serial_number().set_string("A1");
  source.version_item().set_version(9);
  source.external_size().set_value(1234);
  source.item_at(3)->set_value(0x1111);
  source.personalities.add_personality(TRUNKED_KIND);
  ASSERT_TRUE(source.personalities.table().add_row());

  C_CP_EXTERNAL target(&context, &make_test_personality);
  target.item_at(3)->set_value(0x2222);
  target.copy_from(source);
  EXPECT_EQ(target.serial_number().get_string(), "A1");
  EXPECT_EQ(target.version_item().get_version(), 9);
  EXPECT_EQ(target.external_size().get_value(), 1234);
  EXPECT_EQ(target.item_at(3)->get_value(), 0x2222);
  EXPECT_EQ(kinds(target.personalities), std::vector<int>{TRUNKED_KIND});
}

// Section 0x35 reads and writes its 84 rows whatever its count says; a copy
// leaves the count at 0.
TEST_F(ExternalSections, Section35AlwaysHoldsItsRows) {
  BYTES rows;
  for (int i = 0; i < 252; ++i) rows.push_back(static_cast<std::uint8_t>(i));
  const BYTES image = record(0x35, BYTES{7} + rows, false);
  C_CP_SECTION_35 section(&context);
  EXPECT_EQ(decode(section, image), 256u);
  EXPECT_EQ(section.item_at(0)->get_value(), 7);
  EXPECT_EQ(encode(section), image);
  C_CP_SECTION_35 copy(&context);
  copy.copy_from(section);
  EXPECT_EQ(copy.item_at(0)->get_value(), 0);
  const BYTES copied = encode(copy);
  EXPECT_EQ(BYTES(copied.begin() + 3, copied.end() - 1), rows);
}

// What each codeplug version makes of the rows. Every list reads back from
// its own writing (in the version-7 layout), whose size is what size(1) says.
TEST_F(ExternalSections, EachVersionGivesTheRowsTheirKinds) {
  struct CASE {
    const char* name;
    int version;
    BYTES image;
    std::vector<int> kinds;
    int decode_error;
    long index;
  };
  const CASE cases[] = {
      // Two trunked rows, then the personality 0x8D kept, with its data.
      {"version 6, old conventional data", 6,
       record_8b(19, {11, 15}) + stand_in(0x21) + stand_in(0x22) + record_8d_old(34) +
           old_conventional(5),
       {TRUNKED_KIND, TRUNKED_KIND, CONVENTIONAL_KIND}, 0, 1},
      // The first offset leads to 0x81 itself (index counted from 0); no conversion.
      {"version 1", 1, record_8b(19, {11, 15}) + stand_in(0x21) + stand_in(0x22) + record_81(1, 1),
       {TRUNKED_KIND, TRUNKED_KIND}, 0, 2},
      // From version 7 the type byte decides; 0x8F makes a conventional one
      // that cannot read its record.
      {"version 7, type 0x8F", 7, record_8b(0, {9}) + record(0x8F, {1, 2, 3}, false),
       {CONVENTIONAL_KIND}, 1, 0},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    clear_decode_error();
    context.version = c.version;
    C_CP_PERSONALITY_LIST read = list();
    decode(read, c.image);
    EXPECT_EQ(get_decode_error(), c.decode_error);
    EXPECT_EQ(kinds(read), c.kinds);
    EXPECT_EQ(read.personality_count().get_value(), static_cast<long>(c.kinds.size()));
    EXPECT_EQ(read.table().rows_held(), static_cast<int>(c.kinds.size()));
    if (c.decode_error) continue;
    EXPECT_EQ(read.options.section_81.current_index().get_value(), c.index);
    EXPECT_EQ(stand_in_value(read, 1), 0x22);

    const BYTES written = encode(read);
    EXPECT_EQ(read.size(1), static_cast<int>(written.size()));
    context.version = 7;
    C_CP_PERSONALITY_LIST back = list();
    decode(back, written);
    EXPECT_EQ(get_decode_error(), 0);
    EXPECT_EQ(kinds(back), c.kinds);
    EXPECT_EQ(stand_in_value(back, 1), 0x22);
  }
  // The conventional personality of version 6 is the one 0x8D led to.
  clear_decode_error();
  context.version = 6;
  C_CP_PERSONALITY_LIST converted = list();
  decode(converted, cases[0].image);
  ASSERT_NE(converted.personality(2), nullptr);
  EXPECT_EQ(converted.personality(2)->find_item(F_PIP_MIN_DTMF_TONE_DURATION)->get_value(), 5);
}

// Damaged lists decode, validate, size, copy, write and clear without
// reaching past what they hold; an empty slot stays empty throughout.
TEST_F(ExternalSections, DamagedListsStayWithinTheirSlots) {
  // 255 rows of offset 0, and the options of the old layout behind them.
  BYTES full = BYTES{0x00, 0x8B, hi(517), lo(517), 0x01, 255} + BYTES(511, 0);
  reseal(full, 0, full.size(), false);
  full = full + record_8d_old(0);

  struct CASE {
    const char* name;
    int version;
    BYTES image;
    std::vector<int> kinds;
    long index;
    bool writable;
  };
  const CASE cases[] = {
      {"row offset 0", 7, record_8b(0, {0, 11}) + stand_in(3), {-1, TRUNKED_KIND}, 1, true},
      {"count 0", 7, record_8b(7, {}) + record_8d(22) + record_81(7, 3), {}, 0, true},
      {"index above count", 7, record_8b(9, {24}) + record_8d(28) + stand_in(3) + record_81(7, 5),
       {TRUNKED_KIND}, 1, true},
      // No room for the old conventional personality; the record could
      // never be written again.
      {"count 255 below version 7", 6, full, std::vector<int>(255, -1), 1, false},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    clear_decode_error();
    context.version = c.version;
    C_CP_PERSONALITY_LIST read = list();
    decode(read, c.image);
    EXPECT_EQ(get_decode_error(), 0);
    EXPECT_EQ(kinds(read), c.kinds);
    EXPECT_EQ(read.options.section_81.current_index().get_value(), c.index);
    read.validate(0, nullptr);
    read.check(0);

    C_CP_PERSONALITY_LIST copy = list();
    copy.copy_from(read);
    EXPECT_EQ(kinds(copy), c.kinds);

    read.mark();
    BYTES out(8192, 0xA5);
    C_IMAGE_CURSOR writer(out);
    EXPECT_EQ(read.write(writer), c.writable);
    if (c.writable) {
      EXPECT_EQ(writer.position(), static_cast<std::size_t>(read.size(1)));
    }
    read.clear();
    EXPECT_EQ(read.slots(), 0);
  }
}

// A copy makes entries of the other list's kinds and copies each while both
// codeplugs' contexts designate the two entries; afterwards each context
// designates what it did before. Clearing designates each entry too.
TEST_F(ExternalSections, CopiesAndClearsDesignateTheEntriesOfTheirOwnCodeplugs) {
  TEST_CONTEXT other_context;
  TRUNKED_STAND_IN working(&context), other_working(&other_context);
  CODEPLUG_CONTEXT& mine = context;
  CODEPLUG_CONTEXT& theirs = other_context;
  mine.trunked = &working;
  theirs.trunked = &other_working;

  C_CP_PERSONALITY_LIST source(&other_context, &make_test_personality);
  for (int kind : {TRUNKED_KIND, CONVENTIONAL_KIND, TRUNKED_KIND}) {
    source.add_personality(kind);
    ASSERT_TRUE(source.table().add_row());
  }
  dynamic_cast<TRUNKED_STAND_IN&>(*source.personality(2)).item_at(0)->set_value(77);

  TRUNKED_STAND_IN::designated_copies = 0;
  C_CP_PERSONALITY_LIST target = list();
  target.copy_from(source);
  EXPECT_EQ(kinds(target), kinds(source));
  EXPECT_EQ(stand_in_value(target, 2), 77);
  EXPECT_EQ(target.personality(0)->owner, &context);
  EXPECT_EQ(TRUNKED_STAND_IN::designated_copies, 2);
  EXPECT_EQ(mine.trunked, &working);
  EXPECT_EQ(theirs.trunked, &other_working);
  EXPECT_EQ(mine.conventional, nullptr);

  TRUNKED_STAND_IN::designated_clears = 0;
  target.clear();
  EXPECT_EQ(TRUNKED_STAND_IN::designated_clears, 2);
  EXPECT_EQ(mine.trunked, &working);
  EXPECT_EQ(target.slots(), 0);
  EXPECT_EQ(target.personality_count().get_value(), 0);
}

// Slots follow the table's rows: one added counts once its row exists, one
// removed takes the slots behind it forward, and nothing past them is reached.
TEST_F(ExternalSections, SlotsAreAddedReplacedAndRemovedWithinTheRows) {
  C_CP_PERSONALITY_LIST entries = list();
  entries.clear();
  for (int kind : {TRUNKED_KIND, CONVENTIONAL_KIND, TRUNKED_KIND}) {
    entries.add_personality(kind);
    EXPECT_EQ(entries.personality(entries.slots()), nullptr);
    ASSERT_TRUE(entries.table().add_row());
  }
  dynamic_cast<TRUNKED_STAND_IN&>(*entries.personality(2)).item_at(0)->set_value(9);
  ASSERT_NE(entries.replace_personality(1, TRUNKED_KIND), nullptr);
  EXPECT_EQ(entries.replace_personality(3, TRUNKED_KIND), nullptr);
  EXPECT_EQ(kinds(entries), (std::vector<int>{TRUNKED_KIND, TRUNKED_KIND, TRUNKED_KIND}));

  ASSERT_TRUE(entries.remove_personality(0));
  ASSERT_TRUE(entries.table().delete_row(0));
  EXPECT_EQ(entries.slots(), 2);
  EXPECT_EQ(stand_in_value(entries, 1), 9);
  EXPECT_FALSE(entries.remove_personality(2));
  EXPECT_EQ(entries.personality(-1), nullptr);
}

// L is one byte: 125 personalities fill it, a 126th cannot be written.
TEST_F(ExternalSections, OneHundredAndTwentyFivePersonalitiesFillTheRecord) {
  C_CP_PERSONALITY_LIST full = list();
  full.clear();
  for (int i = 0; i < C_CP_PERSONALITY_LIST::MAX_PERSONALITIES; ++i) {
    EXPECT_TRUE(full.room_for_personality());
    full.add_personality(TRUNKED_KIND);
    ASSERT_TRUE(full.table().add_row());
  }
  EXPECT_FALSE(full.room_for_personality());
  BYTES written = encode(full, 2048);
  EXPECT_EQ(written[0], 255);
  EXPECT_EQ(written.size(), static_cast<std::size_t>(full.size(1)));

  full.add_personality(TRUNKED_KIND);
  ASSERT_TRUE(full.table().add_row());
  full.mark();
  BYTES out(2048, 0xA5);
  C_IMAGE_CURSOR writer(out);
  EXPECT_FALSE(full.write(writer));
  EXPECT_EQ(out, BYTES(2048, 0xA5));
}

}  // namespace
}  // namespace external_sections_test
