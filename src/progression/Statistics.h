#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "core/EventChannel.h"
#include "core/Singleton.h"

class GameEvents;

/// The player's lifetime figures, across every world: time played, levels completed, blocks
/// broken, money earned, prestiges, the best income rate, balls bought and gems earned, and the
/// income rate of each of the last sixty minutes of play (the income of the minute over its 60
/// seconds: the header's rate, measured over a few seconds, swings too much from one moment to
/// the next to show a trend). It only listens and counts: nothing of the game reads it, so it can
/// never change a run.
///
/// Order of use: `current` is set at creation, before the game state's start step loads the save
/// into it. Its own start step subscribes to the bus, after the game state's: the money handler
/// reads the income rate the game state has just measured. Time is counted in fixed steps, so a
/// headless run and a window count the same game time. Main thread only.
class Statistics : public Singleton<Statistics> {
 public:
  /// Samples the chart keeps: one per minute of play, the last hour.
  static constexpr std::size_t kHistoryLength = 60;
  /// Fixed steps in a minute of play (0.02 s each).
  static constexpr std::int64_t kStepsPerSample = 3000;

  std::int64_t playSteps = 0;  ///< fixed steps played, every run together
  std::int64_t levelsCompleted = 0;
  std::int64_t blocksBroken = 0;  ///< by balls and bombs alike
  std::int64_t moneyEarned = 0;   ///< every gain, as `totalEarned` counts it, in every world
  std::int64_t prestiges = 0;
  double bestIncomeRate = 0.0;   ///< the highest income rate the header has shown, money per second
  std::int64_t ballsBought = 0;  ///< balls bought, the first ball of an unlocked kind included
  std::int64_t gemsEarned = 0;   ///< every gem gained, however it came; spending does not count
  /// The income rate of each minute of play, oldest first, at most `kHistoryLength`.
  std::deque<double> incomeHistory;
  /// Income earned so far in the minute being played: what the game's rate counts (earned
  /// income, through the multipliers), not the fixed amounts.
  std::int64_t minuteIncome = 0;

  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  /// Game time played, in seconds.
  double PlaySeconds() const;
  /// Appends one minute's rate, dropping the oldest beyond the last hour.
  void AddSample(double rate);

 private:
  void Subscribe();
  void CountMoney(std::int64_t change, bool countsAsAnIncome);
  void CountGems(std::int32_t change);

  GameEvents* bus_ = nullptr;  ///< the bus subscribed to in `Start`
  Subscription blocks_;
  Subscription levels_;
  Subscription prestige_;
  Subscription balls_;
  Subscription money_;
  Subscription gems_;
};
