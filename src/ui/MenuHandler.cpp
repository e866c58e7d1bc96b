#include "ui/MenuHandler.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <initializer_list>
#include <utility>

#include "platform/GameObject.h"
#include "platform/Platform.h"
#include "platform/UrlOpener.h"
#include "rewards/DailyBonus.h"
#include "rewards/OfflineEarnings.h"
#include "services/AdManager.h"
#include "ui/SoundManager.h"
#include "ui/SpriteButton.h"

namespace {

void Show(platform::GameObject* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}

bool IsShown(const platform::GameObject* object) { return object != nullptr && object->ActiveSelf(); }

bool IsSeen(const platform::GameObject* object) { return object != nullptr && object->ActiveInHierarchy(); }

}  // namespace

void MenuHandler::TogglePanel(const std::string& panel) {
  for (platform::GameObject* modal :
       {shop, perks, settings, statistics, watchAd, unlockBall, removeBall, prestigeModal}) {
    Show(modal, false);
  }
  DismissButtons();
  if (SoundManager::current != nullptr) SoundManager::current->Click();

  struct Bar {
    const char* name;
    platform::GameObject* panel;
    SpriteButton* button;
  };
  const std::array<Bar, 4> bars{{{"balls", ballsPanel, ballsButton},
                                 {"boosts", boostsPanel, boostsButton},
                                 {"prestige", prestigePanel, prestigeButton},
                                 {"levels", levelsPanel, levelsButton}}};
  const Bar* picked = nullptr;
  for (const Bar& bar : bars) {
    if (panel == bar.name) picked = &bar;
  }
  // An unknown name, or a panel the scene does not have, still closes the modals and resets the
  // buttons, but leaves the panels be.
  if (picked == nullptr || picked->panel == nullptr) return;

  for (const Bar& bar : bars) {
    if (&bar != picked) Show(bar.panel, false);
  }
  const bool nowShown = !IsShown(picked->panel);
  Show(picked->panel, nowShown);
  Show(dismissOverlay, nowShown);
  if (picked->button != nullptr) picked->button->SetSprite(nowShown);
}

void MenuHandler::DismissButtons() {
  for (SpriteButton* button : {ballsButton, boostsButton, prestigeButton, levelsButton}) {
    if (button != nullptr) button->SetSprite(false);
  }
}

void MenuHandler::DismissAll() {
  DismissButtons();
  for (platform::GameObject* object :
       {watchAd, shop, perks, settings, statistics, boostsPanel, prestigePanel, levelsPanel, ballsPanel, dismissOverlay,
        unlockBall, prestigeModal, removeBall}) {
    Show(object, false);
  }
}

void MenuHandler::OpenModal(platform::GameObject* modal) {
  DismissAll();
  Show(modal, true);
  Show(dismissOverlay, true);
}

void MenuHandler::OpenShop() { OpenModal(shop); }
void MenuHandler::OpenPerks() { OpenModal(perks); }
void MenuHandler::OpenSettings() { OpenModal(settings); }
void MenuHandler::OpenStatistics() { OpenModal(statistics); }
void MenuHandler::BackFromStatistics() { OpenModal(settings); }

void MenuHandler::OpenWatchAd() {
  // Nothing to offer while a timed or the permanent bonus runs.
  if (AdManager::current != nullptr && (AdManager::current->isBonusActive || AdManager::current->bonusStarted == -1)) {
    return;
  }
  OpenModal(watchAd);
}

void MenuHandler::OpenPrestige() { Show(prestigeModal, true); }
void MenuHandler::DismissPrestige() { Show(prestigeModal, false); }
void MenuHandler::OpenUnlockBall() { Show(unlockBall, true); }
void MenuHandler::DismissUnlockBall() { Show(unlockBall, false); }
void MenuHandler::OpenRemoveBall() { Show(removeBall, true); }
void MenuHandler::DismissRemoveBall() { Show(removeBall, false); }

bool MenuHandler::CloseTopmost() {
  if (AnswerWhatAsksForAttention()) return true;

  // These three open over their own panels, never over each other or over one of the four
  // exclusive modals below, so whichever is seen is the top.
  const std::pair<platform::GameObject*, void (MenuHandler::*)()> layered[] = {
      {removeBall, &MenuHandler::DismissRemoveBall},
      {unlockBall, &MenuHandler::DismissUnlockBall},
      {prestigeModal, &MenuHandler::DismissPrestige}};
  for (const auto& [modal, dismiss] : layered) {
    if (!IsSeen(modal)) continue;
    (this->*dismiss)();
    // Opened over nothing (not through a panel), it leaves nothing for the overlay to dim.
    const bool anythingOpen = std::ranges::any_of(
        std::initializer_list<platform::GameObject*>{ballsPanel, boostsPanel, prestigePanel, levelsPanel, shop, perks,
                                                     settings, statistics, watchAd, unlockBall, prestigeModal,
                                                     removeBall},
        IsShown);
    if (!anythingOpen) DismissAll();
    return true;
  }

  // A page of the settings: it goes back to them, as a phone's back button would.
  if (IsSeen(statistics)) {
    BackFromStatistics();
    return true;
  }
  for (platform::GameObject* modal : {watchAd, shop, perks, settings}) {
    if (!IsSeen(modal)) continue;
    DismissAll();
    return true;
  }

  const std::pair<platform::GameObject*, const char*> panels[] = {
      {ballsPanel, "balls"}, {boostsPanel, "boosts"}, {prestigePanel, "prestige"}, {levelsPanel, "levels"}};
  for (const auto& [panel, name] : panels) {
    if (!IsShown(panel)) continue;
    TogglePanel(name);
    return true;
  }
  return false;
}

bool MenuHandler::SomethingCoversTheMenus() const {
  return AdOnScreen() || (OfflineEarnings::current != nullptr && IsSeen(OfflineEarnings::current->panel)) ||
         (DailyBonus::current != nullptr && IsSeen(DailyBonus::current->modal));
}

bool MenuHandler::AdOnScreen() { return AdManager::current != nullptr && AdManager::current->IsShowingAd(); }

bool MenuHandler::AnswerWhatAsksForAttention() {
  // An ad covers everything, so the key is taken; but it does not skip the video: the reward
  // comes only with the end of it, and a key pressed out of habit must not forfeit it. The Skip
  // button, with its warning beside it, is the one way to give it up.
  if (AdOnScreen()) return true;

  // Then the two windows that open on their own above every menu, the offline earnings over the
  // daily bonus, each closed the one way it has: collecting what is on show (doubled only if an
  // ad already doubled it) and claiming the gems.
  if (OfflineEarnings::current != nullptr && IsSeen(OfflineEarnings::current->panel)) {
    OfflineEarnings::current->CollectEarnings();
    return true;
  }
  if (DailyBonus::current != nullptr && IsSeen(DailyBonus::current->modal)) {
    DailyBonus::current->Claim();
    return true;
  }
  return false;
}

void MenuHandler::FeedBackEmail() {
  OpenLink("mailto:" + feedbackAddress + "?subject=" + MyEscapeURL("Pelloquay Feedback"));
}

std::string MenuHandler::MyEscapeURL(std::string_view url) {
  // Form encoding: unreserved marks stay, a space becomes '+', everything else %XX of its UTF-8
  // bytes; then the pluses of the spaces become %20 (a '+' of the input is already %2B).
  std::string escaped;
  for (const unsigned char c : url) {
    const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                            c == '_' || c == '.' || c == '!' || c == '*' || c == '\'' || c == '(' || c == ')';
    if (unreserved) {
      escaped += static_cast<char>(c);
    } else if (c == ' ') {
      escaped += '+';
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      escaped += hex;
    }
  }
  std::string result;
  for (const char c : escaped) {
    if (c == '+') {
      result += "%20";
    } else {
      result += c;
    }
  }
  return result;
}

void MenuHandler::OpenSocialPage() { OpenLink(socialPageUrl); }
void MenuHandler::OpenDiscord() { OpenLink(discordInviteUrl); }

void MenuHandler::OpenLink(const std::string& url) {
  platform::UrlOpener* opener = GetPlatform().urlOpener;
  if (opener == nullptr) {
    Warn("No way to open links here: " + url);
    return;
  }
  opener->Open(url);
}
