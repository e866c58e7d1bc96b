/*
 * Exercises the boost shop through the economy fixture: a purchase, a reset or a bus event goes
 * in, and the outcome is read back from the boost map, the row widgets and the game state. Boosts
 * and rows are both keyed by code, so a test can compare a boost with the row that shows it.
 * Fields assigned directly on the state announce nothing, so such a test buys or renders
 * explicitly before it reads a widget. GoogleTest builds a new fixture for each test, so levels
 * and balances do not carry over. The last fixture fills the map before the start steps run, which
 * is how a loaded save looks to the manager.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/EconomyFixture.h"
#include "platform/Widgets.h"
#include "progression/BoostManager.h"
#include "progression/Boosts.h"

namespace {

using BoostManagerTest = EconomyFixture;

TEST_F(BoostManagerTest, AFreshGameShowsEveryBoostInTableOrderAtLevelZero) {
  struct Case {
    std::string code;
    std::string title;
    std::string price;
    std::string value;
  };
  // The order matters as much as the texts. It is not alphabetical, so a map that sorted its keys
  // would fail the walk below.
  const std::vector<Case> cases{
      {"tap_effectiveness", "Increase Tap Effectiveness", "$500", "1x"},
      {"gem_chance", "Gem Chance", "10 GEMS", "20%"},
      {"offline_gem_chance", "Offline Gem Chance", "10 GEMS", "5%"},
      {"offline_income", "Offline Income", "10 GEMS", "20%"},
      {"max_idle_time", "Max Idle Time", "10 GEMS", "04h:00m"},
      {"level_completion", "Level Completion Bonus", "10 GEMS", "20%"},
  };
  ASSERT_EQ(boosts->rows.size(), cases.size());
  ASSERT_EQ(boostPanel->Children().size(), cases.size());
  std::size_t index = 0;
  for (const auto& [code, row] : boosts->rows) {
    const Case& c = cases[index];
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(row->Owner().Parent(), boostPanel);
    EXPECT_EQ(boostPanel->Children()[index], &row->Owner()) << "rows are laid out in table order";
    EXPECT_EQ(row->title->text, c.title);
    EXPECT_EQ(row->level->text, "LVL. 0") << c.code;
    EXPECT_EQ(row->price->text, c.price) << c.code;
    EXPECT_EQ(row->currentValue->text, c.value) << c.code;
    EXPECT_FALSE(row->button->interactable) << c.code << " with nothing to pay";
    ++index;
  }
}

TEST_F(BoostManagerTest, ExactlyThePriceBuysALevelAndTheRowShowsTheNewValue) {
  struct Case {
    std::string code;
    std::string value;
    std::string price;
  };
  const std::vector<Case> cases{
      {"tap_effectiveness", "2x", "$2.5K"},    {"gem_chance", "25%", "15 GEMS"},
      {"offline_gem_chance", "6%", "15 GEMS"}, {"offline_income", "25%", "15 GEMS"},
      {"max_idle_time", "04h:30m", "15 GEMS"}, {"level_completion", "30%", "15 GEMS"},
  };
  for (const Case& c : cases) {
    // The currency decides which balance pays. The other one is still 0, since each earlier round
    // spent exactly what it was given, so both balances can be expected at 0 afterwards.
    const bool paidInMoney = boosts->boosts.at(c.code).currency == "money";
    if (paidInMoney) state->money = 500;
    if (!paidInMoney) state->gems = 10;

    boosts->BuyBoost(c.code);

    EXPECT_EQ(state->money, 0) << c.code;
    EXPECT_EQ(state->gems, 0) << c.code;
    EXPECT_EQ(boosts->boosts.at(c.code).level, 1);
    EXPECT_EQ(Row(c.code).level->text, "LVL. 1") << c.code;
    EXPECT_EQ(Row(c.code).currentValue->text, c.value) << c.code;
    EXPECT_EQ(Row(c.code).price->text, c.price) << c.code;
    EXPECT_FALSE(Row(c.code).button->interactable) << c.code << " after spending everything";
  }

  // The boosts that the game state reads act at once.
  EXPECT_EQ(state->GetMaxIdleTime(), 14400 + 1800);
  // The bonus rate is now the 30% that the row shows: 1000 x 0.30 = 300.
  EXPECT_EQ(state->GetLevelBonus(1000), 300);
}

TEST_F(BoostManagerTest, PricesRiseByTheirRateAndValuesByTheirStep) {
  // Each tap level costs 2000 more than the one before, so this pays for exactly three purchases
  // and leaves the fourth at 6500. The value starts at 1 and gains 1 per level, which gives 4.
  state->money = 500 + 2500 + 4500;
  for (int i = 0; i < 3; ++i) boosts->BuyBoost("tap_effectiveness");
  const Boost& tap = boosts->boosts.at("tap_effectiveness");
  EXPECT_EQ(state->money, 0);
  EXPECT_EQ(tap.level, 3);
  EXPECT_EQ(tap.currentCost, 6500);
  EXPECT_FLOAT_EQ(tap.value, 4.0f);
  EXPECT_EQ(Row("tap_effectiveness").currentValue->text, "4x");
}

TEST_F(BoostManagerTest, TheGemChanceTextAddsTheBaseChanceAndThePerk) {
  state->gems = 10;
  boosts->BuyBoost("gem_chance");
  EXPECT_EQ(Row("gem_chance").currentValue->text, "25%");

  // Assigning the multiplier redraws nothing, hence the explicit render. The text is a sum: 20%
  // base, 5% from the one boost level and 5% from the perk make 30%.
  state->multipliers.gemChance = 0.05f;
  boosts->RenderRow("gem_chance");
  EXPECT_EQ(Row("gem_chance").currentValue->text, "30%");
}

TEST_F(BoostManagerTest, AnUnaffordableBoostIsNotBought) {
  // Both balances are one unit short of their price, 500 and 10, so a comparison that is off by
  // one would show here.
  state->money = 499;
  state->gems = 9;
  boosts->BuyBoost("tap_effectiveness");
  boosts->BuyBoost("gem_chance");
  EXPECT_EQ(state->money, 499);
  EXPECT_EQ(state->gems, 9);
  EXPECT_EQ(boosts->boosts.at("tap_effectiveness").level, 0);
  EXPECT_EQ(boosts->boosts.at("gem_chance").level, 0);
}

TEST_F(BoostManagerTest, ButtonsAreEnabledExactlyWhenTheBalanceAfterTheChangeAffordsThem) {
  const auto tapButton = [this] { return Row("tap_effectiveness").button->interactable; };
  const auto gemButtons = [this] {
    std::vector<bool> states;
    for (const auto& [code, row] : boosts->rows) {
      if (code != "tap_effectiveness") states.push_back(row->button->interactable);
    }
    return states;
  };
  // Five of the six boosts are priced in gems; the tap boost is the one that costs money.
  const std::vector<bool> allOff(5, false);
  const std::vector<bool> allOn(5, true);

  // The balance changes go through the bus because the buttons follow its events. 499 + 1 lands
  // exactly on the price of 500, and taking 1 away later must switch the button off again without
  // touching the gem rows.
  bus->ChangeMoney(499, false);
  EXPECT_FALSE(tapButton());
  bus->ChangeMoney(1, false);
  EXPECT_TRUE(tapButton());
  EXPECT_EQ(gemButtons(), allOff);

  bus->ChangeGems(9);
  EXPECT_EQ(gemButtons(), allOff);
  bus->ChangeGems(1);
  EXPECT_EQ(gemButtons(), allOn);
  EXPECT_TRUE(tapButton());

  bus->ChangeMoney(-1, false);
  EXPECT_FALSE(tapButton());
  EXPECT_EQ(gemButtons(), allOn);

  // The row's own button buys, and the gem change it pays with switches every gem row off.
  EXPECT_TRUE(Row("offline_income").button->Click());
  EXPECT_EQ(boosts->boosts.at("offline_income").level, 1);
  EXPECT_EQ(gemButtons(), allOff);
}

TEST_F(BoostManagerTest, ResetGoesBackToTheTableAndKeepsCodesItDoesNotHave) {
  state->money = 500;
  state->gems = 10;
  boosts->BuyBoost("tap_effectiveness");
  boosts->BuyBoost("max_idle_time");
  // The copy needs both its code field and its map key changed to stand for a boost that the table
  // does not know.
  Boost extra = boosts->boosts.at("gem_chance");
  extra.code = "mystery";
  extra.level = 7;
  boosts->boosts.insert("mystery", extra);

  // Reset writes the table entries over the existing ones and does not clear the map first, which
  // is why the extra entry survives with its level 7.
  boosts->Reset();

  for (const Boost& fresh : Boosts().boosts) EXPECT_EQ(boosts->boosts.at(fresh.code), fresh) << fresh.code;
  EXPECT_EQ(boosts->boosts.at("mystery").level, 7);
  EXPECT_EQ(Row("tap_effectiveness").level->text, "LVL. 0");
  EXPECT_EQ(Row("tap_effectiveness").price->text, "$500");
  EXPECT_EQ(Row("max_idle_time").currentValue->text, "04h:00m");
}

TEST_F(BoostManagerTest, AnUnknownCodeIsReportedAndChangesNothing) {
  state->gems = 100;
  boosts->BuyBoost("laser");
  boosts->RenderRow("laser");
  EXPECT_EQ(state->gems, 100);
  // The size check shows that looking up an unknown code did not insert an empty entry under it.
  EXPECT_EQ(boosts->boosts.size(), 6u);
  EXPECT_TRUE(log.Contains("no boost 'laser' to buy"));
  EXPECT_TRUE(log.Contains("no boost 'laser' to show"));
}

/// A save that held a single boost: the table must not be merged into it.
class BoostManagerFromSaveTest : public EconomyFixture {
 protected:
  // Runs before the manager's start step, which therefore finds a map that is not empty and leaves
  // it as it is.
  void BeforeStart() override {
    Boost saved = Boosts().boosts[1];  // gem_chance
    saved.level = 3;
    saved.currentCost = 25;
    // Three steps of 0.05. The base chance is not part of this value, so the row shows 20% + 15% =
    // 35%.
    saved.value = 0.15f;
    boosts->boosts.insert(saved.code, saved);
  }
};

TEST_F(BoostManagerFromSaveTest, ASavedMapIsKeptExactlyAndMissingBoostsCountAsZero) {
  ASSERT_EQ(boosts->boosts.size(), 1u);
  ASSERT_EQ(boosts->rows.size(), 1u);
  EXPECT_EQ(Row("gem_chance").level->text, "LVL. 3");
  EXPECT_EQ(Row("gem_chance").price->text, "25 GEMS");
  EXPECT_EQ(Row("gem_chance").currentValue->text, "35%");

  // Read twice on purpose, so that a warning logged on each reading would be counted twice below.
  // The missing boost adds nothing to the four hours of 14400 seconds.
  EXPECT_EQ(state->GetMaxIdleTime(), 14400);
  EXPECT_EQ(state->GetMaxIdleTime(), 14400);
  int warnings = 0;
  for (const auto& entry : log.Captured()) warnings += entry.text.find("no boost 'max_idle_time'") != std::string::npos;
  EXPECT_EQ(warnings, 1) << "one warning per missing code, not one per reading";
}

}  // namespace
