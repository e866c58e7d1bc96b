/*
 * Covers the prestige panel from earning to restart: income raises the world's total, the total is
 * measured against a threshold chosen by the prestige level, and a prestige then pays points and
 * resets the world. Those points buy permanent perks, which the price, speed, power and cap
 * lookups read. The manager keeps the perks and their rows, while points, levels and totals live
 * in the game state, so a test that assigns state fields has to render before it reads the panel.
 * Redrawing the list replaces the row objects, and the helpers therefore look a row up again on
 * each call.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/EconomyFixture.h"
#include "platform/Widgets.h"
#include "progression/PrestigeManager.h"
#include "progression/PrestigePerkRow.h"
#include "progression/PrestigePerks.h"
#include "ui/MenuHandler.h"

namespace {

/// The economy with the prestige panel built in: its texts, its perk list (which also holds a
/// heading that is not a perk row), a level card container with two cards and a caption, and a
/// menu handler with the prestige panel and modal to show and hide.
class PrestigeFixture : public EconomyFixture {
 protected:
  // Builds and wires the scene before the start steps run. The derived save fixture at the end
  // relies on this, as it fills the perk map between construction and start.
  PrestigeFixture() {
    auto text = [this](const std::string& name) { return &scene.CreateObject(name).AddComponent<platform::Text>(); };
    menu = &scene.CreateObject("MenuHandler").AddComponent<MenuHandler>();
    panel = &scene.CreateObject("PrestigePanel");
    modal = &scene.CreateObject("PrestigeModal");
    modal->SetActive(false);
    menu->prestigePanel = panel;
    menu->prestigeModal = modal;

    prestige = &panel->AddComponent<PrestigeManager>();
    prestige->button = &scene.CreateObject("PrestigeButton").AddComponent<platform::Button>();
    prestige->buttonText = text("ButtonText");
    prestige->worldValue = text("WorldValue");
    prestige->prestigePointsText = text("PointsText");
    prestige->prestigeRewardText = text("RewardText");
    // Gives the text a known content, so a test can tell that the panel left it alone below the
    // threshold.
    prestige->prestigeRewardText->text = "0";

    perkList = &scene.CreateObject("PerkList");
    // Has no perk row tag. Redrawing the list must remove tagged rows only, and this child shows
    // if it removes more.
    scene.CreateObject("Heading", perkList);
    prestige->scrollView = perkList;
    prestige->rowPrefab = RowTemplate();

    levelList = &scene.CreateObject("LevelList");
    // The tag is what separates the cards that a prestige replaces from the caption beside them.
    for (int card = 0; card < 2; ++card) scene.CreateObject("Card", levelList).tag = "level_card";
    scene.CreateObject("Caption", levelList);
    prestige->levelList = levelList;
  }

  // Looks the row up afresh each time. A pointer kept across a redraw would belong to a row that
  // is being destroyed. An unknown code throws.
  PrestigePerkRow& PerkRow(const std::string& code) { return *prestige->rows.at(code); }
  const PrestigePerk& Perk(const std::string& code) { return prestige->perks.at(code); }
  /// The perk rows under the list that are not on their way out.
  std::vector<platform::GameObject*> LiveRows() const {
    std::vector<platform::GameObject*> live;
    for (platform::GameObject* child : perkList->Children()) {
      // A destroyed child stays among the children until a frame has run, so the tag alone would
      // count old and new rows together.
      if (child->tag == "prestige_perk_row" && !child->IsDestroyed()) live.push_back(child);
    }
    return live;
  }
  /// Earned income, as a broken block pays it: the panel follows through the game state.
  void Earn(std::int64_t amount) { bus->ChangeMoney(amount, true); }

  MenuHandler* menu = nullptr;
  PrestigeManager* prestige = nullptr;
  platform::GameObject* panel = nullptr;
  platform::GameObject* modal = nullptr;
  platform::GameObject* perkList = nullptr;
  platform::GameObject* levelList = nullptr;

 private:
  static platform::Template RowTemplate() {
    // The tag given here is the one LiveRows filters by.
    return {"PerkRow", "prestige_perk_row", [](platform::GameObject& row) {
              platform::Scene& rowScene = row.GetScene();
              auto& widgets = row.AddComponent<PrestigePerkRow>();
              widgets.title = &rowScene.CreateObject("Title", &row).AddComponent<platform::Text>();
              widgets.currentValue = &rowScene.CreateObject("Value", &row).AddComponent<platform::Text>();
              widgets.level = &rowScene.CreateObject("Level", &row).AddComponent<platform::Text>();
              widgets.price = &rowScene.CreateObject("Price", &row).AddComponent<platform::Text>();
              widgets.button = &rowScene.CreateObject("Buy", &row).AddComponent<platform::Button>();
            }};
  }
};

// ---------------------------------------------------------------------------------------------
// Requirement and reward

using PrestigeRewardTest = PrestigeFixture;

TEST_F(PrestigeRewardTest, TheRewardIsTheBaseRewardPlusATenthOfItPerFullMultipleBeyondTheThreshold) {
  struct Case {
    int prestigeLevel;
    std::int64_t totalEarned;
    std::int64_t threshold;
    std::int32_t reward;
    const char* why;
  };
  // Worked through for 35 million at level 0: (35 - 10) / 10 = 2.5, so k = 2, and a tenth of 11
  // taken twice is 2.2, floored to 2, which gives 11 + 2 = 13. For level 50 the base is held at
  // 100 and the threshold at one trillion: 3.5 trillion gives k = 2, a bonus of 20 and a reward of
  // 120. Floors apply to k and to the bonus separately.
  const std::vector<Case> cases{
      {0, 10'000'000, 10'000'000, 11, "exactly the threshold: the base reward"},
      {0, 19'999'999, 10'000'000, 11, "a dollar short of one multiple beyond"},
      {0, 20'000'000, 10'000'000, 12, "one multiple: 1.1 floored"},
      {0, 35'000'000, 10'000'000, 13, "two and a half multiples: k = 2, 2.2 floored"},
      {0, 110'000'000, 10'000'000, 22, "ten multiples: a whole base reward more"},
      {1, 20'000'000, 20'000'000, 15, "the second threshold and reward"},
      {13, 2'000'000'000, 2'000'000'000, 34, "the entry before the dip"},
      {14, 3'000'000'000, 3'000'000'000, 26, "the dip: fewer than at 13, a threshold past 32 bits"},
      {15, 4'000'000'000, 4'000'000'000, 38, "back above it"},
      {14, 9'000'000'000, 3'000'000'000, 31, "two multiples of 26: 5.2 floored"},
      {27, 1'000'000'000'000, 1'000'000'000'000, 54, "the last threshold"},
      {30, 1'000'000'000'000, 1'000'000'000'000, 60, "the threshold holds at its last entry, the reward climbs"},
      {34, 1'000'000'000'000, 1'000'000'000'000, 100, "the last reward"},
      {50, 3'500'000'000'000, 1'000'000'000'000, 120, "both held at their last entries, with the bonus on top"},
      {-3, 10'000'000, 10'000'000, 11, "a damaged negative level reads the first entries"},
  };
  for (const Case& c : cases) {
    state->prestigeLevel = c.prestigeLevel;
    state->totalEarned = c.totalEarned;
    // The two fields were assigned without an event, so the panel has to be rendered by hand.
    // Threshold and reward are recomputed there from the prestige level and the total.
    prestige->Render();
    EXPECT_EQ(prestige->minWorldValue, c.threshold) << c.why;
    EXPECT_EQ(prestige->prestigeRewards, c.reward) << c.why;
    EXPECT_EQ(prestige->prestigeRewardText->text, std::to_string(c.reward)) << c.why;
    EXPECT_TRUE(prestige->button->interactable) << c.why;
    EXPECT_EQ(prestige->buttonText->text, "Prestige NOW!") << c.why;
  }
}

TEST_F(PrestigeRewardTest, ThePanelFollowsTheMoneyEarnedUntilTheThresholdIsReached) {
  EXPECT_FALSE(prestige->button->interactable);
  EXPECT_EQ(prestige->buttonText->text, "Earn over $10M in this world to prestige");
  EXPECT_EQ(prestige->worldValue->text, "Total Earned in the current world: $0");
  EXPECT_EQ(prestige->prestigePointsText->text, "0");

  Earn(9'999'999);
  EXPECT_FALSE(prestige->button->interactable);
  EXPECT_EQ(prestige->prestigeRewards, 11) << "the base reward, not yet shown";
  EXPECT_EQ(prestige->prestigeRewardText->text, "0") << "below the threshold the reward text keeps its text";

  // The balance drops to 9,999,994 while the earned total stays, so the single dollar earned next
  // still brings the total to exactly 10 million. Reaching the threshold is enough; it need not be
  // passed.
  bus->ChangeMoney(-5, false);
  EXPECT_EQ(state->totalEarned, 9'999'999) << "spending earns nothing";
  Earn(1);
  EXPECT_TRUE(prestige->button->interactable);
  EXPECT_EQ(prestige->buttonText->text, "Prestige NOW!");
  EXPECT_EQ(prestige->prestigeRewardText->text, "11");
  EXPECT_EQ(prestige->worldValue->text, "Total Earned in the current world: $10M");
}

TEST_F(PrestigeRewardTest, TheModalOpensOnlyOnceTheThresholdIsReached) {
  Earn(9'999'999);
  // Open tests the threshold itself and does not rely on the button being disabled, so a direct
  // call one dollar short leaves the modal closed.
  prestige->Open();
  EXPECT_FALSE(modal->ActiveSelf());
  Earn(1);
  prestige->Open();
  EXPECT_TRUE(modal->ActiveSelf());
  EXPECT_TRUE(panel->ActiveSelf()) << "the modal opens over the panel";
}

// ---------------------------------------------------------------------------------------------
// The prestige itself

using PrestigeTest = PrestigeFixture;

TEST_F(PrestigeTest, APrestigeKeepsGemsBoostsPerksAndPointsAndResetsTheWorld) {
  // A world well under way, with prestige perks, boosts and gems of earlier worlds.
  state->prestigePoints = 8;
  // Spends the 8 points on one level of max_balls. The balance is then set to 3, which gives the
  // points a remainder that the prestige must add to and not overwrite.
  prestige->BuyPerk("max_balls");
  state->prestigePoints = 3;
  state->gems = 10;
  boosts->BuyBoost("gem_chance");
  state->gems = 25;
  // Copies taken before the prestige. Comparing whole maps afterwards covers levels, prices and
  // values in one step.
  const auto perksBefore = prestige->perks;
  const auto boostsBefore = boosts->boosts;
  // From here on the test sets up things that belong to the world and have to be gone afterwards,
  // in contrast to the points, gems, boosts and perks above.
  state->level = 37;
  state->perkIndex = 3;
  state->nextPerkLevel = 40;
  state->previousPerkLevel = 30;
  state->multipliers.ballCost = 0.8f;
  state->brokenBlocks = {{2, 3}};
  state->ballState.insert("sniper",
                          BallInfo::FromTables(1, Constants::BASE_PRICES[1], Constants::BALL_VALUES.at("sniper")));
  state->ownedBalls = 2;
  // One full multiple beyond the first threshold: 11 + floor(1.1) = 12.
  Earn(20'000'000);
  ASSERT_EQ(prestige->prestigeRewards, 12);
  modal->SetActive(true);

  prestige->Prestige();

  EXPECT_EQ(state->prestigePoints, 3 + 12);
  EXPECT_EQ(state->prestigeLevel, 1);
  EXPECT_EQ(state->unlockedLevels, 10 + 5);
  EXPECT_EQ(state->gems, 25);
  EXPECT_EQ(prestige->perks, perksBefore);
  EXPECT_EQ(boosts->boosts, boostsBefore);

  EXPECT_EQ(state->level, 1);
  EXPECT_EQ(state->money, 0);
  EXPECT_EQ(state->totalEarned, 0);
  EXPECT_EQ(state->perkIndex, 0);
  EXPECT_EQ(state->nextPerkLevel, 10);
  EXPECT_EQ(state->multipliers.ballCost, 1.0f);
  EXPECT_TRUE(state->brokenBlocks.empty());
  // The second ball type is dropped and the basic ball stays with a count of 1, so the new world
  // can be played from the start.
  ASSERT_EQ(state->ballState.size(), 1u);
  EXPECT_EQ(Basic().count, 1);
  EXPECT_EQ(state->ownedBalls, 1);
  EXPECT_EQ(state->ballCountText->text, "1/60") << "the max_balls perk still counts";

  // The panel shows the next prestige level, and everything is closed.
  EXPECT_EQ(prestige->minWorldValue, 20'000'000);
  EXPECT_EQ(prestige->prestigeRewards, 15);
  EXPECT_FALSE(prestige->button->interactable);
  EXPECT_EQ(prestige->buttonText->text, "Earn over $20M in this world to prestige");
  EXPECT_EQ(prestige->prestigePointsText->text, "15");
  EXPECT_EQ(PerkRow("max_balls").level->text, "LVL. 1");
  // 15 points cover the price of 8. Rows drawn before the reward was credited would have been
  // tested against 3 points and stayed disabled.
  EXPECT_TRUE(PerkRow("ball_speed").button->interactable) << "the rows are tested against the new balance";
  EXPECT_EQ(LiveRows().size(), 8u) << "the old rows go, one new row per perk";
  EXPECT_EQ(perkList->Children().front()->name, "Heading") << "other children of the list stay";
  EXPECT_FALSE(modal->ActiveSelf());
  EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(PrestigeTest, TheLevelCardsAreReplacedAfterTheRotationWidensAndBeforeTheWorldResets) {
  int reloads = 0;
  // The callback stands in the middle of the prestige, so its checks pin the order of steps: widen
  // the rotation, destroy the old cards, ask for new ones, then reset the world. Asked any
  // earlier, the picker would choose from 10 levels instead of 15.
  prestige->reloadLevels = [&] {
    ++reloads;
    EXPECT_EQ(state->unlockedLevels, 15) << "the picker sees the wider rotation";
    EXPECT_NE(state->totalEarned, 0) << "and the world not yet reset";
    for (platform::GameObject* child : levelList->Children()) {
      // At this moment the destroyed cards are still listed as children, and only the destroyed
      // flag tells them from the caption.
      EXPECT_EQ(child->IsDestroyed(), child->tag == "level_card") << child->name;
    }
  };
  Earn(10'000'000);
  prestige->Prestige();
  EXPECT_EQ(reloads, 1);

  // A frame of zero length advances no time but lets the destroyed cards leave the list.
  scene.RunFrame(0.0f);
  ASSERT_EQ(levelList->Children().size(), 1u);
  EXPECT_EQ(levelList->Children()[0]->name, "Caption");
}

TEST_F(PrestigeTest, BelowTheThresholdNothingHappensAndASecondConfirmFindsNothingToDo) {
  Earn(9'999'999);
  prestige->Prestige();
  EXPECT_EQ(state->prestigeLevel, 0);
  EXPECT_EQ(state->prestigePoints, 0);
  EXPECT_EQ(state->money, 9'999'999);

  Earn(1);
  prestige->Prestige();
  // The first call cleared the total and raised the threshold to 20 million, so this one is
  // refused. Otherwise a double click would pay twice.
  prestige->Prestige();
  EXPECT_EQ(state->prestigeLevel, 1);
  EXPECT_EQ(state->prestigePoints, 11);
}

TEST_F(PrestigeTest, TheRotationNeverGrowsPastTheCatalogue) {
  struct Case {
    int before;
    int after;
  };
  // Each prestige adds 5 levels up to a limit of 100: 94 gives 99, while 98 would give 103 and is
  // held at 100. With the int maximum the addition itself would overflow, so the limit has to be
  // applied without it.
  for (const Case c : {Case{94, 99}, Case{98, 100}, Case{100, 100}, Case{2147483647, 100}}) {
    state->unlockedLevels = c.before;
    // The threshold is read anew in each round because it rises with the prestige level, and the
    // total starts from 0 again after each prestige.
    Earn(prestige->minWorldValue);
    prestige->Prestige();
    EXPECT_EQ(state->unlockedLevels, c.after) << c.before;
  }
}

TEST_F(PrestigeTest, PointsNearTheLimitAreHeldInRange) {
  // The reward of 11 would take this 4 past the largest 32-bit int, so the sum is held at that
  // limit and does not wrap to a negative balance.
  state->prestigePoints = 2147483640;
  Earn(10'000'000);
  prestige->Prestige();
  EXPECT_EQ(state->prestigePoints, 2147483647);
}

// ---------------------------------------------------------------------------------------------
// Perks

using PrestigePerkTest = PrestigeFixture;

TEST_F(PrestigePerkTest, AFreshGameListsTheEightPerksInTableOrder) {
  struct Case {
    std::string code;
    std::string title;
    std::string value;
  };
  // The first five perks show their bonus alone and so start at 0%. The last three show the whole
  // figure with the base included: 50 balls, 20% and four hours.
  const std::vector<Case> cases{
      {"ball_speed", "Increase all ball's speed by 10%", "0%"},
      {"ball_power", "Increase all ball's power by 10%", "0%"},
      {"ball_speed_cost", "Decrease all ball's speed cost by 10%", "0%"},
      {"ball_power_cost", "Decrease all ball's power cost by 10%", "0%"},
      {"ball_cost", "Decrease all ball's cost by 10%", "0%"},
      {"max_balls", "Increase maximum balls by 10", "50"},
      {"level_completion", "Increase level completion bonus by 15%", "20%"},
      {"max_idle_time", "Increase max idle time by 30 minutes", "04h:00m"},
  };
  ASSERT_EQ(prestige->rows.size(), cases.size());
  const std::vector<platform::GameObject*> live = LiveRows();
  ASSERT_EQ(live.size(), cases.size()) << "the start-up's second drawing replaced the first";
  std::size_t index = 0;
  // Walks the row map and the list's children side by side, so map order and layout order are
  // checked against the same table.
  for (const auto& [code, row] : prestige->rows) {
    const Case& c = cases[index];
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(live[index], &row->Owner()) << "rows are laid out in table order";
    EXPECT_EQ(row->Owner().name, "prestige_perk_row_" + c.code);
    EXPECT_EQ(row->title->text, c.title);
    EXPECT_EQ(row->level->text, "LVL. 0");
    EXPECT_EQ(row->price->text, "8");
    EXPECT_EQ(row->currentValue->text, c.value) << c.code;
    EXPECT_FALSE(row->button->interactable) << c.code;
    ++index;
  }
}

TEST_F(PrestigePerkTest, EightPointsBuyTheFirstLevelOfAnyPerkAndTheNextCostsThirteen) {
  struct Case {
    std::string code;
    std::string value;
  };
  const std::vector<Case> cases{
      {"ball_speed", "10%"}, {"ball_power", "10%"}, {"ball_speed_cost", "10%"},  {"ball_power_cost", "10%"},
      {"ball_cost", "10%"},  {"max_balls", "60"},   {"level_completion", "35%"}, {"max_idle_time", "04h:30m"},
  };
  for (const Case& c : cases) {
    state->prestigePoints = 8;
    // The points were assigned directly, so the row still has the button state of the earlier
    // balance. Without this render the click would be refused.
    prestige->RenderRow(c.code);
    ASSERT_TRUE(PerkRow(c.code).button->interactable) << c.code;
    // Goes through the button and not through BuyPerk, which also checks that each row's click is
    // bound to its own code.
    EXPECT_TRUE(PerkRow(c.code).button->Click());
    EXPECT_EQ(state->prestigePoints, 0) << c.code;
    EXPECT_EQ(prestige->prestigePointsText->text, "0");
    EXPECT_EQ(Perk(c.code).level, 1);
    EXPECT_EQ(Perk(c.code).currentCost, 13);
    EXPECT_EQ(PerkRow(c.code).level->text, "LVL. 1");
    EXPECT_EQ(PerkRow(c.code).price->text, "13");
    EXPECT_EQ(PerkRow(c.code).currentValue->text, c.value) << c.code;
    EXPECT_FALSE(PerkRow(c.code).button->interactable);
  }
}

TEST_F(PrestigePerkTest, EachPurchaseCostsFiveMoreAndAddsOneStep) {
  // The prices are 8, 13 and 18, so 39 points buy exactly three levels and the fourth costs 23.
  state->prestigePoints = 8 + 13 + 18;
  for (int i = 0; i < 3; ++i) prestige->BuyPerk("level_completion");
  EXPECT_EQ(state->prestigePoints, 0);
  EXPECT_EQ(Perk("level_completion").level, 3);
  EXPECT_EQ(Perk("level_completion").currentCost, 23);
  // Written as repeated additions because the comparison is exact. The perk adds its step once per
  // purchase, and 3 x 0.15 in float need not round to the same number.
  EXPECT_EQ(Perk("level_completion").value, 0.15f + 0.15f + 0.15f);
  // The base of 20% plus three steps of 15% makes 65%.
  EXPECT_EQ(PerkRow("level_completion").currentValue->text, "65%");
  EXPECT_EQ(Perk("level_completion").initialCost, 8) << "carried unchanged";

  state->prestigePoints = 22;
  prestige->BuyPerk("level_completion");
  EXPECT_EQ(state->prestigePoints, 22) << "one point short of 23";
  EXPECT_EQ(Perk("level_completion").level, 3);
}

TEST_F(PrestigePerkTest, APurchaseDimsEveryRowTheRestOfTheBalanceNoLongerAffords) {
  state->prestigePoints = 10;
  // Redraws the list so that the buttons are tested against the 10 points assigned above.
  prestige->RenderPerks();
  for (const auto& [code, row] : prestige->rows) ASSERT_TRUE(row->button->interactable) << code;

  prestige->BuyPerk("ball_power");

  // Two points remain. The other rows still cost 8 and the bought one now costs 13, so a purchase
  // has to update more than its own row.
  for (const auto& [code, row] : prestige->rows) EXPECT_FALSE(row->button->interactable) << code;
  // A disabled button refuses the click and reports false, so the balance stays at 2.
  EXPECT_FALSE(PerkRow("ball_speed").button->Click());
  EXPECT_EQ(state->prestigePoints, 2);
}

TEST_F(PrestigePerkTest, ThePriceAndStatLookupsReadTheLivePerks) {
  // With a power of 10 a 10% bonus makes a whole step, 10 x 1.1 = 11. A small power could hide the
  // bonus in rounding.
  state->ballState.at("basic").power = 10;
  state->prestigePoints = 8 * 8;
  // The codes come from a fresh table and not from the live map, which the purchases change. One
  // level of each of the eight perks uses up the 64 points.
  for (const auto& perk : PrestigePerks().perks) prestige->BuyPerk(perk.code);
  ASSERT_EQ(state->prestigePoints, 0);

  EXPECT_EQ(BallList::GetBallCost("basic"), 5) << "6 x 0.9 = 5.4";
  EXPECT_EQ(BallList::GetSpeedCost("basic"), 4) << "5 x 0.9 = 4.5, half to even";
  EXPECT_EQ(BallList::GetPowerCost("basic"), 9);
  EXPECT_FLOAT_EQ(BallList::GetSpeed("basic"), 1.1f);
  EXPECT_EQ(BallList::GetPower("basic"), 11);
  EXPECT_EQ(state->GetMaxBalls(), 60);
  EXPECT_EQ(state->ballCountText->text, "1/60") << "the ball count follows the purchase";
  EXPECT_EQ(state->GetMaxIdleTime(), 14400 + 1800);
  // The base rate of 20% and one perk step of 15% add up to 35%, and 1000 x 0.35 = 350.
  EXPECT_EQ(state->GetLevelBonus(1000), 350);

  const nlohmann::json summary = nlohmann::json::parse(state->SummaryJson(0.0));
  // One level in each of eight perks; the summary reports the levels added together.
  EXPECT_EQ(summary.at("prestigePerkLevels"), 8);
}

TEST_F(PrestigePerkTest, TenLevelsOfACostPerkHoldThePriceAtOne) {
  for (int i = 0; i < 10; ++i) {
    // Hands over exactly the current price, which rises by 5 with each level, so no purchase in
    // the loop is refused.
    state->prestigePoints = static_cast<int>(Perk("ball_cost").currentCost);
    prestige->BuyPerk("ball_cost");
  }
  // The reduction has reached the whole price, so the factor 1 - value is 0 or slightly below it
  // through rounding. The lookup therefore has to hold the result at 1.
  EXPECT_GE(Perk("ball_cost").value, 1.0f) << "ten float steps of 0.1";
  EXPECT_EQ(PerkRow("ball_cost").currentValue->text, "100%");
  EXPECT_EQ(BallList::GetBallCost("basic"), 1) << "never free, never paying the player";
}

// Boost and perk both extend the same cap, and each of the two rows shows the whole of it: 4 h +
// 30 min from the boost + 30 min from the perk = 5 h. A purchase on either side must therefore
// redraw the row on the other.
TEST_F(PrestigePerkTest, AMaxIdleTimeBoostRedrawsThePrestigeRowThatShowsTheWholeCap) {
  state->gems = 10;
  boosts->BuyBoost("max_idle_time");
  EXPECT_EQ(PerkRow("max_idle_time").currentValue->text, "04h:30m");
  state->prestigePoints = 8;
  prestige->BuyPerk("max_idle_time");
  EXPECT_EQ(PerkRow("max_idle_time").currentValue->text, "05h:00m");
  EXPECT_EQ(Row("max_idle_time").currentValue->text, "05h:00m") << "and the boost row follows the perk";
}

TEST_F(PrestigePerkTest, AnUnknownCodeIsReportedAndChangesNothing) {
  state->prestigePoints = 100;
  prestige->BuyPerk("laser");
  prestige->RenderRow("laser");
  EXPECT_EQ(state->prestigePoints, 100);
  // Still eight entries, so neither call created a perk under the unknown code.
  EXPECT_EQ(prestige->perks.size(), 8u);
  EXPECT_TRUE(log.Contains("no prestige perk 'laser' to buy"));
  EXPECT_TRUE(log.Contains("no prestige perk 'laser' to show"));
  EXPECT_EQ(PrestigeManager::ValueOf("laser"), 0.0f);
}

/// A save that held two prestige perks, one of them bought, in its own order.
class PrestigeFromSaveTest : public PrestigeFixture {
 protected:
  // Fills the perk map before the manager's start step, as a loaded save does. max_balls goes in
  // first, although it is sixth in the table, so that the saved order can be told from the table
  // order.
  void BeforeStart() override {
    const std::vector<PrestigePerk> table = PrestigePerks().perks;
    PrestigePerk maxBalls = table[5];
    maxBalls.level = 2;
    // Matches two purchases: the price went 8, 13, 18 and the value is 2 x 10 = 20, so the cap
    // becomes 50 + 20 = 70.
    maxBalls.currentCost = 18;
    maxBalls.value = 20.0f;
    prestige->perks.insert(maxBalls.code, maxBalls);
    prestige->perks.insert(table[0].code, table[0]);
    PrestigePerk broken = table[1];
    broken.currentCost = -40;  // a damaged price must not pay the player
    prestige->perks.insert(broken.code, broken);
  }
};

TEST_F(PrestigeFromSaveTest, ASavedTableKeepsItsEntriesAndGetsTheMissingCodesBack) {
  std::vector<std::string> codes;
  for (const auto& entry : prestige->perks) codes.push_back(entry.first);
  // The three saved codes keep their places, and the five missing ones follow in table order. This
  // differs from the boosts, where a saved map is left without its missing entries.
  const std::vector<std::string> expected{"max_balls",       "ball_speed", "ball_power",       "ball_speed_cost",
                                          "ball_power_cost", "ball_cost",  "level_completion", "max_idle_time"};
  EXPECT_EQ(codes, expected);
  EXPECT_EQ(Perk("max_balls").level, 2);
  EXPECT_EQ(PerkRow("max_balls").currentValue->text, "70");
  EXPECT_EQ(state->ballCountText->text, "1/70");
  EXPECT_TRUE(log.Contains("no prestige perk 'ball_cost'"));
  EXPECT_FALSE(log.Contains("no prestige perk 'max_balls'"));

  // The damaged price of -40 is held at 1. Taken as it was, a balance of 0 would afford it and the
  // purchase would add 40 points.
  EXPECT_EQ(PerkRow("ball_power").price->text, "1");
  state->prestigePoints = 0;
  prestige->BuyPerk("ball_power");
  EXPECT_EQ(state->prestigePoints, 0) << "no points, no level";
  EXPECT_EQ(Perk("ball_power").level, 0);
  // One point meets the held price exactly: 1 - 1 = 0, and the level rises.
  state->prestigePoints = 1;
  prestige->BuyPerk("ball_power");
  EXPECT_EQ(state->prestigePoints, 0);
  EXPECT_EQ(Perk("ball_power").level, 1);
}

}  // namespace
