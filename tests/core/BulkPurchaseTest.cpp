// The shop's x10 and Max: a press buys what that many single presses in a row would buy, at the
// price its button showed.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/BallShopFixture.h"
#include "core/BulkPurchase.h"
#include "core/NumberFormatter.h"
#include "core/PurchaseHandler.h"

namespace {

const char* NameOf(RowPurchase what) {
  switch (what) {
    case RowPurchase::Ball:
      return "ball";
    case RowPurchase::Speed:
      return "speed";
    case RowPurchase::Power:
      return "power";
  }
  return "?";
}

/// Everything a run of purchases leaves behind that a player or another part of the game sees.
struct Outcome {
  BallInfo entry;
  std::int64_t money = 0;
  int ownedBalls = 0;
  std::vector<std::string> events;  ///< what the bus carried, in order
  int bought = 0;

  friend bool operator==(const Outcome&, const Outcome&) = default;
};

class BulkPurchaseTest : public BallShopFixture {
 protected:
  struct Setup {
    bool secondKind = false;  ///< buy from the kind unlocked second, not from "basic"
    std::int64_t money = 0;
    int roomLeft = 49;  ///< balls that still fit under the limit of 50
  };

  /// A new game set up as asked; returns the kind to buy from. The field's balls never get a
  /// frame, so no income moves the money between the purchases.
  std::string Prepare(const Setup& setup) {
    NewGame();
    std::string kind = "basic";
    if (setup.secondKind) kind = UnlockOffered();
    // A few of each first, so the prices are not the table's first ones.
    Give(1'000'000);
    for (int i = 0; i < 3; ++i) {
      for (RowPurchase what : {RowPurchase::Ball, RowPurchase::Speed, RowPurchase::Power}) {
        PurchaseHandler::current->Buy(kind, what, BuyAmount::One);
      }
    }
    state().money = setup.money;
    state().ownedBalls = state().GetMaxBalls() - setup.roomLeft;
    shop().ChangeAllButtonStates();
    Record();
    return kind;
  }

  void Record() {
    events_ = std::make_shared<std::vector<std::string>>();
    auto events = events_;
    GameEvents& bus = *GameEvents::current;
    bus.onNumberOfBallsIncreased.Subscribe([events](const std::string& kind) { events->push_back("ball " + kind); });
    bus.onBallSpeedIncreased.Subscribe([events](const std::string& kind) { events->push_back("speed " + kind); });
    bus.onBallPowerIncreased.Subscribe([events](const std::string& kind) { events->push_back("power " + kind); });
    bus.onMoneyChange.Subscribe(
        [events](std::int64_t change, bool) { events->push_back("money " + std::to_string(change)); });
  }

  Outcome Now(const std::string& kind, int bought) {
    return {state().ballState.at(kind), state().money, state().ownedBalls, *events_, bought};
  }

  /// The same purchase pressed one at a time until the amount is bought (x10: exactly ten, or
  /// none when ten are not affordable) or the next one is refused (Max).
  int SinglePresses(const std::string& kind, RowPurchase what, BuyAmount amount) {
    if (amount == BuyAmount::Ten && !QuoteBulk(kind, what, BuyAmount::Ten).affordable) return 0;
    const int most = amount == BuyAmount::Ten ? 10 : kMaxBulkPurchases;
    int bought = 0;
    while (bought < most && PurchaseHandler::current->Buy(kind, what, BuyAmount::One) == 1) ++bought;
    return bought;
  }

  std::string PriceTextOf(const std::string& kind, RowPurchase what) {
    const BallRow& row = Row(kind);
    const platform::Text* text = what == RowPurchase::Ball    ? row.priceText
                                 : what == RowPurchase::Speed ? row.speedPriceText
                                                              : row.powerPriceText;
    return text->text;
  }

 private:
  std::shared_ptr<std::vector<std::string>> events_;
};

TEST_F(BulkPurchaseTest, APressBuysWhatThatManySinglePressesBuyAtThePriceItShowed) {
  struct Case {
    const char* what;
    Setup setup;
    BuyAmount amount;
    int expectBought;  ///< -1: whatever the money affords, at least one
  };
  const std::int64_t plenty = 5'000'000'000;
  const std::vector<Case> cases{
      {"x10 with plenty of money", {false, plenty}, BuyAmount::Ten, 10},
      {"x10 of the second kind", {true, plenty}, BuyAmount::Ten, 10},
      {"Max with plenty of money", {false, plenty}, BuyAmount::Max, -1},
      {"Max of the second kind", {true, plenty}, BuyAmount::Max, -1},
      {"Max with a modest purse", {true, 40'000}, BuyAmount::Max, -1},
      {"x10 with too little money for even one", {false, 1}, BuyAmount::Ten, 0},
      {"Max with too little money for even one", {true, 1}, BuyAmount::Max, 0},
  };
  for (const Case& c : cases) {
    for (RowPurchase what : {RowPurchase::Ball, RowPurchase::Speed, RowPurchase::Power}) {
      SCOPED_TRACE(std::string(c.what) + ", " + NameOf(what));
      // Balls stop at the limit long before plenty of money runs out; room for 60 leaves money the
      // last word for the others.
      Setup setup = c.setup;
      if (what == RowPurchase::Ball) setup.roomLeft = 40;

      std::string kind = Prepare(setup);
      shop().SetBuyAmount(c.amount);
      const std::string shown = PriceTextOf(kind, what);
      const std::int64_t moneyBefore = state().money;
      const Outcome bulk = Now(kind, PurchaseHandler::current->Buy(kind, what, c.amount));

      kind = Prepare(setup);
      const Outcome singles = Now(kind, SinglePresses(kind, what, c.amount));

      EXPECT_EQ(bulk, singles);
      if (c.expectBought >= 0) {
        EXPECT_EQ(bulk.bought, c.expectBought);
      } else {
        EXPECT_GE(bulk.bought, 1);
      }
      if (bulk.bought > 0) {
        EXPECT_EQ(shown, "\u00d7" + std::to_string(bulk.bought) + "\n$" +
                             NumberFormatter::format(moneyBefore - bulk.money))
            << "the button showed what the press charged";
      }
    }
  }
}

TEST_F(BulkPurchaseTest, BallsStopAtTheLimitAndTenNeedRoomForTen) {
  const struct {
    BuyAmount amount;
    int roomLeft;
    int expectBought;
    bool lit;
  } cases[] = {
      {BuyAmount::Max, 4, 4, true}, {BuyAmount::Max, 0, 0, false}, {BuyAmount::Ten, 9, 0, false},
      {BuyAmount::Ten, 10, 10, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.roomLeft) + " left under the limit");
    const std::string kind = Prepare({false, 5'000'000'000, c.roomLeft});
    shop().SetBuyAmount(c.amount);
    EXPECT_EQ(Interactable(Row(kind).buyButton), c.lit);
    EXPECT_EQ(Interactable(Row(kind).speedButton), true) << "upgrades know no limit";

    const int before = state().ballState.at(kind).count;
    EXPECT_EQ(PurchaseHandler::current->Buy(kind, RowPurchase::Ball, c.amount), c.expectBought);
    EXPECT_EQ(state().ballState.at(kind).count, before + c.expectBought);
    EXPECT_LE(state().ownedBalls, state().GetMaxBalls());
    Frames(1);
    EXPECT_EQ(BallsOnField(kind), static_cast<std::size_t>(state().ballState.at(kind).count))
        << "every ball bought is on the field";
  }
}

TEST_F(BulkPurchaseTest, TheSelectorPricesTheRowsAndAPressOfTheRowButtonBuysTheAmount) {
  Give(10'000);
  ASSERT_TRUE(Press("balls_button"));
  EXPECT_EQ(Row("basic").priceText->text, "$6") << "a new game starts at one";

  ASSERT_TRUE(PressUnder("buy_amount", "buy_amount_10"));
  EXPECT_EQ(shop().buyAmount, BuyAmount::Ten);
  // 6 + 11 + 20 + 36 + 65 + 118 + 214 + 387 + 700 + 1267: the prices of ten balls in a row.
  EXPECT_EQ(Row("basic").priceText->text, "\u00d710\n$2.82K");
  ASSERT_TRUE(PressUnder("ball_row_basic", "buy_button"));
  EXPECT_EQ(state().ballState.at("basic").count, 11);
  EXPECT_EQ(state().money, 10'000 - 2'824);

  // Max follows the money: what is left buys the next two speed upgrades, not a third.
  ASSERT_TRUE(PressUnder("buy_amount", "buy_amount_max"));
  state().money = 5 + 9;
  Give(0);
  EXPECT_EQ(Row("basic").speedPriceText->text, "\u00d72\n$14");
  ASSERT_TRUE(PressUnder("ball_row_basic", "speed_button"));
  EXPECT_EQ(state().ballState.at("basic").speedLevel, 3);
  EXPECT_EQ(state().money, 0);
  EXPECT_EQ(Row("basic").speedPriceText->text, "\u00d71\n$16") << "none affordable: the next one's price";
  EXPECT_FALSE(Interactable(Row("basic").speedButton));

  ASSERT_TRUE(PressUnder("buy_amount", "buy_amount_1"));
  EXPECT_EQ(Row("basic").speedPriceText->text, "$16");
}

}  // namespace
