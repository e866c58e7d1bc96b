#include <gtest/gtest.h>

#include "platform/Audio.h"
#include "platform/AudioSource.h"
#include "platform/Scene.h"
#include "platform/UrlOpener.h"
#include "platform/Widgets.h"
#include "services/AdManager.h"
#include "ui/MenuHandler.h"
#include "ui/SoundManager.h"
#include "ui/SpriteButton.h"

namespace {

/// A menu with all four bar panels, three of the modals and the overlay, and a sound manager
/// whose click is counted.
class MenuHandlerTest : public ::testing::Test {
 protected:
  platform::SilentAudio audio;
  platform::LoggingUrlOpener links;
  platform::Platform platform{.audio = &audio, .urlOpener = &links};
  platform::Scene scene{platform};
  MenuHandler* menu = nullptr;
  platform::AudioSource* click = nullptr;

  void SetUp() override {
    scene.BeginLoad();
    platform::GameObject& sounds = scene.CreateObject("sounds");
    click = &sounds.AddComponent<platform::AudioSource>();
    click->clip = "sounds/click";
    SoundManager& soundManager = sounds.AddComponent<SoundManager>();
    soundManager.clickSound = click;

    menu = &scene.CreateObject("menu").AddComponent<MenuHandler>();
    menu->ballsPanel = Hidden("balls");
    menu->boostsPanel = Hidden("boosts");
    menu->prestigePanel = Hidden("prestige");
    menu->levelsPanel = Hidden("levels");
    menu->dismissOverlay = Hidden("overlay");
    menu->settings = Hidden("settings");
    menu->watchAd = Hidden("watch_ad");
    menu->unlockBall = Hidden("unlock_ball");
    menu->ballsButton = &BarButton("balls_button");
    menu->boostsButton = &BarButton("boosts_button");
    menu->prestigeButton = &BarButton("prestige_button");
    menu->levelsButton = &BarButton("levels_button");
    menu->feedbackAddress = "feedback@example.org";
    scene.EndLoad();
    scene.RunFrame(platform::Time::kFixedStep);
  }

  platform::GameObject* Hidden(const char* name) {
    platform::GameObject& object = scene.CreateObject(name);
    object.SetActive(false);
    return &object;
  }
  SpriteButton& BarButton(const char* name) {
    platform::GameObject& object = scene.CreateObject(name);
    object.AddComponent<platform::Image>();
    SpriteButton& button = object.AddComponent<SpriteButton>();
    button.normal = std::string(name) + "_normal";
    button.active = std::string(name) + "_active";
    return button;
  }
  static std::string Picture(const SpriteButton* button) {
    return button->Owner().GetComponent<platform::Image>()->picture;
  }
};

TEST_F(MenuHandlerTest, ToggleTwiceOpensThenClosesWithTheOverlayAndTheSprite) {
  menu->TogglePanel("balls");
  EXPECT_TRUE(menu->ballsPanel->ActiveSelf());
  EXPECT_TRUE(menu->dismissOverlay->ActiveSelf());
  EXPECT_EQ(Picture(menu->ballsButton), "balls_button_active");

  menu->TogglePanel("balls");
  EXPECT_FALSE(menu->ballsPanel->ActiveSelf());
  EXPECT_FALSE(menu->dismissOverlay->ActiveSelf());
  EXPECT_EQ(Picture(menu->ballsButton), "balls_button_normal");
  EXPECT_EQ(audio.playCount, 2) << "every toggle clicks";
}

TEST_F(MenuHandlerTest, OpeningAnotherPanelClosesTheFirst) {
  menu->TogglePanel("balls");
  menu->TogglePanel("boosts");
  EXPECT_FALSE(menu->ballsPanel->ActiveSelf());
  EXPECT_TRUE(menu->boostsPanel->ActiveSelf());
  EXPECT_EQ(Picture(menu->ballsButton), "balls_button_normal");
  EXPECT_EQ(Picture(menu->boostsButton), "boosts_button_active");
}

TEST_F(MenuHandlerTest, AnUnknownNameClosesModalsButLeavesThePanels) {
  menu->TogglePanel("balls");
  menu->unlockBall->SetActive(true);
  menu->TogglePanel("shop-of-wonders");
  EXPECT_FALSE(menu->unlockBall->ActiveSelf());
  EXPECT_TRUE(menu->ballsPanel->ActiveSelf());
  EXPECT_TRUE(menu->dismissOverlay->ActiveSelf());
  EXPECT_EQ(Picture(menu->ballsButton), "balls_button_normal");
  EXPECT_EQ(audio.playCount, 2);
}

TEST_F(MenuHandlerTest, AModalOpenerClosesEverythingFirst) {
  menu->TogglePanel("levels");
  menu->OpenSettings();
  EXPECT_FALSE(menu->levelsPanel->ActiveSelf());
  EXPECT_TRUE(menu->settings->ActiveSelf());
  EXPECT_TRUE(menu->dismissOverlay->ActiveSelf());
  menu->DismissAll();
  EXPECT_FALSE(menu->settings->ActiveSelf());
  EXPECT_FALSE(menu->dismissOverlay->ActiveSelf());
}

TEST_F(MenuHandlerTest, TheWatchAdOfferStaysShutWhileABonusRuns) {
  AdManager& ads = scene.CreateObject("ads").AddComponent<AdManager>();
  AdManager::current = &ads;
  for (auto [active, started] : {std::pair{true, 1000}, std::pair{false, -1}}) {
    ads.isBonusActive = active;
    ads.bonusStarted = started;
    menu->OpenWatchAd();
    EXPECT_FALSE(menu->watchAd->ActiveSelf()) << "active " << active << ", started " << started;
  }
  ads.isBonusActive = false;
  ads.bonusStarted = 0;
  menu->OpenWatchAd();
  EXPECT_TRUE(menu->watchAd->ActiveSelf());
  AdManager::current = nullptr;
}

TEST(MenuHandlerEscape, FormEncodesAndWritesSpacesAsPercentTwenty) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"Pelloquay Feedback", "Pelloquay%20Feedback"},
               {"a+b", "a%2Bb"},
               {"é & ü", "%C3%A9%20%26%20%C3%BC"},
               {"safe-_.!*'()", "safe-_.!*'()"}};
  for (const auto& c : cases) EXPECT_EQ(MenuHandler::MyEscapeURL(c.in), c.out) << c.in;
}

TEST_F(MenuHandlerTest, FeedbackOpensAMailLinkWithTheEscapedSubject) {
  menu->FeedBackEmail();
  ASSERT_EQ(links.opened.size(), 1u);
  EXPECT_EQ(links.opened[0], "mailto:feedback@example.org?subject=Pelloquay%20Feedback");
}

}  // namespace
