#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/services/Notifications.h"
#include "rewards/DailyBonus.h"
#include "rewards/RewardsFixture.h"
#include "ui/MenuHandler.h"

namespace {

class DailyBonusTest : public RewardsFixture {
 protected:
  DailyBonus& Bonus() { return *DailyBonus::current; }
  /// The start-up check as a save with this claim time would have it run.
  bool DueWith(std::int32_t claimed) {
    Bonus().modal->SetActive(false);
    Bonus().dailyBonusClaimed = claimed;
    Bonus().Check();
    return Shown("daily_bonus");
  }
};

TEST_F(DailyBonusTest, AFirstStartOffersTheBonusAboveEverythingAndTheClaimPaysOnce) {
  offerDailyBonus = true;
  NewGame();
  ASSERT_TRUE(Shown("daily_bonus"));
  EXPECT_EQ(TextOf("daily_bonus_gems"), "10");

  // Until it is claimed, the modal keeps taps off the panels beneath it.
  EXPECT_TRUE(Press("boosts_button"));
  EXPECT_FALSE(Shown("boosts_panel"));

  JumpSeconds(40);
  ASSERT_TRUE(Press("daily_bonus_claim_button"));
  EXPECT_FALSE(Shown("daily_bonus"));
  EXPECT_EQ(State().gems, 10);
  EXPECT_EQ(TextOf("gems"), "10");
  EXPECT_EQ(Bonus().dailyBonusClaimed, Now());

  // A second claim, by a call that does not come through the modal, pays nothing.
  Bonus().Claim();
  EXPECT_EQ(State().gems, 10);
  EXPECT_TRUE(Press("boosts_button"));
  EXPECT_TRUE(Shown("boosts_panel"));
}

TEST_F(DailyBonusTest, StaysAboveWhatIsOpenUntilClaimed) {
  ASSERT_TRUE(Press("settings_button"));
  ASSERT_TRUE(DueWith(0));

  // Closing everything (a bomb, an ad bonus) leaves the unclaimed bonus up; its claim button takes
  // the tap over the settings and the dismiss overlay.
  MenuHandler::current->DismissAll();
  EXPECT_TRUE(Shown("daily_bonus"));
  ASSERT_TRUE(Press("settings_button"));
  EXPECT_FALSE(Shown("settings")) << "the modal keeps the tap";
  ASSERT_TRUE(Press("daily_bonus_claim_button"));
  EXPECT_EQ(State().gems, 10);
}

TEST_F(DailyBonusTest, IsDueOnlyMoreThanADayAfterTheLastClaim) {
  struct Case {
    const char* what;
    std::int64_t secondsSinceClaim;
    bool due;
  };
  const std::vector<Case> cases = {
      {"claimed a minute ago", 60, false},
      {"exactly a day ago", 86400, false},
      {"a day and a second ago", 86401, true},
      {"a year ago", 365LL * 86400, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DueWith(static_cast<std::int32_t>(Now() - c.secondsSinceClaim)), c.due);
  }
  EXPECT_TRUE(DueWith(0)) << "never claimed";
}

TEST_F(DailyBonusTest, AClaimInTheFutureCountsAsNowAndDoesNotLockTheBonus) {
  // The clock was set back a month after the last claim.
  const std::int32_t now = Now();
  EXPECT_FALSE(DueWith(now + 30 * 86400));
  EXPECT_EQ(Bonus().dailyBonusClaimed, now);

  JumpSeconds(86401);
  Bonus().Check();
  EXPECT_TRUE(Shown("daily_bonus"));
}

TEST_F(DailyBonusTest, IsCheckedOnlyAtStartUp) {
  ASSERT_FALSE(Shown("daily_bonus"));
  JumpSeconds(2 * 86400);
  Seconds(1.0);
  EXPECT_FALSE(Shown("daily_bonus")) << "a game left running shows it at its next start";
}

TEST_F(DailyBonusTest, TheClaimSchedulesTheReminderADayLater) {
  const DailyBonus::Delay delay = DailyBonus::ReminderDelay();
  EXPECT_EQ(delay.hours, 24);
  EXPECT_EQ(delay.minutes, 0);
  EXPECT_EQ(delay.seconds, 0);

  offerDailyBonus = true;
  NewGame();
  ASSERT_TRUE(Press("daily_bonus_claim_button"));
  const std::vector<platform::ScheduledNotification> pending = simulated.notifications.Pending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].title, "Your daily bonus is ready");
  EXPECT_EQ(pending[0].text, "Claim it NOW!");
  EXPECT_EQ(pending[0].fireUtc, static_cast<std::int64_t>(Now()) + 86400);
}

}  // namespace
