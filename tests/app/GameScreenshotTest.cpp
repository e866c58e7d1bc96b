#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/WidgetKit.h"
#include "core/Epoch.h"
#include "core/GameEvents.h"
#include "core/GameState.h"
#include "platform/HtmlColor.h"
#include "platform/Sprite.h"
#include "platform/sdl/SdlRenderer.h"
#include "playfield/Game.h"
#include "playfield/Grid.h"
#include "playfield/LevelStruct.h"
#include "playfield/Levels.h"
#include "progression/BoostRow.h"
#include "services/AdManager.h"
#include "support/GameShotFixture.h"
#include "support/Shot.h"

namespace {

namespace fs = std::filesystem;

// The reference portrait screen: one canvas unit is one pixel, one world unit 121.8 pixels.
constexpr int kWidth = 1125;
constexpr int kHeight = 2436;

Rgb Bytes(platform::Color c) {
  return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f)};
}
bool Near(Rgb p, Rgb q, int tolerance = 6) {
  return std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance && std::abs(p.b - q.b) <= tolerance;
}
bool Near(Rgb p, platform::Color c, int tolerance = 6) { return Near(p, Bytes(c), tolerance); }
int Distance2(Rgb p, Rgb q) {
  return (p.r - q.r) * (p.r - q.r) + (p.g - q.g) * (p.g - q.g) + (p.b - q.b) * (p.b - q.b);
}

/// A level map as its file says, read here rather than through the game's loader: rows from
/// the top, one colour string (or "#######") per column.
std::vector<std::vector<std::string>> ReadMap(const fs::path& path) {
  std::ifstream in(path);
  const nlohmann::json map = nlohmann::json::parse(in);
  std::vector<std::vector<std::string>> rows;
  for (const nlohmann::json& row : map.at("rows")) {
    rows.push_back(row.at("pixels").get<std::vector<std::string>>());
  }
  return rows;
}

/// Real frames of the whole game, drawn off-screen at the reference size, checked for what a
/// player would see.
class GameScreenshotTest : public GameShotFixture {
 protected:
  using GameShotFixture::Take;
  Shot Take() { return Take("game.png"); }

  /// Where a world point lands on the picture (y down), through the mapping the renderer uses.
  SDL_Point PixelOf(platform::Vec2 world) const {
    const platform::Vec2 pixel = PixelAtWorld(world);
    return {static_cast<int>(pixel.x), static_cast<int>(pixel.y)};
  }
  /// The middle of grid cell (x, y), counted from the bottom left, on a grid centred on the origin.
  static platform::Vec2 CellCentre(int x, int y) {
    const Game& game = *Game::current;
    const float unit = game.blockUnit;
    return {(static_cast<float>(x) + 0.5f - game.gridSizeX / 2) * unit,
            (static_cast<float>(y) + 0.5f - game.gridSizeY / 2) * unit};
  }
  /// Whether a ball or a gem is drawn with its middle within `reach` world units of the point.
  bool BallOrGemNear(platform::Vec2 world, float reach) const {
    for (const platform::Sprite* sprite : scene->FindComponents<platform::Sprite>()) {
      const platform::GameObject& owner = sprite->Owner();
      if (sprite->shape != platform::Sprite::Shape::Picture && owner.tag != "gem") continue;
      const platform::Vec3 scale = owner.LossyScale();
      const platform::Vec2 at =
          owner.Position().XY() + platform::Vec2{sprite->offset.x * scale.x, sprite->offset.y * scale.y};
      if (std::hypot(at.x - world.x, at.y - world.y) < reach) return true;
    }
    return false;
  }

  /// The text the widget should show, drawn alone by the same renderer: the widget's rectangle,
  /// size, weight, alignment, wrapping and colour over a plain `background`. `extraWidth` widens
  /// the rectangle to the right, so a left-aligned text that fits is drawn as it is, while a
  /// shrunk one would not match.
  Shot ReferenceText(const platform::GameObject& widget, const std::string& text, platform::Color background,
                     float extraWidth = 0.0f) {
    platform::Scene reference(platform, platform::Screen{kWidth, kHeight});
    platform::GameObject& canvas = reference.CreateObject("canvas");
    canvas.AddComponent<platform::Canvas>();
    const platform::Rect rect = CanvasRectOf(widget);
    kit::Box(reference, canvas, "background", platform::RectTransform::At(rect.x, rect.y, rect.width, rect.height),
             background);
    const platform::Text& shown = *widget.GetComponent<platform::Text>();
    platform::Text& copy = kit::Label(
        reference, canvas, "text", platform::RectTransform::At(rect.x, rect.y, rect.width + extraWidth, rect.height),
        text,
        {.size = shown.fontSize, .align = shown.align, .color = shown.color, .bold = shown.bold, .wrap = shown.wrap});
    // A text caught mid-fade is a little see-through; its ink is where the opaque text's is.
    copy.color = copy.color.WithAlpha(1.0f);
    return Take(reference, "reference.png");
  }

  /// How far the widget's text in the shot is from the reference: the pixels of its rectangle
  /// that are ink (nearer the text's colour than the background's) in one picture but not in the
  /// other, as a share of the reference's ink. 0 when they are the same text.
  double InkMismatch(const Shot& shot, const Shot& reference, const platform::GameObject& widget,
                     platform::Color background) {
    const platform::Rect rect = CanvasRectOf(widget);
    const Rgb ink = Bytes(widget.GetComponent<platform::Text>()->color);
    const Rgb paper = Bytes(background);
    const auto isInk = [&](Rgb p) { return Distance2(p, ink) < Distance2(p, paper); };
    int referenceInk = 0;
    int differing = 0;
    for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.height); ++y) {
      for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.width); ++x) {
        const bool expected = isInk(reference.At(x, y));
        referenceInk += expected ? 1 : 0;
        differing += expected != isInk(shot.At(x, y)) ? 1 : 0;
      }
    }
    EXPECT_GT(referenceInk, 40) << "the reference shows the text";
    return referenceInk > 0 ? static_cast<double>(differing) / referenceInk : 1.0;
  }
};

TEST_F(GameScreenshotTest, TheFieldShowsTheFirstLevelsMapInItsColoursWhereTheGridPutsIt) {
  const Shot shot = Take();
  ASSERT_TRUE(shot.Loaded());

  // The first level plays the catalogue's first picture; its file says what each cell holds.
  const auto rows = ReadMap(fs::path(PELLOQUAY_SOURCE_ASSETS) / "LevelMaps" / Levels().levels.front().jsonFile);
  ASSERT_FALSE(rows.empty());
  const int gridRows = static_cast<int>(Game::current->gridSizeY);
  const Rgb field = Bytes(platform::SdlRenderer::kBackground);
  // A block's number is in its middle: look between the number and the block's edge.
  const float away = Game::current->blockUnit * 0.3f;

  int coloured = 0;
  int blocks = 0;
  int empty = 0;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      const platform::Vec2 centre = CellCentre(static_cast<int>(c), gridRows - 1 - static_cast<int>(r));
      const platform::Vec2 probe{centre.x - away, centre.y + away};
      coloured += rows[r][c] != kEmptyPixel ? 1 : 0;
      if (BallOrGemNear(probe, Game::current->blockUnit)) continue;
      const SDL_Point at = PixelOf(probe);
      const Rgb seen = shot.At(at.x, at.y);
      const std::string& colour = rows[r][c];
      SCOPED_TRACE("map row " + std::to_string(r) + ", column " + std::to_string(c) + ", " + colour + ", pixel " +
                   std::to_string(at.x) + "," + std::to_string(at.y) + ": seen " + std::to_string(seen.r) + " " +
                   std::to_string(seen.g) + " " + std::to_string(seen.b));
      if (colour == kEmptyPixel) {
        EXPECT_TRUE(Near(seen, field, 3)) << "an empty cell shows the field";
        ++empty;
      } else {
        const std::optional<platform::Color> expected = platform::ParseHtmlColor(colour);
        ASSERT_TRUE(expected);
        EXPECT_TRUE(Near(seen, *expected, 3)) << "a block shows its map colour";
        ++blocks;
      }
    }
  }
  EXPECT_GT(blocks, 25);
  EXPECT_GE(blocks + 8, coloured) << "only the few cells beside the ball or a gem go unchecked";
  EXPECT_GT(empty, 0);
}

TEST_F(GameScreenshotTest, TheHeaderShowsANewGamesBalancesAsText) {
  const Shot shot = Take();
  ASSERT_TRUE(shot.Loaded());
  const struct {
    const char* widget;
    const char* text;
  } cases[] = {{"money", "$0"}, {"money_per_sec", "$0/sec"}, {"level", "1"}, {"ball_count", "1/50"}, {"gems", "0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.widget);
    const platform::GameObject& widget = Object(c.widget);
    const Shot reference = ReferenceText(widget, c.text, kit::colors::kPanel);
    ASSERT_TRUE(reference.Loaded());
    EXPECT_LT(InkMismatch(shot, reference, widget, kit::colors::kPanel), 0.05) << "the header does not show " << c.text;
  }
}

TEST_F(GameScreenshotTest, TheBoostsPanelOpensOverTheDimmedFieldWithCentredRowsAndTitlesOfOneSize) {
  // Rich enough for every boost, so every buy button is lit.
  GameEvents::current->ChangeMoney(1000, false);
  GameEvents::current->ChangeGems(100);
  Press("boosts_button");
  Frames(1);  // as in the game, whose frame updates between the tap and the drawing
  const Shot shot = Take();
  ASSERT_TRUE(shot.Loaded());
  EXPECT_TRUE(Near(shot.At(20, 1500), kit::colors::kPanel)) << "the panel covers the lower field";
  const Rgb dimmed = shot.At(1100, 800);
  const Rgb field = Bytes(platform::SdlRenderer::kBackground);
  EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, (field.r + field.g + field.b) * 3 / 4) << "the field above it is dimmed";
  const SDL_Rect buy = shot.Extent({680, 1000, 445, 1200}, [](Rgb p) { return Near(p, kit::colors::kBuy, 10); });
  EXPECT_GT(buy.h, 500) << "the boosts' green buy buttons stack down the panel";

  const std::vector<BoostRow*> rows = scene->FindComponents<BoostRow>();
  ASSERT_EQ(rows.size(), 6u);
  for (const BoostRow* row : rows) {
    SCOPED_TRACE(row->title->text);
    // Across the middle of the row, level with the buy button: the row's colour from edge to edge.
    const platform::Rect rect = CanvasRectOf(row->Owner());
    const int middle = static_cast<int>(rect.y + rect.height / 2);
    const SDL_Rect band =
        shot.Extent({0, middle, kWidth, 1}, [](Rgb p) { return Near(p, kit::colors::kPanelRaised, 3); });
    ASSERT_GT(band.w, 0);
    EXPECT_NEAR(band.x, kWidth - (band.x + band.w), 2) << "as much margin on the left as on the right";

    // Drawn at the size it asks for, not shrunk to fit: the same as the title drawn with room to
    // spare.
    const Shot reference = ReferenceText(row->title->Owner(), row->title->text, kit::colors::kPanelRaised, 2000.0f);
    EXPECT_LT(InkMismatch(shot, reference, row->title->Owner(), kit::colors::kPanelRaised), 0.05);
    EXPECT_EQ(row->title->fontSize, rows.front()->title->fontSize);
  }
}

TEST_F(GameScreenshotTest, TheLevelBonusMessageReadsOverThePictureOnASolidBox) {
  GameState::current->FinishLevel(1000);
  Seconds(0.5);  // faded in and holding
  const Shot shot = Take();
  ASSERT_TRUE(shot.Loaded());

  // The box is all but opaque: over the picture and the field alike it is close to black.
  const platform::Rect box = CanvasRectOf(Object("toast_box"));
  for (const SDL_Point at :
       {SDL_Point{static_cast<int>(box.x) + 40, static_cast<int>(box.y) + 12},
        SDL_Point{static_cast<int>(box.x + box.width) - 40, static_cast<int>(box.y + box.height) - 12},
        SDL_Point{kWidth / 2, static_cast<int>(box.y) + 12}}) {
    const Rgb seen = shot.At(at.x, at.y);
    EXPECT_LT(std::max({seen.r, seen.g, seen.b}), 30) << at.x << "," << at.y;
  }

  // The message itself, in white on the box.
  const platform::GameObject& text = Object("toast_text");
  const Shot reference = ReferenceText(text, "Level Complete bonus: $200", platform::Color::Black());
  EXPECT_LT(InkMismatch(shot, reference, text, platform::Color::Black()), 0.1);
}

// Bought for good, the bonus's one long line must read like the timed bonus's two lines, not
// shrink to half their size to fit the button.
TEST_F(GameScreenshotTest, ThePermanentBonusReadsAtTheSizeOfTheTimedOne) {
  const platform::GameObject& label = Object("bonus_counter");
  const auto inkHeight = [&](const std::string& name) {
    const Shot shot = Take(*scene, name);
    EXPECT_TRUE(shot.Loaded());
    const platform::Rect rect = CanvasRectOf(label);
    const platform::Color ink = label.GetComponent<platform::Text>()->color;
    const SDL_Rect box{static_cast<int>(rect.x), static_cast<int>(rect.y), static_cast<int>(rect.width),
                       static_cast<int>(rect.height)};
    return shot.Extent(box, [ink](Rgb p) { return Near(p, ink, 40); }).h;
  };
  AdManager::current->isBonusActive = true;
  AdManager::current->bonusStarted = Epoch::Current();
  Frames(1);
  const int timed = inkHeight("timed.png");
  AdManager::current->bonusStarted = -1;
  Frames(1);
  ASSERT_EQ(TextOf("bonus_counter"), "Permanent 2x Bonus");
  const int permanent = inkHeight("permanent.png");
  EXPECT_GT(timed, 40) << "two lines of text";
  EXPECT_GT(permanent, timed * 8 / 10);
}

TEST_F(GameScreenshotTest, AGemStandsOnACorner) {
  // A gem on an empty cell in the lower half, well away from the ball; row 8 lies above the
  // rewards strip, which covers the lowest rows.
  constexpr int kRow = 8;
  Grid& grid = *scene->FindComponent<Grid>();
  int column = 2;
  while (BallOrGemNear(CellCentre(column, kRow), 2 * Game::current->blockUnit)) column += 3;
  ASSERT_LT(column, 14);
  grid.GemAtPos(column, kRow);
  const Shot shot = Take();
  ASSERT_TRUE(shot.Loaded());

  // The gem's square is 0.62 of a cell: upright, its corner region at (0.25, 0.25) cells would be
  // covered and the point 0.38 cells out along an axis not; turned onto a corner, the other way
  // round.
  const float unit = Game::current->blockUnit;
  const platform::Vec2 centre = CellCentre(column, kRow);
  const Rgb field = Bytes(platform::SdlRenderer::kBackground);
  const auto shows = [&](float dx, float dy) {
    const SDL_Point at = PixelOf({centre.x + dx * unit, centre.y + dy * unit});
    return !Near(shot.At(at.x, at.y), field, 3);
  };
  EXPECT_TRUE(shows(0.0f, 0.0f));
  for (const float sign : {1.0f, -1.0f}) {
    EXPECT_TRUE(shows(0.38f * sign, 0.0f)) << "a tip";
    EXPECT_TRUE(shows(0.0f, 0.38f * sign)) << "a tip";
    EXPECT_FALSE(shows(0.25f * sign, 0.25f * sign)) << "beside a side";
    EXPECT_FALSE(shows(0.25f * sign, -0.25f * sign)) << "beside a side";
  }
}

}  // namespace
