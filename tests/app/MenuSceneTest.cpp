#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Epoch.h"
#include "core/GameEvents.h"
#include "core/GameState.h"
#include "platform/Keyboard.h"
#include "rewards/DailyBonus.h"
#include "rewards/OfflineEarnings.h"
#include "services/AdManager.h"
#include "support/GameFixture.h"

namespace {

using platform::Key;

/// The whole game driven from the keyboard, as the window feeds it, and the menus' own screens.
class MenuSceneTest : public GameFixture {
 protected:
  bool PressKey(platform::Key key) { return scene->keyboard().Press(key); }
  /// Which of the bar's panels show, in the bar's order.
  std::string PanelsShown() {
    std::string shown;
    for (const char* panel : {"balls_panel", "boosts_panel", "prestige_panel", "levels_panel"}) {
      if (Shown(panel)) shown += std::string(panel) + " ";
    }
    return shown;
  }
  /// Away for an hour at 10 a second: the panel offers a fifth of it, 7200.
  void ReturnAfterAnHour() {
    GameState::current->moneyPerSec = 10.0;
    scene->Pause(true);
    clock.Set(clock.UtcSeconds() + 3600);
    scene->Pause(false);
    Frames(1);
  }
};

TEST_F(MenuSceneTest, TheNumberKeysToggleTheBarsPanelsAsTheirButtonsDo) {
  const struct {
    platform::Key key;
    const char* panel;
  } cases[] = {{Key::Digit1, "balls_panel "},
               {Key::Digit2, "boosts_panel "},
               {Key::Digit3, "prestige_panel "},
               {Key::Digit4, "levels_panel "}};
  for (const auto& c : cases) {
    EXPECT_TRUE(PressKey(c.key));
    EXPECT_EQ(PanelsShown(), c.panel);
    EXPECT_TRUE(Shown("dismiss_overlay"));
  }
  // The open panel's own key closes it.
  EXPECT_TRUE(PressKey(Key::Digit4));
  EXPECT_EQ(PanelsShown(), "");
  EXPECT_FALSE(Shown("dismiss_overlay"));
}

TEST_F(MenuSceneTest, EscapeClosesTheUnlockModalThenTheBallShopUnderIt) {
  ASSERT_TRUE(PressKey(Key::Digit1));
  GameEvents::current->ChangeMoney(150, false);
  ASSERT_TRUE(PressUnder("unlock_row", "unlock_button"));
  ASSERT_TRUE(Shown("unlock_ball"));

  EXPECT_TRUE(PressKey(Key::Escape));
  EXPECT_FALSE(Shown("unlock_ball"));
  EXPECT_EQ(PanelsShown(), "balls_panel ");
  EXPECT_EQ(GameState::current->money, 150) << "closing the offer buys nothing";

  EXPECT_TRUE(PressKey(Key::Escape));
  EXPECT_EQ(PanelsShown(), "");
  EXPECT_FALSE(Shown("dismiss_overlay"));

  EXPECT_FALSE(PressKey(Key::Escape)) << "nothing left to close";
  EXPECT_FALSE(Shown("dismiss_overlay"));
}

TEST_F(MenuSceneTest, EscapeClosesAModalOpenedFromTheHeader) {
  for (const char* button : {"settings_button", "shop_button", "perks_button"}) {
    ASSERT_TRUE(Press(button)) << button;
    EXPECT_TRUE(Shown("dismiss_overlay")) << button;
    EXPECT_TRUE(PressKey(Key::Escape)) << button;
    EXPECT_FALSE(Shown("dismiss_overlay")) << button;
    for (const char* modal : {"settings", "shop", "perks"}) EXPECT_FALSE(Shown(modal)) << button;
  }
}

TEST_F(MenuSceneTest, TheSettingsListTheKeysAndOpenTheThreeLinks) {
  ASSERT_TRUE(Press("settings_button"));
  std::vector<std::string> lines;
  for (const platform::GameObject* line : Object("settings").Children()) {
    if (line->name != "key_line") continue;
    std::string text;
    for (const platform::GameObject* part : line->Children()) {
      text += part->GetComponent<platform::Text>()->text + (part->name == "key" ? ": " : "");
    }
    lines.push_back(text);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"Esc: Close the top window", "1: Balls", "2: Boosts", "3: Prestige",
                                             "4: Levels"}));

  for (const char* link : {"feedback", "social", "community"}) ASSERT_TRUE(PressUnder("settings", link)) << link;
  EXPECT_EQ(links.opened,
            (std::vector<std::string>{"mailto:feedback@pelloquay.example?subject=Pelloquay%20Feedback",
                                      "https://social.example/pelloquay", "https://discord.example/invite/pelloquay"}));
  EXPECT_TRUE(Shown("settings")) << "the links leave the settings open";
}

TEST_F(MenuSceneTest, TheGemCountOpensTheStoreWhoseBuyButtonsWaitForTheStore) {
  ASSERT_TRUE(PressAt(CentreOf(Object("gems"))));
  ASSERT_TRUE(Shown("shop"));
  EXPECT_TRUE(Shown("dismiss_overlay"));

  // Before the store answers: no price, and a press on a pack takes the tap and buys nothing.
  for (const char* button : {"special_offer_button", "buy_pq_100_gems", "buy_pq_2500_gems", "restore_button"}) {
    platform::GameObject& widget = Under("shop", button);
    EXPECT_FALSE(widget.GetComponent<platform::Button>()->interactable) << button;
    EXPECT_TRUE(Press(widget)) << button;
  }
  EXPECT_EQ(Under("buy_pq_100_gems", "caption").GetComponent<platform::Text>()->text, "...");
  EXPECT_EQ(GameState::current->gems, 0);
  EXPECT_TRUE(Shown("shop"));

  ASSERT_TRUE(PressUnder("shop", "close"));
  EXPECT_FALSE(Shown("shop"));
  EXPECT_FALSE(Shown("dismiss_overlay"));
}

TEST_F(MenuSceneTest, ABarButtonOverAnOpenModalOpensItsPanelInstead) {
  ASSERT_TRUE(Press("shop_button"));
  ASSERT_TRUE(Press("boosts_button"));
  EXPECT_FALSE(Shown("shop"));
  EXPECT_EQ(PanelsShown(), "boosts_panel ");
  EXPECT_TRUE(Shown("dismiss_overlay"));
}

// The windows that open on their own answer Esc as their one button does, the top one first:
// the offline earnings (over the daily bonus) are collected as they stand, the bonus claimed.
TEST_F(MenuSceneTest, EscapeCollectsTheOfflineEarningsThenClaimsTheDailyBonusUnderThem) {
  offerDailyBonus = true;
  NewGame();
  ASSERT_TRUE(Shown("daily_bonus"));
  ReturnAfterAnHour();
  ASSERT_TRUE(Shown("offline_panel"));
  const int offlineGems = OfflineEarnings::current->gemsOffline;

  EXPECT_TRUE(PressKey(Key::Digit1)) << "taken";
  EXPECT_EQ(PanelsShown(), "") << "no panel opens under the windows' shades";

  EXPECT_TRUE(PressKey(Key::Escape));
  EXPECT_FALSE(Shown("offline_panel"));
  EXPECT_EQ(GameState::current->money, 7200) << "collected once, as Collect pays";
  EXPECT_TRUE(Shown("daily_bonus")) << "one window a press";
  EXPECT_EQ(GameState::current->gems, offlineGems);

  EXPECT_TRUE(PressKey(Key::Escape));
  EXPECT_FALSE(Shown("daily_bonus"));
  EXPECT_EQ(GameState::current->gems, offlineGems + 10);
  EXPECT_EQ(DailyBonus::current->dailyBonusClaimed, Epoch::Current());

  EXPECT_FALSE(PressKey(Key::Escape)) << "nothing left to close";
  EXPECT_EQ(GameState::current->money, 7200);
}

TEST_F(MenuSceneTest, EscapeCollectsOfflineEarningsAnAdHasDoubled) {
  ReturnAfterAnHour();
  OfflineEarnings::current->DoubledUp();  // as the ad manager hands the reward over
  EXPECT_TRUE(PressKey(Key::Escape));
  EXPECT_FALSE(Shown("offline_panel"));
  EXPECT_EQ(GameState::current->money, 14400);
}

// Esc is no way to skip a video: the reward would be lost to a key pressed out of habit. The key
// is taken, so nothing under the video closes either.
TEST_F(MenuSceneTest, EscapeLeavesAnAdPlayingAndTheWindowUnderIt) {
  Seconds(2.0);  // the fake service has set up and loaded its first ad
  ASSERT_TRUE(Press("bonus_button"));
  ASSERT_TRUE(Press("watch_ad_watch"));
  Frames(2);
  ASSERT_TRUE(AdManager::current->IsShowingAd());

  for (const Key key : {Key::Escape, Key::Digit2}) EXPECT_TRUE(PressKey(key));
  EXPECT_TRUE(AdManager::current->IsShowingAd());
  EXPECT_TRUE(Shown("watch_ad"));
  EXPECT_EQ(PanelsShown(), "");

  Seconds(6.0);  // the video plays out
  EXPECT_FALSE(AdManager::current->IsShowingAd());
  EXPECT_TRUE(AdManager::current->isBonusActive) << "the reward was not forfeited";
  EXPECT_FALSE(Shown("watch_ad")) << "the granted bonus closes the menus";
}

}  // namespace
