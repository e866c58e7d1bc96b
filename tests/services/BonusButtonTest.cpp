#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/SimulatedPlatform.h"
#include "core/Constants.h"
#include "core/Epoch.h"
#include "core/GameState.h"
#include "platform/Scene.h"
#include "services/AdManager.h"
#include "services/BonusButton.h"

namespace {

/// The ad manager and the game state on their own, with no frame run: the counter text is read
/// straight from them.
class BonusButtonTest : public ::testing::Test {
 protected:
  SimulatedPlatform simulated{1};
  platform::Scene scene{simulated.platform};
  GameState& state = scene.CreateObject("game_state").AddComponent<GameState>();
  AdManager& ads = scene.CreateObject("ad_manager").AddComponent<AdManager>();
  const std::int32_t now = Epoch::Current();
};

struct CounterCase {
  const char* what;
  bool active;
  std::int32_t startedAgo;  ///< seconds before now; negative: in the future (the clock set back)
  const char* text;
  bool activeAfter;
  float adBonusAfter;
};

TEST_F(BonusButtonTest, TheCounterShowsTheBonusAndEndsItWhenItsTimeIsUp) {
  const CounterCase cases[] = {
      {"no bonus", false, 0, "Bonus Inactive", false, 2.0f},
      {"just started", true, 0, "Bonus Active\n30:00", true, 2.0f},
      {"a minute and a second in", true, 61, "Bonus Active\n28:59", true, 2.0f},
      {"the last second", true, 1799, "Bonus Active\n00:01", true, 2.0f},
      {"time is up", true, 1800, "Bonus Inactive", false, 1.0f},
      {"long over", true, 100000, "Bonus Inactive", false, 1.0f},
      {"started in the future", true, -3600, "Bonus Active\n30:00", true, 2.0f},
  };
  for (const CounterCase& c : cases) {
    SCOPED_TRACE(c.what);
    ads.isBonusActive = c.active;
    ads.bonusStarted = now - c.startedAgo;
    state.multipliers.adBonus = 2.0f;
    EXPECT_EQ(BonusButton::GetCounterText(), c.text);
    EXPECT_EQ(ads.isBonusActive, c.activeAfter);
    EXPECT_EQ(state.multipliers.adBonus, c.adBonusAfter);
  }
}

TEST_F(BonusButtonTest, APermanentBonusNeverEnds) {
  ads.bonusStarted = -1;
  ads.isBonusActive = true;
  state.multipliers.adBonus = 2.0f;
  simulated.clock.Advance(1e6);
  EXPECT_EQ(BonusButton::GetCounterText(), "Permanent 2x Bonus");
  EXPECT_EQ(state.multipliers.adBonus, 2.0f);
  EXPECT_EQ(ads.bonusStarted, -1);
}

// A start in the future counts as now and is kept as now, so the bonus then runs its half hour
// instead of standing at 30:00 until the clock catches up with the old start.
TEST_F(BonusButtonTest, AfterTheClockIsSetBackTheBonusRunsItsLifetimeFromNow) {
  ads.isBonusActive = true;
  ads.bonusStarted = now + 86400;
  EXPECT_EQ(BonusButton::GetCounterText(), "Bonus Active\n30:00");
  simulated.clock.Advance(Constants::AD_BONUS_LIFETIME);
  EXPECT_EQ(BonusButton::GetCounterText(), "Bonus Inactive");
}

// Near the end of the 32-bit clock the start plus the lifetime passes 2^31 - 1.
TEST_F(BonusButtonTest, ABonusStartedAtTheEndOfTheClockDoesNotWrap) {
  simulated.clock.Set(2147483000.0);
  ads.isBonusActive = true;
  ads.bonusStarted = Epoch::Current();
  EXPECT_EQ(BonusButton::GetCounterText(), "Bonus Active\n30:00");
}

}  // namespace
