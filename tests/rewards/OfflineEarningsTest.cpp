#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/EconomyFixture.h"
#include "platform/Random.h"
#include "rewards/OfflineEarnings.h"

namespace {

/// The economy with the offline-earnings component and its widgets beside it, on a seeded random.
/// `Away(s)` settles an absence of s seconds ending now.
class OfflineEarningsTest : public EconomyFixture {
 protected:
  OfflineEarningsTest() {
    platform.random = &random;
    panel = &scene.CreateObject("OfflinePanel");
    // The component lives apart from its panel, which is hidden while nothing waits.
    offline = &scene.CreateObject("OfflineEarnings").AddComponent<OfflineEarnings>();
    offline->panel = panel;
    offline->offlineEarningsText = &Label("OfflineEarnings");
    offline->offlineGemsText = &Label("OfflineGems");
    offline->maxIdleTimeText = &Label("MaxIdle");
    doubleUp = &scene.CreateObject("DoubleUp").AddComponent<platform::Button>();
    offline->doubleUpButton = &doubleUp->Owner();
    panel->SetActive(false);
  }

  std::int32_t Now() const { return Epoch::Current(); }
  void Away(std::int64_t seconds) { offline->ProcessOfflineEarnings(static_cast<std::int32_t>(Now() - seconds)); }
  /// Every gem roll wins (any draw in [0, 1] is at most 1.05), or none does (the threshold is
  /// below every draw).
  void EveryRollWins() { state->multipliers.offlineGemChance = 1.0f; }
  void NoRollWins() { state->multipliers.offlineGemChance = -1.0f; }
  bool PanelShown() const { return panel->ActiveSelf(); }
  bool LoggedOffline() const { return log.Contains("been offline for: "); }

  platform::Random random{99};
  platform::GameObject* panel = nullptr;
  OfflineEarnings* offline = nullptr;
  platform::Button* doubleUp = nullptr;

 private:
  platform::Text& Label(const std::string& name) { return scene.CreateObject(name).AddComponent<platform::Text>(); }
};

TEST_F(OfflineEarningsTest, MoneyIsTheRateTimesTheTimeAwayTimesTheOfflineShareFloored) {
  struct Case {
    double moneyPerSec;
    std::int64_t away;
    float offlineIncomeBoost;
    std::int64_t earnings;
    std::string shown;
  };
  const std::vector<Case> cases{
      {10.0, 3600, 0.0f, 7200, "7.2K"},   {2.5, 61, 0.0f, 30, "30"},  // 30.5 pays the floor
      {2.5, 60, 0.0f, 30, "30"},                                      // the shortest absence that counts
      {100.0, 3600, 0.05f, 90000, "90K"},                             // the boost adds to the share: 25 %
      {0.001, 7200, 0.0f, 1, "1"},                                    // 1.44 pays 1
  };
  NoRollWins();
  for (const Case& c : cases) {
    state->moneyPerSec = c.moneyPerSec;
    boosts->boosts.at("offline_income").value = c.offlineIncomeBoost;
    Away(c.away);
    EXPECT_TRUE(PanelShown()) << c.moneyPerSec << " for " << c.away;
    EXPECT_EQ(offline->earningsOffline, c.earnings) << c.moneyPerSec << " for " << c.away;
    EXPECT_EQ(offline->offlineEarningsText->text, c.shown);
    EXPECT_EQ(offline->offlineGemsText->text, "0");
    offline->CollectEarnings();
  }
}

TEST_F(OfflineEarningsTest, NothingIsSettledForAnAbsenceThatCountsForNothing) {
  struct Case {
    const char* what;
    std::int32_t wentOffline;  // relative to now, except the never-saved 0
    bool relative;
    double moneyPerSec;
  };
  const std::vector<Case> cases{
      {"never saved", 0, false, 10.0},
      {"59 seconds away", -59, true, 10.0},
      {"a clock set back: the stamp lies in the future", 5000, true, 10.0},
      {"no income rate measured, no gem won", -36000, true, 0.0},
      {"a damaged, negative rate", -36000, true, -50.0},
  };
  NoRollWins();
  state->money = 123;
  for (const Case& c : cases) {
    state->moneyPerSec = c.moneyPerSec;
    offline->ProcessOfflineEarnings(c.relative ? Now() + c.wentOffline : c.wentOffline);
    EXPECT_FALSE(PanelShown()) << c.what;
    EXPECT_EQ(offline->earningsOffline, 0) << c.what;
    EXPECT_FALSE(offline->Pending()) << c.what;
    offline->CollectEarnings();
    EXPECT_EQ(state->money, 123) << c.what;
  }
  EXPECT_FALSE(LoggedOffline());
}

TEST_F(OfflineEarningsTest, TheTimeAwayIsCutToTheMaximumIdleTimeAndThePanelSaysSo) {
  struct Case {
    std::int64_t away;
    float maxIdleBoost;
    std::int64_t counted;
    int gems;  // one per full half hour counted, every roll winning
    bool capped;
  };
  const std::vector<Case> cases{
      {36000, 0.0f, 14400, 8, true},  // ten hours with the four-hour cap
      {14400, 0.0f, 14400, 8, true},  // exactly the cap
      {14399, 0.0f, 14399, 7, false},
      {36000, 3600.9f, 18000, 10, true},              // the boost's seconds are truncated
      {std::int64_t{1} << 32, 0.0f, 14400, 8, true},  // a stamp far in the past does not wrap
  };
  EveryRollWins();
  state->moneyPerSec = 1.0;
  for (const Case& c : cases) {
    boosts->boosts.at("max_idle_time").value = c.maxIdleBoost;
    log.StartCapture();
    const std::int64_t stamp = std::max<std::int64_t>(std::numeric_limits<std::int32_t>::min() + 1, Now() - c.away);
    offline->ProcessOfflineEarnings(static_cast<std::int32_t>(stamp));
    EXPECT_TRUE(log.Contains("been offline for: " + std::to_string(c.counted))) << c.away;
    EXPECT_EQ(offline->earningsOffline, static_cast<std::int64_t>(static_cast<double>(c.counted) * 0.2f)) << c.away;
    EXPECT_EQ(offline->gemsOffline, c.gems) << c.away;
    EXPECT_EQ(offline->maxIdleTimeText->Owner().ActiveSelf(), c.capped) << c.away;
    EXPECT_EQ(offline->maxIdleTimeText->text, c.capped ? "Maxmimum idle time reached" : "") << c.away;
    offline->CollectEarnings();
  }
}

TEST_F(OfflineEarningsTest, OneGemRollPerFullHalfHourAtTheBaseChanceRaisedByPerkAndBoost) {
  state->moneyPerSec = 0.0;  // gems alone open the panel

  // The perk and the boost both add to the chance: together they make every roll win.
  state->multipliers.offlineGemChance = -0.05f;
  boosts->boosts.at("offline_gem_chance").value = 1.0f;
  Away(3 * 1800 + 1799);
  EXPECT_EQ(offline->gemsOffline, 3);
  ASSERT_TRUE(PanelShown());
  EXPECT_EQ(offline->offlineEarningsText->text, "0");
  EXPECT_EQ(offline->offlineGemsText->text, "3");
  offline->CollectEarnings();
  EXPECT_EQ(state->gems, 3);

  // Under the half hour no roll is drawn, so nothing is won and the draws are left untouched.
  platform::Random replay{99};
  random.Seed(7);
  replay.Seed(7);
  Away(1799);
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(random.Range(0.0f, 1.0f), replay.Range(0.0f, 1.0f));

  // At the base chance of 5 %, eight rolls of the seeded draws win what the draws say.
  boosts->boosts.at("offline_gem_chance").value = 0.0f;
  state->multipliers.offlineGemChance = 0.0f;
  random.Seed(2024);
  replay.Seed(2024);
  int expected = 0;
  for (int roll = 0; roll < 8; ++roll) expected += replay.Range(0.0f, 1.0f) <= 0.05f ? 1 : 0;
  Away(36000);
  EXPECT_EQ(offline->gemsOffline, expected);
}

TEST_F(OfflineEarningsTest, CollectPaysOnceAsAFixedAmountAndTheDoublingDoublesOnce) {
  NoRollWins();
  state->moneyPerSec = 10.0;
  Away(3600);
  ASSERT_TRUE(PanelShown());
  EXPECT_TRUE(doubleUp->interactable);

  offline->DoubledUp();
  offline->DoubledUp();  // a second reward for the same settlement
  EXPECT_EQ(offline->earningsOffline, 14400);
  EXPECT_EQ(offline->offlineEarningsText->text, "14.4K");
  EXPECT_FALSE(doubleUp->interactable);
  EXPECT_TRUE(PanelShown()) << "the doubling pays nothing by itself";
  EXPECT_EQ(state->money, 0);

  offline->CollectEarnings();
  offline->CollectEarnings();
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(state->money, 14400);
  EXPECT_EQ(state->totalEarned, 14400);
  EXPECT_EQ(state->moneyPerSec, 10.0) << "offline money is not income: the rate stays";

  // A reward arriving after the collect does nothing.
  offline->DoubledUp();
  EXPECT_EQ(offline->earningsOffline, 14400);
  offline->CollectEarnings();
  EXPECT_EQ(state->money, 14400);

  // The next settlement starts from zero gems and offers the doubling again.
  EveryRollWins();
  Away(1800);
  EXPECT_EQ(offline->gemsOffline, 1);
  EXPECT_EQ(offline->earningsOffline, 3600);
  EXPECT_TRUE(doubleUp->interactable);
  offline->DoubledUp();
  EXPECT_EQ(offline->gemsOffline, 2);
  EXPECT_EQ(offline->offlineGemsText->text, "2");
}

TEST_F(OfflineEarningsTest, AmountsOnShowArePaidBeforeANewSettlementOrTheQuitReplacesThem) {
  NoRollWins();
  state->moneyPerSec = 10.0;
  Away(3600);
  offline->DoubledUp();
  Away(600);  // the window came back again before the first was collected
  EXPECT_EQ(state->money, 14400);
  EXPECT_EQ(offline->earningsOffline, 1200);
  EXPECT_TRUE(doubleUp->interactable);
  EXPECT_TRUE(PanelShown());

  // Too short to settle: what is on show stays there, unpaid.
  Away(30);
  EXPECT_EQ(state->money, 14400);
  EXPECT_TRUE(PanelShown());

  scene.Quit();
  EXPECT_EQ(state->money, 15600);
  EXPECT_FALSE(PanelShown());
}

TEST_F(OfflineEarningsTest, AHugeRateOrDoublingHoldsAtTheLargestAmountInsteadOfWrapping) {
  NoRollWins();
  state->moneyPerSec = 1e300;
  Away(3600);
  EXPECT_EQ(offline->earningsOffline, std::numeric_limits<std::int64_t>::max());
  offline->DoubledUp();
  EXPECT_EQ(offline->earningsOffline, std::numeric_limits<std::int64_t>::max());
}

}  // namespace
