#include "codeplug/network_sections.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "codeplug/depend_list.h"
#include "codeplug/field_ids.h"
#include "section_images.h"
#include "test_context.h"

namespace network_sections_test {
namespace {

using namespace section_images;

std::uint8_t sum8(const BYTES& bytes) {
  return static_cast<std::uint8_t>(checksum(bytes, bytes.size(), false));
}

long value_of(C_CP_SECTION& s, int field) { return s.find_item(field)->get_value(); }


void put_word(BYTES& b, std::size_t at, unsigned v) {
  b[at] = static_cast<std::uint8_t>(v >> 8);
  b[at + 1] = static_cast<std::uint8_t>(v);
}

// The checksum of the 8-bit record at the start, taken again after a change.
void reseal(BYTES& b) { section_images::reseal(b, 0, b[0] + 2u, false); }

class NetworkSections : public section_images::SECTION_TEST {};

TEST_F(NetworkSections, Section82KeepsItsSharedBitsThroughARoundTrip) {
  C_CP_SECTION_82 fresh(&context);
  BYTES cleared = {0x09, 0x82, 0, 0, 0, 0, 0, 0, 0, 0, 0x36};
  EXPECT_EQ(encode(fresh), cleared);

  BYTES image = record(0x82, {0x11, 0x22, 0xB1, 0x23, 0x01, 0x00, 0x33, 0x02}, false);
  C_CP_SECTION_82 section(&context);
  decode(section, image);
  EXPECT_EQ(get_decode_error(), 0);
  const long expected[] = {0x11, 0x22, 1, 0, 12, 291, 256, 0x33, 2};
  for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(section.item_at(i)->get_value(), expected[i]) << i;
  EXPECT_FALSE(section.validate(0, nullptr));  // 12 is above its field's 11
  EXPECT_EQ(section.check(0), CHECK_INVALID);
  EXPECT_EQ(encode(section), image);
  section.item_at(4)->set_value(11);
  EXPECT_TRUE(section.validate(0, nullptr));
}

TEST_F(NetworkSections, TableSectionsWriteCountRowsAndTheirChecksumWidth) {
  C_CP_ACCESS_AUTH access(&context);
  access.table().add_row();
  access.table().set_cell_value(1, 0, AA_CLASS_COLUMN);
  access.table().set_cell_value(2, 0, AA_NETWORK_COLUMN);
  access.table().set_cell_value(5, 0, AA_IDENT_COLUMN);
  EXPECT_EQ(encode(access), (BYTES{0x04, 0x8A, 0x01, 0x48, 0x05, 0x87}));

  C_CP_FREQ_PLAN plan(&context);
  EXPECT_EQ(plan.table().get_row_count(), 1);  // a plan always has its first row
  for (int r = 0; r < 32; ++r) {
    if (r > 0) plan.table().add_row();
    plan.table().set_cell_value(r + 1, r, FREQ_CHANNEL_COLUMN);
    plan.table().set_cell_value(403'000'000 + 12'500L * r, r, FREQ_RX_COLUMN);
    plan.table().set_cell_value(413'000'000 + 12'500L * r, r, FREQ_TX_COLUMN);
  }
  ASSERT_EQ(plan.table().get_row_count(), 32);
  const BYTES image = encode(plan);
  ASSERT_EQ(image.size(), 2u + 322u + 2u);
  EXPECT_EQ(image[0], 0x01);
  EXPECT_EQ(image[1], 0x42);
  unsigned sum = 0;
  for (std::size_t i = 0; i + 2 < image.size(); ++i) sum += image[i];
  EXPECT_EQ(image[image.size() - 2] << 8 | image.back(), (sum - 0x5555u) & 0xFFFF);
  C_CP_FREQ_PLAN back(&context);
  decode(back, image);
  EXPECT_TRUE(back.validate(0, nullptr));
  EXPECT_EQ(encode(back), image);
}

// A count above what the table holds reads no row; the count becomes 0 and
// the checksum is the byte behind the count.
TEST_F(NetworkSections, ACountAboveTheMaximumRowsReadsNoRowAndBecomesZero) {
  const std::vector<std::pair<const char*, std::function<std::unique_ptr<C_CP_NETWORK_TABLE>()>>>
      lists = {
          {"dealer", [&] { return std::make_unique<C_CP_DEALER_PROG>(&context); }},
          {"ndd", [&] { return std::make_unique<C_CP_NDD>(&context); }},
      };
  for (const auto& [name, make] : lists) {
    SCOPED_TRACE(name);
    auto section = make();
    const std::uint8_t type = section->type();
    BYTES image = {0x05, type, 200};
    image.push_back(sum8(image));
    image.insert(image.end(), {0x42, 0x43, 0x44});
    decode(*section, image);
    EXPECT_EQ(get_decode_error(), 0);
    EXPECT_EQ(section->table().get_row_count(), 0);
    EXPECT_EQ(section->item_at(0)->get_value(), 0);
    EXPECT_EQ(section->checksum().stored, image[3]);
    EXPECT_TRUE(section->validate(0, nullptr));
    EXPECT_EQ(encode(*section), (BYTES{0x02, type, 0x00, sum8({0x02, type, 0x00})}));
  }
}

TEST_F(NetworkSections, WhatEachTableSectionValidates) {
  // Control channels: a count of 0 reads no row and fails on the count.
  C_CP_CONTROL_CHANNELS control(&context);
  decode(control, record(0x89, {0x00}, false));
  EXPECT_EQ(control.table().get_row_count(), 0);
  C_DEPEND_LIST list;
  EXPECT_FALSE(control.validate(0, &list));
  EXPECT_EQ(list.count(), 0);  // the count has no field number

  // Access authorisations: L, T and K are not looked at.
  C_CP_ACCESS_AUTH access(&context);
  BYTES image = {0x04, 0x8A, 0x01, 0x40, 0x05, 0x00};
  decode(access, image);
  EXPECT_EQ(access.table().get_row_count(), 1);
  EXPECT_TRUE(access.validate(0, nullptr));
  EXPECT_EQ(access.check(0), CHECK_VALID);

  // A cell outside what its row allows checks 4, not 0: class 0 with no area
  // bits leaves ident 5 no room.
  context.version = 5;
  C_CP_ACCESS_AUTH narrow(&context);
  decode(narrow, {0x04, 0x8A, 0x01, 0x00, 0x05, 0x00});
  EXPECT_FALSE(narrow.validate(0, nullptr));
  EXPECT_EQ(narrow.check(0), CHECK_DEPENDENT_RANGE);
  context.version = 7;

  // Network data: a cell outside its fixed range fails check and validate,
  // listed by row and column.
  C_CP_NETWORK_DATA data(&context);
  decode(data, record(0x94, {0x02, 0, 0, 0, 0, 0, 0, 0, 12}, false));
  ASSERT_EQ(data.table().get_row_count(), 2);
  EXPECT_EQ(data.check(0), CHECK_INVALID);
  C_DEPEND_LIST cells;
  EXPECT_FALSE(data.validate(0, &cells));
  bool listed = false;
  for (const C_DEPEND_ENTRY& e : cells.entries())
    listed |= e.field == F_NETWORK_PROGRAMMER_DATA && e.row == 1 && e.column == ND_LZ_COLUMN;
  EXPECT_TRUE(listed);

  // A new section counts the rows it holds, and an empty one is written so.
  C_CP_NETWORK_DATA fresh(&context);
  EXPECT_EQ(encode(fresh), (BYTES{0x02, 0x94, 0x00, sum8({0x02, 0x94, 0x00})}));
  EXPECT_FALSE(fresh.validate(0, nullptr));
}

// 0x95 at versions 5, 6 and 7: below 7 the option bytes are not read, items
// 27 and 28 stand at bytes 15 and 16, and seven bytes are skipped.
BYTES extras_record(int version) {
  BYTES body = {0x95, 0x46, 0x21, 0x43, 50, 32, 60, 0x23, 8, 9, 0x00, 0x10, 0x00, 0x20};
  if (version >= 7) {
    const BYTES tail = {0x6D, 0x57, 0x71, 0x72, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5};
    body.insert(body.end(), tail.begin(), tail.end());
  } else {
    const BYTES tail = {0x71, 0x72, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    body.insert(body.end(), tail.begin(), tail.end());
  }
  return record(body[0], BYTES(body.begin() + 1, body.end()), false);
}

TEST_F(NetworkSections, ExtrasReadTheirVersionsTailAndWriteTheNewest) {
  for (int version : {5, 6, 7}) {
    SCOPED_TRACE(version);
    context.version = version;
    C_CP_NETWORK_EXTRA extra(&context);
    extra.find_item(F_CONTROL_CHAN_RELINQ_DELAY)->set_value(9);
    extra.find_item(F_RADIO_CONFIG_BYTE1_4A)->set_value(0x99);
    const BYTES image = extras_record(version);
    decode(extra, image);
    EXPECT_EQ(get_decode_error(), 0);
    EXPECT_EQ(value_of(extra, F_MEP), 4);
    EXPECT_EQ(value_of(extra, F_FPP), 6);
    EXPECT_EQ(value_of(extra, F_RSSI_MARGIN_LEVEL_LM1), 6);
    EXPECT_EQ(value_of(extra, F_RSSI_MARGIN_LEVEL_LM2), 12);
    EXPECT_EQ(value_of(extra, F_TL), 320);
    EXPECT_EQ(value_of(extra, F_LOWEST_SYSTEM_CHANNEL_NO), 0x10);
    EXPECT_EQ(value_of(extra, F_HIGHEST_SYSTEM_CHANNEL_NO), 0x20);
    EXPECT_EQ(extra.item_at(24)->get_value(), 0x71);
    EXPECT_EQ(extra.item_at(25)->get_value(), 0x72);
    EXPECT_EQ(value_of(extra, F_CONTROL_CHAN_RELINQ_DELAY), version >= 7 ? 7 : 9);
    EXPECT_EQ(value_of(extra, F_USER_ABSENT_MODE_ENABLE), version >= 7 ? 1 : 0);
    EXPECT_EQ(value_of(extra, F_RADIO_CONFIG_BYTE1_4A), version >= 7 ? 0xC1 : 0);
    EXPECT_EQ(value_of(extra, F_RADIO_CONFIG_BYTE5_4A), version >= 7 ? 0xC5 : 0);
    EXPECT_TRUE(extra.validate(0, nullptr));

    // Always written in the newest layout.
    const BYTES written = encode(extra);
    BYTES newest = extras_record(7);
    if (version < 7) {
      newest[16] = 0x09;  // the relinquish delay kept its value, the other bits are new
      newest[15] = 0x00;
      for (std::size_t i = 19; i < 24; ++i) newest[i] = 0;
      reseal(newest);
    }
    EXPECT_EQ(written, newest);
  }
}

TEST_F(NetworkSections, ExtrasValidateTheNewerFieldsFromVersion6AndCopyAllButTheUnnamedBits) {
  C_CP_NETWORK_EXTRA extra(&context);
  decode(extra, extras_record(7));
  extra.find_item(F_FPP)->set_value(11);
  extra.find_item(F_NVOTE)->set_value(0);
  for (int version : {5, 6, 7}) {
    context.version = version;
    EXPECT_EQ(extra.validate(0, nullptr), version < 6) << version;
  }

  context.version = 7;
  C_CP_NETWORK_EXTRA source(&context);
  decode(source, extras_record(7));
  C_CP_NETWORK_EXTRA copy(&context);
  copy.item_at(15)->set_value(2);
  copy.item_at(20)->set_value(1);
  copy.item_at(22)->set_value(5);
  copy.copy_from(source);
  EXPECT_EQ(copy.item_at(15)->get_value(), 2);
  EXPECT_EQ(copy.item_at(20)->get_value(), 1);
  EXPECT_EQ(copy.item_at(22)->get_value(), 5);
  EXPECT_EQ(value_of(copy, F_RADIO_CONFIG_BYTE3_4A), 0xC3);
  EXPECT_EQ(value_of(copy, F_TL), 320);
}

// An 0x83 record: bytes 3-6 and 56-57 as the version has them, the other
// bytes at valid values.
BYTES network_record(const BYTES& bytes3to6, const BYTES& bytes56to57) {
  BYTES r(59, 0);
  r[0] = 57;
  r[1] = 0x83;
  r[2] = 5;
  std::copy(bytes3to6.begin(), bytes3to6.end(), r.begin() + 3);
  r[7] = 11;
  for (std::size_t at : {11, 12, 17, 18}) r[at] = 1;  // NV, NZ
  put_word(r, 24, 103);
  r[27] = r[37] = 10;  // TA, TW
  put_word(r, 39, 0x1805);
  put_word(r, 41, 0x4AC0);  // 403 MHz
  put_word(r, 43, 0x1805);
  put_word(r, 45, 0x4AC0);
  put_word(r, 49, 1);
  put_word(r, 51, 1);
  r[53] = 0x81;
  std::copy(bytes56to57.begin(), bytes56to57.end(), r.begin() + 56);
  reseal(r);
  return r;
}

// The whole network section as a codeplug of that version holds it: the
// extras behind the record, then the network data.
BYTES network_image(int version) {
  const BYTES extras = extras_record(version);
  const std::size_t extras_at = 59, data_at = 59 + extras.size();
  BYTES r = network_record(
      version <= 5 ? BYTES{1, 3, 7, 4}
                   : BYTES{0, static_cast<std::uint8_t>(data_at), 0x21, 0x22},
      version <= 4 ? BYTES{0xAB, 0xCD} : BYTES{0, static_cast<std::uint8_t>(extras_at)});
  if (version >= 5) r.insert(r.end(), extras.begin(), extras.end());
  if (version >= 6) {
    const BYTES data = record(0x94, {0x01, 1, 2, 6, 3}, false);
    r.insert(r.end(), data.begin(), data.end());
  }
  return r;
}

TEST_F(NetworkSections, TheNetworkSectionReadsAndWritesItsOwnVersionsLayout) {
  for (int version : {4, 5, 6, 7}) {
    SCOPED_TRACE(version);
    context.version = version;
    C_CP_NETWORK network(&context);
    context.designate({&network});
    network.item_at(6)->set_value(0x55);   // byte 5 from version 6
    network.item_at(56)->set_value(0x66);  // byte 56 up to version 4
    network.extra.find_item(F_NDD_SAMPLE_DURATION)->set_value(77);
    network.data.table().add_row();
    const BYTES image = network_image(version);
    decode(network, image);
    EXPECT_EQ(get_decode_error(), 0);

    EXPECT_EQ(value_of(network, F_NETWORK_TYPE), version <= 5 ? 1 : 0);
    EXPECT_EQ(value_of(network, F_NETWORK_OPERATOR_ID_H), version <= 5 ? 3 : 0);
    EXPECT_EQ(value_of(network, F_LENGTH_OF_AREA), version <= 5 ? 7 : 0);
    EXPECT_EQ(value_of(network, F_LENGTH_OF_ZONE), version <= 5 ? 4 : 0);
    EXPECT_EQ(network.item_at(6)->get_value(), version >= 6 ? 0x21 : 0x55);
    EXPECT_EQ(network.item_at(56)->get_value(), version <= 4 ? 0xAB : 0x66);
    EXPECT_EQ(network.data.table().get_row_count(), 1);  // kept, or the one read
    EXPECT_EQ(network.data.table().get_cell_value(0, ND_LA_COLUMN), version >= 6 ? 6 : 0);
    EXPECT_EQ(value_of(network.extra, F_NDD_SAMPLE_DURATION), version >= 5 ? 50 : 77);
    EXPECT_EQ(value_of(network, F_NC1_CONTINUOUS), 11);
    EXPECT_EQ(value_of(network, F_RX_BASE_FREQ), 403'000'000);
    EXPECT_EQ(value_of(network, F_ANN_EMERGENCY_SCHEME), 1);
    EXPECT_EQ(value_of(network, F_REGISTRATION_ON_POWERUP), 1);
    EXPECT_TRUE(network.validate(0, nullptr));

    // Written in the same version's layout: the record comes back as it was
    // (the extras below 7 in their newest layout).
    EXPECT_EQ(network.size(0), 57);
    const BYTES written = encode(network);
    EXPECT_EQ(BYTES(written.begin(), written.begin() + 59), BYTES(image.begin(), image.begin() + 59));
    if (version == 7) {
      EXPECT_EQ(written, image);
    }
  }
}

TEST_F(NetworkSections, TheNetworkSectionsChildrenAreReadWhereTheirOffsetsStand) {
  const BYTES image = network_image(7);
  BYTES bad = image;
  bad[image[4] + 1] = 0x99;  // the network data's type byte
  C_CP_NETWORK network(&context);
  network.item_at(6)->set_value(0x55);
  decode(network, bad);
  EXPECT_EQ(get_decode_error(), 1);
  EXPECT_EQ(network.item_at(6)->get_value(), 0x55);  // behind the offset: not read
  EXPECT_EQ(value_of(network, F_NC1_CONTINUOUS), 0);
  EXPECT_EQ(network.checksum().stored, 0);
}

TEST_F(NetworkSections, ANetworkSectionNeedsItsNetworkDataFromVersion6) {
  C_CP_NETWORK network(&context);
  C_DEPEND_LIST list;
  BYTES image = encode(network);
  // A new section writes the extras directly behind itself and the network
  // data (empty, so invalid) behind them; the checksum covers both offsets.
  EXPECT_EQ(image[56] << 8 | image[57], 59);
  EXPECT_EQ(image[59 + 1], 0x95);
  EXPECT_EQ(image[3] << 8 | image[4], 59 + 25);
  EXPECT_EQ(image[59 + 25 + 1], 0x94);
  EXPECT_EQ(image[59 + 25 + 2], 0);  // no rows
  EXPECT_EQ(image.size(), 59u + 25u + 4u);
  EXPECT_EQ(image[58], checksum(image, 58, false));
  EXPECT_FALSE(network.validate(0, &list));
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(network.check(0), CHECK_INVALID);

  // Absent network data is as bad as an empty table, and its table empties.
  BYTES absent = image;
  absent[3] = absent[4] = 0;
  reseal(absent);
  C_CP_NETWORK back(&context);
  back.data.table().add_row();
  decode(back, absent);
  EXPECT_EQ(back.data.table().get_row_count(), 0);
  EXPECT_FALSE(back.validate(0, nullptr));

  // Clear empties the network data and keeps the extras' offset.
  C_CP_NETWORK read(&context);
  context.designate({&read});
  decode(read, network_image(7));
  EXPECT_TRUE(read.validate(0, nullptr));
  read.clear();
  EXPECT_EQ(read.data.table().get_row_count(), 0);
  EXPECT_EQ(read.item_at(5)->get_value(), 0);
  EXPECT_NE(read.item_at(58)->get_value(), 0);
  EXPECT_EQ(value_of(read.extra, F_NDD_SAMPLE_DURATION), 50);
}

// An extras offset read as 0 stays 0: the section writes, validates and
// checks no extras until a read or a copy gives it one.
TEST_F(NetworkSections, AnAbsentExtrasSectionStaysAbsent) {
  BYTES image = network_image(7);
  image[56] = image[57] = 0;
  reseal(image);
  C_CP_NETWORK network(&context);
  decode(network, image);
  network.extra.find_item(F_NVOTE)->set_value(0);  // invalid, but not there
  EXPECT_TRUE(network.validate(0, nullptr));
  const BYTES written = encode(network);
  EXPECT_EQ(written[56], 0);
  EXPECT_EQ(written[57], 0);
  EXPECT_EQ(written.size(), 59u + 8u);
}

// Raising a codeplug from version 5: the identity moves into row 0 of the
// network data, which is written and read back at version 7.
TEST_F(NetworkSections, SeedingTheNetworkDataKeepsTheIdentityOfAnOlderRecord) {
  context.version = 5;
  C_CP_NETWORK network(&context);
  context.designate({&network});
  decode(network, network_image(5));
  ASSERT_EQ(network.data.table().get_row_count(), 0);
  context.version = 7;
  network.seed_network_data();
  ASSERT_EQ(network.data.table().get_row_count(), 1);
  const long identity[] = {1, 3, 7, 4};
  for (int col = 0; col < 4; ++col)
    EXPECT_EQ(network.data.table().get_cell_value(0, col), identity[col]) << col;
  EXPECT_TRUE(network.validate(0, nullptr));

  C_CP_NETWORK back(&context);
  context.designate({&back});
  decode(back, encode(network));
  ASSERT_EQ(back.data.table().get_row_count(), 1);
  EXPECT_EQ(back.data.table().get_cell_value(0, ND_OPERATOR_COLUMN), 3);

  // With rows already there, row 0 takes the identity and the count stays.
  back.data.table().add_row();
  back.find_item(F_LENGTH_OF_ZONE)->set_value(2);
  back.seed_network_data();
  EXPECT_EQ(back.data.table().get_row_count(), 2);
  EXPECT_EQ(back.data.table().get_cell_value(0, ND_LZ_COLUMN), 2);
}

// 0x88 at versions 1, 4, 5, 6 and 7; byte 2 is 0xB5, byte 3 0x2E.
BYTES hunt_image(int version) {
  BYTES r(13, 0);
  r[0] = 11;
  r[1] = 0x88;
  r[2] = 0xB5;
  r[3] = 0x2E;
  if (version <= 4) put_word(r, 4, 0x0123);  // else no 0x96
  put_word(r, 6, 5);
  put_word(r, 8, 13);
  reseal(r);
  // Below version 2 the offset leads to one control channel, else to an
  // empty 0x8F.
  BYTES child = version < 2 ? record(0x89, {0x01, 0x40, 0x07}, false)
                            : record(0x8F, {0x00, 0, 0, 0, 0, 0, 0, 0, 0}, false);
  r.insert(r.end(), child.begin(), child.end());
  return r;
}

TEST_F(NetworkSections, TheHuntingSectionReadsAndWritesItsOwnVersionsLayout) {
  for (int version : {1, 4, 5, 6, 7}) {
    SCOPED_TRACE(version);
    context.version = version;
    C_CP_HUNT hunt(&context);
    hunt.find_item(F_CHANNEL_VOTING_TIMER)->set_value(33);
    hunt.find_item(F_CONTROL_CHANNEL_CATEGORY)->set_value(1);
    hunt.find_item(F_HOME_NETWORK)->set_value(3);
    hunt.lists.dealer.table().add_row();
    hunt.lists.ndd.table().add_row();
    const BYTES image = hunt_image(version);
    decode(hunt, image);
    EXPECT_EQ(get_decode_error(), 0);

    EXPECT_EQ(value_of(hunt, F_SUPPRESS_COMPREHENSIVE_HUNT), 0);  // bit 0 stored inverted
    EXPECT_EQ(hunt.item_at(0)->get_value(), version <= 4 ? 0x5A : 0);
    EXPECT_EQ(hunt.item_at(1)->get_value(), version == 5 ? 0x0B : 0);
    EXPECT_EQ(value_of(hunt, F_HOME_NETWORK), version >= 6 ? 0x0B : 3);
    EXPECT_EQ(value_of(hunt, F_PREFERENTIAL_HUNT), version >= 5 ? 1 : 0);
    EXPECT_EQ(value_of(hunt, F_CHANNEL_VOTING_TIMER), version <= 5 ? 11 : 33);
    EXPECT_EQ(value_of(hunt, F_CONTROL_CHANNEL_CATEGORY), version <= 5 ? 2 : 1);
    EXPECT_EQ(hunt.item_at(8)->get_value(), version >= 6 ? 0x2E : 0);
    EXPECT_EQ(value_of(hunt, F_REGISTRATION_INFO), version <= 4 ? 0x123 : 0);
    EXPECT_EQ(value_of(hunt, F_HOME_ZONE), 5);
    // The lists behind 0x96 stay below version 5 and empty when it is absent.
    EXPECT_EQ(hunt.lists.dealer.table().get_row_count(), version <= 4 ? 1 : 0);
    EXPECT_EQ(hunt.lists.ndd.table().get_row_count(), version <= 4 ? 1 : 0);
    EXPECT_EQ(hunt.channels.control.table().get_row_count(), version < 2 ? 1 : 0);
    EXPECT_EQ(hunt.channels.plan.table().get_row_count(), 0);
    EXPECT_EQ(hunt.access.table().get_row_count(), 0);

    EXPECT_EQ(hunt.size(0), 11);
    EXPECT_EQ(encode(hunt), image);
  }
}

// 0x96 at versions 5, 6 and 7, with a dealer programmer and an NDD list.
BYTES section96_image() {
  BYTES r = record(0x96, {0x00, 14, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x00, 19}, false);
  const BYTES dealer = record(0x97, {0x01, 0x06}, false);
  const BYTES ndd = record(0x98, {0x01, 0xA1, 0x00, 0x84}, false);
  r.insert(r.end(), dealer.begin(), dealer.end());
  r.insert(r.end(), ndd.begin(), ndd.end());
  return r;
}

TEST_F(NetworkSections, Section96SkipsItsNewerBytesAndTheDealerListBelowTheirVersions) {
  const BYTES image = section96_image();
  for (int version : {5, 6, 7}) {
    SCOPED_TRACE(version);
    context.version = version;
    C_CP_SECTION_96 section(&context);
    for (std::size_t i = 1; i <= 3; ++i) section.item_at(i)->set_value(0x70);
    section.dealer.table().add_row();
    decode(section, image);
    EXPECT_EQ(get_decode_error(), 0);
    EXPECT_EQ(section.item_at(0)->get_value(), version >= 6 ? 14 : 0);
    EXPECT_EQ(section.dealer.table().get_row_count(), version >= 6 ? 1 : 0);
    EXPECT_EQ(section.item_at(1)->get_value(), version >= 7 ? 0x31 : 0x70);
    EXPECT_EQ(section.item_at(4)->get_value(), 0x34);
    EXPECT_EQ(section.ndd.table().get_row_count(), 1);
    EXPECT_EQ(section.ndd.table().get_cell_value(0, NDD_PRIORITY_COLUMN), 1);
    if (version == 7) {
      EXPECT_EQ(encode(section), image);
    }
  }
}

// Behind 0x88 at version 7: 0x96, 0x97, 0x98, 0x8F, 0x89, 0x90, 0x8A, each
// directly behind what was written before it.
TEST_F(NetworkSections, HuntingChildrenFollowInTheirWriteOrder) {
  C_CP_HUNT hunt(&context);
  decode(hunt.lists, section96_image());
  hunt.channels.control.table().add_row();
  hunt.channels.control.table().set_cell_value(7, 0, CC_CONTROL_COLUMN);
  hunt.access.table().add_row();
  decode(hunt, encode(hunt));  // the 0x96 offset comes from a read
  const BYTES image = encode(hunt);

  struct PLACE {
    std::size_t at;
    std::uint8_t type;
  };
  const PLACE places[] = {{13, 0x96}, {27, 0x97}, {32, 0x98}, {39, 0x8F},
                          {51, 0x89}, {57, 0x90}, {73, 0x8A}};
  for (const PLACE& p : places) EXPECT_EQ(image[p.at + (p.type == 0x90 ? 2 : 1)], p.type) << p.at;
  EXPECT_EQ(image.size(), 73u + 6u);
  EXPECT_EQ(image[5], 13);    // 0x96
  EXPECT_EQ(image[9], 39);    // 0x8F
  EXPECT_EQ(image[11], 73);   // 0x8A
  EXPECT_EQ(image[13 + 3], 27);  // 0x97
  EXPECT_EQ(image[13 + 12], 32);  // 0x98
  EXPECT_EQ(image[39 + 4], 51);  // 0x89
  EXPECT_EQ(image[39 + 6], 57);  // 0x90
  EXPECT_EQ(static_cast<int>(image.size()), hunt.size(1));

  C_CP_HUNT back(&context);
  decode(back, image);
  EXPECT_EQ(get_decode_error(), 0);
  EXPECT_EQ(encode(back), image);
  C_CP_HUNT copy(&context);
  copy.copy_from(back);
  EXPECT_EQ(encode(copy), image);
}

TEST_F(NetworkSections, AHuntingSectionWithoutSection96WritesNoneUntilARead) {
  C_CP_HUNT hunt(&context);
  EXPECT_EQ(encode(hunt)[13 + 1], 0x96);  // a new section has one
  BYTES image = hunt_image(7);
  C_CP_HUNT read(&context);
  decode(read, image);
  read.lists.ndd.table().add_row();
  const BYTES written = encode(read);
  EXPECT_EQ(written[4] << 8 | written[5], 0);
  EXPECT_EQ(written.size(), image.size());

  read.clear();
  EXPECT_EQ(read.channels.plan.table().get_row_count(), 0);
  EXPECT_EQ(read.size(1), 13);  // mark has not run again
}

// Below version 2 the hunting section copies the whole channel lists though
// its offset leads to the control channels alone.
TEST_F(NetworkSections, AVersion1CopyTakesTheChannelListsWhole) {
  context.version = 1;
  C_CP_HUNT source(&context);
  decode(source, hunt_image(1));
  source.channels.item_at(0)->set_value(0x44);
  C_CP_HUNT copy(&context);
  copy.copy_from(source);
  EXPECT_EQ(copy.channels.item_at(0)->get_value(), 0x44);
  EXPECT_EQ(copy.channels.control.table().get_cell_value(0, CC_CONTROL_COLUMN), 7);
  EXPECT_EQ(copy.channels.plan.table().get_row_count(), 0);
}

// Each section's L below its least value makes it invalid.
TEST_F(NetworkSections, ALengthBelowItsLeastIsInvalid) {
  using MAKER = std::function<std::unique_ptr<C_CP_SECTION>(CODEPLUG_CONTEXT*)>;
  const std::vector<std::pair<int, MAKER>> cases = {
      {57, [](auto* o) { return std::make_unique<C_CP_NETWORK>(o); }},
      {21, [](auto* o) { return std::make_unique<C_CP_NETWORK_EXTRA>(o); }},
      {11, [](auto* o) { return std::make_unique<C_CP_HUNT>(o); }},
      {10, [](auto* o) { return std::make_unique<C_CP_CHANNEL_LISTS>(o); }},
      {9, [](auto* o) { return std::make_unique<C_CP_SECTION_96>(o); }},
      {9, [](auto* o) { return std::make_unique<C_CP_SECTION_82>(o); }},
  };
  for (const auto& [least, make] : cases) {
    SCOPED_TRACE(least);
    auto source = make(&context);
    if (auto* network = dynamic_cast<C_CP_NETWORK*>(source.get())) network->seed_network_data();
    for (int length : {least, least - 1}) {
      BYTES image = encode(*source);
      const std::size_t k = static_cast<std::size_t>(1 + image[0]);
      image[0] = static_cast<std::uint8_t>(length);
      image[k] = static_cast<std::uint8_t>(checksum(image, k, false));
      auto section = make(&context);
      decode(*section, image);
      EXPECT_EQ(section->validate(0, nullptr), length == least) << length;
    }
  }
}

// Every truncation and corruption of whole trees stays inside the buffer;
// short images, offsets past the end and wrong child types say so.
TEST_F(NetworkSections, DamagedTreesNeverReachOutsideTheBuffer) {
  C_CP_HUNT hunt(&context);
  decode(hunt.lists, section96_image());
  hunt.channels.control.table().add_row();
  hunt.access.table().add_row();
  decode(hunt, encode(hunt));
  const std::vector<std::pair<BYTES, std::function<std::unique_ptr<C_CP_SECTION>()>>> trees = {
      {network_image(7), [&] { return std::make_unique<C_CP_NETWORK>(&context); }},
      {encode(hunt), [&] { return std::make_unique<C_CP_HUNT>(&context); }},
  };
  for (const auto& [good, make] : trees) {
    for (std::size_t length = 0; length < good.size(); ++length) {
      clear_decode_error();
      BYTES cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
      auto section = make();
      C_IMAGE_CURSOR cursor(cut);
      section->read(cursor);
      EXPECT_EQ(get_decode_error(), 1) << length;
    }
    for (std::size_t at = 0; at < good.size(); ++at) {
      for (std::uint8_t value : {0x00, 0x7F, 0xFF}) {
        clear_decode_error();
        BYTES bad = good;
        bad[at] = value;
        auto section = make();
        decode(*section, bad);
        section->validate(0, nullptr);
      }
    }
  }
  // An offset past the end, and a child of the wrong type.
  for (auto [at, value] : {std::pair{std::size_t{10}, std::uint8_t{0xFF}},
                           std::pair{std::size_t{13 + 1}, std::uint8_t{0x97}}}) {
    clear_decode_error();
    BYTES bad = encode(hunt);
    bad[at] = value;
    C_CP_HUNT section(&context);
    decode(section, bad);
    EXPECT_EQ(get_decode_error(), 1) << at;
  }
}

}  // namespace
}  // namespace network_sections_test
