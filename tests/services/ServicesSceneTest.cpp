#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/Services.h"
#include "support/GameFixture.h"

namespace {

/// The services as the whole game starts them, on the simulated platform's services.
class ServicesSceneTest : public GameFixture {};

TEST_F(ServicesSceneTest, TheGameStartsTheServicesOnceAndSchedulesThroughCurrent) {
  ASSERT_NE(Services::current, nullptr);
  Frames(5);
  EXPECT_EQ(simulated.analytics.events, std::vector<std::string>{"app_open"});
  EXPECT_EQ(simulated.social.activations, 1);

  Services::current->ScheduleNotificationAndroid("Maxmimum idle time reached", "Claim your offline earnings NOW!", 4, 0,
                                                 0);
  ASSERT_EQ(simulated.notifications.Pending().size(), 1u);
  EXPECT_EQ(simulated.notifications.Pending()[0].fireUtc,
            static_cast<std::int64_t>(SimulatedPlatform::kStartTime) + 4 * 3600);

  // A new game on the same platform: one push subscription, not two.
  Services::current->ClearScheduledNotifications("Maxmimum idle time reached");
  NewGame();
  EXPECT_EQ(simulated.push.Subscribers(), 1u);
}

}  // namespace
