/*
 * Checks a map that keeps its entries in insertion order, where lookups, updates and erasures must
 * not disturb the order of the rest. Most tests change a small map and compare a full walk over it
 * with the expected sequence, so one comparison covers keys, values and positions. The hinted
 * lookup is tested on its own, since it has to stay correct after entries have moved.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/OrderedMap.h"

namespace {

using Entries = std::vector<std::pair<std::string, int>>;

// Copies the entries in iteration order into a plain vector, which makes the order part of each
// comparison.
Entries Walk(const OrderedMap<std::string, int>& map) { return Entries(map.begin(), map.end()); }

// Keys chosen so that sorted order differs from insertion order.
class OrderedMapTest : public ::testing::Test {
 protected:
  OrderedMap<std::string, int> map{{"wrecking", 5}, {"basic", 1}, {"sniper", 2}};
};

TEST_F(OrderedMapTest, IteratesInInsertionOrderNotSortedOrder) {
  EXPECT_EQ(Walk(map), (Entries{{"wrecking", 5}, {"basic", 1}, {"sniper", 2}}));
}

TEST_F(OrderedMapTest, UpdatesKeepTheKeysPositionAndNewKeysGoLast) {
  // Both ways of overwriting keep the key's place; an absent key is appended, whether it comes
  // through the index operator or through insert.
  map["basic"] = 10;
  map.insert_or_assign("wrecking", 50);
  map["scatter"] = 3;
  EXPECT_FALSE(map.insert("sniper", 20)) << "insert leaves a present key alone";
  EXPECT_TRUE(map.insert("ping_pong", 4));

  EXPECT_EQ(Walk(map), (Entries{{"wrecking", 50}, {"basic", 10}, {"sniper", 2}, {"scatter", 3}, {"ping_pong", 4}}));
}

TEST_F(OrderedMapTest, EraseClosesTheGapInOrderAndReportsWhetherItRemovedAnything) {
  EXPECT_EQ(map.erase("basic"), 1u);
  EXPECT_EQ(map.erase("basic"), 0u);
  EXPECT_EQ(Walk(map), (Entries{{"wrecking", 5}, {"sniper", 2}}));
}

TEST_F(OrderedMapTest, LookupsOfAMissingKeyDoNotInsertAndAtThrows) {
  const auto& constMap = map;
  EXPECT_FALSE(constMap.contains("ping_pong"));
  EXPECT_EQ(constMap.find("ping_pong"), constMap.end());
  EXPECT_THROW(constMap.at("ping_pong"), std::out_of_range);
  EXPECT_EQ(map.size(), 3u);
  EXPECT_EQ(constMap.at("sniper"), 2);
}

// The hinted lookup serves the per-step stat readers: a stale hint must never find another key.
TEST_F(OrderedMapTest, AHintedLookupFindsTheKeyWhereverItMovedAndNeverAnotherOne) {
  const auto& constMap = map;
  std::size_t hint = 0;
  // The hint is both read and written: it is the slot to try first, and afterwards the slot where
  // the key was found. A wrong hint may cost a search but must not change the result.
  EXPECT_EQ(constMap.find(std::string("sniper"), hint)->second, 2);
  EXPECT_EQ(hint, 2u) << "where it was found";

  map.erase("wrecking");  // sniper moves to 1; the hint now points past the end
  EXPECT_EQ(constMap.find(std::string("sniper"), hint)->second, 2);
  EXPECT_EQ(hint, 1u);
  map.erase("basic");
  map.insert("basic", 10);  // sniper moves to 0, basic now stands where sniper was
  std::size_t basicHint = 0;
  EXPECT_EQ(constMap.find(std::string("basic"), basicHint)->second, 10) << "slot 0 holds another key";
  EXPECT_EQ(constMap.find(std::string("sniper"), hint)->second, 2) << "slot 1 holds another key";

  std::size_t missing = 0;
  EXPECT_EQ(constMap.find(std::string("ping_pong"), missing), constMap.end());
  // A miss leaves the hint at size(), here 2, which is the very slot that the next inserted key
  // takes.
  EXPECT_EQ(missing, map.size());
  map.insert("ping_pong", 4);
  EXPECT_EQ(constMap.find(std::string("ping_pong"), missing)->second, 4) << "found once it is added";
}

TEST(OrderedMapConstruction, ARepeatedKeyInTheListKeepsItsFirstValueAndPlace) {
  // The list is taken in as if by insert: a repeated key neither overwrites the value nor adds an
  // entry.
  const OrderedMap<std::string, int> map{{"a", 1}, {"b", 2}, {"a", 3}};
  EXPECT_EQ(Walk(map), (Entries{{"a", 1}, {"b", 2}}));
}

TEST(OrderedMapEquality, SameEntriesInAnotherOrderAreNotEqual) {
  const OrderedMap<std::string, int> forward{{"a", 1}, {"b", 2}};
  const OrderedMap<std::string, int> backward{{"b", 2}, {"a", 1}};
  // Equality compares the entries as a sequence, so order counts, unlike with the standard maps.
  EXPECT_NE(forward, backward);
  EXPECT_EQ(forward, (OrderedMap<std::string, int>{{"a", 1}, {"b", 2}}));
}

}  // namespace
