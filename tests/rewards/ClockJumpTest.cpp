#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/Constants.h"
#include "core/Epoch.h"
#include "core/GameEvents.h"
#include "core/GameState.h"
#include "platform/services/Notifications.h"
#include "platform/services/Store.h"
#include "rewards/DailyBonus.h"
#include "rewards/IncomeBoost.h"
#include "rewards/OfflineEarnings.h"
#include "services/AdManager.h"
#include "services/IAPManager.h"
#include "support/SavedGameFixture.h"

namespace {

constexpr double kDay = 86400.0;
constexpr double kYear = 365.0 * kDay;
constexpr double kIn2027 = 1'800'000'000.0;
/// 2038-01-19 03:14:08 UTC, the first second that signed 32-bit Unix time cannot hold.
constexpr double kPast32Bit = 2'147'483'648.0;
/// Played between the purchases and the jump: each timed bonus then has 20:00 left.
constexpr double kPlayed = 600.0;
constexpr double kRate = 10.0;  // money per second, so time away pays 2 a second (a fifth of the rate)

enum class When { BetweenRuns, DuringRun };

/// A jump of the clock and what the five timed systems show right after it. The game starts at
/// `start`, claims the daily bonus, buys the income boost and the ad bonus, plays ten minutes, and
/// then the clock is set to `target`: with the game closed (quit, set, start again) or while it
/// runs (set, then one frame).
struct JumpCase {
  const char* name;
  double start;
  When when;
  double target;
  /// Seconds of time away the settlement pays for (2 money each); none: no panel.
  std::optional<std::int64_t> paidSeconds;
  bool dailyBonusOffered;
  const char* boostText;
  const char* adBonusText;
  /// How many reminders are still waiting: the daily bonus's, unless the clock jumped past its
  /// time (it has been delivered). The offline cap's, set at the quit, is dropped by the next
  /// start, as by a return from a pause: the player is back.
  std::size_t remindersPending;
};

std::string Describe(const testing::TestParamInfo<JumpCase>& info) { return info.param.name; }

class ClockJumpTest : public SavedGameFixture, public testing::WithParamInterface<JumpCase> {
 protected:
  void SetUp() override {
    offerDailyBonus = true;
    SavedGameFixture::SetUp();
  }

  /// The game at `start` with every timed system running: the daily bonus just claimed (its
  /// reminder a day ahead), the income boost bought and the ad bonus earned, then ten minutes
  /// played.
  void StartEverything(double start) {
    clock.Set(start);
    Frames(1);
    ASSERT_TRUE(Shown("daily_bonus")) << "a new game offers the bonus";
    ASSERT_TRUE(Press("daily_bonus_claim_button"));
    GameEvents::current->ChangeGems(Constants::INCOME_BOOST_COST - GameState::current->gems);
    ASSERT_TRUE(Press("income_boost_button"));
    AdManager::current->ActivateBonus();
    clock.Advance(kPlayed);
    Frames(1);
    ASSERT_EQ(TextOf("income_boost_status"), "20:00");
    ASSERT_EQ(TextOf("bonus_counter"), "Bonus Active\n20:00");
    GameState::current->moneyPerSec = kRate;
  }

  void Jump(When when, double target) {
    if (when == When::BetweenRuns) {
      scene->Quit();
      clock.Set(target);
      Restart();
    } else {
      clock.Set(target);
    }
    Frames(1);
  }

  /// Whatever the jump, nothing may be negative, and both timed bonuses end within their half
  /// hour of clock time: neither may run on for good.
  void ExpectNothingNegativeAndBonusesEnd() {
    const GameState& state = *GameState::current;
    EXPECT_GE(state.money, 0);
    EXPECT_GE(state.gems, 0);
    EXPECT_GE(state.wentOffline, 0);
    EXPECT_GE(IncomeBoost::current->started, 0);
    EXPECT_GE(AdManager::current->bonusStarted, 0);
    EXPECT_GE(DailyBonus::current->dailyBonusClaimed, 0);
    for (const platform::ScheduledNotification& reminder : simulated.notifications.Pending()) {
      EXPECT_GT(reminder.fireUtc, 0) << reminder.title;
    }

    // The clock runs on for a half hour and a stride more, a frame at every half minute: a stride
    // that crosses the end of 32-bit time reads as a clock set back, whose time is not counted.
    constexpr double kStride = 30.0;
    for (double run = 0.0; run <= Constants::INCOME_BOOST_LIFETIME + kStride; run += kStride) {
      clock.Advance(kStride);
      Frames(1);
    }
    EXPECT_EQ(TextOf("income_boost_status"), "Inactive");
    EXPECT_EQ(IncomeBoost::current->multiplier, 1);
    EXPECT_EQ(TextOf("bonus_counter"), "Bonus Inactive");
    EXPECT_FLOAT_EQ(GameState::current->multipliers.adBonus, 1.0f);
  }
};

TEST_P(ClockJumpTest, EveryTimedSystemFollowsTheRules) {
  const JumpCase& c = GetParam();
  StartEverything(c.start);
  const std::int32_t gemsBefore = GameState::current->gems;
  Jump(c.when, c.target);

  // Offline earnings: the time away, never below nothing and never above the idle cap.
  EXPECT_EQ(OfflineEarnings::current->Pending(), c.paidSeconds.has_value());
  if (c.paidSeconds) {
    EXPECT_EQ(OfflineEarnings::current->earningsOffline, 2 * *c.paidSeconds);
  }

  // The daily bonus: offered only at a start, once more than a day has passed since the claim.
  EXPECT_EQ(Shown("daily_bonus"), c.dailyBonusOffered);
  EXPECT_EQ(GameState::current->gems, gemsBefore) << "nothing is paid before the player collects";

  // The two timed bonuses and the reminders.
  EXPECT_EQ(TextOf("income_boost_status"), c.boostText);
  EXPECT_EQ(TextOf("bonus_counter"), c.adBonusText);
  EXPECT_EQ(simulated.notifications.Pending().size(), c.remindersPending);

  ExpectNothingNegativeAndBonusesEnd();
}

TEST_P(ClockJumpTest, ThePermanentBonusOutlastsEveryJump) {
  const JumpCase& c = GetParam();
  clock.Set(c.start);
  Frames(1);
  // Bought in the store, as the special offer is.
  platform::Product offer;
  offer.id = IAPManager::nonConsumableId;
  IAPManager::current->ProcessPurchase({.purchasedProduct = offer});
  Jump(c.when, c.target);
  clock.Advance(Constants::AD_BONUS_LIFETIME + 1.0);
  Frames(1);

  EXPECT_EQ(TextOf("bonus_counter"), "Permanent 2x Bonus");
  EXPECT_EQ(AdManager::current->bonusStarted, -1);
  EXPECT_TRUE(AdManager::current->isBonusActive);
  EXPECT_FLOAT_EQ(GameState::current->multipliers.adBonus, Constants::AD_BONUS_MULTIPLIER);
}

// The quit is at start + 600 s; the offline cap is 4 hours, so a year away pays 14400 s.
constexpr std::int64_t kCap = Constants::MAX_IDLE_TIME;
constexpr double kNearTheEnd = kPast32Bit - 1800.0;  // the jump is then 1200 s before the end

// clang-format off
const std::vector<JumpCase> kJumps{
    // Set back a day: nothing is paid for the time away, and the bonuses keep the time they had
    // left, whether the game was closed (their starts move back with the clock) or running. A
    // fresh half hour at every set-back would keep them on for good.
    {"BackADayBetweenRuns", kIn2027, When::BetweenRuns, kIn2027 + kPlayed - kDay, std::nullopt, false, "20:00", "Bonus Active\n20:00", 1},
    {"BackADayDuringARun",  kIn2027, When::DuringRun,   kIn2027 + kPlayed - kDay, std::nullopt, false, "20:00", "Bonus Active\n20:00", 1},
    // Forward a year: the time away is paid up to the cap, the daily bonus is due at the start,
    // the bonuses are over and both reminders have fallen due.
    {"ForwardAYearBetweenRuns", kIn2027, When::BetweenRuns, kIn2027 + kPlayed + kYear, kCap,         true,  "Inactive", "Bonus Inactive", 0},
    {"ForwardAYearDuringARun",  kIn2027, When::DuringRun,   kIn2027 + kPlayed + kYear, std::nullopt, false, "Inactive", "Bonus Inactive", 0},
    // To the first second past 32-bit time, from 2027. The game's clock then reads 2001 and counts
    // on (it would otherwise stand still for good): to the game it went back, as for a clock set
    // back, and the reminders, which go by the calendar, have fallen due.
    {"To2038BetweenRuns", kIn2027, When::BetweenRuns, kPast32Bit, std::nullopt, false, "20:00", "Bonus Active\n20:00", 0},
    {"To2038DuringARun",  kIn2027, When::DuringRun,   kPast32Bit, std::nullopt, false, "20:00", "Bonus Active\n20:00", 0},
    // Just before the end, from twenty minutes before it: an ordinary 19-minute jump.
    {"ToJustBefore2038BetweenRuns", kNearTheEnd, When::BetweenRuns, kPast32Bit - 60.0, 1140,         false, "01:00", "Bonus Active\n01:00", 1},
    {"ToJustBefore2038DuringARun",  kNearTheEnd, When::DuringRun,   kPast32Bit - 60.0, std::nullopt, false, "01:00", "Bonus Active\n01:00", 1},
    // Just after it, from twenty minutes before: as the jump from 2027.
    {"ToJustAfter2038BetweenRuns", kNearTheEnd, When::BetweenRuns, kPast32Bit + 60.0, std::nullopt, false, "20:00", "Bonus Active\n20:00", 1},
    {"ToJustAfter2038DuringARun",  kNearTheEnd, When::DuringRun,   kPast32Bit + 60.0, std::nullopt, false, "20:00", "Bonus Active\n20:00", 1},
    // Far in the future, where a headless run may start: the clock reads a later time of its
    // stretch than 2027, so this is a long time away.
    {"ToTheYear9999BetweenRuns", kIn2027, When::BetweenRuns, 253'402'300'000.0, kCap, true, "Inactive", "Bonus Inactive", 0},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Jumps, ClockJumpTest, testing::ValuesIn(kJumps), Describe);

/// The daily bonus over several starts after a claim at 2027, the clock set anew before each:
/// whether each start offers the bonus (a start that offers it claims it).
struct ClaimCase {
  const char* name;
  std::vector<std::pair<double, bool>> starts;  ///< the clock at the start, and whether it offers
};

void PrintTo(const ClaimCase& each, std::ostream* out) { *out << each.name; }

class DailyBonusClockTest : public SavedGameFixture, public testing::WithParamInterface<ClaimCase> {
 protected:
  void SetUp() override {
    offerDailyBonus = true;
    SavedGameFixture::SetUp();
  }
};

TEST_P(DailyBonusClockTest, ADayPaysOneBonusWhereverTheClockWasSet) {
  clock.Set(kIn2027);
  Frames(1);
  ASSERT_TRUE(Press("daily_bonus_claim_button"));
  for (const auto& [at, offered] : GetParam().starts) {
    SCOPED_TRACE(at - kIn2027);
    scene->Quit();
    clock.Set(at);
    Restart();
    Frames(1);
    ASSERT_EQ(Shown("daily_bonus"), offered);
    if (offered) {
      ASSERT_TRUE(Press("daily_bonus_claim_button"));
    }
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Claims, DailyBonusClockTest, testing::Values(
    // The bonus is a day away on a clock set back, however far.
    ClaimCase{"ADayOnAClockSetBack", {{kIn2027 - 2 * kDay, false}, {kIn2027 - kDay + 60, true}}},
    // Put forward again, the clock finds the day's claim where it was: no second bonus for it.
    ClaimCase{"SetBackThenForwardAgain", {{kIn2027 - 2 * kDay, false}, {kIn2027 + 60, false}, {kIn2027 + kDay + 60, true}}},
    // Set forward by mistake and claimed there, the clock put right still pays a bonus a day.
    ClaimCase{"ClaimedOnAClockAYearAhead", {{kIn2027 + kYear, true}, {kIn2027 + 60, false}, {kIn2027 + kDay + 120, true}}}),
    [](const testing::TestParamInfo<ClaimCase>& each) { return std::string(each.param.name); });
// clang-format on

}  // namespace
