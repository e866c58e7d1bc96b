#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/BallInfo.h"
#include "core/Constants.h"
#include "core/EventChannel.h"
#include "core/Multipliers.h"
#include "core/OrderedMap.h"
#include "core/Singleton.h"
#include "platform/Component.h"
#include "progression/Perks.h"

namespace platform {
class Slider;
class Text;
}  // namespace platform
class GameEvents;

/// The player's progress: money, gems, level, the ball roster, the multipliers won by perks and
/// bonuses, the perk and prestige counters and the time of the last save. It applies every money
/// and gem change published on the bus, turns earned income into money, measures the income rate,
/// prices the levels and keeps the header texts up to date. Other parts read and write its fields
/// directly through `current`.
///
/// Order of use: it must be created before every component whose start step reads `current`,
/// and its start step runs first: that step drives the start of the whole game (loading the
/// save, drawing every panel) and subscribes its bus handlers ahead of the other parts', whose
/// handlers then read the balances this one has just updated. The widget pointers are set by the
/// scene assembly and may be null; a null widget is simply not written. Main thread only.
class GameState : public Singleton<GameState> {
 public:
  platform::Text* moneyText = nullptr;
  platform::Text* moneyPerSecText = nullptr;
  platform::Text* levelText = nullptr;
  platform::Text* gemText = nullptr;
  platform::Slider* levelSlider = nullptr;  ///< progress from the previous perk level to the next
  /// (column, row) of every block already broken in the current level.
  std::vector<std::pair<int, int>> brokenBlocks;
  platform::Text* ballCountText = nullptr;
  /// One entry per kind the player has, in the order the kinds were added.
  OrderedMap<std::string, BallInfo> ballState;
  std::int64_t money = Constants::MONEY;
  int level = Constants::LEVEL;
  int gems = Constants::GEMS;
  std::int64_t gainsIn10sec = 0;                    ///< income collected since `lastGainsCheck`
  std::int32_t lastGainsCheck = 0;                  ///< Unix time at which the current income window began
  int maxBalls = Constants::MAX_BALLS;              ///< the base ball limit; see `GetMaxBalls`
  int ownedBalls = Constants::OWNED_BALLS;          ///< balls in play, all kinds together
  int unlockedLevels = Constants::UNLOCKED_LEVELS;  ///< level pictures in rotation
  int maxIdleTime = Constants::MAX_IDLE_TIME;       ///< base cap of counted offline time, seconds
  /// Base share of the income rate paid while offline.
  float idleIncomeMultiplier = Constants::IDLE_INCOME_MULTIPLIER;
  Multipliers multipliers;
  std::int64_t totalEarned = 0;  ///< money earned in the current world; decides prestige
  int perkIndex = 0;             ///< perks claimed in this world
  /// The level at which the next perk is offered; a new world's first is the perks' first distance.
  int nextPerkLevel = Perks::targets.front();
  int previousPerkLevel = 0;
  double moneyPerSec = 0.0;  ///< the measured income rate
  int baseLevelValue = 200;  ///< value of level 1
  float levelValueRate = 1.1f;
  int prestigeLevel = 0;
  int prestigePoints = 0;
  std::int32_t wentOffline = 0;  ///< Unix time of the last save; 0 when never saved
  /// Levels finished since the game started, across prestiges; not saved (a run's own count).
  int levelsCompleted = 0;

  /// A new game: the values the save, when there is one, then overwrites.
  GameState();

  void Awake() override;
  /// The start-up driver of the whole game; see the class comment for why it runs first.
  void Start() override;
  void OnDestroy() override;

  /// Money that an earned amount turns into, through the ad bonus and the income boost.
  std::int64_t GetIncome(std::int64_t change) const;
  /// Bus handler: applies a money change. Earned income passes the multipliers and feeds the rate.
  void ChangeMoney(std::int64_t change, bool countsAsAnIncome);
  /// Bus handler: applies a gem change.
  void ChangeGems(std::int32_t change);
  /// Bus handler: one more ball of the kind joins the roster.
  void IncreaseNumberOfBalls(const std::string& kind);
  /// One speed or power upgrade of the kind, then the matching bus event. The caller charges it.
  void IncreaseBallSpeed(const std::string& kind);
  void IncreaseBallPower(const std::string& kind);

  void UpdateMoneyPerSec();
  void UpdateBallCountText();
  /// The ball limit: the base limit plus the prestige perk "max_balls".
  int GetMaxBalls() const;
  /// The cap of counted offline time in seconds: the base cap plus the "max_idle_time" boost and
  /// prestige perk.
  int GetMaxIdleTime() const;
  /// The total value the blocks of a level carry; held at the int maximum once it no longer fits.
  int getLevelTargetValue(int levelNumber) const;
  /// Money paid for finishing a level of that value.
  std::int64_t GetLevelBonus(std::int64_t levelValue) const;
  /// Called by the field when the last block of a level is gone, with the level's value.
  void FinishLevel(std::int64_t levelValue);
  /// Rebuilds the world for a prestige, after the prestige has raised its own counters. Gems,
  /// the prestige counters, unlocked levels, the offline cap, the ad bonus and the boosts remain.
  void Reset();

  /// One JSON object with the headline figures, for the headless front-end and its tests.
  std::string SummaryJson(double seconds) const;

  /// The kind's roster entry, or nullptr with a warning in the log (an unknown kind from a
  /// damaged save or a mistyped id must not take the game down).
  BallInfo* FindBall(const std::string& kind);
  const BallInfo* FindBall(const std::string& kind) const;
  /// The same, trying the roster position `hint` first (see `OrderedMap::find`): for a reader
  /// that asks for its own kind at every fixed step.
  const BallInfo* FindBall(const std::string& kind, std::size_t& hint) const;

 private:
  /// A roster holding only the starting kind with one ball, as a new game and a prestige have it.
  static OrderedMap<std::string, BallInfo> NewRoster();

  void DrawEveryPanel();
  void SubscribeToBus();
  /// Money, gem and level texts and the perk progress slider.
  void RenderHeader();
  void RenderMoney();
  void RenderLevelProgress();
  /// Closes the income window when income arrives and at least 5 seconds have passed.
  void MeasureIncomeRate();
  void ClearField();

  GameEvents* bus_ = nullptr;  ///< the bus subscribed to in `Start`
  Subscription ballsSubscription_;
  Subscription moneySubscription_;
  Subscription gemsSubscription_;
};
