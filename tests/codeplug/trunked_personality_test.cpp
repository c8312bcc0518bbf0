#include "codeplug/trunked_personality.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "codeplug/field_ids.h"
#include "fleet_numbers.h"
#include "section_images.h"
#include "test_context.h"

namespace trunked_personality_test {
namespace {

using namespace section_images;

class TrunkedPersonality : public SECTION_TEST {
 protected:
  // The table made anew with `n` rows whose cells take `cell(row, col)`.
  template <class CELL>
  static void fill(C_CP_TABLE& table, int n, CELL cell) {
    table.clear_rows();
    for (int r = 0; r < n; ++r) table.create_row(r);
    table.set_row_count(n);
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < table.columns(); ++c) table.set_cell_value(cell(r, c), r, c);
  }
  static C_CP_TABLE& dealer(C_CP_TRUNKED_PERS& p) { return p.hunt.lists.dealer.table(); }
  static C_CP_TABLE& networks(C_CP_TRUNKED_PERS& p) { return p.network.data.table(); }

  // A personality with something of its own in each part, `data_rows`
  // networks and `dealer_rows` dealer programmer rows (row r: r, r mod 4).
  void fill_personality(C_CP_TRUNKED_PERS& p, int data_rows, int dealer_rows) {
    p.section_82.item_at(0)->set_value(0x12);
    p.network.find_item(F_NC1_CONTINUOUS)->set_value(7);
    p.network.find_item(F_TA)->set_value(30);
    p.hunt.find_item(F_HOME_ZONE)->set_value(9);
    fill(networks(p), data_rows, [](int r, int c) { return c == 0 ? r % 2 : 1; });
    fill(dealer(p), dealer_rows, [](int r, int c) { return c == 0 ? r : r % 4; });
    fill(p.hunt.channels.control.table(), 1, [](int, int c) { return c == 2 ? 17 : 0; });
    fill(p.hunt.lists.ndd.table(), 2, [](int r, int c) { return c == 0 ? r + 1 : 0; });
  }
  // Such a personality as it is stored.
  BYTES personality_image(int data_rows, int dealer_rows) {
    C_CP_TRUNKED_PERS p(&context);
    fill_personality(p, data_rows, dealer_rows);
    return encode(p);
  }
  static std::size_t offset_at(const BYTES& b, std::size_t at) {
    return static_cast<std::size_t>(b[at] << 8 | b[at + 1]);
  }
};

TEST_F(TrunkedPersonality, AClearedPersonalityIsItsElevenBytes) {
  C_CP_TRUNKED_PERS p(&context);
  fill_personality(p, 2, 2);
  p.clear();
  EXPECT_EQ(p.size(0), 9);
  EXPECT_EQ(p.size(1), 11);
  EXPECT_EQ(dealer(p).get_row_count(), 0);
  BYTES image(11, 0xA5);
  C_IMAGE_CURSOR cursor(image);
  ASSERT_TRUE(p.write(cursor));
  EXPECT_EQ(image, (BYTES{0x09, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0x34}));
}

// A record whose offsets are all 0 reads only itself; once marked, the same
// personality writes its parts behind the record in their order.
TEST_F(TrunkedPersonality, AMarkedPersonalityWritesItsPartsInOrder) {
  const BYTES empty = {0x09, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0x34};
  C_CP_TRUNKED_PERS p(&context);
  EXPECT_EQ(decode(p, empty), 11u);
  EXPECT_EQ(get_decode_error(), 0);
  const BYTES image = encode(p);
  EXPECT_EQ(offset_at(image, 2), 11u);
  EXPECT_EQ(image[11 + 1], 0x82);
  EXPECT_EQ(offset_at(image, 4), 22u);
  EXPECT_EQ(image[22 + 1], 0x83);
  EXPECT_EQ(image[offset_at(image, 6) + 1], 0x88);
  EXPECT_EQ(image[offset_at(image, 8) + 1], 0x84);
  EXPECT_EQ(static_cast<int>(image.size()), p.size(1));
  EXPECT_EQ(image[10], checksum(image, 10, false));
}

// The personality list reads each entry where its offset stands.
TEST_F(TrunkedPersonality, AnEntryMadeWithAnImageReadsItself) {
  BYTES image = personality_image(2, 2);
  C_IMAGE_CURSOR cursor(image);
  C_CP_TRUNKED_PERS entry(&context, &cursor);
  EXPECT_EQ(entry.kind, 0);
  EXPECT_EQ(cursor.position(), 0u);
  EXPECT_EQ(value(entry.network, F_NC1_CONTINUOUS), 7);
  EXPECT_EQ(encode(entry), image);

  BYTES wrong = image;
  wrong[1] = 0x8E;
  C_IMAGE_CURSOR at(wrong);
  C_CP_TRUNKED_PERS refused(&context, &at);
  EXPECT_EQ(get_decode_error(), 1);
  EXPECT_EQ(value(refused.network, F_NC1_CONTINUOUS), 0);
}

// From version 6 a read that found both lists gives the dealer programmer
// one row per network: missing rows copy the last, surplus rows go from the end.
TEST_F(TrunkedPersonality, AReadAlignsTheDealerProgrammerRowsFromVersion6) {
  enum DROP { NONE, NETWORK_DATA };
  struct CASE {
    int version, data_rows, dealer_rows;
    DROP drop;
    int expected;
  };
  const CASE cases[] = {
      {6, 5, 3, NONE, 5},          // rows added
      {6, 5, 7, NONE, 5},          // rows deleted
      {7, 5, 3, NONE, 5},          // and at version 7
      {7, 2, 2, NONE, 2},          // already aligned
      {6, 5, 0, NONE, 0},          // no dealer list in the image
      {6, 5, 3, NETWORK_DATA, 3},  // no network data in the image
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(testing::Message() << c.version << ": " << c.data_rows << " / " << c.dealer_rows);
    context.version = c.version;
    BYTES image = personality_image(c.data_rows, c.dealer_rows);
    if (c.drop == NETWORK_DATA) {
      const std::size_t network = offset_at(image, 4);
      image[network + 3] = image[network + 4] = 0;
      reseal(image, network, 59, false);
    }
    C_CP_TRUNKED_PERS p(&context);
    decode(p, image);
    EXPECT_EQ(get_decode_error(), 0);
    ASSERT_EQ(dealer(p).get_row_count(), c.expected);
    const int kept = std::min(c.dealer_rows, c.expected);
    for (int r = 0; r < c.expected; ++r) {
      const int from = std::min(r, kept - 1);  // added rows copy the last one read
      EXPECT_EQ(dealer(p).get_cell_value(r, 0), from) << r;
      EXPECT_EQ(dealer(p).get_cell_value(r, 1), from % 4) << r;
    }
  }
}

// Below version 6 the image holds no dealer programmer, and a read aligns
// nothing, whatever the personality held before.
TEST_F(TrunkedPersonality, BelowVersion6NothingIsAligned) {
  for (int version : {4, 5}) {
    SCOPED_TRACE(version);
    context.version = version;
    const BYTES image = personality_image(5, 3);
    C_CP_TRUNKED_PERS p(&context);
    fill(networks(p), 4, [](int, int c) { return c == 0 ? 0 : 1; });
    decode(p, image);
    EXPECT_EQ(get_decode_error(), 0);
    EXPECT_EQ(networks(p).get_row_count(), 4);
    EXPECT_EQ(dealer(p).get_row_count(), 0);
  }
}

TEST_F(TrunkedPersonality, SynchronisingTakesTheNetworkDataRowCount) {
  struct CASE {
    int data_rows, dealer_rows;
  };
  for (const CASE& c : {CASE{3, 0}, CASE{3, 5}, CASE{0, 4}, CASE{12, 12}}) {
    SCOPED_TRACE(testing::Message() << c.data_rows << " / " << c.dealer_rows);
    C_CP_TRUNKED_PERS p(&context);
    fill_personality(p, c.data_rows, c.dealer_rows);
    C_CP_TRUNKED_PERS::synchronise_tables(p);
    EXPECT_EQ(dealer(p).get_row_count(), c.data_rows);
  }
  EXPECT_TRUE(port.boxes.empty());
}

// A codeplug context whose trunked personality is the one designated, as
// the container's is; the test's own items come first.
struct DESIGNATING_CONTEXT : TEST_CONTEXT {
  C_CODE* trunked_item(int field) override {
    if (C_CODE* item = TEST_CONTEXT::trunked_item(field)) return item;
    return CODEPLUG_CONTEXT::trunked_item(field);
  }
};

// The personality list builds its entries before the container has set the
// context's pointers.
TEST_F(TrunkedPersonality, BuildingAPersonalityReadsNothingThroughTheContext) {
  BYTES image = personality_image(2, 2);
  COUNTING_CONTEXT counting;
  C_CP_TRUNKED_PERS fresh(&counting);
  C_IMAGE_CURSOR cursor(image);
  C_CP_TRUNKED_PERS entry(&counting, &cursor);
  EXPECT_EQ(counting.asked, 0);
}

// OK then Cancel in a window, and every change of the current personality,
// move a personality from its list slot into the working copy and back: for
// units of each ANN fleet type every stored byte stays as it was.
TEST_F(TrunkedPersonality, ThroughAWorkingCopyAndBackNothingChanges) {
  for (int type = 0; type < 4; ++type) {
    SCOPED_TRACE(type);
    DESIGNATING_CONTEXT codeplug;
    C_CP_TRUNKED_PERS source(&codeplug);
    CODEPLUG_CONTEXT::DESIGNATION designated(codeplug, source);
    fill_personality(source, 3, 3);
    source.network.find_item(F_NETWORK_DIALLING_PLAN)->set_value(4);
    source.network.find_item(F_FPP)->set_value(4);
    source.network.find_item(F_MEP)->set_value(2);
    set_fleet_numbers(source.unit, NUMBERS_OF_FLEET_TYPE[type]);
    ASSERT_EQ(source.unit.find_item(F_ANN_FLEET_TYPE)->get_value(), type);
    source.unit.user_options.own_groups.table().add_row();
    source.unit.address_book.table().add_row();
    const BYTES image = encode(source);

    C_CP_TRUNKED_PERS entry(&codeplug), working(&codeplug), back(&codeplug);
    {
      CODEPLUG_CONTEXT::DESIGNATION listed(codeplug, entry);
      decode(entry, image);
      ASSERT_EQ(get_decode_error(), 0);
      EXPECT_EQ(encode(entry), image);
    }
    {
      CODEPLUG_CONTEXT::DESIGNATION working_copy(codeplug, working);
      working.copy_from(entry);
      EXPECT_EQ(working.unit.find_item(F_ANN_FLEET_TYPE)->get_value(), type);
    }
    CODEPLUG_CONTEXT::DESIGNATION listed(codeplug, back);
    back.copy_from(working);
    EXPECT_EQ(encode(back), image);
    EXPECT_EQ(back.kind, 0);
  }
}

}  // namespace
}  // namespace trunked_personality_test
