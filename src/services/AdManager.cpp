#include "services/AdManager.h"

#include <utility>

#include "core/Constants.h"
#include "core/Epoch.h"
#include "core/GameState.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/RewardedAds.h"
#include "platform/Time.h"
#include "rewards/OfflineEarnings.h"
#include "ui/MenuHandler.h"
#include "ui/Toast.h"

namespace {

void Tell(const std::string& message) {
  if (Toast::current != nullptr) Toast::current->Show(message);
}

/// Offline earnings double what they have on show; with nothing on show there is nothing to
/// double.
bool DoubleUp(OfflineEarnings* offline) {
  if (offline == nullptr || !offline->Pending()) return false;
  offline->DoubledUp();
  return true;
}

}  // namespace

void AdManager::Start() {
  rewardedAd = GetPlatform().ads;
  if (rewardedAd != nullptr) {
    platform::AdConfiguration configuration;
    configuration.pauseAppInBackground = true;
    configuration.childDirectedTreatment = platform::AdConfiguration::ChildDirected::Unspecified;
    configuration.testDeviceIds = {"SIMULATOR"};
    // The service hands its readiness to the main thread: the first load starts in a frame.
    rewardedAd->Initialise(configuration, [this] { RequestAndLoadRewardedAd(); });
  }
  if (bonusStarted == -1) isBonusActive = true;
}

void AdManager::Update() {
  if (rewardedAd != nullptr) rewardedAd->Pump(GetTime().gameTime());

  // One grant a frame, the bonus first.
  if (shouldActivateBonus) {
    shouldActivateBonus = false;
    ActivateBonus();
    return;
  }
  if (shouldDoubleReward) {
    shouldDoubleReward = false;
    // A reward that comes after the player collected doubles nothing, and says nothing either:
    // the toast would tell of a doubling the player never got.
    if (DoubleUp(OfflineEarnings::current)) {
      Tell("Enjoy your double rewards");
    } else {
      Warn("No offline earnings to double");
    }
  }
}

void AdManager::OnDestroy() {
  if (rewardedAd != nullptr) rewardedAd->Release();
}

void AdManager::AdWatch(const std::string& reward) {
  // A second press before the video covers the game (it takes a frame): the video is coming.
  if (IsShowingAd()) return;
  if (rewardedAd != nullptr && rewardedAd->IsLoaded()) {
    currentReward = reward;
    if (loadingFor_ != nullptr) *loadingFor_ = reward;
    rewardedAd->Show();
    return;
  }
  Tell("No ads are available right now, try again later");
  RequestAndLoadRewardedAd();
}

void AdManager::RequestAndLoadRewardedAd() {
  platform::Log* log = GetPlatform().log;
  const std::string unit(Constants::AD_UNIT_ANDROID);
  if (log != nullptr) log->Line("Loading ad: " + unit);
  if (rewardedAd == nullptr) return;

  platform::RewardedAdEvents events;
  events.failedToLoad = [log](const std::string& error) {
    if (log == nullptr) return;
    log->Line("Ad failed to laod");
    log->Line(error);
  };
  events.closed = [this, log] {
    if (log != nullptr) log->Line("Ad closed");
    RequestAndLoadRewardedAd();
  };
  loadingFor_ = std::make_shared<std::string>();
  events.earnedReward = [this, watchedFor = loadingFor_](const std::string& /*unitReward*/) {
    ActivateReward(*watchedFor);
  };
  rewardedAd->Load(unit, CreateAdRequest(), std::move(events));
}

platform::AdRequest AdManager::CreateAdRequest() { return {.testDevice = "SIMULATOR", .childDirected = false}; }

void AdManager::ActivateReward() { ActivateReward(currentReward); }

void AdManager::ActivateReward(const std::string& reward) {
  // What is granted follows the button the player pressed, not the ad unit's reward name.
  if (reward == "bonus") {
    shouldActivateBonus = true;
  } else if (reward == "offline_doubleup") {
    shouldDoubleReward = true;
  }
}

void AdManager::ActivateBonus() {
  isBonusActive = true;
  // The permanent bonus stays permanent: a timed one on top of it would end it after 30 minutes.
  if (bonusStarted != -1) bonusStarted = Epoch::Current();
  if (GameState::current != nullptr) GameState::current->multipliers.adBonus = Constants::AD_BONUS_MULTIPLIER;
  Tell("Yey, your earnings multiplier is now active");
  if (MenuHandler::current != nullptr) MenuHandler::current->DismissAll();
}

bool AdManager::IsShowingAd() const { return rewardedAd != nullptr && rewardedAd->IsShowing(); }
