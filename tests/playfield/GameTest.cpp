#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "FieldFixture.h"
#include "PlayfieldFixture.h"
#include "core/GameState.h"
#include "platform/Physics.h"
#include "platform/Resources.h"
#include "platform/Sprite.h"
#include "playfield/Block.h"
#include "playfield/Game.h"
#include "playfield/Grid.h"
#include "playfield/Levels.h"

namespace {

using namespace fieldtest;

class GameTest : public FieldFixture {};

TEST_F(GameTest, TheFieldCyclesThroughTheUnlockedPictures) {
  const struct {
    int level;
    int unlocked;
    const char* picture;
  } cases[] = {{1, 10, "Game Boy"}, {7, 3, "Game Boy"}, {6, 3, "Smile"}, {12, 10, "Pineapple With Sunglasses"}};
  for (const auto& c : cases) {
    Restart(c.level, c.unlocked);
    EXPECT_EQ(game().currentLevel.name, c.picture) << "level " << c.level << " of " << c.unlocked;
    EXPECT_FALSE(game().currentLevel.pixels.empty());
  }
}

TEST_F(GameTest, ALevelStartsWithEveryOwnedBallAndItsBlocksCounted) {
  EXPECT_EQ(scene->FindAllWithTag("basic").size(), 1u);
  const std::vector<Block*> blocks = LiveBlocks();
  EXPECT_EQ(game().blocks, static_cast<int>(blocks.size()));
  EXPECT_GT(game().blocks, 0);
  const int total = std::accumulate(blocks.begin(), blocks.end(), 0,
                                    [](int sum, const Block* block) { return sum + block->hitPoints; });
  EXPECT_EQ(total, game().grid->gridValue);
}

TEST_F(GameTest, TheLastBlockEndsTheLevelPaysTheBonusAndStartsTheNextAtOnce) {
  std::vector<Block*> blocks = LiveBlocks();
  const std::int64_t levelValue = game().grid->gridValue;
  std::int64_t paid = 0;
  for (Block* block : blocks) {
    paid += block->hitPoints;
    block->DestoryBlock(true);
  }
  EXPECT_EQ(state().level, 2);
  EXPECT_EQ(state().money, paid + state().GetLevelBonus(levelValue));
  EXPECT_TRUE(state().brokenBlocks.empty()) << "the next level starts with nothing broken";
  EXPECT_EQ(game().currentLevel.name, "Pineapple With Sunglasses");
  EXPECT_TRUE(log.Contains("Level Complete bonus") || TextOf("toast_text").starts_with("Level Complete bonus: $"));
  Frames(1);
  EXPECT_EQ(game().blocks, static_cast<int>(LiveBlocks().size()));
  EXPECT_EQ(scene->FindAllWithTag("basic").size(), 1u) << "the old ball went, a new one came";
}

TEST_F(GameTest, TheBombPaysTheBlocksPlainlyAndTheNextLevelComesAfterThePause) {
  state().multipliers.adBonus = 2.0f;  // income would be doubled; the bomb's payout is not income
  const std::vector<Block*> blocks = LiveBlocks();
  const std::int64_t sum =
      std::accumulate(blocks.begin(), blocks.end(), std::int64_t{0},
                      [](std::int64_t total, const Block* block) { return total + block->hitPoints; });
  game().BlowUpLevel();
  EXPECT_EQ(state().money, sum);
  EXPECT_EQ(state().level, 1);
  Seconds(0.78);
  EXPECT_EQ(state().level, 1) << "the field stays empty during the pause";
  Seconds(0.04);
  EXPECT_EQ(state().level, 2);
  EXPECT_GT(game().blocks, 0);
}

TEST_F(GameTest, ALevelWithEveryBlockAlreadyBrokenEndsAtOnce) {
  const auto pixels = game().currentLevel.pixels;
  // With one picture unlocked the next level is the same picture, now with nothing broken.
  for (const int unlocked : {10, 1}) {
    game().Reset();
    state().level = 1;
    state().unlockedLevels = unlocked;
    for (std::size_t r = 0; r < pixels.size(); ++r) {
      for (std::size_t c = 0; c < pixels[r].size(); ++c) {
        if (pixels[r][c] != kEmptyPixel) state().brokenBlocks.emplace_back(static_cast<int>(c), static_cast<int>(r));
      }
    }
    game().StartLevel();
    EXPECT_EQ(state().level, 2) << unlocked << " unlocked";
    EXPECT_GT(game().blocks, 0) << unlocked << " unlocked";
    Frames(1);
  }
}

TEST_F(GameTest, BallCellsStayInsideTheGridAndOffThePicture) {
  // Only new balls, where they start: the level's own ball has been flying since the first frame.
  for (platform::GameObject* ball : scene->FindAllWithTag("basic")) scene->Destroy(*ball);
  Frames(1);
  for (int i = 0; i < 200; ++i) game().AddBall("basic");
  const float unit = game().blockUnit;
  for (platform::GameObject* ball : scene->FindAllWithTag("basic")) {
    const platform::Vec3 at = ball->Position();
    const float column = (at.x + (game().gridSizeX * 0.5f - 0.5f) * unit) / unit - 0.5f;
    const float row = (at.y + (game().gridSizeY * 0.5f - 0.5f) * unit) / unit - 0.5f;
    EXPECT_GE(column, -0.01f);
    EXPECT_LE(column, 13.01f) << "the rightmost grid column is never drawn";
    EXPECT_GE(row, -0.01f);
    EXPECT_LE(row, 48.01f) << "the top grid row is never drawn";
  }
}

// From a fault: after the bounded redraws the ball went to a random bottom-row cell unchecked and
// unlogged, on a block when the picture filled the bottom row too.
TEST_F(GameTest, TheFallbackBallCellIsCheckedAndLogged) {
  const struct {
    const char* name;
    std::vector<std::pair<int, int>> empty;  // (map column, map row) left open in a full 15 × 50 map
    int column;                              // the ball's cell, or -1: any cell in the drawing range
    int row;
    const char* says;
  } cases[] = {
      {"bottom row open",
       {{0, 49},
        {1, 49},
        {2, 49},
        {3, 49},
        {4, 49},
        {5, 49},
        {6, 49},
        {7, 49},
        {8, 49},
        {9, 49},
        {10, 49},
        {11, 49},
        {12, 49},
        {13, 49},
        {14, 49}},
       -1,
       0,
       "in the bottom row"},
      {"one open cell", {{3, 20}}, 3, 29, "the empty cell (3, 29)"},
      {"no open cell", {}, -1, -1, "no empty cell anywhere in the grid"},
  };
  game().maxBallCellDraws = 0;  // straight to the fallback
  // The table speaks of the field's default 15 × 50 grid, whatever rows the scene chose.
  game().gridSizeY = 50.0f;
  game().SetSizes();
  for (const auto& c : cases) {
    std::vector<std::vector<std::string>> full(50, std::vector<std::string>(15, "#FF0000"));
    for (const auto& [column, row] : c.empty)
      full[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = kEmptyPixel;
    game().currentLevel.pixels = full;
    for (platform::GameObject* ball : scene->FindAllWithTag("basic")) scene->Destroy(*ball);
    Frames(1);
    log.StartCapture();

    game().AddBall("basic");

    const std::vector<platform::GameObject*> balls = scene->FindAllWithTag("basic");
    ASSERT_EQ(balls.size(), 1u) << c.name;
    const float unit = game().blockUnit;
    const platform::Vec3 at = balls.front()->Position();
    const int column = static_cast<int>(std::lround((at.x + (game().gridSizeX * 0.5f - 0.5f) * unit) / unit - 0.5f));
    const int row = static_cast<int>(std::lround((at.y + (game().gridSizeY * 0.5f - 0.5f) * unit) / unit - 0.5f));
    if (c.column >= 0) {
      EXPECT_EQ(column, c.column) << c.name;
    }
    if (c.row >= 0) {
      EXPECT_EQ(row, c.row) << c.name;
    }
    EXPECT_GE(column, 0) << c.name;
    EXPECT_LE(column, 13) << c.name;
    EXPECT_GE(row, 0) << c.name;
    EXPECT_LE(row, 48) << c.name;
    EXPECT_EQ(WarningsSaying(log, c.says), 1) << c.name;
  }
}

// From a fault: bounces keep each axis's speed, so a ball could miss the picture for hours. With
// the field drawing first from this seed, the first ball touches no block for over twenty minutes.
TEST_F(GameTest, ALostBallTurnsTowardABlockAfterAMinuteOfMissingThePicture) {
  // The scene's own start draws the first perk offer before the field: the level is laid out
  // again from the seed.
  simulated.random.Seed(kSeed);
  Restart(1, 10);
  const auto anyBlockTouched = [this] {
    if (!state().brokenBlocks.empty()) return true;
    const std::vector<Block*> blocks = LiveBlocks();
    return std::any_of(blocks.begin(), blocks.end(),
                       [](const Block* block) { return block->remainingHitPoints < block->hitPoints; });
  };
  // The level is laid out again from a seed of the test's own, so the ball's cell and direction
  // do not hang on how many numbers the start-up drew before (the shop's unlock offer, say).
  simulated.random.Seed(5);
  Restart(1, 10);
  Seconds(59);
  ASSERT_FALSE(anyBlockTouched()) << "the seed no longer starts with a lost ball: the case needs another";

  // A minute, then the flight to the block: the field is about 22 units tall at 0.9 units/s.
  Seconds(1 + 25);
  EXPECT_TRUE(anyBlockTouched());
}

TEST_F(GameTest, RemovingABallOfAKindNotOnTheFieldDoesNothing) {
  log.StartCapture();
  game().RemoveBall("wrecking");
  EXPECT_TRUE(log.Captured().empty());
  game().RemoveBall("basic");
  EXPECT_TRUE(log.Contains("ball destroyed"));
  Frames(1);
  EXPECT_TRUE(scene->FindAllWithTag("basic").empty());
}

// From a fault: the shake moved the block's object, which carries its static body, so a ball just
// leaving was touched again and hit twice.
TEST_F(GameTest, TheShakeMovesWhatIsDrawnNeverTheCollider) {
  Block& block = *LiveBlocks().front();
  const platform::Vec2 collider = block.Owner().body->Position();
  const platform::Vec3 sprite = block.mSprite->Owner().Position();
  const platform::Vec3 number = block.mText->Owner().Position();

  block.StartRoutine(block.Shake());
  bool spriteMoved = false;
  bool numberMoved = false;
  for (int frame = 0; frame < 12; ++frame) {
    Frames(1);
    EXPECT_EQ(block.Owner().body->Position(), collider) << "frame " << frame;
    EXPECT_EQ(block.Owner().Position().XY(), collider) << "frame " << frame;
    spriteMoved = spriteMoved || block.mSprite->Owner().Position() != sprite;
    numberMoved = numberMoved || block.mText->Owner().Position() != number;
  }
  EXPECT_TRUE(spriteMoved);
  EXPECT_TRUE(numberMoved) << "the number shakes with its block";
  EXPECT_EQ(block.mSprite->Owner().Position(), sprite) << "back in place after the shake";
  EXPECT_EQ(block.mText->Owner().Position(), number);
}

// From a fault: every ball placed beside a small picture was a warning of its own, some forty
// lines a game second with a full field; it is a normal start, said once a level with a count.
class SmallPictureTest : public GameTest {
 protected:
  void SetUp() override {
    for (const LevelStruct& level : Levels().levels) maps.Write(level.jsonFile, kOneBlockMap);
    GameTest::SetUp();
  }
  ScratchMaps maps{platform, log};
};

TEST_F(SmallPictureTest, BallsOutsideThePictureAreOneLineALevelNotAWarningABall) {
  state().ballState.at("basic").count = 30;
  state().ownedBalls = 30;
  log.StartCapture();
  Restart(1, 10);
  ASSERT_EQ(scene->FindAllWithTag("basic").size(), 30u);

  std::vector<std::string> lines;
  for (const platform::Log::Entry& entry : log.Captured()) {
    if (entry.text.find("outside the picture") != std::string::npos) lines.push_back(entry.text);
    EXPECT_FALSE(entry.warning) << entry.text;
  }
  // A two-row picture leaves almost every cell of the 50-row grid outside it.
  ASSERT_EQ(lines.size(), 1u);
  int outside = 0;
  int of = 0;
  ASSERT_EQ(std::sscanf(lines[0].c_str(), "level 1: %d of %d balls start outside the picture", &outside, &of), 2)
      << lines[0];
  EXPECT_EQ(of, 30);
  EXPECT_GT(outside, 20);
  EXPECT_LE(outside, 30);
}

// From a fault: starting a level with no block finished it and started the next from inside,
// without end, so a rotation of blank pictures overflowed the stack on the first frame.
class BlankPicturesTest : public GameTest {
 protected:
  void SetUp() override {
    for (const LevelStruct& level : Levels().levels) maps.Write(level.jsonFile, kBlankMap);
    GameTest::SetUp();
  }
  ScratchMaps maps{platform, log};
};

TEST_F(BlankPicturesTest, TenBlankPicturesAreEachTriedOnceAndLeaveAnEmptyFieldThatKeepsRunning) {
  // The first frame has returned.
  EXPECT_EQ(state().unlockedLevels, 10);
  EXPECT_EQ(state().level, 10) << "each unlocked picture tried once, the last one left on the field";
  EXPECT_EQ(WarningsSaying(log, "the field stays empty"), 1);
  EXPECT_EQ(game().blocks, 0);
  EXPECT_TRUE(scene->FindAllWithTag("block").empty());

  Seconds(5);
  EXPECT_EQ(state().level, 10) << "no level is started again frame after frame";
  EXPECT_EQ(WarningsSaying(log, "the field stays empty"), 1);
}

class FieldWithoutGridTest : public PlayfieldFixture {
 protected:
  platform::Resources assets{PELLOQUAY_SOURCE_ASSETS, &log};
};

TEST_F(FieldWithoutGridTest, ReturnsFromItsFirstFrameAndSaysWhyTheFieldStaysEmpty) {
  platform.resources = &assets;
  ASSERT_EQ(field->gridObject, nullptr);

  fieldScene.RunFrame(platform::Time::kFixedStep);  // the field's start step starts a level

  EXPECT_EQ(WarningsNaming("the field stays empty"), 1);
  EXPECT_EQ(field->blocks, 0);
  EXPECT_EQ(state->level, 1) << "no level can be played, so none is finished";
  fieldScene.RunFrame(platform::Time::kFixedStep);
  EXPECT_EQ(WarningsNaming("the field stays empty"), 1);
}

}  // namespace
