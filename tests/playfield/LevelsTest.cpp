/*
 * Checks how picture names turn into file stems, and that a freshly built catalogue has its
 * entries in a fixed order, with no pixels loaded and nothing shared with another catalogue.
 */
#include <gtest/gtest.h>

#include "playfield/Levels.h"

namespace {

TEST(LevelsTest, StemsDropTheNumberSignAndJoinWordsWithUnderscores) {
  const struct {
    const char* name;
    const char* stem;
  } cases[] = {{"Monster #10", "monster_10"},
               {"Game Boy", "game_boy"},
               {"Duck", "duck"},
               {"Pineapple With Sunglasses", "pineapple_with_sunglasses"}};
  for (const auto& c : cases) EXPECT_EQ(Levels::Stem(c.name), c.stem) << c.name;
}

TEST(LevelsTest, TheCatalogueHoldsTheHundredPicturesInOrderWithTheirResourceNames) {
  const Levels catalogue;
  ASSERT_EQ(catalogue.levels.size(), 100u);
  const LevelStruct& first = catalogue.levels.front();
  EXPECT_EQ(first.name, "Game Boy");
  EXPECT_EQ(first.image, "game_boy_generated");
  EXPECT_EQ(first.jsonFile, "game_boy.json");
  // Pinning an entry in the middle as well as both ends catches one added or dropped before it,
  // since that would shift index 36.
  EXPECT_EQ(catalogue.levels[36].jsonFile, "monster_1.json");
  EXPECT_EQ(catalogue.levels.back().name, "Crown");
  for (const LevelStruct& entry : catalogue.levels) EXPECT_TRUE(entry.pixels.empty()) << entry.name;
}

TEST(LevelsTest, TwoCataloguesAreEqualAndIndependent) {
  Levels a;
  const Levels b;
  EXPECT_EQ(a.levels, b.levels);
  // Pixels held in shared storage would show up in b as well.
  a.levels[0].pixels.push_back({"#FF0000"});
  EXPECT_TRUE(b.levels[0].pixels.empty());
}

}  // namespace
