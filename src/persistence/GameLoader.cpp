#include "persistence/GameLoader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "core/Constants.h"
#include "core/Epoch.h"
#include "core/GameState.h"
#include "persistence/SaveFormat.h"
#include "persistence/SaveRecords.h"
#include "persistence/StatisticsSave.h"
#include "platform/Resources.h"
#include "platform/SaveStore.h"
#include "platform/Widgets.h"
#include "playfield/Levels.h"
#include "progression/BoostManager.h"
#include "progression/Boosts.h"
#include "progression/PerksManager.h"
#include "progression/PrestigeManager.h"
#include "progression/PrestigePerks.h"
#include "progression/Statistics.h"
#include "rewards/DailyBonus.h"
#include "rewards/IncomeBoost.h"
#include "services/AdManager.h"
#include "ui/DisplaySettings.h"
#include "ui/Hints.h"
#include "ui/SoundManager.h"

namespace {

using namespace SaveFormat;
using nlohmann::json;

/// Longest base cap of counted offline time a save may hold: a year. The cap is summed with the
/// boosts' and prestige perks' shares, and a damaged value near the int limit would overflow.
constexpr std::int32_t kLongestIdleTime = 365 * 24 * 3600;

template <class Record>
OrderedMap<std::string, Record> ByCode(const std::vector<Record>& table) {
  OrderedMap<std::string, Record> map;
  for (const Record& record : table) map.insert(record.code, record);
  return map;
}

/// The roster entry a kind enters with, as an unlock gives it: the price row of its place.
SeriazibleBallInfo TableEntry(const std::string& kind, std::size_t place) {
  const std::size_t row = std::min(place, Constants::BASE_PRICES.size() - 1);
  return BallInfo::FromTables(1, Constants::BASE_PRICES[row], Constants::BALL_VALUES.at(kind)).GetSeriazible();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The whole load, in the order the start-up needs

void GameLoader::Load() {
  now_ = Epoch::Current();
  setBack_ = static_cast<std::int32_t>(std::max<std::int64_t>(0, std::int64_t{ReadWentOffline(store_, now_)} - now_));
  LoadSound();
  LoadSettings();
  LoadDailyBonus();
  LoadStatistics();
  if (GameState::current != nullptr) {
    LoadGameState();
    // Repaired at once: the income boost's button and the perk draw below read these values.
    CheckGameStateRanges();
    CheckPerkProgress();
    LoadMultipliersAndBlocks();
  }
  LoadBoostsAndPrestigePerks();
  LoadIncomeBoost();
  LoadPerks();
  LoadAdBonus();
  DrawPerkOfferIfNone();
  if (GameState::current != nullptr) {
    LoadWentOffline();
    LoadRoster();
    CheckOwnedBalls();
  }
  // Last: a save without the hints' keys is judged by the roster and the perks just loaded.
  LoadHints();
}

void GameLoader::ReloadAfterPause() {
  now_ = Epoch::Current();
  if (GameState::current != nullptr) LoadWentOffline();
  LoadBoostsAndPrestigePerks();
  // An empty map (the key is gone) would leave the panels without rows: the tables fill it as
  // at a start.
  if (BoostManager::current != nullptr) BoostManager::current->LoadData();
  if (PrestigeManager::current != nullptr) PrestigeManager::current->LoadData();
}

// ---------------------------------------------------------------------------------------------
// Steps

void GameLoader::LoadSound() {
  const bool muteMusic = Read(store_, kMuteMusic);
  const bool muteSound = Read(store_, kMuteSound);
  if (SoundManager::current != nullptr) SoundManager::current->SetValues(muteMusic, muteSound);
}

void GameLoader::LoadSettings() {
  auto volume = [this](const IntKey& key) {
    const std::int32_t percent = Read(store_, key);
    if (percent >= 0 && percent <= SoundManager::kMaxVolume) return percent;
    Repair(std::string(key.name) + " lies outside 0..100; it is kept within them");
    return std::clamp<std::int32_t>(percent, 0, SoundManager::kMaxVolume);
  };
  const std::int32_t soundVolume = volume(kSoundVolume);
  const std::int32_t musicVolume = volume(kMusicVolume);
  if (SoundManager::current != nullptr) SoundManager::current->SetVolumes(soundVolume, musicVolume);

  const bool reducedEffects = Read(store_, kReducedEffects);
  const bool fullscreen = Read(store_, kFullscreen);
  WindowPlacement window{Read(store_, kWindowX), Read(store_, kWindowY), Read(store_, kWindowWidth),
                         Read(store_, kWindowHeight)};
  // Only a negative size is damage; a place off every screen, or a size larger than it, is the
  // window's to put right against the displays it finds.
  if (window.width < 0 || window.height < 0) {
    Repair("the saved window size is negative; the window opens at its default size");
    window = {};
  }
  if (DisplaySettings* display = DisplaySettings::current) {
    display->SetReducedEffects(reducedEffects);
    display->fullscreen = fullscreen;
    display->window = window;
  }
}

void GameLoader::LoadDailyBonus() {
  std::int32_t claimed = Read(store_, kDailyBonusClaimed);
  if (claimed < 0) {
    Repair("the daily bonus claim time is negative; it counts as never claimed");
    claimed = 0;
  }
  // The latest claim stays as it was stamped, in the future or not: it counts only once the
  // clock is past it. It is never earlier than the claim, whatever the file says.
  const std::int32_t latest =
      std::max(store_.HasKey(kDailyBonusLatestClaim.name) ? Read(store_, kDailyBonusLatestClaim) : claimed, claimed);
  claimed = NotInTheFuture(claimed, "daily bonus claim");
  if (DailyBonus::current == nullptr) return;
  DailyBonus::current->dailyBonusClaimed = claimed;
  DailyBonus::current->latestClaim = latest;
}

void GameLoader::LoadStatistics() {
  if (Statistics::current == nullptr) return;
  SaveRecords::Problems problems;
  StatisticsSave::Read(store_, *Statistics::current, problems);
  for (const std::string& problem : problems) Repair(problem);
}

void GameLoader::LoadGameState() {
  GameState& state = *GameState::current;
  state.money = Read(store_, kMoney);
  state.level = Read(store_, kLevel);
  state.prestigeLevel = Read(store_, kPrestigeLevel);
  state.prestigePoints = Read(store_, kPrestigePoints);
  state.gems = Read(store_, kGems);
  state.ownedBalls = Read(store_, kOwnedBalls);
  state.unlockedLevels = Read(store_, kUnlockedLevels);
  state.moneyPerSec = Read(store_, kEarningRate);
  state.maxIdleTime = Read(store_, kMaxIdleTime);
  state.perkIndex = Read(store_, kPerkIndex);
  state.nextPerkLevel = Read(store_, kNextPerkLevel);
  state.previousPerkLevel = Read(store_, kPreviousPerkLevel);
  state.totalEarned = Read(store_, kTotalEarned);
  state.idleIncomeMultiplier = Read(store_, kIdleMultiplier);
}

void GameLoader::LoadMultipliersAndBlocks() {
  GameState& state = *GameState::current;
  SaveRecords::Problems problems;
  // Missing multipliers keep the new game's record, whose chance bonuses are 0, not 1.
  const json multipliers = Read(store_, kMultipliers, SaveRecords::ToJson(state.multipliers));
  state.multipliers = SaveRecords::MultipliersFromJson(multipliers, state.multipliers, problems);
  state.brokenBlocks = SaveRecords::BrokenBlocksFromJson(Read(store_, kBrokenBlocks, json::array()), problems);
  for (const std::string& problem : problems) Repair(problem);
}

void GameLoader::LoadBoostsAndPrestigePerks() {
  SaveRecords::Problems problems;
  const json boosts = Read(store_, kBoosts, json::array());
  const json prestigePerks = Read(store_, kPrestigePerks, json::array());
  if (BoostManager::current != nullptr) {
    BoostManager::current->boosts = SaveRecords::BoostsFromJson(boosts, ByCode(Boosts().boosts), problems);
  }
  if (PrestigeManager::current != nullptr) {
    PrestigeManager::current->perks =
        SaveRecords::PrestigePerksFromJson(prestigePerks, ByCode(PrestigePerks().perks), problems);
  }
  for (const std::string& problem : problems) Repair(problem);
}

void GameLoader::LoadIncomeBoost() {
  std::int32_t started = NotInTheFuture(WithTheClockSetBack(Read(store_, kIncomeBoostStarted)), "income boost start");
  IncomeBoost* boost = IncomeBoost::current;
  if (boost == nullptr) return;
  const std::int64_t remaining = std::int64_t{started} + Constants::INCOME_BOOST_LIFETIME - now_;
  const bool running = remaining > 0;
  boost->started = running ? started : 0;
  boost->isActive = running;
  boost->multiplier = running ? 3 : 1;
  const bool gemsSuffice = GameState::current != nullptr && GameState::current->gems >= Constants::INCOME_BOOST_COST;
  if (boost->button != nullptr) boost->button->interactable = !running && gemsSuffice;
}

void GameLoader::LoadPerks() {
  SaveRecords::Problems problems;
  std::vector<Perk> claimed =
      SaveRecords::PerksFromJson(Read(store_, kClaimedPerks, json::array()), "the claimed perks", problems);
  std::vector<Perk> offer =
      SaveRecords::PerksFromJson(Read(store_, kCurrentPerks, json::array()), "the perk offer", problems);
  for (const std::string& problem : problems) Repair(problem);
  PerksManager* perks = PerksManager::current;
  if (perks == nullptr) return;
  perks->claimedPerks = std::move(claimed);
  perks->currentPerks = std::move(offer);
}

void GameLoader::LoadAdBonus() {
  bool active = Read(store_, kBonusActive);
  std::int32_t started = Read(store_, kBonusStarted);
  if (started < -1) {
    Repair("the ad bonus start is negative; the bonus counts as over");
    started = 0;
  }
  if (started != -1) started = NotInTheFuture(WithTheClockSetBack(started), "ad bonus start");

  GameState* state = GameState::current;
  if (started == -1) {
    // Bought in the store: in force whatever the saved multipliers say.
    active = true;
    if (state != nullptr) state->multipliers.adBonus = Constants::AD_BONUS_MULTIPLIER;
  } else if (std::int64_t{started} + Constants::AD_BONUS_LIFETIME < now_) {
    active = false;
    started = 0;
    if (state != nullptr) state->multipliers.adBonus = 1.0f;
  }
  if (AdManager::current != nullptr) {
    AdManager::current->isBonusActive = active;
    AdManager::current->bonusStarted = started;
  }
}

void GameLoader::DrawPerkOfferIfNone() {
  if (PerksManager::current != nullptr && PerksManager::current->currentPerks.empty()) {
    PerksManager::current->SetRandomPerks();
  }
}

void GameLoader::LoadWentOffline() {
  GameState::current->wentOffline = NotInTheFuture(ReadWentOffline(store_, now_), "time of the last save");
}

void GameLoader::LoadRoster() {
  GameState& state = *GameState::current;
  SaveRecords::Problems problems;
  const std::vector<std::string> kinds =
      SaveRecords::StringsFromJson(Read(store_, kUnlockedKinds, json::array({"basic"})), "the ball kinds", problems);
  for (const std::string& problem : problems) Repair(problem);
  // Without a list the save predates the roster (or lost it): only the basic record is asked for,
  // and its absence is no damage.
  const bool listed = store_.HasKey(kUnlockedKinds.name);

  std::size_t place = 0;
  std::vector<std::string> seen;
  for (const std::string& kind : kinds) {
    if (!Constants::BALL_VALUES.contains(kind) || std::ranges::find(seen, kind) != seen.end()) {
      Repair("the save lists the ball kind '" + kind + "', unknown or repeated; it is skipped");
      continue;
    }
    seen.push_back(kind);
    // Replaced in place or appended: the kinds the new game made keep their places.
    state.ballState.insert_or_assign(kind, BallInfo(ReadBallRecord(kind, TableEntry(kind, place++), listed)));
  }
}

SeriazibleBallInfo GameLoader::ReadBallRecord(const std::string& kind, const SeriazibleBallInfo& table, bool listed) {
  const std::string key = BallInfoKey(kind);
  if (!store_.HasKey(key)) {
    const std::string message = "the save has no record of the '" + kind + "' balls; they start again with one ball";
    if (listed) {
      Repair(message);
    } else if (warn_) {
      warn_("Save: " + message);
    }
    return table;
  }

  SaveRecords::Problems problems;
  SeriazibleBallInfo saved =
      SaveRecords::BallInfoFromJson(Read(store_, JsonKey{key}, json()), table, "the '" + kind + "' balls", problems);
  for (const std::string& problem : problems) Repair(problem);
  RepairBallRecord(kind, table, saved);
  return saved;
}

void GameLoader::RepairBallRecord(const std::string& kind, const SeriazibleBallInfo& table, SeriazibleBallInfo& saved) {
  // Prices under 1 would pay the player for buying; a rate of 0 or less would never raise them.
  auto fix = [&](auto& field, auto fallback, bool usable, const char* name) {
    if (usable) return;
    Repair("the '" + kind + "' balls have an unusable " + name + "; it takes the table's value");
    field = fallback;
  };
  fix(saved.count, 1, saved.count >= 1, "count");
  fix(saved.cost, table.cost, saved.cost >= 1, "cost");
  fix(saved.speedCost, table.speedCost, saved.speedCost >= 1, "speedCost");
  fix(saved.powerCost, table.powerCost, saved.powerCost >= 1, "powerCost");
  fix(saved.speed, table.speed, saved.speed >= 0.0f, "speed");
  fix(saved.power, table.power, saved.power >= 0, "power");
  fix(saved.speedLevel, table.speedLevel, saved.speedLevel >= 0, "speedLevel");
  fix(saved.powerLevel, table.powerLevel, saved.powerLevel >= 0, "powerLevel");
  fix(saved.costGrowthRate, table.costGrowthRate, saved.costGrowthRate > 0.0, "costGrowthRate");
  fix(saved.speedCostGrowthRate, table.speedCostGrowthRate, saved.speedCostGrowthRate > 0.0, "speedCostGrowthRate");
  fix(saved.powerCostGrowthRate, table.powerCostGrowthRate, saved.powerCostGrowthRate > 0.0, "powerCostGrowthRate");
  // The picture is looked up in the assets folder by this name: one that could lead elsewhere (an
  // absolute path, "..", a control byte) is never handed on.
  fix(saved.image, table.image, platform::Resources::IsSafeName(saved.image), "picture name");
}

void GameLoader::LoadHints() {
  Hints* hints = Hints::current;
  if (hints == nullptr) return;
  hints->enabled = Read(store_, kHintsOn);
  const std::pair<HintKind, const BoolKey*> keys[] = {{HintKind::TapBlocks, &kHintSeenTapBlocks},
                                                      {HintKind::BuyBall, &kHintSeenBuyBall},
                                                      {HintKind::UnlockKind, &kHintSeenUnlockKind},
                                                      {HintKind::ClaimPerk, &kHintSeenClaimPerk}};
  for (const auto& [kind, key] : keys) hints->seen[static_cast<std::size_t>(kind)] = Read(store_, *key);
  // A save from before the tap hint lacks its key alone; the game's own state decides it then,
  // in the hints' first frame.
  if (store_.HasKey(kHintSeenBuyBall.name)) return;

  // Written before the game had hints: a game already past a purchase or a perk is no beginner's,
  // and none of the hints is shown to it; one that has only earned some money gets them as a new
  // game would (the tap hint goes by the money, in the hints' first frame).
  const GameState* state = GameState::current;
  if (state == nullptr) return;
  const bool begun = std::ranges::any_of(keys, [state](const auto& entry) {
    return entry.first != HintKind::TapBlocks && Hints::DoneInState(entry.first, *state);
  });
  if (begun) hints->seen.fill(true);
}

// ---------------------------------------------------------------------------------------------
// Ranges

void GameLoader::CheckGameStateRanges() {
  GameState& state = *GameState::current;
  auto atLeast = [this](auto& value, auto lowest, const char* name) {
    if (value >= lowest) return;
    Repair(std::string("the saved ") + name + " is below " + std::to_string(lowest) + "; it is set to that");
    value = lowest;
  };
  atLeast(state.money, std::int64_t{0}, "money");
  atLeast(state.totalEarned, std::int64_t{0}, "total earned");
  atLeast(state.gems, 0, "gem count");
  atLeast(state.prestigeLevel, 0, "prestige level");
  atLeast(state.prestigePoints, 0, "prestige points");
  atLeast(state.level, 1, "level");
  atLeast(state.ownedBalls, 1, "ball count");
  atLeast(state.perkIndex, 0, "perk count");

  // The next level must still fit an int.
  if (state.level == std::numeric_limits<int>::max()) {
    Repair("the saved level is at the int limit; it is one lower");
    state.level -= 1;
  }

  const int catalogue = static_cast<int>(Levels().levels.size());
  const int unlocked = std::clamp(state.unlockedLevels, std::min(Constants::UNLOCKED_LEVELS, catalogue), catalogue);
  if (unlocked != state.unlockedLevels) {
    Repair("the saved count of level pictures, " + std::to_string(state.unlockedLevels) + ", is outside " +
           std::to_string(Constants::UNLOCKED_LEVELS) + " to " + std::to_string(catalogue));
    state.unlockedLevels = unlocked;
  }

  if (state.maxIdleTime < 0 || state.maxIdleTime > kLongestIdleTime) {
    Repair("the saved maximum idle time is out of range; it is the standard 4 hours");
    state.maxIdleTime = Constants::MAX_IDLE_TIME;
  }
  if (!std::isfinite(state.idleIncomeMultiplier) || state.idleIncomeMultiplier < 0.0f) {
    Repair("the saved idle income share is unusable; it is the standard one");
    state.idleIncomeMultiplier = Constants::IDLE_INCOME_MULTIPLIER;
  }
  if (!std::isfinite(state.moneyPerSec) || state.moneyPerSec < 0.0) {
    Repair("the saved income rate is unusable; it is measured again from 0");
    state.moneyPerSec = 0.0;
  }
}

void GameLoader::CheckPerkProgress() {
  GameState& state = *GameState::current;
  if (state.previousPerkLevel < 0) {
    Repair("the saved previous perk level is negative; it is 0");
    state.previousPerkLevel = 0;
  }
  // A perk level at or below the previous one would offer perks for nothing, or never again.
  if (state.nextPerkLevel <= state.previousPerkLevel && state.previousPerkLevel < std::numeric_limits<int>::max()) {
    Repair("the saved next perk level is not above the previous one; it is one above it");
    state.nextPerkLevel = state.previousPerkLevel + 1;
  }
}

void GameLoader::CheckOwnedBalls() {
  // The balls on the field are built from the roster's counts; the total the limit is checked
  // against must agree with them.
  GameState& state = *GameState::current;
  std::int64_t total = 0;
  for (const auto& entry : state.ballState) total += entry.second.count;
  if (total == state.ownedBalls) return;
  Repair("the saved ball count, " + std::to_string(state.ownedBalls) + ", differs from the roster's " +
         std::to_string(total) + "; the roster's is kept");
  state.ownedBalls = static_cast<int>(std::min<std::int64_t>(total, std::numeric_limits<int>::max()));
}

// ---------------------------------------------------------------------------------------------
// Helpers

std::int32_t GameLoader::NotInTheFuture(std::int32_t stamp, std::string_view what) {
  if (stamp <= now_) return stamp;
  // The clock was set back (or a headless run started before its save was written): nothing in
  // the save is damaged, so this is not counted as a repair the player is told about.
  if (warn_) warn_("Save: the saved " + std::string(what) + " lies in the future; it counts as now");
  return now_;
}

std::int32_t GameLoader::WithTheClockSetBack(std::int32_t started) const {
  if (setBack_ == 0 || started <= setBack_) return started;
  return started - setBack_;
}

void GameLoader::Repair(const std::string& message) {
  ++repairs_;
  if (warn_) warn_("Save: " + message);
}
