/*
 * Tests how a grid turns a map of colour strings into blocks and at most one gem. The fixture
 * builds one grid with its block and gem templates; each test then sets the target value, and
 * where needed the broken pixels or the gem chance, on the shared game state before it calls
 * LoadLevel. Results are read back from the scene through Blocks and Live as well as from the
 * grid. Tests that load more than once call ClearField between loads, so each check sees only the
 * objects of its own load.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "PlayfieldFixture.h"
#include "playfield/Block.h"
#include "playfield/Grid.h"

namespace {

using platform::Vec3;

constexpr const char* kRed = "#FF0000";
constexpr const char* kEmpty = "#######";

/// A grid of 10 × 20 cells of half a unit, so columns and rows cannot be mistaken for each other.
class GridTest : public PlayfieldFixture {
 protected:
  GridTest() {
    gridObject = &scene.CreateObject("Grid");
    grid = &gridObject->AddComponent<Grid>();
    // With these values column c lies at x = -2.5 + 0.5c and grid row r at y = -5 + 0.5r, which
    // puts the top row, 19, at 4.5. The positions expected below depend on all three numbers.
    grid->SetValues(10.0f, 20.0f, 0.5f);
    grid->blockPrefab = BlockTemplate();
    grid->gemPrefab = GemTemplate();
  }

  /// A map 15 pixels wide holding `coloured` red pixels, row by row from the top left.
  static LevelStruct Map(int coloured) {
    LevelStruct level("Test", "test_generated", "test.json");
    // Each pass adds one full row and pads the last with empty pixels: 20 coloured gives a row of
    // 15 red, then one of 5 red and 10 empty. Zero gives a map with no rows.
    for (int placed = 0; placed < coloured; placed += 15) {
      std::vector<std::string> row(15, kEmpty);
      for (int c = 0; c < 15 && placed + c < coloured; ++c) row[static_cast<std::size_t>(c)] = kRed;
      level.pixels.push_back(row);
    }
    return level;
  }
  static LevelStruct Map(std::vector<std::vector<std::string>> pixels) {
    LevelStruct level("Test", "test_generated", "test.json");
    level.pixels = std::move(pixels);
    return level;
  }
  /// The level's target value is `target`: level 1 is worth exactly the base value.
  void SetTarget(int target) {
    state->level = 1;
    state->baseLevelValue = target;
  }
  // Destroyed objects stay in the scene until the frame ends, so a frame has to run before the
  // next load.
  void ClearField() {
    for (const char* tag : {"block", "gem"}) {
      for (platform::GameObject* object : Live(tag)) scene.Destroy(*object);
    }
    Frames(1);
  }
  std::vector<Block*> Blocks() const { return scene.FindComponents<Block>(); }

  platform::GameObject* gridObject = nullptr;
  Grid* grid = nullptr;
};

// x and y come out of cell arithmetic and get a small tolerance; z must match exactly.
void ExpectAt(const platform::GameObject& object, Vec3 expected, const std::string& what) {
  EXPECT_NEAR(object.Position().x, expected.x, 1e-5f) << what;
  EXPECT_NEAR(object.Position().y, expected.y, 1e-5f) << what;
  EXPECT_EQ(object.Position().z, expected.z) << what;
}

TEST_F(GridTest, TheTargetValueIsSpreadWithBonusBlocksEveryStrideOverTheBlocksPlaced) {
  // For 1003 over 100 pixels the base is 10 and the remainder 3 is handed out as 1 hit point to
  // each of 3 blocks, 33 apart. A bonus replaces the base, so the grid value is 97 × 10 + 3 × 1 =
  // 973. Broken pixels still count in the division: with 40 broken, base and stride stay the same,
  // but only the bonuses at indices 0 and 33 fall among the 60 blocks placed, giving 58 × 10 + 2 =
  // 582.
  const struct {
    const char* name;
    int target;
    int pixels;
    int brokenFirst;  // pixels already broken, in map order
    int placed;
    int base;
    int bonus;
    int bonusBlocks;  // at the 1st placed, then every `stride` placed
    int stride;
    int gridValue;
  } cases[] = {
      {"T 1000 over 300", 1000, 300, 0, 300, 3, 10, 10, 30, 970},
      {"T 1003 over 100", 1003, 100, 0, 100, 10, 1, 3, 33, 973},
      {"T 50 over 100: base raised to 1", 50, 100, 0, 100, 1, 0, 0, 1, 100},
      {"remainder 30 in 15 parts", 530, 100, 0, 100, 5, 2, 15, 6, 455},
      {"prime remainder 17", 57, 20, 0, 20, 2, 17, 1, 20, 55},
      {"every block broken", 100, 10, 10, 0, 0, 0, 0, 1, 0},
      {"reload: bonuses move to the blocks placed", 1000, 300, 1, 299, 3, 10, 10, 30, 967},
      {"reload: late bonuses never handed out", 1003, 100, 40, 60, 10, 1, 2, 33, 582},
  };
  for (const auto& c : cases) {
    SetTarget(c.target);
    state->brokenBlocks.clear();
    // Positions are (column, row) in the 15-wide map, so i = 39 breaks (9, 2).
    for (int i = 0; i < c.brokenFirst; ++i) state->brokenBlocks.emplace_back(i % 15, i / 15);

    EXPECT_EQ(grid->LoadLevel(Map(c.pixels)), c.placed) << c.name;
    EXPECT_EQ(grid->gridValue, c.gridValue) << c.name;
    // The index checks below need the blocks in the order they were placed.
    const std::vector<Block*> blocks = Blocks();
    ASSERT_EQ(blocks.size(), static_cast<std::size_t>(c.placed)) << c.name;
    for (int i = 0; i < c.placed; ++i) {
      // With stride 30 and 10 bonus blocks, indices 0, 30 and so on up to 270 qualify. Where a
      // case has no bonus blocks the second test rejects every index, and a stride of 1 just keeps
      // the modulo defined.
      const bool isBonus = i % c.stride == 0 && i / c.stride < c.bonusBlocks;
      EXPECT_EQ(blocks[static_cast<std::size_t>(i)]->hitPoints, isBonus ? c.bonus : c.base)
          << c.name << ", block placed " << i + 1 << "th";
    }
    ClearField();
  }
}

TEST_F(GridTest, EachUnbrokenPixelBecomesABlockAtItsCellUnderTheGridWithItsColourAndMapPosition) {
  SetTarget(40);  // 10 per pixel, none left over
  // The broken pixel is the white one. It still takes its share of the target, so the others keep
  // 10 hit points; dividing 40 over the three left would give 13.
  state->brokenBlocks = {{1, 1}};
  const LevelStruct level = Map({{kRed, kEmpty, "#00FF00"}, {"#0000FF", "#FFFFFF"}});

  EXPECT_EQ(grid->LoadLevel(level), 3);
  EXPECT_EQ(grid->GetBlocksInCurrentLevel(), 4) << "broken pixels still count";
  EXPECT_EQ(grid->currentLevel, level);

  const struct {
    std::pair<int, int> position;
    Vec3 world;  // map row 0 is grid row 19, the top one
    platform::Color color;
  } expected[] = {{{0, 0}, {-2.5f, 4.5f, 1.0f}, platform::Color::Rgba8(255, 0, 0)},
                  {{2, 0}, {-1.5f, 4.5f, 1.0f}, platform::Color::Rgba8(0, 255, 0)},
                  {{0, 1}, {-2.5f, 4.0f, 1.0f}, platform::Color::Rgba8(0, 0, 255)}};
  const std::vector<Block*> blocks = Blocks();
  ASSERT_EQ(blocks.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const Block& block = *blocks[i];
    const platform::GameObject& object = block.Owner();
    EXPECT_EQ(block.position, expected[i].position) << i;
    ExpectAt(object, expected[i].world, "block " + std::to_string(i));
    EXPECT_EQ(block._startPos, object.Position()) << "the shake centre is the cell";
    EXPECT_EQ(object.Parent(), gridObject);
    EXPECT_EQ(object.LocalScale(), (Vec3{0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(block.mSprite->color, expected[i].color) << i;
    EXPECT_EQ(block.hitPoints, 10);
    EXPECT_EQ(block.mText->label, "10");
  }
}

TEST_F(GridTest, AMapWithoutBlocksPlacesNoneYetStillRollsForAGem) {
  SetBoost("gem_chance", 5.0f);
  // There is no pixel to divide this target by, so the grid value must come out as 0 rather than
  // 200.
  SetTarget(200);
  EXPECT_EQ(grid->LoadLevel(Map({{kEmpty, kEmpty}, {kEmpty, kEmpty}})), 0);
  EXPECT_EQ(grid->gridValue, 0);
  EXPECT_TRUE(Blocks().empty());
  EXPECT_EQ(Live("gem").size(), 1u);
  ClearField();

  EXPECT_EQ(grid->LoadLevel(Map({})), 0) << "a map with no rows at all";
  EXPECT_TRUE(Live("gem").empty());
}

TEST_F(GridTest, AGemFallsOnAnEmptyCellBelowTheTopRowWheneverTheChanceAllows) {
  // Top row empty, one empty cell below it at map (2, 1), which is grid cell (2, 18).
  const std::vector<std::vector<std::string>> oneHole = {
      {kEmpty, kEmpty, kEmpty}, {kRed, kRed, kEmpty}, {kRed, kRed, kRed}};
  const std::vector<std::vector<std::string>> onlyTopRowEmpty = {{kEmpty, kEmpty, kEmpty}, {kRed, kRed, kRed}};
  const struct {
    const char* name;
    std::vector<std::vector<std::string>> pixels;
    float boost;
    float multiplier;
    std::optional<Vec3> gemAt;
  } cases[] = {
      {"chance 1 or more", oneHole, 5.0f, 0.0f, Vec3{-1.5f, 4.0f, 1.0f}},
      {"chance below 0", oneHole, 0.0f, -10.0f, std::nullopt},
      {"only the top row is empty", onlyTopRowEmpty, 5.0f, 0.0f, std::nullopt},
  };
  SetTarget(100);
  for (const auto& c : cases) {
    SetBoost("gem_chance", c.boost);
    state->multipliers.gemChance = c.multiplier;
    // The gem is rolled at random, so one load proves little: a certain chance must give a gem in
    // every round, and an impossible one in none.
    for (int round = 0; round < 20; ++round) {
      grid->LoadLevel(Map(c.pixels));
      const std::vector<platform::GameObject*> gems = Live("gem");
      ASSERT_EQ(gems.size(), c.gemAt ? 1u : 0u) << c.name << ", round " << round;
      if (c.gemAt) {
        ExpectAt(*gems.front(), *c.gemAt, c.name);
        EXPECT_EQ(gems.front()->Parent(), gridObject);
        EXPECT_EQ(gems.front()->LocalScale(), (Vec3{0.5f, 0.5f, 0.5f}));
      }
      ClearField();
    }
  }
}

TEST_F(GridTest, TheGemCellIsDrawnFromEveryCandidate) {
  SetBoost("gem_chance", 5.0f);
  SetTarget(100);
  const LevelStruct level = Map({{kEmpty, kEmpty}, {kEmpty, kRed, kEmpty, kEmpty}});

  std::set<float> columns;
  // If the three candidates are equally likely, the odds that 60 draws miss one of them are about
  // 3 × (2/3)^60, far below one in a billion.
  for (int round = 0; round < 60; ++round) {
    grid->LoadLevel(level);
    ASSERT_EQ(Live("gem").size(), 1u) << "one gem per level at most";
    columns.insert(Live("gem").front()->Position().x);
    ClearField();
  }
  // Exact float comparison works here because multiples of one half have no rounding error.
  EXPECT_EQ(columns, (std::set<float>{-2.5f, -1.5f, -1.0f})) << "map columns 0, 2 and 3 of row 1";
}

}  // namespace
