#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "core/BallInfo.h"

namespace platform {
class SaveStore;
}

/// Reads a save into the game's components, in the order the start-up needs, and puts right what
/// a damaged or edited save holds: a value out of its range, a time in the future, a record that
/// is missing or incomplete. Each repair is one warning; the count of them tells the save manager
/// whether to tell the player. It never writes the store.
///
/// Every component it fills is optional (a bare scene), except that without a game state there is
/// nothing to load into. It runs before the boost and prestige panels complete their tables and
/// before any panel is drawn (the game state's start step draws them right after).
class GameLoader {
 public:
  using Warn = std::function<void(std::string_view)>;

  GameLoader(const platform::SaveStore& store, Warn warn) : store_(store), warn_(std::move(warn)) {}

  /// The whole load.
  void Load();
  /// What a return to the foreground reads again: the time of the pause save, the boosts and the
  /// prestige perks.
  void ReloadAfterPause();

  /// How many values were repaired or could not be used (a time in the future is not one).
  int repairs() const { return repairs_; }

 private:
  void LoadSound();
  /// The volumes, reduced effects, fullscreen and the window's size and place.
  void LoadSettings();
  void LoadDailyBonus();
  void LoadStatistics();
  void LoadGameState();
  void LoadMultipliersAndBlocks();
  void LoadBoostsAndPrestigePerks();
  void LoadIncomeBoost();
  void LoadPerks();
  void LoadAdBonus();
  void DrawPerkOfferIfNone();
  void LoadWentOffline();
  void LoadRoster();
  /// The kind's saved record, or its table entry when the save has none.
  SeriazibleBallInfo ReadBallRecord(const std::string& kind, const SeriazibleBallInfo& table, bool listed);
  void RepairBallRecord(const std::string& kind, const SeriazibleBallInfo& table, SeriazibleBallInfo& saved);
  /// The hints' switch and which were shown; a save without them decides from the game it holds.
  void LoadHints();
  void CheckGameStateRanges();
  void CheckPerkProgress();
  void CheckOwnedBalls();

  /// A stored moment later than now counts as now (the clock was set back, or the save edited);
  /// logged, but not counted among the repairs.
  std::int32_t NotInTheFuture(std::int32_t stamp, std::string_view what);
  /// A timed bonus's start, moved back by as much as the clock was set back since the save: the
  /// bonus keeps the time it had left when the game was saved, rather than a fresh lifetime each
  /// time the clock goes back. 0 ("never") stays 0; a start the move would push to 0 or below is
  /// left as it is (and then counts as now).
  std::int32_t WithTheClockSetBack(std::int32_t started) const;
  void Repair(const std::string& message);

  const platform::SaveStore& store_;
  Warn warn_;
  std::int32_t now_ = 0;
  /// How far now lies before the time of the last save (0 unless the clock was set back).
  std::int32_t setBack_ = 0;
  int repairs_ = 0;
};
