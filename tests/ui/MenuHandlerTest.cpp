/*
 * Builds a menu by hand from bare hidden objects and checks what each call opens, closes, lights
 * and clicks. Silent audio counts the clicks and a recording link opener keeps the addresses, so
 * nothing leaves the test. Open() boils the menu's whole state down to one string, which the table
 * tests compare before and after a call. Keys are tested both by calling MenuKeys::Handle directly
 * and through the scene's keyboard. The `current` pointers of the menu and the ad manager outlive
 * a single test, so tests that disturb them set them right at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/AudioSource.h"
#include "platform/Scene.h"
#include "platform/UrlOpener.h"
#include "platform/Widgets.h"
#include "services/AdManager.h"
#include "ui/MenuHandler.h"
#include "ui/MenuKeys.h"
#include "ui/SoundManager.h"
#include "ui/SpriteButton.h"

namespace {

/// A menu with all four bar panels, all the modals and the overlay, and a sound manager whose
/// click is counted.
class MenuHandlerTest : public ::testing::Test {
 protected:
  // The platform holds the addresses of the audio and the link opener, and the scene uses the
  // platform. Members are destroyed in reverse order, so this order keeps each alive for as long
  // as it is used.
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
    menu->shop = Hidden("shop");
    menu->perks = Hidden("perks");
    menu->settings = Hidden("settings");
    menu->watchAd = Hidden("watch_ad");
    menu->unlockBall = Hidden("unlock_ball");
    menu->prestigeModal = Hidden("prestige_modal");
    menu->removeBall = Hidden("remove_ball");
    menu->ballsButton = &BarButton("balls_button");
    menu->boostsButton = &BarButton("boosts_button");
    menu->prestigeButton = &BarButton("prestige_button");
    menu->levelsButton = &BarButton("levels_button");
    menu->feedbackAddress = "feedback@example.org";
    menu->socialPageUrl = "https://social.example/maker";
    menu->discordInviteUrl = "https://discord.example/invite/abc";
    scene.EndLoad();
    scene.RunFrame(platform::Time::kFixedStep);
  }

  platform::GameObject* Hidden(const char* name) {
    // The scene owns the object; the menu and the tests only hold the pointer.
    platform::GameObject& object = scene.CreateObject(name);
    object.SetActive(false);
    return &object;
  }
  SpriteButton& BarButton(const char* name) {
    platform::GameObject& object = scene.CreateObject(name);
    // The button shows its state by changing the picture of the Image on the same object, which
    // Picture() reads back. Open() recognises a lit button by the "_active" ending given here.
    object.AddComponent<platform::Image>();
    SpriteButton& button = object.AddComponent<SpriteButton>();
    button.normal = std::string(name) + "_normal";
    button.active = std::string(name) + "_active";
    return button;
  }
  static std::string Picture(const SpriteButton* button) {
    return button->Owner().GetComponent<platform::Image>()->picture;
  }

  std::vector<platform::GameObject*> Modals() const {
    // This order is also the order of the names in Open(), so moving an entry changes the strings
    // the tests expect.
    return {menu->shop,       menu->perks,         menu->settings,  menu->watchAd,
            menu->unlockBall, menu->prestigeModal, menu->removeBall};
  }
  std::vector<platform::GameObject*> Panels() const {
    return {menu->ballsPanel, menu->boostsPanel, menu->prestigePanel, menu->levelsPanel};
  }
  std::vector<SpriteButton*> Buttons() const {
    return {menu->ballsButton, menu->boostsButton, menu->prestigeButton, menu->levelsButton};
  }
  /// The names of the panels, modals and overlay that show, and of the buttons that are lit.
  std::string Open() const {
    // Every name is followed by a space, the last one too, so the expected strings end in a space:
    // an open balls panel reads "balls overlay lit:balls_button ". With nothing open the result is
    // empty.
    std::string open;
    for (platform::GameObject* object : Panels()) {
      if (object->ActiveSelf()) open += object->name + " ";
    }
    for (platform::GameObject* object : Modals()) {
      if (object->ActiveSelf()) open += object->name + " ";
    }
    if (menu->dismissOverlay->ActiveSelf()) open += "overlay ";
    for (SpriteButton* button : Buttons()) {
      if (Picture(button).ends_with("_active")) open += "lit:" + button->Owner().name + " ";
    }
    return open;
  }
  void ShowEveryModal() {
    // The modals are switched on directly, because the menu's own openers may close others and
    // could not bring them all up together.
    for (platform::GameObject* modal : Modals()) modal->SetActive(true);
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
  // A name that matches no panel still has effects: the modal closes, the lit bar button goes back
  // to its normal picture and a click sounds. With the click for "balls" that makes the 2 expected
  // below. The open panel and its overlay stay.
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
  // The overlay is up again although the levels panel has closed, since the settings need it as
  // well.
  EXPECT_TRUE(menu->dismissOverlay->ActiveSelf());
  menu->DismissAll();
  EXPECT_FALSE(menu->settings->ActiveSelf());
  EXPECT_FALSE(menu->dismissOverlay->ActiveSelf());
}

TEST_F(MenuHandlerTest, TheWatchAdOfferStaysShutWhileABonusRuns) {
  AdManager& ads = scene.CreateObject("ads").AddComponent<AdManager>();
  // OpenWatchAd finds the bonus state through this pointer. It is cleared at the end so that a
  // later test does not follow it to an ad manager destroyed with this scene.
  AdManager::current = &ads;
  // The second pair has the flag off and only a start value that is not zero, which is enough to
  // keep the offer shut. The offer opens when the flag is off and the start is 0.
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
  // Letters, digits and - _ . ! * ' ( ) pass unchanged, and everything else in the table becomes %
  // and two upper-case hex digits per UTF-8 byte, so é, which is two bytes, gives %C3%A9. A space
  // becomes %20 and never +, a real + becomes %2B, and the tilde is encoded too.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"Pelloquay Feedback", "Pelloquay%20Feedback"},
               {"a+b", "a%2Bb"},
               {"é & ü", "%C3%A9%20%26%20%C3%BC"},
               {"safe-_.!*'()", "safe-_.!*'()"},
               {"", ""},
               {"100% ~ok~", "100%25%20%7Eok%7E"},
               {"two  spaces\nand a line", "two%20%20spaces%0Aand%20a%20line"},
               {"a@b.c?x=1&y=2", "a%40b.c%3Fx%3D1%26y%3D2"}};
  for (const auto& c : cases) EXPECT_EQ(MenuHandler::MyEscapeURL(c.in), c.out) << c.in;
}

TEST_F(MenuHandlerTest, FeedbackOpensAMailLinkWithTheEscapedSubject) {
  menu->FeedBackEmail();
  ASSERT_EQ(links.opened.size(), 1u);
  // Only the subject is escaped. The address keeps its @, which escaping would have turned into
  // %40.
  EXPECT_EQ(links.opened[0], "mailto:feedback@example.org?subject=Pelloquay%20Feedback");
}

TEST_F(MenuHandlerTest, EachBarNameClosesEveryModalAndOpensOnlyItsPanel) {
  const struct {
    const char* name;
    const char* open;
  } cases[] = {{"balls", "balls overlay lit:balls_button "},
               {"boosts", "boosts overlay lit:boosts_button "},
               {"prestige", "prestige overlay lit:prestige_button "},
               {"levels", "levels overlay lit:levels_button "}};
  for (const auto& c : cases) {
    // Another panel open and lit, every modal up: the picked panel replaces it all.
    menu->TogglePanel(c.name == std::string("balls") ? "levels" : "balls");
    // The other panel is never the one under test, since toggling a panel that is already open
    // would close it. The modals come up after it because TogglePanel would close them.
    ShowEveryModal();
    menu->TogglePanel(c.name);
    EXPECT_EQ(Open(), c.open) << c.name;
    menu->DismissAll();
  }
}

TEST_F(MenuHandlerTest, DismissAllClosesEveryPanelModalAndTheOverlayWithoutAClick) {
  menu->TogglePanel("prestige");
  ShowEveryModal();
  // Opening the panel has already clicked, so the count is taken here and only DismissAll is
  // measured.
  const int clicks = audio.playCount;
  menu->DismissAll();
  EXPECT_EQ(Open(), "");
  EXPECT_EQ(audio.playCount, clicks);
}

TEST_F(MenuHandlerTest, TheLayeredModalsOpenOverAPanelAndCloseOnlyThemselves) {
  menu->TogglePanel("balls");
  menu->OpenUnlockBall();
  menu->OpenRemoveBall();
  EXPECT_EQ(Open(), "balls unlock_ball remove_ball overlay lit:balls_button ");
  // Each dismiss closes just its own modal. The overlay has to stay, because the balls panel
  // beneath still uses it.
  menu->DismissRemoveBall();
  menu->DismissUnlockBall();
  EXPECT_EQ(Open(), "balls overlay lit:balls_button ");
}

// Esc: what shows before, and what is left after.
TEST_F(MenuHandlerTest, EscapeClosesTheTopmostModalElseTheOpenPanel) {
  struct Case {
    const char* what;
    // A plain function pointer is enough, as the lambdas below capture nothing and get the menu as
    // an argument.
    void (*open)(MenuHandler&);
    const char* left;
    // Whether Esc itself makes the click sound: closing a panel does, closing a modal does not.
    bool clicks;
  };
  const Case cases[] = {
      {"unlock-ball over the balls panel",
       [](MenuHandler& m) {
         m.TogglePanel("balls");
         m.OpenUnlockBall();
       },
       "balls overlay lit:balls_button ", false},
      {"remove-ball over the balls panel",
       [](MenuHandler& m) {
         m.TogglePanel("balls");
         m.OpenRemoveBall();
       },
       "balls overlay lit:balls_button ", false},
      {"prestige modal over its panel",
       [](MenuHandler& m) {
         m.TogglePanel("prestige");
         m.OpenPrestige();
       },
       "prestige overlay lit:prestige_button ", false},
      {"prestige modal over nothing", [](MenuHandler& m) { m.OpenPrestige(); }, "", false},
      {"settings", [](MenuHandler& m) { m.OpenSettings(); }, "", false},
      {"shop", [](MenuHandler& m) { m.OpenShop(); }, "", false},
      {"perks", [](MenuHandler& m) { m.OpenPerks(); }, "", false},
      {"watch-ad", [](MenuHandler& m) { m.OpenWatchAd(); }, "", false},
      {"only the boosts panel", [](MenuHandler& m) { m.TogglePanel("boosts"); }, "", true},
  };
  for (const Case& c : cases) {
    c.open(*menu);
    // Counted after the case has been set up, since toggling a panel open clicks as well.
    const int clicks = audio.playCount;
    EXPECT_TRUE(MenuKeys::Handle(*menu, platform::Key::Escape)) << c.what;
    EXPECT_EQ(Open(), c.left) << c.what;
    EXPECT_EQ(audio.playCount - clicks, c.clicks ? 1 : 0) << c.what << ": a panel closes as its button would";
    // Some cases leave their panel open on purpose, so the menu is cleared before the next one.
    menu->DismissAll();
  }
}

TEST_F(MenuHandlerTest, EscapeWithNothingOpenDoesNothing) {
  // False tells the caller that the key was not used and may go on to others.
  EXPECT_FALSE(MenuKeys::Handle(*menu, platform::Key::Escape));
  EXPECT_EQ(Open(), "");
  EXPECT_EQ(audio.playCount, 0);
}

TEST_F(MenuHandlerTest, TheDigitsToggleTheBarsPanelsInTheBarsOrder) {
  const struct {
    platform::Key key;
    const char* open;
  } cases[] = {{platform::Key::Digit1, "balls overlay lit:balls_button "},
               {platform::Key::Digit2, "boosts overlay lit:boosts_button "},
               {platform::Key::Digit3, "prestige overlay lit:prestige_button "},
               {platform::Key::Digit4, "levels overlay lit:levels_button "}};
  for (const auto& c : cases) {
    // Over an open modal and another panel, as the bar buttons stay usable over them.
    menu->TogglePanel("balls");
    menu->OpenSettings();
    // OpenSettings has closed the balls panel again, so Digit1 opens it afresh here instead of
    // toggling it shut. The second press then finds the panel open and closes it.
    EXPECT_TRUE(MenuKeys::Handle(*menu, c.key));
    EXPECT_EQ(Open(), c.open);
    EXPECT_TRUE(MenuKeys::Handle(*menu, c.key));
    EXPECT_EQ(Open(), "") << "the same key again closes it";
  }
}

TEST_F(MenuHandlerTest, TheCommunityLinksOpenTheConfiguredAddresses) {
  menu->OpenSocialPage();
  menu->OpenDiscord();
  EXPECT_EQ(links.opened,
            (std::vector<std::string>{"https://social.example/maker", "https://discord.example/invite/abc"}));
}

TEST_F(MenuHandlerTest, WithoutALinkOpenerALinkOnlyWarns) {
  // This platform has audio but no link opener, so FeedBackEmail has nothing to hand its link to.
  // The call must simply return.
  platform::Platform bare{.audio = &audio};
  platform::Scene other{bare};
  MenuHandler& lone = other.CreateObject("menu").AddComponent<MenuHandler>();
  lone.feedbackAddress = "feedback@example.org";
  lone.FeedBackEmail();
  EXPECT_TRUE(links.opened.empty());
  // The second menu is destroyed with its own scene when this test ends, so `current` is pointed
  // back at the fixture's menu first.
  MenuHandler::current = menu;
}

TEST_F(MenuHandlerTest, TheKeysReachTheMenuOnlyWhileTheirObjectIsLive) {
  platform::GameObject& holder = scene.CreateObject("keys");
  holder.AddComponent<MenuKeys>();
  // A frame runs before the first press, so that the new component has been started and is
  // listening.
  scene.RunFrame(platform::Time::kFixedStep);
  EXPECT_TRUE(scene.keyboard().Press(platform::Key::Digit2));
  EXPECT_TRUE(menu->boostsPanel->ActiveSelf());

  holder.SetActive(false);
  EXPECT_FALSE(scene.keyboard().Press(platform::Key::Escape));
  EXPECT_TRUE(menu->boostsPanel->ActiveSelf()) << "an inactive listener ignores the key";

  // The holder is made active again so that the deaf keyboard afterwards is owed to the removal
  // and not to the object being inactive. The count is read after one more frame, by which time
  // the listener must have been taken off the list.
  holder.SetActive(true);
  scene.Destroy(holder);
  scene.RunFrame(platform::Time::kFixedStep);
  EXPECT_EQ(scene.keyboard().ListenerCount(), 0u);
  EXPECT_FALSE(scene.keyboard().Press(platform::Key::Escape));
}

}  // namespace
