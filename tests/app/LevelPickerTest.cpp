/*
 * Checks the panel of unlocked level pictures from button press to drawn pixels. The tests press
 * widgets in the fixture's scene, then compare the panel's texts, card order and layout with the
 * gems, level and unlocked count held in the shared game state. Gems are given through the game
 * events, so the button's state follows from the same signal the game uses. The last test writes a
 * screenshot and measures the thumbnail in it against the source picture.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "app/WidgetKit.h"
#include "core/GameEvents.h"
#include "core/GameState.h"
#include "platform/Widgets.h"
#include "platform/sdl/Screenshot.h"
#include "playfield/Game.h"
#include "playfield/LevelList.h"
#include "support/GameFixture.h"
#include "support/Shot.h"

namespace {

namespace fs = std::filesystem;

class LevelPickerTest : public GameFixture {
 protected:
  platform::Rect RectOf(const std::string& name) {
    return scene->FindComponent<platform::Canvas>()->RectOf(Object(name));
  }
  /// The text of the named child of the named object.
  std::string ChildText(const std::string& parent, const std::string& child) {
    // Only direct children are searched, and a child found by name must carry a Text, since its
    // component is used unchecked.
    for (platform::GameObject* under : Object(parent).Children()) {
      if (under->name == child) return under->GetComponent<platform::Text>()->text;
    }
    // A missing child reads as empty text, so a comparison with a real caption fails instead of
    // crashing.
    return "";
  }
  std::string CardTitle(const std::string& card) { return ChildText(card, "title"); }
  platform::Button& UnlockButton() { return *Object("unlock_level_button").GetComponent<platform::Button>(); }
};

TEST_F(LevelPickerTest, TheLevelsButtonOpensTheTenPicturesOfANewGameNewestFirst) {
  EXPECT_FALSE(Shown("levels_panel"));
  ASSERT_TRUE(Press("levels_button"));
  EXPECT_TRUE(Shown("levels_panel"));
  EXPECT_TRUE(Shown("dismiss_overlay"));

  EXPECT_EQ(TextOf("levels_heading"), "10/100");
  const auto& cards = Object("level_view").Children();
  // Stops the test on a wrong count, because front() and back() below need a list that is not
  // empty.
  ASSERT_EQ(cards.size(), 10u);
  EXPECT_EQ(cards.front()->name, "level_card_10");
  EXPECT_EQ(CardTitle("level_card_10"), "Sunglasses");
  EXPECT_EQ(cards.back()->name, "level_card_1");
  EXPECT_EQ(CardTitle("level_card_1"), "Game Boy");
  EXPECT_FALSE(UnlockButton().interactable) << "a new game has no gems";
  EXPECT_EQ(ChildText("unlock_level_button", "caption"), "Unlock next for 3 GEMS");

  // Three to a line: the newest three side by side, the fourth below the first.
  const platform::Rect first = RectOf("level_card_10");
  // Cards 10, 9 and 8 fill the first line, so card 7 must return to the left edge and start below
  // the first card's bottom.
  EXPECT_FLOAT_EQ(RectOf("level_card_9").y, first.y);
  EXPECT_GT(RectOf("level_card_8").x, RectOf("level_card_9").x);
  EXPECT_FLOAT_EQ(RectOf("level_card_7").x, first.x);
  EXPECT_GT(RectOf("level_card_7").y, first.y + first.height);

  // Scrolled to the end, the first picture's card lies whole inside the list.
  const platform::Rect view = RectOf("level_view");
  auto& layout = *Object("level_view").GetComponent<platform::ListLayout>();
  // The distance is far longer than ten cards need, so the checks below also require the scroll to
  // stop at the end of the list.
  layout.ScrollBy(1.0e6f);
  const platform::Rect last = RectOf("level_card_1");
  EXPECT_GE(last.y, view.y);
  EXPECT_LE(last.y + last.height, view.y + view.height);
}

TEST_F(LevelPickerTest, PressingUnlockSpendsThreeGemsAndTheFieldCyclesThroughTheNewPicture) {
  Press("levels_button");
  // Two gems are one short of the price of three, which tests the button just below its limit.
  GameEvents::current->ChangeGems(2);
  EXPECT_FALSE(UnlockButton().interactable);
  EXPECT_TRUE(Press("unlock_level_button")) << "a dimmed button still keeps the tap";
  EXPECT_EQ(GameState::current->unlockedLevels, 10);

  // The game state's handler runs first, so the button sees the new balance at once.
  GameEvents::current->ChangeGems(1);
  ASSERT_TRUE(UnlockButton().interactable);
  ASSERT_TRUE(Press("unlock_level_button"));

  EXPECT_EQ(GameState::current->gems, 0);
  EXPECT_EQ(TextOf("gems"), "0");
  EXPECT_EQ(GameState::current->unlockedLevels, 11);
  EXPECT_EQ(TextOf("levels_heading"), "11/100");
  EXPECT_EQ(CardTitle("level_card_11"), "Swim Ring");
  EXPECT_FALSE(UnlockButton().interactable);
  Frames(1);
  EXPECT_EQ(Object("level_view").Children().size(), 11u);
  EXPECT_EQ(Object("level_view").Children().front()->name, "level_card_11");
  EXPECT_TRUE(Shown("levels_panel")) << "the unlock does not close the panel";

  // The field plays the new picture once its cycle comes round to it: level 11 of 11.
  EXPECT_EQ(Game::current->currentLevel.name, "Game Boy") << "the level being played goes on";
  // The level is set to 10 so that one NextLevel reaches 11, the first number that needs the new
  // picture.
  GameState::current->level = 10;
  Game::current->NextLevel();
  EXPECT_EQ(GameState::current->level, 11);
  EXPECT_EQ(Game::current->currentLevel.name, "Swim Ring");
}

TEST_F(LevelPickerTest, WithEveryPictureUnlockedTheButtonIsOffAndAnUnlockChangesNothing) {
  GameState::current->unlockedLevels = 100;
  // The count was written straight into the state, so the cards are rebuilt by hand. The old ones
  // go first, or they would add to the hundred counted at the end.
  LevelList::current->RemoveCards();
  LevelList::current->LoadLevels();
  // Fifty gems cover the price many times over, so the button can only be off because no picture
  // is left to unlock.
  GameEvents::current->ChangeGems(50);
  Press("levels_button");

  EXPECT_EQ(TextOf("levels_heading"), "100/100");
  EXPECT_FALSE(UnlockButton().interactable);
  EXPECT_EQ(ChildText("unlock_level_button", "caption"), "All levels unlocked");
  Press("unlock_level_button");
  // Called directly as well, since the press above meets a disabled button and would not show that
  // the unlock itself stops at 100.
  LevelList::current->UnlockNext();
  EXPECT_EQ(GameState::current->gems, 50);
  EXPECT_EQ(GameState::current->unlockedLevels, 100);
  Frames(1);
  EXPECT_EQ(Object("level_view").Children().size(), 100u);
}

/// A card's thumbnail as the player sees it: the picture drawn in its own proportions, centred
/// in its place on the card.
TEST_F(LevelPickerTest, ACardShowsItsThumbnailInItsOwnProportions) {
  Press("levels_button");
  // The process id in the name keeps test processes running at the same time out of each other's
  // folder.
  const fs::path folder = fs::temp_directory_path() / ("pelloquay-level-shots-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const std::string path = (folder / "levels.png").string();
  ASSERT_TRUE(platform::WriteScreenshot(*scene, resources, log, path, 1125, 2436));
  const Shot shot(path);
  const Shot picture((fs::path(PELLOQUAY_SOURCE_ASSETS) / "Levels" / "sunglasses_generated.png").string());
  // Both images are already in memory, so the folder can go before the assertions, which would
  // otherwise leave it behind when they fail.
  fs::remove_all(folder);
  ASSERT_TRUE(shot.Loaded());
  ASSERT_TRUE(picture.Loaded());

  // Where the picture is drawn: every pixel of the thumbnail's place that is not the card.
  platform::GameObject* image = nullptr;
  for (platform::GameObject* child : Object("level_card_10").Children()) {
    if (child->name == "image") image = child;
  }
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetComponent<platform::Image>()->picture, "Levels/sunglasses_generated");
  const platform::Rect place = scene->FindComponent<platform::Canvas>()->RectOf(*image);
  const platform::Color card = kit::colors::kPanelRaised;
  // Adding 0.5 before the cast rounds to the nearest step instead of down: a channel of 0.5 gives
  // 127.5, then 128.
  const Rgb back{static_cast<int>(card.r * 255 + 0.5f), static_cast<int>(card.g * 255 + 0.5f),
                 static_cast<int>(card.b * 255 + 0.5f)};
  // A pixel counts as picture when its three channel differences add up to more than 12: 4 in each
  // channel is still card, while 5, 4 and 4 is picture.
  const SDL_Rect drawn =
      shot.Extent({static_cast<int>(place.x), static_cast<int>(place.y), static_cast<int>(place.width),
                   static_cast<int>(place.height)},
                  [&](Rgb p) { return std::abs(p.r - back.r) + std::abs(p.g - back.g) + std::abs(p.b - back.b) > 12; });
  ASSERT_GT(drawn.w, 0) << "the thumbnail is drawn";

  const float aspect = static_cast<float>(picture.Width()) / static_cast<float>(picture.Height());
  // The smaller of the two scales lets the whole picture fit. A 200 by 100 picture in a 100 by 100
  // place has scales 0.5 and 1, so it is drawn 100 by 50.
  const float fitted =
      std::min(place.width / static_cast<float>(picture.Width()), place.height / static_cast<float>(picture.Height()));
  // A few pixels of slack allow for whole-pixel edges and for border pixels too close to the
  // card's colour to count.
  EXPECT_NEAR(drawn.w, picture.Width() * fitted, 3.0);
  EXPECT_NEAR(drawn.h, picture.Height() * fitted, 3.0);
  EXPECT_NEAR(static_cast<float>(drawn.w) / static_cast<float>(drawn.h), aspect, 0.03);
  EXPECT_NEAR(drawn.x + drawn.w / 2.0, place.x + place.width / 2, 2.0) << "centred across";
  EXPECT_NEAR(drawn.y + drawn.h / 2.0, place.y + place.height / 2, 2.0) << "centred down";
}

}  // namespace
