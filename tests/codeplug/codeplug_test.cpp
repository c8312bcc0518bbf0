/*
 * Tests C_CODEPLUG's personality list (adding, selecting, deleting, clearing), its image encoding
 * and decoding for current, damaged and old layouts, its room checks, and copying of lists,
 * networks and personalities between codeplugs. Most tests build codeplugs with the fixture's
 * `with` helper and put the marker value EDIT into the trunked NC1 item. They then check where
 * that edit ends up after a selection, deletion, copy or round trip. The fixture installs the
 * codeplug hooks and pins the program-wide version to 7 around every test. The last tests check
 * that dictionary records resolve to items in the current and backup codeplugs.
 */
#include "codeplug/codeplug.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "codeplug/cp_table.h"
#include "codeplug/encoding_items.h"
#include "codeplug/field_def.h"
#include "codeplug/field_ids.h"
#include "codeplug/image_cursor.h"
#include "section_images.h"
#include "services/c_error.h"

namespace codeplug_test {
namespace {

using section_images::BYTES;
using section_images::encode;

// A value no fresh item holds: the edits the tests look for.
constexpr long EDIT = 7;

// Every test here runs on top of the section-image fixture, with the codeplug hooks installed and
// the current codeplug at version 7.
class Codeplug : public section_images::SECTION_TEST {
 protected:
  void SetUp() override {
    SECTION_TEST::SetUp();
    install_codeplug_hooks();
    current_codeplug().set_version(7);
  }
  // Several tests change the current codeplug's version, so it is put back to 7 first. The version
  // source and item resolver are then cleared so nothing installed for one test is left for the
  // next.
  void TearDown() override {
    current_codeplug().set_version(7);
    set_codeplug_version_source(nullptr);
    set_field_item_resolver(nullptr);
    SECTION_TEST::TearDown();
  }

  // A codeplug whose list holds personalities of these kinds, the first current.
  static std::unique_ptr<C_CODEPLUG> with(std::vector<int> kinds) {
    // Personalities are numbered from 1, so selecting 1 makes the first one current. With an empty
    // kinds list nothing is selected and the index stays 0, as in a fresh codeplug.
    auto cp = std::make_unique<C_CODEPLUG>();
    for (int kind : kinds)
      kind == CONVENTIONAL_KIND ? cp->add_conventional_personality(0)
                                : cp->add_trunked_personality(0);
    if (!kinds.empty()) cp->select_personality(1);
    return cp;
  }
  // A trunked item the tests edit: NC1 of the network section.
  static C_CODE& nc1(C_CP_PERSONALITY* p) {
    // Reaches into a list entry rather than the working copy. The reference dynamic_cast throws
    // std::bad_cast if the entry is not trunked.
    return *dynamic_cast<C_CP_TRUNKED_PERS&>(*p).network.find_item(F_NC1_CONTINUOUS);
  }
  // Goes through trunked_item, the working copy, so tests can compare it with the list entry to
  // see when an edit has been stored back.
  static C_CODE& nc1(C_CODEPLUG& cp) { return *cp.trunked_item(F_NC1_CONTINUOUS); }
};

TEST_F(Codeplug, FreshCodeplugIsEmptyAndEncodesBack) {
  C_CODEPLUG cp;
  EXPECT_EQ(cp.personality_count(), 0);
  EXPECT_EQ(cp.current_index(), 0);
  EXPECT_EQ(cp.codeplug_version(), 7);
  // A fresh codeplug's trunked and conventional pointers point at its own working copies.
  EXPECT_EQ(cp.trunked, &cp.trunked_copy);
  EXPECT_EQ(cp.conventional, &cp.conventional_copy);
  EXPECT_EQ(&cp.flags(), &cp.state_flags);

  const BYTES image = encode(cp);
  // The list record begins behind the 76-byte external root.
  EXPECT_EQ(image[EXTERNAL_PART_AT + 76 + 1], 0x8B);
  C_CODEPLUG back;
  // Decodes a copy so that image stays exactly as encoded for the byte comparison at the end.
  BYTES copy = image;
  ASSERT_TRUE(back.decode_image(copy));
  EXPECT_EQ(back.personality_count(), 0);
  EXPECT_EQ(back.current_index(), 0);
  EXPECT_EQ(encode(back), image);
}

TEST_F(Codeplug, IndexByteZeroSelectsTheFirstPersonality) {
  auto cp = with({TRUNKED_KIND, CONVENTIONAL_KIND});
  nc1(*cp).set_value(EDIT);
  // Leaving personality 1 stores its NC1 edit in the list, which is why the decoded first
  // personality carries EDIT.
  cp->select_personality(2);
  // An index byte of 0 is written into the image; decoding reads it as the first personality, so
  // back reports index 1 and a trunked kind.
  cp->current_index_item().set_value(0);
  C_CODEPLUG back;
  BYTES image = encode(*cp);
  ASSERT_TRUE(back.decode_image(image));
  EXPECT_EQ(back.current_index(), 1);
  EXPECT_EQ(back.current_kind, TRUNKED_KIND);
  EXPECT_EQ(nc1(back).get_value(), EDIT);
}

TEST_F(Codeplug, SelectingKeepsTheEditsOfTheOneBefore) {
  auto cp = with({TRUNKED_KIND, TRUNKED_KIND});
  nc1(*cp).set_value(EDIT);
  // Selecting stores the working copy into the entry being left and loads the new entry, which
  // still has a fresh NC1.
  ASSERT_TRUE(cp->select_personality(2));
  EXPECT_EQ(nc1(cp->personality(1)).get_value(), EDIT);
  EXPECT_NE(nc1(*cp).get_value(), EDIT);
  ASSERT_TRUE(cp->select_personality(1));
  EXPECT_EQ(nc1(*cp).get_value(), EDIT);
  // Past the list nothing happens.
  EXPECT_FALSE(cp->select_personality(3));
  // Index 0 is refused too, because the list counts from 1.
  EXPECT_FALSE(cp->select_personality(0));
  EXPECT_EQ(cp->current_index(), 1);
}

TEST_F(Codeplug, DeletingPersonalities) {
  {
    SCOPED_TRACE("the only one");
    auto cp = with({TRUNKED_KIND});
    // Deleting the only personality zeroes the count, the count item, the index and the present
    // flag. After that a second delete finds nothing and fails.
    ASSERT_TRUE(cp->delete_personality(1));
    EXPECT_EQ(cp->personality_count(), 0);
    EXPECT_EQ(cp->personality_count_item().get_value(), 0);
    EXPECT_EQ(cp->current_index(), 0);
    EXPECT_EQ(cp->personality_present().get_value(), 0);
    EXPECT_FALSE(cp->delete_personality(1));
  }
  {
    SCOPED_TRACE("the current last one: the one before becomes current");
    auto cp = with({TRUNKED_KIND, CONVENTIONAL_KIND});
    nc1(*cp).set_value(EDIT);
    cp->select_personality(2);
    // The previous entry is loaded back from the list, carrying the edit stored when 2 was
    // selected.
    ASSERT_TRUE(cp->delete_personality(2));
    EXPECT_EQ(cp->current_index(), 1);
    EXPECT_EQ(cp->current_kind, TRUNKED_KIND);
    EXPECT_EQ(nc1(*cp).get_value(), EDIT);
  }
  {
    SCOPED_TRACE("one before the current one: it stays current with its edits");
    auto cp = with({CONVENTIONAL_KIND, TRUNKED_KIND, TRUNKED_KIND});
    cp->select_personality(3);
    nc1(*cp).set_value(EDIT);
    // Removing entry 1 moves the current one from 3 to 2. Its unsaved working-copy edit survives
    // and is also written into the list entry now at 2.
    ASSERT_TRUE(cp->delete_personality(1));
    EXPECT_EQ(cp->personality_count(), 2);
    EXPECT_EQ(cp->current_index(), 2);
    EXPECT_EQ(nc1(*cp).get_value(), EDIT);
    EXPECT_EQ(nc1(cp->personality(2)).get_value(), EDIT);
  }
  {
    SCOPED_TRACE("one behind the current one");
    auto cp = with({TRUNKED_KIND, TRUNKED_KIND, CONVENTIONAL_KIND});
    nc1(*cp).set_value(EDIT);
    // Deleting a later entry leaves the index at 1, and the working copy's edit is written into
    // entry 1.
    ASSERT_TRUE(cp->delete_personality(3));
    EXPECT_EQ(cp->current_index(), 1);
    EXPECT_EQ(nc1(*cp).get_value(), EDIT);
    EXPECT_EQ(nc1(cp->personality(1)).get_value(), EDIT);
  }
}

// Emptied, the codeplug is of the kind and version a new one has, whatever
// the last personality (here a conventional one) or an old network file left.
TEST_F(Codeplug, ClearPersonalitiesEmptiesCountIndexAndFlags) {
  auto cp = with({TRUNKED_KIND, CONVENTIONAL_KIND});
  ASSERT_TRUE(cp->select_personality(2));
  // The version and both flags are changed first so the checks below show that clear_personalities
  // resets them. Version 7 is what a fresh codeplug reports under this fixture.
  cp->set_version(4);
  cp->state_flags.radio_loaded = 1;
  cp->state_flags.network_valid = 1;
  cp->clear_personalities();
  EXPECT_EQ(cp->personality_count(), 0);
  EXPECT_EQ(cp->current_index(), 0);
  EXPECT_EQ(cp->flags().radio_loaded, 0);
  EXPECT_EQ(cp->flags().network_valid, 0);
  // The kind returns to trunked even though the last current personality was conventional.
  EXPECT_EQ(cp->current_kind, TRUNKED_KIND);
  EXPECT_EQ(cp->codeplug_version(), 7);
  EXPECT_FALSE(cp->select_personality(1));
  // The next one added is a whole new list.
  EXPECT_TRUE(cp->add_trunked_personality(0));
  EXPECT_EQ(cp->personality_count(), 1);
}

// Grows the external part until, with a new trunked personality, it takes
// `target` bytes: whole personalities, then rows of four tables of the
// current one (their rows take 1 to 4 bytes).
bool grow_to(C_CODEPLUG& cp, int target) {
  // fresh is the size of one new trunked personality, so need() is the number of bytes still
  // missing once such a personality is added.
  const int fresh = make_personality(TRUNKED_KIND, &cp)->size(1);
  auto need = [&] { return target - fresh - cp.get_external_size(1); };
  // The first personality stays current; the others only take room.
  cp.add_trunked_personality(0);
  cp.select_personality(1);
  while (need() > 1000) cp.add_trunked_personality(0);
  while (need() > 150) cp.add_conventional_personality(0);
  // row is the number of bytes one more row adds; rows is how many more rows the table will still
  // take.
  struct GROWTH {
    C_CP_TABLE* table;
    int row = 0;
    int rows = 0;
  };
  std::vector<GROWTH> tables;
  for (int field : {F_PREFERENTIAL_NDD, F_ACCESS_AUTHORISATION, F_DEALER_PROGRAMMER,
                    F_NETWORK_PROGRAMMER_DATA}) {
    // The first row brings the table's section; the second tells the row's size.
    C_CP_TABLE* table = cp.trunked_table(field);
    // Gives up if the table is missing or already full.
    if (!table || !table->add_row()) return false;
    // The first row may also bring the table's section, so the row size is measured on the second
    // row alone. For example, if need() drops from 120 to 117, row is 3.
    const int before = need();
    if (!table->add_row()) return false;
    const int rows = table->maximum_rows() - table->get_row_count();
    tables.push_back({table, before - need(), rows});
  }
  // The rows each table adds, by brute force over the first three.
  const int rest = need();
  const GROWTH &a = tables[0], &b = tables[1], &c = tables[2], &d = tables[3];
  // Tries every count for the first three tables and lets the fourth take what is left, but only
  // if it divides evenly and fits. For example, with rest 10, i = j = k = 0 and d.row 2, the
  // fourth table gets 5 rows if d.rows is at least 5.
  for (int i = 0; i <= a.rows; ++i)
    for (int j = 0; j <= b.rows; ++j)
      for (int k = 0; k <= c.rows; ++k) {
        const int left = rest - i * a.row - j * b.row - k * c.row;
        if (left < 0 || left % d.row != 0 || left / d.row > d.rows) continue;
        const int counts[] = {i, j, k, left / d.row};
        for (std::size_t t = 0; t < tables.size(); ++t)
          for (int n = 0; n < counts[t]; ++n) tables[t].table->add_row();
        // The first combination that fits is applied, and the measured sizes are checked against
        // the target. No combination at all gives false below.
        return need() == 0;
      }
  return false;
}

TEST_F(Codeplug, RoomForPersonality) {
  C_CODEPLUG cp;
  // Exactly at EXTERNAL_PART_LIMIT there is still room; one byte over, there is not.
  ASSERT_TRUE(grow_to(cp, EXTERNAL_PART_LIMIT));
  EXPECT_TRUE(cp.room_for_personality());
  C_CODEPLUG over;
  ASSERT_TRUE(grow_to(over, EXTERNAL_PART_LIMIT + 1));
  EXPECT_FALSE(over.room_for_personality());

  // The list record's L cannot count more than 125.
  C_CODEPLUG many;
  for (int i = 0; i < C_CP_PERSONALITY_LIST::MAX_PERSONALITIES; ++i)
    many.add_conventional_personality(0);
  many.select_personality(1);
  many.new_kind.set_value(CONVENTIONAL_KIND);
  // The size is kept far below the limit, so the refusal that follows comes from the count alone.
  // Deleting one entry gives room again.
  ASSERT_LT(many.get_external_size(1), EXTERNAL_PART_LIMIT / 2);
  EXPECT_FALSE(many.room_for_personality());
  many.delete_personality(1);
  EXPECT_TRUE(many.room_for_personality());
}

TEST_F(Codeplug, AssignCopiesListAndCurrentPersonality) {
  auto source = with({CONVENTIONAL_KIND, TRUNKED_KIND});
  source->select_personality(2);
  nc1(*source).set_value(EDIT);
  C_CODEPLUG target;
  // assign copies the list, the index, the kind and the working copy. Each codeplug's pointers
  // still point at its own copies, and both encode to the same bytes.
  target.assign(*source);
  EXPECT_EQ(target.personality_count(), 2);
  EXPECT_EQ(target.current_index(), 2);
  EXPECT_EQ(target.current_kind, TRUNKED_KIND);
  EXPECT_EQ(nc1(target).get_value(), EDIT);
  EXPECT_EQ(target.trunked, &target.trunked_copy);
  EXPECT_EQ(source->trunked, &source->trunked_copy);
  EXPECT_EQ(encode(target), encode(*source));
}

TEST_F(Codeplug, ChangeNetworkTakesTheOtherNetworkAndKeepsTheExtras) {
  auto mine = with({TRUNKED_KIND});
  auto theirs = with({TRUNKED_KIND});
  C_CP_NETWORK& own = mine->trunked_copy.network;
  // The two extra items differ (3 against 1), so the check after change_network shows which
  // codeplug's extra was kept.
  own.extra.item_at(0)->set_value(3);
  theirs->trunked_copy.network.extra.item_at(0)->set_value(1);
  nc1(*theirs).set_value(EDIT);
  const long identity[] = {1, 2, 3, 4};
  const int fields[] = {F_NETWORK_TYPE, F_NETWORK_OPERATOR_ID_H, F_LENGTH_OF_AREA,
                        F_LENGTH_OF_ZONE};
  // The four identity values are set as separate items on theirs and must come out as row 0,
  // columns 0 to 3, of mine's network programmer data.
  for (int i = 0; i < 4; ++i) theirs->trunked_item(fields[i])->set_value(identity[i]);
  theirs->trunked_item(F_HOME_ZONE)->set_value(2);

  mine->change_network(*theirs);
  EXPECT_EQ(nc1(*mine).get_value(), EDIT);
  EXPECT_EQ(own.extra.item_at(0)->get_value(), 3);
  ASSERT_GE(own.data.table().get_row_count(), 1);
  for (int col = 0; col < 4; ++col) EXPECT_EQ(own.data.table().get_cell_value(0, col), identity[col]);
  EXPECT_EQ(mine->trunked_item(F_HOME_ZONE)->get_value(), 2);
}

TEST_F(Codeplug, CopyTrunkedPersonalityReplacesAConventionalCurrentEntry) {
  auto mine = with({TRUNKED_KIND, CONVENTIONAL_KIND});
  mine->select_personality(2);
  auto theirs = with({TRUNKED_KIND});
  theirs->trunked_copy.section_82.item_at(0)->set_value(5);
  // The conventional entry at the current slot becomes trunked in place, so the count stays 2.
  mine->copy_trunked_personality(*theirs);
  ASSERT_NE(mine->personality(2), nullptr);
  EXPECT_EQ(mine->personality(2)->kind, TRUNKED_KIND);
  EXPECT_EQ(mine->current_kind, TRUNKED_KIND);
  EXPECT_EQ(mine->current_index(), 2);
  EXPECT_EQ(mine->trunked_copy.section_82.item_at(0)->get_value(), 5);
  EXPECT_EQ(mine->personality_count(), 2);

  // Into an empty list a personality is made first.
  C_CODEPLUG empty;
  // The temporary codeplug made by with lives until the end of this statement, long enough for the
  // copy to read it.
  empty.copy_conventional_personality(*with({CONVENTIONAL_KIND}));
  EXPECT_EQ(empty.personality_count(), 1);
  EXPECT_EQ(empty.current_index(), 1);
  EXPECT_EQ(empty.current_kind, CONVENTIONAL_KIND);
  EXPECT_EQ(empty.personality(1)->kind, CONVENTIONAL_KIND);
  // The present item becomes 1 once the copy has made the first personality.
  EXPECT_EQ(empty.personality_present().get_value(), 1);
}

// The network kept is the one being worked on, not the one the list slot
// held before it (a network read from a radio goes into the working copy).
TEST_F(Codeplug, CopyTrunkedPersonalityKeepsTheWorkingCopysNetwork) {
  auto mine = with({TRUNKED_KIND});
  nc1(*mine).set_value(EDIT);
  auto theirs = with({TRUNKED_KIND});
  theirs->trunked_copy.section_82.item_at(0)->set_value(5);
  mine->copy_trunked_personality(*theirs);
  EXPECT_EQ(mine->trunked_copy.section_82.item_at(0)->get_value(), 5);
  // section_82 comes from theirs, while the working copy's NC1 edit stays and is also stored into
  // entry 1.
  EXPECT_EQ(nc1(*mine).get_value(), EDIT);
  EXPECT_EQ(nc1(mine->personality(1)).get_value(), EDIT);
}

// The network identity of a version-5 layout becomes row 0 of the network
// programmer data when the codeplug moves to version 6 or later.
TEST_F(Codeplug, OldNetworksKeepTheirIdentityWhenPromoted) {
  const int fields[] = {F_NETWORK_TYPE, F_NETWORK_OPERATOR_ID_H, F_LENGTH_OF_AREA,
                        F_LENGTH_OF_ZONE};
  // Gives an empty vector when the table has no rows, so a missing row fails the comparison
  // instead of reading row 0.
  auto identity_of = [&](C_CP_NETWORK& network) {
    std::vector<long> row;
    C_CP_TABLE& table = network.data.table();
    for (int col = 0; col < 4 && table.get_row_count() > 0; ++col)
      row.push_back(table.get_cell_value(0, col));
    return row;
  };
  const std::vector<long> identity{1, 2, 3, 4};
  {
    SCOPED_TRACE("a network file of version 5");
    auto source = with({TRUNKED_KIND});
    for (int i = 0; i < 4; ++i) source->trunked_item(fields[i])->set_value(identity[i]);
    // The source's external part is set to version 5 so the network it writes uses the version-5
    // layout.
    source->external.version_item().set_version(5);
    BYTES body(4096, 0);
    ASSERT_TRUE(source->write_trunked_personality(body));
    auto target = with({TRUNKED_KIND});
    nc1(*target).set_value(EDIT);
    // The file is read as version 5, yet the target stays at version 7, and the identity appears
    // both in the working copy and in list entry 1.
    target->import_network_file(body, 5);
    EXPECT_EQ(target->codeplug_version(), 7);
    EXPECT_EQ(identity_of(target->trunked_copy.network), identity);
    auto* entry = dynamic_cast<C_CP_TRUNKED_PERS*>(target->personality(1));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(identity_of(entry->network), identity);
    EXPECT_NE(nc1(*target).get_value(), EDIT);  // the file's network replaced this one's
  }
  {
    SCOPED_TRACE("a codeplug of version 5 raised to 7");
    auto cp = with({TRUNKED_KIND, TRUNKED_KIND});
    cp->external.version_item().set_version(5);
    cp->select_personality(2);
    for (int i = 0; i < 4; ++i) cp->trunked_item(fields[i])->set_value(identity[i]);
    // Selecting 1 stores the identity set on the working copy into entry 2, so the promotion below
    // must reach an entry that is not current.
    cp->select_personality(1);
    cp->set_version(7);
    auto* entry = dynamic_cast<C_CP_TRUNKED_PERS*>(cp->personality(2));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(identity_of(entry->network), identity);
    cp->set_version(7);  // not raised again: nothing changes
    // Still one row: a second set_version(7) adds no duplicate identity row.
    EXPECT_EQ(entry->network.data.table().get_row_count(), 1);
  }
}

TEST_F(Codeplug, PersonalityFileKeepsThisNetwork) {
  auto source = with({TRUNKED_KIND});
  source->trunked_copy.section_82.item_at(0)->set_value(5);
  nc1(*source).set_value(EDIT);
  BYTES body(4096, 0);
  ASSERT_TRUE(source->write_current_personality(body));
  auto target = with({CONVENTIONAL_KIND});
  // A trunked personality file imported over a conventional current slot makes that slot trunked
  // and takes section_82 from the file. NC1 keeps the target's own value, not the source's EDIT.
  target->import_trunked_personality_file(body, 7);
  EXPECT_EQ(target->current_kind, TRUNKED_KIND);
  EXPECT_EQ(target->personality(1)->kind, TRUNKED_KIND);
  EXPECT_EQ(target->trunked_copy.section_82.item_at(0)->get_value(), 5);
  EXPECT_NE(nc1(*target).get_value(), EDIT);
  EXPECT_EQ(target->codeplug_version(), 7);
}

TEST_F(Codeplug, EncodeRefusesABufferTooSmall) {
  auto cp = with({TRUNKED_KIND});
  const std::size_t whole = static_cast<std::size_t>(cp->get_external_size(1) + EXTERNAL_PART_AT);
  for (std::size_t room : {std::size_t{100}, std::size_t{EXTERNAL_PART_AT}, whole - 400}) {
    SCOPED_TRACE(room);
    // Sixteen guard bytes of 0xEE past the usable span must stay untouched, showing a refused
    // encode writes nothing beyond room.
    BYTES image(room + 16, 0xEE);
    // The error is reset so a value left over from earlier cannot satisfy the checks.
    last_error.set(0, 0);
    EXPECT_FALSE(cp->encode_image(std::span(image).first(room)));
    EXPECT_EQ(last_error.category, ERROR_CATEGORY_FORMAT);
    // At room == EXTERNAL_PART_AT the internal part fits, so the error reported is IMAGE_TOO_LARGE
    // rather than INTERNAL_PART_TOO_LARGE.
    EXPECT_EQ(last_error.code, room < EXTERNAL_PART_AT ? INTERNAL_PART_TOO_LARGE : IMAGE_TOO_LARGE);
    for (std::size_t i = room; i < image.size(); ++i) ASSERT_EQ(image[i], 0xEE);
  }
}

// Version-7 images taken apart: a personality row that leads nowhere, a
// count of 0, an index past the list.
TEST_F(Codeplug, DamagedImagesDecodeEncodeAndAssign) {
  auto cp = with({TRUNKED_KIND, CONVENTIONAL_KIND});
  cp->current_index_item().set_value(9);
  const BYTES past_the_list = encode(*cp);
  cp->current_index_item().set_value(1);
  const BYTES good = encode(*cp);
  constexpr std::size_t LIST = EXTERNAL_PART_AT + 76;
  // The byte at LIST holds the record's length L, and the whole record spans L + 2 bytes.
  const std::size_t list_size = good[LIST] + 2u;
  BYTES row_zero = good;
  // Bytes LIST+6 and LIST+7 are the first personality row; zeroing them makes it lead nowhere.
  row_zero[LIST + 6] = row_zero[LIST + 7] = 0;
  section_images::reseal(row_zero, LIST, list_size, false);
  BYTES count_zero = good;
  // LIST+5 holds the personality count.
  count_zero[LIST + 5] = 0;
  section_images::reseal(count_zero, LIST, list_size, false);

  struct CASE {
    const char* name;
    const BYTES& image;
    int count;
    int index;
  };
  // Expected results: a dead row keeps count 2 and index 2; a zero count gives 0 and 0; index 9
  // decodes as 1 with the count kept at 2.
  for (const CASE& c : {CASE{"row offset 0", row_zero, 2, 2}, CASE{"count 0", count_zero, 0, 0},
                        CASE{"index past the list", past_the_list, 2, 1}}) {
    SCOPED_TRACE(c.name);
    clear_decode_error();
    C_CODEPLUG damaged;
    BYTES image = c.image;
    EXPECT_TRUE(damaged.decode_image(image));
    EXPECT_EQ(damaged.personality_count(), c.count);
    EXPECT_EQ(damaged.current_index(), c.index);
    BYTES out(LARGEST_IMAGE, 0);
    EXPECT_TRUE(damaged.encode_image(out));
    C_CODEPLUG copy;
    copy.assign(damaged);
    EXPECT_EQ(copy.current_index(), c.index);
    EXPECT_TRUE(copy.encode_image(out));
    // Nothing indexes past the list.
    EXPECT_FALSE(damaged.select_personality(3));
    // These calls are run only to exercise them on the damaged lists; none of their results is
    // checked.
    damaged.delete_personality(1);
    damaged.validate_network_parts(nullptr);
    damaged.validate_personality_parts(nullptr);
  }
}

// Below version 7 the external part starts at 512; a list there of 255
// personalities that all lead nowhere.
TEST_F(Codeplug, OldImageWithCount255) {
  BYTES image(LARGEST_IMAGE, 0);
  C_CODEPLUG source;
  // Only the internal part is written through the cursor; the external records are copied in by
  // hand below.
  C_IMAGE_CURSOR cursor(image);
  ASSERT_TRUE(source.write_internal_part(cursor));
  BYTES root(74, 0);
  root[59] = 0x02;  // record bytes 61-62: the list at 600
  root[60] = 0x58;
  BYTES r30 = section_images::record(0x30, root, false);
  // The count 255 sits in body[3], and the 510 zero bytes that follow make 255 two-byte rows, each
  // with offset 0.
  BYTES body{0, 0, 0, 255};
  body.resize(body.size() + 510, 0);
  BYTES r8b = section_images::record(0x8B, body, false);
  std::copy(r30.begin(), r30.end(), image.begin() + OLD_EXTERNAL_PART_AT);
  std::copy(r8b.begin(), r8b.end(), image.begin() + 600);

  // Version 6 makes decode_image look for the external part at OLD_EXTERNAL_PART_AT.
  current_codeplug().set_version(6);
  C_CODEPLUG old;
  EXPECT_TRUE(old.decode_image(image));
  EXPECT_EQ(old.current_index(), 1);
  current_codeplug().set_version(7);
  BYTES out(LARGEST_IMAGE, 0);
  // Encoding and assigning the decoded 255-count list are only run; their results are not checked.
  old.encode_image(out);
  C_CODEPLUG copy;
  copy.assign(old);
  copy.encode_image(out);
}

TEST_F(Codeplug, ValidationWalksEveryPersonalityAndComesBack) {
  auto cp = with({TRUNKED_KIND, CONVENTIONAL_KIND, TRUNKED_KIND});
  cp->select_personality(2);
  C_DEPEND_LIST list;
  // Validation walks every personality, but afterwards personality 2, a conventional one, is still
  // current.
  cp->validate_network_parts(&list);
  cp->validate_personality_parts(&list);
  EXPECT_EQ(cp->current_index(), 2);
  EXPECT_EQ(cp->current_kind, CONVENTIONAL_KIND);
}

TEST_F(Codeplug, ProgramWideCodeplugs) {
  EXPECT_NE(&current_codeplug(), &backup_codeplug());
  EXPECT_EQ(current_codeplug_version(), 7);
  // current_codeplug_version follows the current codeplug's own version.
  current_codeplug().set_version(5);
  EXPECT_EQ(current_codeplug_version(), 5);
  current_codeplug().set_version(7);
  // Dictionary records reach the items of the two codeplugs.
  FIELD_DEF* serial = find_field_by_number(F_SERIAL_NUMBER);
  ASSERT_NE(serial->item(), nullptr);
  // The serial number record resolves to a different item in each of the two codeplugs.
  EXPECT_EQ(serial->item(), current_codeplug().find_item(F_SERIAL_NUMBER));
  EXPECT_EQ(serial->backup_item(), backup_codeplug().find_item(F_SERIAL_NUMBER));
  EXPECT_NE(serial->item(), serial->backup_item());
}

// Records that show another field's item, or an item without a field number
// of its own, reach it in the codeplug the record is asked for.
TEST_F(Codeplug, RecordsReachTheItemTheyShow) {
  C_CODEPLUG& cp = current_codeplug();
  auto& unit = cp.trunked_copy.unit;
  C_CODE* channels = cp.find_item(F_CONVENTIONAL_PERSONALITIES);
  // Each pair gives a record's field number and the item it should resolve to in the current
  // codeplug. Some are another field's item, others are items reached directly, such as
  // unit.external_alarm_mode() or new_kind.
  const std::pair<int, C_CODE*> shown[] = {
      {F_CLIM_ENABLE, cp.find_item(F_CLIM)},
      {F_TSC_ABB_DIAL_ENABLE, cp.find_item(F_TSC_ABB_DIAL_LIMIT)},
      {F_TX_POWER_LEVEL, cp.find_item(F_LOW_POWER_DISPATCHER)},
      {F_RADIO_CONFIG_BYTE3_B_4A, cp.find_item(F_RADIO_CONFIG_BYTE3_4A)},
      {F_MPT1327_OWN_IDENT, cp.find_item(F_OWN_FLEET_INDIVIDUAL_NUMBER)},
      {F_ANN_OWN_GROUP_NUMBERS, cp.find_item(F_OWN_GROUP_NUMBERS)},
      {F_EXTERNAL_ALARM_MODE, &unit.external_alarm_mode()},
      {F_DCONV_PERS_TX_POWER, channels},
      {F_PERSONALITY_TYPE, &cp.new_kind},
  };
  for (const auto& [field, item] : shown) {
    SCOPED_TRACE(field);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(find_field_by_number(field)->item(), item);
  }
  // Asked for the backup, the same record resolves to the backup codeplug's new_kind.
  EXPECT_EQ(find_field_by_number(F_PERSONALITY_TYPE)->backup_item(), &backup_codeplug().new_kind);
}

}  // namespace
}  // namespace codeplug_test
