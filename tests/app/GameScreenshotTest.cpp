#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/WidgetKit.h"
#include "core/GameEvents.h"
#include "platform/Sprite.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlRenderer.h"
#include "playfield/Block.h"
#include "playfield/Game.h"
#include "support/GameFixture.h"
#include "support/Shot.h"

namespace {

namespace fs = std::filesystem;

bool Near(Rgb p, platform::Color c, int tolerance = 6) {
  const Rgb q{static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f),
              static_cast<int>(c.b * 255 + 0.5f)};
  return std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance && std::abs(p.b - q.b) <= tolerance;
}

/// Real frames of the whole game, drawn off-screen at the reference size, checked for what a
/// player would see.
class GameScreenshotTest : public GameFixture {
 protected:
  fs::path file = fs::temp_directory_path() / ("pelloquay-game-shot-" + std::to_string(::getpid()) + ".png");
  void TearDown() override {
    fs::remove(file);
    GameFixture::TearDown();
  }
  Shot Take() {
    EXPECT_TRUE(platform::WriteScreenshot(*scene, resources, log, file.string(), 1125, 2436));
    return Shot(file.string());
  }
  /// Where a block's middle lands on the picture (y down, 2436 pixels for 20 units).
  static SDL_Point PixelOf(const Block& block) {
    const float unit = Game::current->blockUnit;
    const platform::Vec3 corner = block.Owner().Position();
    const float scale = 2436.0f / 20.0f;
    return {static_cast<int>(1125.0f / 2 + (corner.x + unit / 2) * scale),
            static_cast<int>(2436.0f / 2 - (corner.y + unit / 2) * scale)};
  }
};

TEST_F(GameScreenshotTest, TheFieldShowsThePictureAsBlocksInItsColoursUnderTheHeader) {
  const Shot shot = Take();
  ASSERT_TRUE(shot.Loaded());

  // Every block is drawn in its own colour where it stands.
  int checked = 0;
  for (const Block* block : scene->FindComponents<Block>()) {
    const SDL_Point at = PixelOf(*block);
    // The number is drawn in the middle: look a little off it.
    const int offset = static_cast<int>(Game::current->blockUnit * 2436.0f / 20.0f * 0.3f);
    EXPECT_TRUE(Near(shot.At(at.x - offset, at.y - offset), block->mSprite->color)) << at.x << "," << at.y;
    ++checked;
  }
  EXPECT_GT(checked, 25);

  // The header on top in its panel colour, the money in the accent colour, the field below.
  EXPECT_TRUE(Near(shot.At(600, 20), kit::colors::kPanel));
  const SDL_Rect money = shot.Extent({40, 30, 400, 110}, [](Rgb p) { return Near(p, kit::colors::kAccent, 20); });
  EXPECT_GT(money.w, 60) << "\"$0\" is written in the accent colour";
  EXPECT_TRUE(Near(shot.At(1100, 1800), platform::SdlRenderer::kBackground));
}

TEST_F(GameScreenshotTest, TheBoostsPanelOpensOverTheDimmedField) {
  // Rich enough for every boost, so every buy button is lit.
  GameEvents::current->ChangeMoney(1000, false);
  GameEvents::current->ChangeGems(100);
  Press("boosts_button");
  const Shot shot = Take();
  ASSERT_TRUE(shot.Loaded());
  EXPECT_TRUE(Near(shot.At(20, 1500), kit::colors::kPanel)) << "the panel covers the lower field";
  const Rgb dimmed = shot.At(1100, 800);
  const Rgb field = [] {
    const platform::Color c = platform::SdlRenderer::kBackground;
    return Rgb{static_cast<int>(c.r * 255), static_cast<int>(c.g * 255), static_cast<int>(c.b * 255)};
  }();
  EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, (field.r + field.g + field.b) * 3 / 4) << "the field above it is dimmed";
  const SDL_Rect buy = shot.Extent({680, 1000, 445, 1200}, [](Rgb p) { return Near(p, kit::colors::kBuy, 10); });
  EXPECT_GT(buy.h, 500) << "the boosts' green buy buttons stack down the panel";
}

}  // namespace
