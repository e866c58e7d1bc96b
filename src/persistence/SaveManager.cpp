#include "persistence/SaveManager.h"

#include <fmt/format.h>

#include <vector>

#include "core/Constants.h"
#include "core/Epoch.h"
#include "core/GameState.h"
#include "persistence/GameLoader.h"
#include "persistence/SaveFormat.h"
#include "persistence/SaveRecords.h"
#include "persistence/StatisticsSave.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/SaveStore.h"
#include "platform/Time.h"
#include "progression/BoostManager.h"
#include "progression/PerksManager.h"
#include "progression/PrestigeManager.h"
#include "progression/Statistics.h"
#include "rewards/DailyBonus.h"
#include "rewards/IncomeBoost.h"
#include "rewards/OfflineEarnings.h"
#include "services/AdManager.h"
#include "services/Services.h"
#include "ui/Hints.h"
#include "ui/DisplaySettings.h"
#include "ui/SoundManager.h"
#include "ui/Toast.h"

namespace {

constexpr const char* kReminderText = "Claim your offline earnings NOW!";

}  // namespace

// ---------------------------------------------------------------------------------------------
// When to save

void SaveManager::Update() {
  nextSave -= GetTime().frameDuration();
  if (nextSave > 0.0f) return;
  SaveGameState();
  nextSave = saveInterval;
}

void SaveManager::OnApplicationPause(bool paused) {
  if (paused) {
    LogLine("PAUSE: saving GameState");
    ScheduleNotification();
    pauseSaveCommitted_ = SaveGameState();
    paused_ = true;
    return;
  }

  if (Services::current != nullptr) Services::current->ClearScheduledNotifications(Services::kIdleReminderTitle);
  // One settlement per pause: a resume heard twice must not pay the same absence twice.
  const bool pauseSaved = pauseSaveCommitted_;
  const bool wasPaused = paused_;
  pauseSaveCommitted_ = false;
  paused_ = false;
  if (!wasPaused || !SaveExists()) return;
  // Only what the pause save wrote may replace the live values: after a failed save the store
  // holds an older game, and the live one (stamped at the pause all the same) is the player's.
  if (pauseSaved) GameLoader(*Store(), [this](std::string_view text) { Warn(text); }).ReloadAfterPause();
  if (OfflineEarnings::current != nullptr && GameState::current != nullptr) {
    OfflineEarnings::current->ProcessOfflineEarnings(GameState::current->wentOffline);
  }
}

void SaveManager::OnApplicationQuit() {
  LogLine("QUIT: saving GameState");
  ScheduleNotification();
  SaveGameState();
}

void SaveManager::ScheduleNotification() {
  // The standard cap, not the player's raised one: the reminder says when most players are full.
  const int hours = Constants::MAX_IDLE_TIME / 3600;
  const int minutes = (Constants::MAX_IDLE_TIME - hours * 3600) / 60;
  if (Services::current != nullptr) {
    Services::current->ScheduleNotificationAndroid(Services::kIdleReminderTitle, kReminderText, hours, minutes, 0);
  }
}

// ---------------------------------------------------------------------------------------------
// Loading

void SaveManager::LoadGameState() {
  platform::SaveStore* store = Store();
  if (store == nullptr) return;
  TellAboutTheFile(*store);
  if (!SaveExists()) {
    LogLine("No save file found");
    return;
  }
  LogLine("save file exists");

  const int damagedBefore = store->damagedReads();
  GameLoader loader(*store, [this](std::string_view text) { Warn(text); });
  loader.Load();
  if (store->damagedReads() > damagedBefore || loader.repairs() > 0) {
    Tell("Some saved values could not be read and were reset");
  }
}

void SaveManager::TellAboutTheFile(const platform::SaveStore& store) {
  if (!store.movedAside()) return;
  // The store has logged where the damaged file went; the player needs to know what it means.
  if (store.restoredFrom()) {
    Tell("The save was damaged: the game goes on from a backup");
  } else {
    Tell("The save was damaged and no backup could be used: a new game begins");
  }
}

// ---------------------------------------------------------------------------------------------
// Saving

bool SaveManager::SaveGameState() {
  // Every save stamps the moment from which offline time counts at the next start or resume.
  if (GameState::current != nullptr) GameState::current->wentOffline = Epoch::Current();
  platform::SaveStore* store = Store();
  if (store == nullptr) return false;

  platform::SaveStore::Transaction transaction(*store);
  WriteEveryKey(*store);
  // Said before the commit as well as after it: a game killed in between may have landed this
  // save without its "Saved" line, and a crash test must still know what it holds.
  LogLine(fmt::format("Saving game #{}: {}", committedSaves_ + 1, SaveMark()));
  const bool committed = transaction.Commit();
  ReportSave(committed);
  return committed;
}

void SaveManager::WriteEveryKey(platform::SaveStore& store) {
  using namespace SaveFormat;
  // A part missing from the scene writes nothing, so what the store holds for it is kept.
  if (const GameState* state = GameState::current) {
    Write(store, kMoney, state->money);
    Write(store, kLevel, state->level);
    Write(store, kPrestigeLevel, state->prestigeLevel);
    Write(store, kPrestigePoints, state->prestigePoints);
    Write(store, kGems, state->gems);
    Write(store, kOwnedBalls, state->ownedBalls);
    Write(store, kUnlockedLevels, state->unlockedLevels);
    WriteWentOffline(store, state->wentOffline);
    Write(store, kMaxIdleTime, state->maxIdleTime);
    Write(store, kIdleMultiplier, state->idleIncomeMultiplier);
    Write(store, kEarningRate, state->moneyPerSec);
    Write(store, kMultipliers, SaveRecords::ToJson(state->multipliers));
    Write(store, kPerkIndex, state->perkIndex);
    Write(store, kNextPerkLevel, state->nextPerkLevel);
    Write(store, kPreviousPerkLevel, state->previousPerkLevel);
    Write(store, kTotalEarned, state->totalEarned);
  }
  if (const PerksManager* perks = PerksManager::current) {
    Write(store, kClaimedPerks, SaveRecords::ToJson(perks->claimedPerks));
    Write(store, kCurrentPerks, SaveRecords::ToJson(perks->currentPerks));
  }
  if (const AdManager* ads = AdManager::current) {
    Write(store, kBonusActive, ads->isBonusActive);
    Write(store, kBonusStarted, ads->bonusStarted);
  }
  if (GameState::current != nullptr) Write(store, kBrokenBlocks, SaveRecords::ToJson(GameState::current->brokenBlocks));
  if (BoostManager::current != nullptr) Write(store, kBoosts, SaveRecords::ToJson(BoostManager::current->boosts));
  if (PrestigeManager::current != nullptr) {
    Write(store, kPrestigePerks, SaveRecords::ToJson(PrestigeManager::current->perks));
  }

  // The roster order is the roster's own: the shop's list of kinds follows it only after a render.
  std::vector<std::string> kinds;
  if (GameState::current != nullptr) {
    for (const auto& entry : GameState::current->ballState) kinds.push_back(entry.first);
    Write(store, kUnlockedKinds, SaveRecords::ToJson(kinds));
  }
  if (IncomeBoost::current != nullptr) Write(store, kIncomeBoostStarted, IncomeBoost::current->started);
  if (DailyBonus::current != nullptr) {
    Write(store, kDailyBonusClaimed, DailyBonus::current->dailyBonusClaimed);
    Write(store, kDailyBonusLatestClaim, DailyBonus::current->latestClaim);
  }
  if (SoundManager::current != nullptr) {
    Write(store, kMuteMusic, SoundManager::current->muteMusic);
    Write(store, kMuteSound, SoundManager::current->muteSound);
    Write(store, kSoundVolume, SoundManager::current->soundVolume);
    Write(store, kMusicVolume, SoundManager::current->musicVolume);
  }
  if (const DisplaySettings* display = DisplaySettings::current) {
    Write(store, kReducedEffects, display->reducedEffects);
    Write(store, kFullscreen, display->fullscreen);
    Write(store, kWindowX, display->window.x);
    Write(store, kWindowY, display->window.y);
    Write(store, kWindowWidth, display->window.width);
    Write(store, kWindowHeight, display->window.height);
  }
  if (const Hints* hints = Hints::current) {
    Write(store, kHintsOn, hints->enabled);
    Write(store, kHintSeenTapBlocks, hints->seen[static_cast<std::size_t>(HintKind::TapBlocks)]);
    Write(store, kHintSeenBuyBall, hints->seen[static_cast<std::size_t>(HintKind::BuyBall)]);
    Write(store, kHintSeenUnlockKind, hints->seen[static_cast<std::size_t>(HintKind::UnlockKind)]);
    Write(store, kHintSeenClaimPerk, hints->seen[static_cast<std::size_t>(HintKind::ClaimPerk)]);
  }
  if (Statistics::current != nullptr) StatisticsSave::Write(store, *Statistics::current);
  for (const std::string& kind : kinds) {
    const BallInfo& ball = GameState::current->ballState.at(kind);
    Write(store, JsonKey{BallInfoKey(kind)}, SaveRecords::ToJson(ball.GetSeriazible()));
  }
}

void SaveManager::ReportSave(bool committed) {
  if (!committed) {
    // Once per run of failures: a full disk would otherwise repeat it every half minute.
    if (!failureTold_) Tell("The game could not be saved");
    failureTold_ = true;
    return;
  }
  failureTold_ = false;
  ++committedSaves_;
  LogLine(fmt::format("Saved game #{}: {}", committedSaves_, SaveMark()));
}

std::string SaveManager::SaveMark() {
  // The form is read by scripts (a crash test compares it with what the file holds after a kill).
  const GameState* state = GameState::current;
  return fmt::format("went_offline={} money={} total_earned={}", state != nullptr ? state->wentOffline : 0,
                     state != nullptr ? state->money : 0, state != nullptr ? state->totalEarned : 0);
}

// ---------------------------------------------------------------------------------------------
// Helpers

platform::SaveStore* SaveManager::Store() {
  platform::SaveStore* store = HasOwner() ? GetPlatform().saveStore : nullptr;
  if (store == nullptr && !warnedNoStore_) {
    warnedNoStore_ = true;
    Warn("SaveManager: no save store; the game is neither loaded nor saved");
  }
  return store;
}

bool SaveManager::SaveExists() {
  const platform::SaveStore* store = Store();
  return store != nullptr && store->HoldsAnyKey();
}

void SaveManager::Tell(const std::string& message) {
  if (platform::Log* log = HasOwner() ? GetPlatform().log : nullptr) log->TellWarning(message);
  if (Toast::current != nullptr) Toast::current->Show(message);
}

void SaveManager::LogLine(const std::string& text) {
  if (platform::Log* log = HasOwner() ? GetPlatform().log : nullptr) log->Line(text);
}
