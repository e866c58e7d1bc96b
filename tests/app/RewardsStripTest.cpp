#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "core/GameEvents.h"
#include "core/GameState.h"
#include "platform/Keyboard.h"
#include "platform/Widgets.h"
#include "playfield/Block.h"
#include "playfield/Game.h"
#include "rewards/IncomeBoost.h"
#include "support/GameShotFixture.h"
#include "support/Shot.h"

namespace {

/// The gem buttons above the bar, seen and pressed as a player does: under a modal they go dark
/// with the field and are out of reach, and on any screen they leave the level pictures clear.
class RewardsStripTest : public GameShotFixture {
 protected:
  /// A point of the button's face clear of its texts and rounded corners: across its middle,
  /// just above its lower edge.
  SDL_Point FaceOf(const std::string& button) const {
    const platform::Rect rect = CanvasRectOf(const_cast<RewardsStripTest*>(this)->Object(button));
    return {static_cast<int>(rect.x + rect.width / 2), static_cast<int>(rect.y + rect.height - 10)};
  }
  static int Brightness(Rgb p) { return p.r + p.g + p.b; }
  bool PressKey(platform::Key key) { return scene->keyboard().Press(key); }

  /// Plays the catalogue's tallest picture, from its first block.
  void PlayTheTallestPicture() {
    Game& game = *Game::current;
    std::size_t tallest = 0;
    std::size_t rows = 0;
    for (std::size_t i = 0; i < game.levels.levels.size(); ++i) {
      const std::size_t height = game.LoadPixels(game.levels.levels[i]).size();
      if (height > rows) {
        rows = height;
        tallest = i;
      }
    }
    ASSERT_EQ(rows, 25u) << "the pictures are at most 25 rows tall";
    GameState& state = *GameState::current;
    state.unlockedLevels = static_cast<int>(game.levels.levels.size());
    state.level = static_cast<int>(tallest) + 1;
    state.brokenBlocks.clear();
    game.DestroyBlocks();
    Frames(1);
    game.StartLevel();
    Frames(1);
  }
  /// The lowest edge of any block drawn, in canvas units (y down).
  float LowestBlockEdge() const {
    const platform::ViewMapping mapping = Mapping();
    float lowest = std::numeric_limits<float>::lowest();
    for (const Block* block : scene->FindComponents<Block>()) {
      if (block->Owner().IsDestroyed()) continue;
      // The block's object sits on its cell's lower-left corner.
      lowest = std::max(lowest, mapping.WorldToCanvas(block->Owner().Position().XY()).y);
    }
    return lowest;
  }
};

TEST_F(RewardsStripTest, AModalDimsTheGemButtonsWithTheField) {
  GameEvents::current->ChangeGems(20);  // both buttons lit
  Frames(1);
  const Shot open = Take("nothing_open.png");
  ASSERT_TRUE(open.Loaded());
  for (const char* opener : {"settings_button", "shop_button", "perks_button"}) {
    SCOPED_TRACE(opener);
    ASSERT_TRUE(Press(opener));
    ASSERT_TRUE(Shown("dismiss_overlay"));
    const Shot dimmed = Take(std::string(opener) + ".png");
    ASSERT_TRUE(dimmed.Loaded());
    for (const char* button : {"bomb_button", "income_boost_button"}) {
      const SDL_Point at = FaceOf(button);
      const int before = Brightness(open.At(at.x, at.y));
      const int under = Brightness(dimmed.At(at.x, at.y));
      EXPECT_LT(under, before * 7 / 10) << button << " at " << at.x << "," << at.y << " is not dimmed";
    }
    ASSERT_TRUE(PressKey(platform::Key::Escape));
  }
}

TEST_F(RewardsStripTest, ATapOnTheDimmedGemButtonsClosesTheModalAndBuysNothing) {
  GameEvents::current->ChangeGems(20);
  for (const char* button : {"bomb_button", "income_boost_button"}) {
    SCOPED_TRACE(button);
    ASSERT_TRUE(Press("settings_button"));
    EXPECT_TRUE(Press(button)) << "the overlay takes the tap";
    EXPECT_FALSE(Shown("settings"));
    EXPECT_FALSE(Shown("dismiss_overlay"));
    EXPECT_EQ(GameState::current->gems, 20) << "no gem was spent";
    EXPECT_FALSE(IncomeBoost::current->isActive);
  }
  // With nothing open the same tap buys.
  EXPECT_TRUE(Press("income_boost_button"));
  EXPECT_TRUE(IncomeBoost::current->isActive);
}

struct ScreenCase {
  platform::Screen screen;
  const char* name;
};

class RewardsStripLayoutTest : public RewardsStripTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(RewardsStripLayoutTest, TheGemButtonsRestBelowTheTallestPicture) {
  screen = GetParam().screen;
  NewGame();
  PlayTheTallestPicture();
  ASSERT_GT(Game::current->blocks, 0);

  const platform::Rect strip = CanvasRectOf(Object("rewards_strip"));
  const platform::Rect bar = CanvasRectOf(Object("bottom_panel"));
  EXPECT_LE(LowestBlockEdge(), strip.y) << "the strip covers the picture's lowest row";
  EXPECT_LE(strip.y + strip.height, bar.y) << "the strip rests above the bar";
}

INSTANTIATE_TEST_SUITE_P(Screens, RewardsStripLayoutTest,
                         ::testing::Values(ScreenCase{{1125, 2436}, "reference"}, ScreenCase{{424, 918}, "window"},
                                           ScreenCase{{720, 1280}, "phone"}),
                         [](const ::testing::TestParamInfo<ScreenCase>& param) { return param.param.name; });

}  // namespace
