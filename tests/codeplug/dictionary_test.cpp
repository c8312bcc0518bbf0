/*
 * Exercises the field dictionary only through its lookup functions. find_field_by_number covers
 * the main records and a separate block numbered from 32000, and find_field_by_name searches by
 * name. Tests check the table's ordering, its per-kind counts, hand-decoded flag words, the
 * table-to-column map, and the item resolver, version source and label hooks. The resolver and
 * version source are program-wide settings, so each test that installs one resets it to nullptr
 * before returning. Labels written into records persist until free_field_labels runs.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "codeplug/field_def.h"

namespace dictionary_test {
namespace {

// Name lookup can rely on these table invariants: each record's number equals its index, and names
// strictly ascend under compare_field_names, which also rules out duplicates.
TEST(FieldDictionary, NamesAreUniqueStrictlyAscendingAndNumberedByPosition) {
  for (int i = 0; i < FIELD_COUNT; ++i) {
    const FIELD_DEF* r = find_field_by_number(i);
    EXPECT_EQ(r->number, i);
    EXPECT_FALSE(r->name.empty()) << i;
    if (i > 0) {
      EXPECT_LT(compare_field_names(find_field_by_number(i - 1)->name, r->name), 0) << r->name;
    }
  }
  // The lookup for the number just past the main records must give a blank record with an empty
  // name, kind NONE, zero flags and no item.
  const FIELD_DEF* empty = find_field_by_number(FIELD_COUNT);
  EXPECT_TRUE(empty->name.empty());
  EXPECT_EQ(empty->kind, FIELD_KIND_NONE);
  EXPECT_EQ(empty->flags, 0u);
  EXPECT_FALSE(empty->has_item);
}

// These tallies cover every main record, so adding or removing a field means updating the expected
// numbers.
TEST(FieldDictionary, CountsOfKindsItemsCallbacksAndLinks) {
  std::map<FIELD_KIND, int> kinds;
  int with_item = 0, callbacks = 0, columns = 0, rows = 0, enabling = 0;
  for (int i = 0; i < FIELD_COUNT; ++i) {
    const FIELD_DEF* r = find_field_by_number(i);
    ++kinds[r->kind];
    with_item += r->has_item;
    callbacks += r->callback != FIELD_CALLBACK::none;
    columns += r->is_column();
    rows += r->is_row();
    // A record counts as enabling only with the enable flag, a nonzero link, and neither row nor
    // column, as with field 42 below, whose link is 43.
    enabling += (r->flags & FIELD_FLAG_ENABLES) && r->link() != 0 && !r->is_row() && !r->is_column();
  }
  const std::map<FIELD_KIND, int> expected = {
      {FIELD_KIND_NONE, 1},         {FIELD_KIND_INTEGER, 141},    {FIELD_KIND_STRING, 11},
      {FIELD_KIND_FREQUENCY, 8},    {FIELD_KIND_CHECK_BOX, 54},   {FIELD_KIND_RADIO_GROUP, 3},
      {FIELD_KIND_CHOICE, 33},      {FIELD_KIND_TIME, 2},         {FIELD_KIND_BINARY_BYTE, 7},
      {FIELD_KIND_HEX_BYTE, 6},     {FIELD_KIND_TABLE, 12},       {FIELD_KIND_SUM, 8},
      {FIELD_KIND_FIXED_POINT, 10}, {FIELD_KIND_ALARM, 2},
  };
  EXPECT_EQ(kinds, expected);
  // The expected number of records with items is kept as a sum of groups, 250 in total.
  EXPECT_EQ(with_item, 196 + 26 + 18 + 9 + 1);
  EXPECT_EQ(callbacks, 36 + 2);  // and the two views of the low-power bit
  EXPECT_EQ(columns, 40);
  EXPECT_EQ(rows, 10);
  EXPECT_EQ(enabling, 8);
}

// Each flag word is decoded by hand: 0x01080002 sets bit 24 for a column, bit 19, and column
// number 2 in the low bits, and 0x0008002B carries the enabled field's number, 43, in its low
// bits.
TEST(FieldDictionary, FlagWordsWorkedByHand) {
  struct CASE {
    const char* name;
    int number;
    FIELD_KIND kind;
    std::uint32_t flags;
    FIELD_CALLBACK callback;
  };
  using CB = FIELD_CALLBACK;
  for (const CASE& c : {
           // mode 1 (bit 26), from 6, below 8, edition D
           CASE{"WFI_FPP", 101, FIELD_KIND_INTEGER, 0x84680000, CB::none},
           // mode 1, below 8, editions X and O
           CASE{"WFI_KEYPAD_LOCK", 125, FIELD_KIND_CHECK_BOX, 0x46080000, CB::none},
           // below 0: hidden in every version; editions D, X and N
           CASE{"WFI_ANN_FLEET_TYPE", 15, FIELD_KIND_INTEGER, 0xE0000000, CB::none},
           // a column: bit 24 with its column number 2, no mode
           CASE{"WFI_ACCESS_AUTH_BIN", 4, FIELD_KIND_BINARY_BYTE, 0x01080002, CB::on_access_auth_cell},
           // enables field 43; below 8 shares bit 19
           CASE{"WFI_CALL_IN_ABSENCE_ENABLE", 42, FIELD_KIND_CHECK_BOX, 0x0008002B, CB::on_enable_check},
           // a row field: bit 23, column 12, mode 2, edition N
           CASE{"WFI_DCONV_PERS_PL_LOCK", 82, FIELD_KIND_CHECK_BOX, 0x28880000 | 12, CB::none},
           // mode 1, from 6, edition M
           CASE{"WFI_EXTERNAL_ALARM_ENABLE", 97, FIELD_KIND_ALARM, 0x14680000, CB::on_enable_check},
           CASE{"WFI_TALK_AROUND", 267, FIELD_KIND_CHECK_BOX, 0x40080000, CB::none},
           CASE{"WFI_VCO_ATTENUATOR", 297, FIELD_KIND_INTEGER, 0x00080000, CB::none},
       }) {
    const FIELD_DEF* r = find_field_by_name(c.name);
    // ASSERT leaves the whole test on a missing name, because r would then be the not-found
    // record.
    ASSERT_FALSE(is_not_found(r)) << c.name;
    EXPECT_EQ(r->number, c.number) << c.name;
    EXPECT_EQ(r->kind, c.kind) << c.name;
    EXPECT_EQ(r->flags, c.flags) << c.name << std::hex << " got 0x" << r->flags;
    EXPECT_EQ(r->callback, c.callback) << c.name;
  }
  EXPECT_FALSE(find_field_by_number(297)->has_item);   // a tuning point
  EXPECT_FALSE(find_field_by_number(4)->has_item);     // a column
  EXPECT_TRUE(find_field_by_number(214)->has_item);    // the new-personality kind
}

// There are 40 pairs, matching the 40 column records counted above; each pair names a TABLE field
// and a distinct column, and the order runs from (3,5) to (9,0).
TEST(FieldDictionary, ColumnMapAgreesWithTheColumnRecords) {
  const auto map = field_column_map();
  ASSERT_EQ(map.size(), 40u);
  std::set<int> seen;
  for (const auto& pair : map) {
    EXPECT_EQ(find_field_by_number(pair.table)->kind, FIELD_KIND_TABLE) << pair.table;
    EXPECT_TRUE(find_field_by_number(pair.column)->is_column()) << pair.column;
    EXPECT_TRUE(seen.insert(pair.column).second) << pair.column;
  }
  EXPECT_EQ(map[0].table, 3);
  EXPECT_EQ(map[0].column, 5);
  EXPECT_EQ(map[39].table, 9);
  EXPECT_EQ(map[39].column, 0);
}

TEST(FieldDictionary, LookupsByNameAndNumber) {
  EXPECT_EQ(find_field_by_name("WFI_TALK_AROUND")->number, 267);
  EXPECT_EQ(find_field_by_name("WFI_ABK_RING_TONE")->number, 0);
  EXPECT_EQ(find_field_by_name("WFI_VCO_ATTENUATOR")->number, 297);
  // Matching is exact and case-sensitive: prefixes, extensions, wrong case, the empty string and
  // names sorting before the first or after the last record all miss.
  for (const char* missing : {"TALK_AROUND", "WFI_talk_around", "WFI_", "", "WFI_TALK_AROUNDX",
                              "WFP_TALK_AROUND", "WFI_AAA", "WFI_ZZZ"})
    EXPECT_TRUE(is_not_found(find_field_by_name(missing))) << missing;

  // Numbers 0 to 298 and 32000 to 32019 are found, while their neighbours -1, 299, 31999 and 32020
  // are not.
  EXPECT_EQ(find_field_by_number(298)->number, 298);
  EXPECT_FALSE(is_not_found(find_field_by_number(298)));
  EXPECT_EQ(find_field_by_number(32000)->number, 32000);
  EXPECT_EQ(find_field_by_number(32019)->number, 32019);
  for (int missing : {-1, 299, 31999, 32020})
    EXPECT_TRUE(is_not_found(find_field_by_number(missing))) << missing;

  // What a caller writes into the not-found record does not stay there.
  find_field_by_number(-1)->label = "scribble";
  // The not-found record comes back with an empty label even after a caller wrote to it.
  EXPECT_EQ(find_field_by_number(-1)->label, "");
}

// The result is exactly -1, 0 or 1, bytes compare as unsigned, and a proper prefix sorts first:
// '_' (0x5F) follows 'B', and 0xE9 follows 'Z'.
TEST(FieldDictionary, CompareFieldNamesIsBytewiseUnsigned) {
  EXPECT_EQ(compare_field_names("ABC", "ABC"), 0);
  EXPECT_EQ(compare_field_names("AB", "ABC"), -1);
  EXPECT_EQ(compare_field_names("ABD", "ABC"), 1);
  EXPECT_EQ(compare_field_names("A_", "AB"), 1);  // '_' sorts after the capitals
  EXPECT_EQ(compare_field_names("A\xE9", "AZ"), 1);
}

struct STUB_ITEM : C_CODE {
  using C_CODE::C_CODE;
};

// item() and backup_item() ask the installed resolver, passing true for the backup; with no
// resolver installed, item() returns nullptr.
TEST(FieldDictionary, ItemsComeFromTheResolverOnceInstalled) {
  FIELD_DEF* talk_around = find_field_by_number(267);
  EXPECT_EQ(talk_around->item(), nullptr);
  STUB_ITEM current(267), backup(267);
  set_field_item_resolver([&](const FIELD_DEF& r, bool b) -> C_CODE* {
    return r.number == 267 ? (b ? &backup : &current) : nullptr;
  });
  EXPECT_EQ(talk_around->item(), &current);
  EXPECT_EQ(talk_around->backup_item(), &backup);
  EXPECT_EQ(find_field_by_number(4)->item(), nullptr);  // columns are never asked for
  // Removing the resolver restores the nullptr default, so later tests do not see these stubs.
  set_field_item_resolver(nullptr);
  EXPECT_EQ(talk_around->item(), nullptr);
}

// With no version source installed the version is 7; an installed source overrides it until it is
// reset. free_field_labels empties labels in both number ranges.
TEST(FieldDictionary, VersionSourceAndLabels) {
  EXPECT_EQ(current_codeplug_version(), 7);  // a fresh codeplug's
  set_codeplug_version_source([] { return 6; });
  EXPECT_EQ(current_codeplug_version(), 6);
  set_codeplug_version_source(nullptr);

  find_field_by_number(10)->label = "Alert tones";
  find_field_by_number(32005)->label = "Tuning";
  free_field_labels();
  EXPECT_EQ(find_field_by_number(10)->label, "");
  EXPECT_EQ(find_field_by_number(32005)->label, "");
}

}  // namespace
}  // namespace dictionary_test
