#include "codeplug/unit_section.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "codeplug/depend_list.h"
#include "fleet_numbers.h"
#include "section_images.h"
#include "test_context.h"

namespace unit_section_test {
namespace {

using namespace section_images;

// One codeplug whose designated trunked personality holds `unit`: its
// fields are found in the unit's tree, the network's dialling plan, FPP (4)
// and MEP (2) in the test context.
struct CODEPLUG {
  struct CONTEXT : TEST_CONTEXT {
    C_CODE* trunked_item(int field) override {
      if (C_CODE* item = TEST_CONTEXT::trunked_item(field)) return item;
      return tree ? tree->find_item(field) : nullptr;
    }
    C_CP_SECTION* tree = nullptr;
  };

  explicit CODEPLUG(int version) {
    context.version = version;
    for (C_CODE_BYTE* item : {&plan, &fpp, &mep}) context.trunked[item->id] = item;
    fpp.set_value(4);
    mep.set_value(2);
    context.tree = &unit;
  }
  C_CODE& item(int field) { return *unit.find_item(field); }
  long value(int field) { return item(field).get_value(); }

  CONTEXT context;
  C_CODE_BYTE plan{&context, F_NETWORK_DIALLING_PLAN, 0, 255, 1, 0xFF};
  C_CODE_BYTE fpp{&context, F_FPP, 0, 10, 1, 0xF0};
  C_CODE_BYTE mep{&context, F_MEP, 0, 10, 1, 0x0F};
  C_CP_UNIT unit{&context};
};

std::size_t word_at(const BYTES& image, std::size_t at) {
  return static_cast<std::size_t>(image[at] << 8 | image[at + 1]);
}

void set_word(BYTES& image, std::size_t at, std::size_t value) {
  image[at] = static_cast<std::uint8_t>(value >> 8);
  image[at + 1] = static_cast<std::uint8_t>(value);
}

constexpr std::size_t FIRST_OFFSET = 62;
constexpr std::size_t TEXT_OFFSET = 64;
constexpr std::size_t BOOK_OFFSET = 66;
constexpr std::size_t RECORD = 69;

// The unit record's checksum after a test changed its bytes.
void reseal_unit(BYTES& image) { reseal(image, 0, RECORD, false); }

using Unit = SECTION_TEST;

// A unit is built before its codeplug's context is complete.
TEST_F(Unit, BuildingAUnitReadsNothingThroughTheContext) {
  COUNTING_CONTEXT counting;
  C_CP_UNIT unit(&counting);
  EXPECT_EQ(counting.asked, 0);
}

TEST_F(Unit, AFreshUnitWritesItsRecordAndTheChildrenThatHaveRows) {
  CODEPLUG fresh(7);
  EXPECT_EQ(fresh.unit.size(0), 67);
  EXPECT_EQ(fresh.item(F_INITIAL_TEXT_STRING).get_string().substr(0, 3), "MPT");
  const BYTES image = encode(fresh.unit);
  EXPECT_EQ(static_cast<int>(image.size()), fresh.unit.size(1));
  EXPECT_EQ(image[0], 67);
  EXPECT_EQ(image[1], 0x84);
  EXPECT_EQ(image[29], 0x80);  // LOW_POWER_DISPATCHER
  EXPECT_EQ(image[31], 0x04);  // SHORTFORM_ENHANCED_ENABLED
  EXPECT_EQ(image[word_at(image, FIRST_OFFSET) + 1], 0x91);
  EXPECT_EQ(image[word_at(image, TEXT_OFFSET) + 2], 0x86);  // its one empty row
  EXPECT_EQ(word_at(image, BOOK_OFFSET), 0u);               // no rows, no record

  // An image without status texts gives a fresh unit's one row back: the
  // only way a version-7 image re-encodes differently.
  BYTES without = image;
  without.resize(word_at(image, TEXT_OFFSET));
  set_word(without, TEXT_OFFSET, 0);
  reseal_unit(without);
  CODEPLUG back(7);
  decode(back.unit, without);
  EXPECT_EQ(get_decode_error(), 0);
  EXPECT_EQ(encode(back.unit), image);

  // A cleared text status has no rows and is neither written nor validated;
  // an address book with rows is written behind the status texts.
  CODEPLUG rows(7);
  rows.unit.text_status.clear();
  for (int r = 0; r < 3; ++r) rows.unit.address_book.table().add_row();
  const BYTES with_book = encode(rows.unit);
  EXPECT_EQ(word_at(with_book, TEXT_OFFSET), 0u);
  const std::size_t book = word_at(with_book, BOOK_OFFSET);
  ASSERT_GT(book, RECORD);
  EXPECT_EQ(with_book[book + 2], 0x9D);
  EXPECT_EQ(with_book[book + 3], 3);
  EXPECT_EQ(book + static_cast<std::size_t>(rows.unit.address_book.size(1)), with_book.size());
  CODEPLUG read(7);
  read.unit.clear();
  decode(read.unit, with_book);
  EXPECT_TRUE(read.unit.validate(0, nullptr));
  EXPECT_EQ(read.unit.text_status.table().get_row_count(), 0);
}

TEST_F(Unit, ByteThirtyOneOfVersionSixIsReadInItsOwnFormAndWrittenInTheNew) {
  CODEPLUG source(7);
  source.unit.text_status.clear();
  BYTES image = encode(source.unit);
  image[31] = 0xA5;
  reseal_unit(image);
  CODEPLUG old(6);
  old.item(F_TELEPHONE_RING_TONE).set_value(3);
  old.unit.clear();
  decode(old.unit, image);
  EXPECT_EQ(old.unit.item_at(43)->get_value(), 10);  // the legacy value
  EXPECT_EQ(old.unit.external_alarm_mode().get_value(), 0);
  EXPECT_EQ(old.value(F_SHORTFORM_ENHANCED_ENABLED), 1);
  EXPECT_EQ(old.value(F_DISPLAY_BACKLIGHT_MODE), 1);
  EXPECT_EQ(old.value(F_TELEPHONE_RING_TONE), 3);
  EXPECT_TRUE(old.unit.validate(0, nullptr));
  const BYTES again = encode(old.unit);
  EXPECT_EQ(again[31], 3 << 5 | 0x05);
  EXPECT_EQ(again.size(), image.size());
}

// A version-6 address book of the old types: numbers only, or numbers and
// names, 14 characters each; written back as 0x9D with both widths.
TEST_F(Unit, AnOldAddressBookIsReadByItsTypeAndWrittenAsTheNewOne) {
  for (std::uint8_t type : {0x87, 0x8C}) {
    SCOPED_TRACE(type);
    CODEPLUG source(7);
    source.unit.text_status.clear();
    BYTES image = encode(source.unit);
    const std::size_t at = image.size();
    BYTES rows = {3};
    for (int r = 0; r < 3; ++r) {
      const std::string number = std::to_string(100 + r) + std::string(11, '\0');
      const std::string name = "NAME" + std::to_string(r) + std::string(9, '\0');
      rows.insert(rows.end(), number.begin(), number.end());
      if (type == 0x8C) rows.insert(rows.end(), name.begin(), name.end());
    }
    const BYTES book = record(type, rows, true);
    image.insert(image.end(), book.begin(), book.end());
    set_word(image, BOOK_OFFSET, at);
    reseal_unit(image);

    CODEPLUG old(6);
    old.unit.clear();
    decode(old.unit, image);
    EXPECT_EQ(get_decode_error(), 0);
    C_TBL_ADDRESS_BOOK& table = old.unit.address_book.table();
    ASSERT_EQ(table.get_row_count(), 3);
    EXPECT_EQ(table.get_cell_string(2, 0), "102");
    EXPECT_EQ(table.get_cell_string(2, 1), type == 0x87 ? "" : "NAME2");
    EXPECT_EQ(old.value(F_SHORTFORM_DIAL_STRING_SIZE), 14);
    EXPECT_TRUE(old.unit.validate(0, nullptr));

    const BYTES again = encode(old.unit);
    const std::size_t written = word_at(again, BOOK_OFFSET);
    EXPECT_EQ(again[written + 2], 0x9D);
    EXPECT_EQ(again[written + 4], 0x0E);
    EXPECT_EQ(again[written + 5], 0x0E);
  }
}

TEST_F(Unit, BelowVersionTwoTheFirstOffsetLeadsStraightToTheOwnGroups) {
  CODEPLUG source(1);
  source.unit.text_status.clear();
  C_TBL_OWN_GROUP& groups = source.unit.user_options.own_groups.table();
  groups.add_row();
  groups.add_row();
  groups.set_cell_value(4036, 1, 2);
  groups.set_cell_value(905, 1, 3);
  const BYTES image = encode(source.unit);
  const std::size_t first = word_at(image, FIRST_OFFSET);
  EXPECT_EQ(first, RECORD);
  EXPECT_EQ(image[first + 1], 0x85);
  EXPECT_EQ(image.size(), RECORD + 2 + 2 + 4 * 2);

  CODEPLUG back(1);
  back.item(F_TGI).set_value(9);
  back.unit.clear();
  decode(back.unit, image);
  EXPECT_EQ(get_decode_error(), 0);
  EXPECT_EQ(back.unit.user_options.own_groups.table().get_cell_value(1, 2), 4036);
  EXPECT_EQ(back.unit.user_options.own_groups.table().get_cell_value(1, 3), 905);
  EXPECT_EQ(back.value(F_TGI), 9);  // the user options keep their values
  EXPECT_EQ(encode(back.unit), image);

  // The working copy and back: the user options travel too.
  CODEPLUG working(1);
  working.unit.copy_from(back.unit);
  EXPECT_EQ(working.value(F_TGI), 9);
  EXPECT_EQ(encode(working.unit), image);
}

// With the ANN dialling plan from version 6 on, the unit's numbering is
// validated through the ANN items; otherwise through the stored fields.
TEST_F(Unit, TheDiallingPlanChoosesWhichNumberingIsValidated) {
  CODEPLUG source(7);
  source.unit.text_status.clear();
  source.item(F_ANN_OWN_FLEET_NUMBER).set_value(85);  // fleet type 1: units 20..41
  source.item(F_OWN_UNIT_NUMBER).set_value(85);
  const BYTES image = encode(source.unit);

  struct CASE {
    int version;
    long plan;
    bool valid;
    int listed;  // the numbering field validate names, or 0
  };
  for (const CASE& c : {CASE{6, 4, false, F_ANN_OWN_INDV_UNIT_NUMBER},
                        {6, 0, false, F_OWN_UNIT_NUMBER},  // 20..79 with plan 0
                        {5, 4, true, 0},                   // 20..89
                        {6, 1, true, 0}}) {
    SCOPED_TRACE(testing::Message() << c.version << " " << c.plan);
    CODEPLUG read(c.version);
    read.plan.set_value(c.plan);
    read.unit.clear();
    decode(read.unit, image);
    C_DEPEND_LIST list;
    EXPECT_EQ(read.unit.validate(0, &list), c.valid);
    std::vector<int> fields;
    for (const C_DEPEND_ENTRY& e : list.entries()) fields.push_back(e.field);
    EXPECT_EQ(fields, c.listed ? std::vector<int>{c.listed} : std::vector<int>{});
  }

  // Under the ANN plan the own groups answer for their ANN view too.
  source.plan.set_value(4);
  C_CODE* groups = source.unit.find_item(F_OWN_GROUP_NUMBERS);
  EXPECT_EQ(source.unit.find_item(F_ANN_OWN_GROUP_NUMBERS), groups);
  EXPECT_EQ(groups->get_id(), F_ANN_OWN_GROUP_NUMBERS);

  // A search for a plan the personality lacks meets the own groups on its
  // way, which then answer for their own field.
  CODEPLUG bare(7);
  bare.context.trunked.erase(F_NETWORK_DIALLING_PLAN);
  EXPECT_EQ(bare.context.trunked_item(F_NETWORK_DIALLING_PLAN), nullptr);
  EXPECT_EQ(bare.unit.find_item(F_OWN_GROUP_NUMBERS)->get_id(), F_OWN_GROUP_NUMBERS);
}

// Check reports each failing item and folds the results; a value of the
// other numbering is not looked at.
TEST_F(Unit, CheckReportsWhatValidateRejects) {
  CODEPLUG source(7);
  source.unit.text_status.clear();
  source.item(F_ANN_OWN_FLEET_NUMBER).set_value(50);
  const BYTES image = encode(source.unit);
  CODEPLUG read(7);
  read.plan.set_value(4);
  read.unit.clear();
  decode(read.unit, image);
  EXPECT_EQ(read.unit.check(0), CHECK_VALID);
  EXPECT_TRUE(port.boxes.empty());
  read.item(F_OWN_PREFIX).set_value(400);      // shown as ANN prefix 200
  read.item(F_OWN_UNIT_NUMBER).set_value(95);  // outside 20..89 of fleet type 2
  EXPECT_EQ(read.unit.check(0), CHECK_INVALID);
  EXPECT_EQ(port.boxes.size(), 2u);
  read.plan.set_value(0);
  EXPECT_EQ(read.unit.check(0), CHECK_INVALID);  // the stored prefix
}

// OK then Cancel in a window: the backup codeplug's unit takes every item of
// the current one and gives it back, in any order; then the unit goes to a
// working copy and back as a section. No stored byte changes.
TEST_F(Unit, CopiesToAWorkingCopyAndBackKeepEveryStoredByte) {
  std::mt19937 random(84);
  for (int type = 0; type < 4; ++type) {
    SCOPED_TRACE(type);
    CODEPLUG source(7);
    source.plan.set_value(4);
    set_fleet_numbers(source.unit, NUMBERS_OF_FLEET_TYPE[type]);
    ASSERT_EQ(source.value(F_ANN_FLEET_TYPE), type);
    source.unit.user_options.own_groups.table().add_row();
    source.unit.address_book.table().add_row();
    const BYTES image = encode(source.unit);

    CODEPLUG current(7), backup(7);
    for (CODEPLUG* c : {&current, &backup}) c->plan.set_value(4);
    decode(current.unit, image);
    std::vector<std::size_t> order;
    for (std::size_t i = 0; current.unit.item_at(i); ++i) order.push_back(i);
    std::shuffle(order.begin(), order.end(), random);
    for (std::size_t i : order) backup.unit.item_at(i)->copy_from(*current.unit.item_at(i));
    std::shuffle(order.begin(), order.end(), random);
    for (std::size_t i : order) current.unit.item_at(i)->copy_from(*backup.unit.item_at(i));
    EXPECT_EQ(encode(current.unit), image);

    CODEPLUG working(7);
    working.unit.copy_from(current.unit);
    CODEPLUG listed(7);
    listed.unit.copy_from(working.unit);
    EXPECT_EQ(encode(listed.unit), image);
  }
}

}  // namespace
}  // namespace unit_section_test
