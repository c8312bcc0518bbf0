/*
 * Checks the model table and its lookups. The table has 43 records whose model numbers differ, and
 * each number finds its own record. Chosen records hold the expected band, power and variant
 * values. Out-of-range indexes, unknown ids and short or empty numbers all give the not-found
 * record, which has id 0, variant 0 and an empty number.
 */
#include <gtest/gtest.h>

#include <set>

#include "codeplug/model_table.h"

namespace model_table_test {
namespace {

TEST(ModelTable, NumbersAreTenCharactersAndDistinct) {
  const auto table = model_table();
  ASSERT_EQ(table.size(), 43u);
  std::set<std::string_view> seen;
  for (const auto& r : table) {
    EXPECT_EQ(r.model_number.size(), MODEL_NUMBER_LENGTH) << r.model_number;
    // Distinctness is tested on the first ten characters only, since lookup by number compares
    // just those.
    EXPECT_TRUE(seen.insert(r.model_number.substr(0, 10)).second) << r.model_number;
    EXPECT_EQ(find_model_by_number(r.model_number), &r);
  }
}

TEST(ModelTable, RecordsCarryTheirBandsPowerAndVariants) {
  const MODEL_RECORD* r = model_by_index(6);
  EXPECT_EQ(r->model_id, 7);
  EXPECT_EQ(r->base_frequency, 103'000'000);
  EXPECT_EQ(r->tx_band_low, 136'000'000);
  EXPECT_EQ(r->rx_band_low, 146'000'000);
  EXPECT_EQ(r->rx_band_high, 174'000'000);
  EXPECT_EQ(r->power_max, 25);
  EXPECT_EQ(r->variant1, 2);
  r = model_by_index(42);
  EXPECT_EQ(r->model_id, 42);
  EXPECT_EQ(r->tx_band_high, 527'000'000);
  EXPECT_EQ(r->power_min, 5);
  EXPECT_EQ(model_by_index(12)->flag, 0);
  EXPECT_EQ(model_by_index(11)->power_max, 4);
}

TEST(ModelTable, Lookups) {
  const MODEL_RECORD* first = model_by_index(0);
  // Only the first ten characters count.
  EXPECT_EQ(find_model_by_number(std::string(first->model_number) + "XYZ123"), first);
  EXPECT_EQ(find_model_by_number(first->model_number.substr(0, 9)), model_not_found());
  EXPECT_EQ(find_model_by_number(""), model_not_found());
  // Id 24 sits at index 23 and id 1 at index 0, yet index 42 holds id 42, so ids are not index
  // plus one throughout.
  EXPECT_EQ(find_model_by_id(24), model_by_index(23));
  EXPECT_EQ(find_model_by_id(1), model_by_index(0));
  for (int id : {0, 43, -1}) EXPECT_EQ(find_model_by_id(id), model_not_found()) << id;
  for (int i : {43, -1}) EXPECT_EQ(model_by_index(i), model_not_found()) << i;
  EXPECT_EQ(model_not_found()->model_id, 0);
  EXPECT_EQ(model_not_found()->variant1, 0);
  EXPECT_TRUE(model_not_found()->model_number.empty());
}

}  // namespace
}  // namespace model_table_test
