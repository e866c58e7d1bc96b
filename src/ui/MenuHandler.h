#pragma once

#include <string>
#include <string_view>

#include "core/Singleton.h"

namespace platform {
class GameObject;
}
class SpriteButton;

/// Decides which panels and modals show. At most one of the four bottom-bar panels is open at a
/// time, its bar button showing the active picture; the modals open one at a time over them, and
/// the overlay shows while anything is open. Every field is set by the scene assembly; a panel or
/// modal that the scene does not have yet is simply left out.
class MenuHandler : public Singleton<MenuHandler> {
 public:
  platform::GameObject* ballsPanel = nullptr;
  platform::GameObject* boostsPanel = nullptr;
  platform::GameObject* prestigePanel = nullptr;
  platform::GameObject* levelsPanel = nullptr;
  platform::GameObject* dismissOverlay = nullptr;

  platform::GameObject* shop = nullptr;
  platform::GameObject* perks = nullptr;
  platform::GameObject* settings = nullptr;
  platform::GameObject* watchAd = nullptr;
  platform::GameObject* unlockBall = nullptr;
  platform::GameObject* prestigeModal = nullptr;
  platform::GameObject* removeBall = nullptr;
  /// The lifetime statistics, opened from the settings like any header modal.
  platform::GameObject* statistics = nullptr;

  SpriteButton* ballsButton = nullptr;
  SpriteButton* boostsButton = nullptr;
  SpriteButton* levelsButton = nullptr;
  SpriteButton* prestigeButton = nullptr;

  /// Deployment settings: where feedback mail goes and the maker's community links.
  std::string feedbackAddress;
  std::string socialPageUrl;
  std::string discordInviteUrl;

  void TogglePanel(const std::string& panel);
  void DismissButtons();
  void DismissAll();
  void OpenShop();
  void OpenPerks();
  void OpenSettings();
  void OpenStatistics();
  /// The statistics' Back (and Esc over them): the settings they were opened from, again.
  void BackFromStatistics();
  void OpenWatchAd();
  void OpenPrestige();
  void DismissPrestige();
  void OpenUnlockBall();
  void DismissUnlockBall();
  void OpenRemoveBall();
  void DismissRemoveBall();
  /// Closes what the player sees on top, as its own button would: while an ad shows, nothing (the
  /// key is taken; only Skip gives up a reward); else the offline earnings, collected; else the
  /// daily bonus, claimed; else an unlock-ball, remove-ball or prestige modal (the panel under it
  /// stays open); else the statistics, back to the settings; else a shop, perks, settings or
  /// watch-ad modal; else the open bar panel (as its bar button would). Returns false, doing
  /// nothing, when nothing is open.
  bool CloseTopmost();
  /// Whether an ad, the offline earnings or the daily bonus lies over the menus: their shades keep
  /// every tap off the menus under them.
  bool SomethingCoversTheMenus() const;

  void FeedBackEmail();
  static std::string MyEscapeURL(std::string_view url);
  void OpenSocialPage();
  void OpenDiscord();

 private:
  /// The ad on screen and the windows that open on their own, above every menu; returns whether
  /// one was there to answer the key.
  bool AnswerWhatAsksForAttention();
  static bool AdOnScreen();
  void OpenModal(platform::GameObject* modal);
  void OpenLink(const std::string& url);
};
