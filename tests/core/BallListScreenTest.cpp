/*
 * Drives the ball shop through the fixture and checks that the game state, the rows on screen and
 * the balls on the field agree after each action. Money arrives through Give, or is set directly
 * where a test needs an exact balance; purchases, unlocks and removals go through the shop or
 * PurchaseHandler. The fixture's frames let the field and the list catch up, so checks on either
 * after a removal or a reset come after Frames. Several tests rely on exact amounts, so the price
 * tables and these numbers have to move together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/BallShopFixture.h"
#include "core/Constants.h"
#include "core/PurchaseHandler.h"
#include "core/Rounding.h"
#include "ui/MenuHandler.h"

namespace {

using BallListScreenTest = BallShopFixture;

bool Owns(const GameState& state, const std::string& kind) { return state.ballState.contains(kind); }

TEST_F(BallListScreenTest, ANewGameShowsTheBasicRowAndTheFirstUnlock) {
  EXPECT_EQ(ShownRows(), (std::vector<std::string>{"ball_row_basic", "unlock_row"}));
  EXPECT_EQ(shop().unlockedKinds, std::vector<std::string>{"basic"});
  const BallRow& row = Row("basic");
  EXPECT_EQ(row.ballName->text, "BASIC");
  EXPECT_EQ(row.countText->text, "1");
  EXPECT_EQ(row.speedText->text, "1");
  EXPECT_EQ(row.powerText->text, "1");
  EXPECT_EQ(row.priceText->text, "$6");
  EXPECT_EQ(row.speedPriceText->text, "$5");
  EXPECT_EQ(row.powerPriceText->text, "$10");
  EXPECT_EQ(row.image->picture, "Balls/ball_2");
  EXPECT_FALSE(Interactable(row.removeButton)) << "the last ball of a kind stays";
  // Two of the four kinds still locked are on offer before the player has opened the modal.
  EXPECT_EQ(shop().nextKinds.size(), 2u) << "the first render draws the first offer";
}

TEST_F(BallListScreenTest, TheUnlockPriceFollowsHowManyKindsAreOwned) {
  // The unlock price for one, two, three and four kinds owned, with the caption that shows it.
  const struct {
    std::int64_t price;
    const char* label;
  } steps[] = {{150, "UNLOCK NEXT BALL\n$150"},
               {6000, "UNLOCK NEXT BALL\n$6K"},
               {125000, "UNLOCK NEXT BALL\n$125K"},
               {10000000, "UNLOCK NEXT BALL\n$10M"}};
  for (const auto& step : steps) {
    // Taken before the unlock, so it is also the position the new row gets: with one kind owned,
    // the new row is at index 1, after "ball_row_basic".
    const std::size_t owned = state().ballState.size();
    EXPECT_EQ(shop().unlockCost, step.price) << owned << " kinds owned";
    EXPECT_EQ(TextUnder("unlock_row", "caption"), step.label) << owned << " kinds owned";

    const std::int64_t before = state().money;
    const std::string kind = UnlockOffered();
    // An unchanged balance means that what UnlockOffered put in and what the shop took out were
    // the same amount.
    EXPECT_EQ(state().money, before) << "exactly the unlock price was charged";
    // The kind enters with the prices of its place in the roster, whichever kind it is, and one
    // ball: the unlock price has already grown by one purchase.
    const BallInfo& ball = state().ballState.at(kind);
    EXPECT_EQ(ball.initialCost, step.price);
    EXPECT_EQ(ball.count, 1);
    // The cost has already moved on by one purchase: after an unlock at 6000, the next ball of
    // that kind costs 10860.
    EXPECT_EQ(ball.cost, RoundToLong(1.81 * static_cast<double>(step.price)));
    EXPECT_EQ(ShownRows().at(owned), "ball_row_" + kind) << "a new kind is listed last";
  }

  // Every kind owned: no unlock row, no button and nothing left to offer.
  EXPECT_EQ(state().ballState.size(), 5u);
  EXPECT_EQ(ShownRows().size(), 5u);
  // The button goes away together with its row, so code that refreshes it has to allow for null
  // once the roster is complete.
  EXPECT_EQ(shop().unlockButton, nullptr);
  shop().SetNextKinds();
  EXPECT_TRUE(shop().nextKinds.empty());
}

TEST_F(BallListScreenTest, TheOfferNeverHoldsAnOwnedKindAndItsTwoChoicesDiffer) {
  const auto& values = Constants::BALL_VALUES;
  for (int owned = 1; owned <= 4; ++owned) {
    const std::size_t unowned = 5u - static_cast<std::size_t>(owned);
    std::set<std::string> offered;
    // The draws are random, so many are needed to see every kind. With four kinds left and two
    // offered evenly, a given kind is missing from half the draws, and from 200 in a row
    // practically never.
    for (int draw = 0; draw < 200; ++draw) {
      // An offer is kept until an unlock, so it is cleared here to get a new draw.
      shop().nextKinds.clear();
      shop().SetNextKinds();
      const std::vector<std::string>& offer = shop().nextKinds;
      // Must hold before offer[0] is read below. With four kinds owned, one is left and the offer
      // shrinks to a single entry.
      ASSERT_EQ(offer.size(), std::min<std::size_t>(2, unowned)) << owned << " owned";
      for (const std::string& kind : offer) EXPECT_FALSE(Owns(state(), kind)) << kind;
      if (offer.size() == 2) {
        EXPECT_NE(offer[0], offer[1]);
      }
      offered.insert(offer.begin(), offer.end());

      // The modal shows what was drawn.
      EXPECT_EQ(shop().unlockTitleText1->text, values.at(offer[0]).niceName);
      EXPECT_EQ(shop().unlockBallText1->text, values.at(offer[0]).description);
      EXPECT_EQ(shop().unlockBallImage1->picture, "Balls/" + values.at(offer[0]).image);
      if (offer.size() == 2) {
        EXPECT_EQ(shop().unlockTitleText2->text, values.at(offer[1]).niceName);
      }
    }
    EXPECT_EQ(offered.size(), unowned) << "every kind still to unlock is offered sometimes";
    EXPECT_EQ(shop().unlockButton2->ActiveSelf(), unowned >= 2) << "one kind left: one choice";
    // Takes the loop to its next stage by adding one owned kind; without it the count of kinds
    // left would no longer match the loop variable.
    UnlockOffered();
  }
}

TEST_F(BallListScreenTest, TheOfferStaysUntilAKindIsUnlocked) {
  // A copy, because the shop replaces its own list after the unlock while this one is still
  // compared.
  const std::vector<std::string> offer = shop().nextKinds;
  Give(150);
  shop().InitiateBallUnlock();
  EXPECT_TRUE(Shown("unlock_ball"));
  MenuHandler::current->DismissUnlockBall();

  // A ball bought re-renders the whole list; another opening of the modal shows the same pair.
  Give(6);
  // The 6 just given pays for this ball, which leaves the 150 that reopening the modal and
  // unlocking require.
  PurchaseHandler::current->BuyBall("basic");
  shop().InitiateBallUnlock();
  EXPECT_EQ(shop().nextKinds, offer);

  shop().UnlockBall(offer[1]);
  EXPECT_FALSE(Shown("unlock_ball"));
  ASSERT_EQ(shop().nextKinds.size(), 2u) << "the unlock's re-render draws the next offer";
  // The chosen kind is now owned and must not come back in the next offer.
  for (const std::string& kind : shop().nextKinds) EXPECT_NE(kind, offer[1]);
}

TEST_F(BallListScreenTest, AnUnlockIsRefusedUnlessItCouldBeChosen) {
  const std::string offered = shop().nextKinds.at(0);
  struct Case {
    const char* what;
    std::string kind;
    std::int64_t money;
  };
  // The first two cases have money to spare, so only the kind can be the reason for refusal; the
  // third has a valid kind and is one short of 150.
  const std::vector<Case> cases{
      {"a kind already owned", "basic", 1000},
      {"a kind the game does not have", "golf", 1000},
      {"an unlock the player cannot pay", offered, 149},
  };
  for (const Case& c : cases) {
    state().money = c.money;
    // Called directly, not through a button, so UnlockBall has to make these checks itself
    // whatever state the buttons are in.
    shop().UnlockBall(c.kind);
    EXPECT_EQ(state().money, c.money) << c.what;
    EXPECT_EQ(state().ballState.size(), 1u) << c.what;
    EXPECT_EQ(state().ownedBalls, 1) << c.what;
  }
  EXPECT_EQ(state().ballState.at("basic").count, 1);

  // Room under the ball limit is part of the price.
  state().money = 1000;
  // Sets the total to the limit without buying anything. The 1000 in hand covers the unlock, which
  // leaves the limit as the reason for refusal.
  state().ownedBalls = state().GetMaxBalls();
  shop().UnlockBall(offered);
  EXPECT_FALSE(Owns(state(), offered));
  shop().InitiateBallUnlock();
  EXPECT_FALSE(Shown("unlock_ball"));
}

// The amounts sit on the edges of the opening prices: speed at 5, a ball at 6, power at 10 and the
// unlock at 150, with 4 and 149 just below.
TEST_F(BallListScreenTest, ButtonsFollowExactMoney) {
  const struct {
    std::int64_t money;
    bool count, speed, power, unlock;
  } cases[] = {
      {4, false, false, false, false}, {5, false, true, false, false}, {6, true, true, false, false},
      {10, true, true, true, false},   {149, true, true, true, false}, {150, true, true, true, true},
  };
  const BallRow& row = Row("basic");
  for (const auto& c : cases) {
    // Empties the balance first, so the amount given is the whole balance; Give then brings the
    // change that refreshes the buttons.
    state().money = 0;
    Give(c.money);
    EXPECT_EQ(Interactable(row.buyButton), c.count) << c.money;
    EXPECT_EQ(Interactable(row.speedButton), c.speed) << c.money;
    EXPECT_EQ(Interactable(row.powerButton), c.power) << c.money;
    EXPECT_EQ(shop().unlockButton->interactable, c.unlock) << c.money;
    // A button switched off keeps its colour at a fifth of its opacity.
    EXPECT_FLOAT_EQ(Alpha(row.buyButton), c.count ? 1.0f : 0.2f) << c.money;
    EXPECT_FLOAT_EQ(Alpha(row.powerButton), c.power ? 1.0f : 0.2f) << c.money;
  }
  // Taken while the button is on, after the last case left 150 in hand. The single coin given next
  // cannot buy a ball, so the second colour is that of the switched-off button.
  const platform::Color green = row.buyButton->GetComponent<platform::Image>()->color;
  state().money = 0;
  Give(1);
  const platform::Color faded = row.buyButton->GetComponent<platform::Image>()->color;
  EXPECT_EQ(faded.r, green.r);
  EXPECT_EQ(faded.g, green.g);
  EXPECT_EQ(faded.b, green.b);

  // Exactly the unlock price opens the modal.
  state().money = 0;
  Give(150);
  shop().InitiateBallUnlock();
  EXPECT_TRUE(Shown("unlock_ball"));
}

TEST_F(BallListScreenTest, AtTheBallLimitNoCountButtonWorksWhateverTheMoney) {
  UnlockOffered();
  // Enough for the 48 basic balls bought next, whose prices grow by 1.81 each time and add up to
  // less than 2e13. The loop ends only when the limit is reached, so a purchase refused for lack
  // of money would keep it running for good.
  Give(1'000'000'000'000'000);
  while (state().ownedBalls < state().GetMaxBalls()) PurchaseHandler::current->BuyBall("basic");
  ASSERT_EQ(state().ownedBalls, 50);
  EXPECT_EQ(TextOf("ball_count"), "50/50");

  Give(1);  // another money change refreshes every button again
  for (const std::string& kind : shop().unlockedKinds) {
    const BallRow& row = Row(kind);
    EXPECT_FALSE(Interactable(row.buyButton)) << kind;
    EXPECT_FLOAT_EQ(Alpha(row.buyButton), 0.2f) << kind;
    // Upgrades add no ball, so the limit does not switch them off.
    EXPECT_TRUE(Interactable(row.speedButton)) << kind;
    EXPECT_TRUE(Interactable(row.powerButton)) << kind;
  }
  EXPECT_FALSE(shop().unlockButton->interactable);

  const std::int64_t money = state().money;
  // The purchase itself is refused as well, not just its button.
  PurchaseHandler::current->BuyBall("basic");
  EXPECT_EQ(state().money, money);
}

TEST_F(BallListScreenTest, RemovingABallRollsItsPriceBackAndTakesItOffTheField) {
  // Exactly the price of the next two balls, which leaves a balance of 0; any refund later in the
  // test would then show.
  Give(6 + 11);
  PurchaseHandler::current->BuyBall("basic");
  PurchaseHandler::current->BuyBall("basic");
  Frames(1);
  ASSERT_EQ(BallsOnField("basic"), 3u);
  EXPECT_EQ(Row("basic").priceText->text, "$20");
  EXPECT_TRUE(Interactable(Row("basic").removeButton));

  shop().StartRemoveBall("basic");
  EXPECT_TRUE(Shown("remove_ball"));
  EXPECT_EQ(shop().removeBallCount->text, "3");
  EXPECT_EQ(shop().removeBallTitle->text, "Basic Ball");
  EXPECT_EQ(shop().removeBallImage->picture, "Balls/ball_2");

  // The first removal goes through the modal's own button, which must act on the kind the modal
  // was opened for; the second calls RemoveBall directly.
  ASSERT_TRUE(shop().removeBallButton->Click());
  // Gives the field a frame to drop the ball before its balls are counted.
  Frames(1);
  EXPECT_FALSE(Shown("remove_ball"));
  EXPECT_EQ(state().ballState.at("basic").count, 2);
  EXPECT_EQ(state().ballState.at("basic").cost, 11);
  EXPECT_EQ(state().ownedBalls, 2);
  EXPECT_EQ(state().money, 0) << "nothing is refunded";
  EXPECT_EQ(TextOf("ball_count"), "2/50");
  EXPECT_EQ(Row("basic").countText->text, "2");
  EXPECT_EQ(Row("basic").priceText->text, "$11");
  EXPECT_EQ(BallsOnField("basic"), 2u);

  shop().StartRemoveBall("basic");
  shop().RemoveBall("basic");
  Frames(1);
  // Two removals undo the two purchases: 20 to 11 to 6, the opening price.
  EXPECT_EQ(state().ballState.at("basic").cost, 6);
  EXPECT_FALSE(Interactable(Row("basic").removeButton));
  EXPECT_FLOAT_EQ(Alpha(Row("basic").removeButton), 0.2f);

  // The last ball stays, however it is asked for, and its modal does not open.
  shop().StartRemoveBall("basic");
  EXPECT_FALSE(Shown("remove_ball"));
  shop().RemoveBall("basic");
  Frames(1);
  EXPECT_EQ(state().ballState.at("basic").count, 1);
  EXPECT_EQ(state().ownedBalls, 1);
  EXPECT_EQ(BallsOnField("basic"), 1u);
}

TEST_F(BallListScreenTest, ANewWorldShowsOneRowAndAFreshOffer) {
  UnlockOffered();
  UnlockOffered();
  // Basic, the two unlocked kinds and the unlock row.
  ASSERT_EQ(ShownRows().size(), 4u);

  state().Reset();
  // The list is rebuilt and the old rows go within this frame, so the checks below must not come
  // before it.
  Frames(1);
  EXPECT_EQ(ShownRows(), (std::vector<std::string>{"ball_row_basic", "unlock_row"}));
  EXPECT_EQ(shop().unlockedKinds, std::vector<std::string>{"basic"});
  // Back to the price for one owned kind, from the 125000 reached with three.
  EXPECT_EQ(shop().unlockCost, 150);
  EXPECT_EQ(shop().nextKinds.size(), 2u);
  // Only the rows now shown are the shop's: the old world's are gone with their frame.
  EXPECT_EQ(shop().ballRows.size(), 1u);
  // A refresh of a kind of the old world finds no row to touch (under the sanitizers, a freed
  // row would be caught here).
  for (const std::string& kind : shop().kinds) shop().ChangeButtonState("count", kind, true);
}

}  // namespace
