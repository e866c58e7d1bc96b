#include <gtest/gtest.h>

#include <string>

#include "core/BallShopFixture.h"
#include "core/Constants.h"

namespace {

/// The ball shop as a player uses it: every step presses the real button through the pointer.
class BallShopSceneTest : public BallShopFixture {
 protected:
  void OpenShop() {
    ASSERT_TRUE(Press("balls_button"));
    ASSERT_TRUE(Shown("balls_panel"));
  }
};

TEST_F(BallShopSceneTest, TheBallsButtonOpensTheShopAndClosesItAgain) {
  EXPECT_FALSE(Shown("balls_panel"));
  OpenShop();
  EXPECT_TRUE(Shown("dismiss_overlay"));
  EXPECT_EQ(TextUnder("ball_row_basic", "name"), "BASIC");
  EXPECT_EQ(TextUnder("unlock_row", "caption"), "UNLOCK NEXT BALL\n$150");
  ASSERT_TRUE(Press("balls_button"));
  EXPECT_FALSE(Shown("balls_panel"));
}

TEST_F(BallShopSceneTest, ABallBoughtFromItsRowJoinsTheFieldAtOnce) {
  OpenShop();
  Give(6);
  ASSERT_TRUE(PressUnder("ball_row_basic", "buy_button"));
  Frames(1);
  EXPECT_EQ(BallsOnField("basic"), 2u);
  EXPECT_EQ(state().money, 0);
  EXPECT_EQ(TextOf("ball_count"), "2/50");
  EXPECT_EQ(TextUnder("ball_row_basic", "buy_button_value"), "2");
  EXPECT_EQ(Row("basic").priceText->text, "$11");

  // Upgrades from the same row show at once in its figures.
  Give(5 + 10);
  ASSERT_TRUE(PressUnder("ball_row_basic", "speed_button"));
  ASSERT_TRUE(PressUnder("ball_row_basic", "power_button"));
  EXPECT_EQ(TextUnder("ball_row_basic", "speed_button_value"), "1.51");
  EXPECT_EQ(TextUnder("ball_row_basic", "power_button_value"), "2");
  EXPECT_EQ(state().money, 0);
}

TEST_F(BallShopSceneTest, AKindUnlockedThroughTheModalGetsItsRowAndItsBall) {
  OpenShop();
  Give(150);
  ASSERT_TRUE(PressUnder("unlock_row", "unlock_button"));
  ASSERT_TRUE(Shown("unlock_ball"));
  const std::string kind = shop().nextKinds.at(0);
  EXPECT_EQ(TextUnder("unlock_choice_1", "name"), Constants::BALL_VALUES.at(kind).niceName);

  // Closing and opening again keeps the pair on offer.
  ASSERT_TRUE(PressUnder("unlock_ball", "close"));
  EXPECT_FALSE(Shown("unlock_ball"));
  EXPECT_TRUE(Shown("balls_panel"));
  ASSERT_TRUE(PressUnder("unlock_row", "unlock_button"));
  EXPECT_EQ(TextUnder("unlock_choice_1", "name"), Constants::BALL_VALUES.at(kind).niceName);

  ASSERT_TRUE(PressUnder("unlock_ball", "unlock_choice_1"));
  Frames(1);
  EXPECT_FALSE(Shown("unlock_ball"));
  EXPECT_EQ(state().money, 0);
  EXPECT_TRUE(HasUnder("ball_list", "ball_row_" + kind));
  EXPECT_EQ(BallsOnField(kind), 1u);
  EXPECT_EQ(TextOf("ball_count"), "2/50");
  EXPECT_EQ(TextUnder("unlock_row", "caption"), "UNLOCK NEXT BALL\n$6K");
}

TEST_F(BallShopSceneTest, ABallRemovedThroughTheModalLeavesTheField) {
  OpenShop();
  Give(6);
  PressUnder("ball_row_basic", "buy_button");
  Frames(1);

  ASSERT_TRUE(PressUnder("ball_row_basic", "remove_button"));
  ASSERT_TRUE(Shown("remove_ball"));
  EXPECT_EQ(TextUnder("remove_ball", "count"), "2");
  EXPECT_EQ(TextUnder("remove_ball", "name"), "Basic Ball");
  ASSERT_TRUE(PressUnder("remove_ball", "remove_confirm"));
  Frames(1);
  EXPECT_FALSE(Shown("remove_ball"));
  EXPECT_EQ(BallsOnField("basic"), 1u);
  EXPECT_EQ(TextOf("ball_count"), "1/50");

  // The last ball's button is off: pressing it opens nothing.
  EXPECT_TRUE(PressUnder("ball_row_basic", "remove_button"));
  EXPECT_FALSE(Shown("remove_ball"));
}

TEST_F(BallShopSceneTest, TappingBesideAModalClosesItAndPressesNothingBeneath) {
  OpenShop();
  Give(1000);
  PressUnder("unlock_row", "unlock_button");
  ASSERT_TRUE(Shown("unlock_ball"));
  // The bar lies outside the modal's window, under its backdrop.
  ASSERT_TRUE(Press("boosts_button"));
  EXPECT_FALSE(Shown("unlock_ball"));
  EXPECT_FALSE(Shown("boosts_panel"));
  EXPECT_TRUE(Shown("balls_panel"));
  EXPECT_EQ(state().ballState.size(), 1u);
}

// From the last unlock of a world, whose window kept the hidden second card's room: an empty
// half of the window between the one card on offer and the Close button.
TEST_F(BallShopSceneTest, WithOneKindLeftTheUnlockWindowClosesUpUnderItsOnlyCard) {
  for (int i = 0; i < 3; ++i) UnlockOffered();
  OpenShop();
  Give(shop().unlockCost);
  // The unlock row lies below the four rows, out of the list's sight: its button is called.
  shop().InitiateBallUnlock();
  Frames(1);
  ASSERT_TRUE(Shown("unlock_ball"));
  ASSERT_FALSE(Shown("unlock_choice_2"));

  const platform::Canvas& canvas = *scene->FindComponent<platform::Canvas>();
  const platform::Rect card = canvas.RectOf(Object("unlock_choice_1"));
  const platform::Rect close = canvas.RectOf(Under("unlock_ball", "close"));
  const platform::Rect window = canvas.RectOf(Under("unlock_ball", "window"));
  EXPECT_GT(close.y, card.y + card.height);
  EXPECT_LT(close.y, card.y + card.height + 100.0f) << "Close follows the card";
  EXPECT_LT(window.y + window.height, close.y + close.height + 100.0f) << "the window ends under Close";

  // Where the second card would be is now beside the window: a tap there closes it.
  ASSERT_TRUE(PressAt({card.x + card.width / 2, card.y + card.height + 250.0f}));
  EXPECT_FALSE(Shown("unlock_ball"));
  EXPECT_EQ(shop().unlockedKinds.size(), 4u);
}

TEST_F(BallShopSceneTest, TheLastOfFiveRowsIsReachedByDraggingTheList) {
  for (int i = 0; i < 4; ++i) UnlockOffered();
  OpenShop();
  ASSERT_EQ(ShownRows().size(), 5u);
  const std::string last = shop().unlockedKinds.back();
  Give(1'000'000'000);

  // The row starts below the list's edge, where it is clipped away.
  const auto bottomOf = [this](const platform::GameObject& widget) {
    const platform::Rect rect = scene->FindComponent<platform::Canvas>()->RectOf(widget);
    return rect.y + rect.height;
  };
  platform::GameObject& button = Under("ball_row_" + last, "buy_button");
  EXPECT_GT(bottomOf(button), bottomOf(Object("ball_list")));
  const int before = state().ballState.at(last).count;

  const platform::Vec2 from = CentreOf(Object("ball_list"));
  Drag(from, {from.x, from.y - 800.0f});
  EXPECT_LE(bottomOf(button), bottomOf(Object("ball_list")));
  ASSERT_TRUE(Press(button));
  EXPECT_EQ(state().ballState.at(last).count, before + 1);
}

}  // namespace
