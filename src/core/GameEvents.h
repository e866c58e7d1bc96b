#pragma once

#include <cstdint>
#include <string>

#include "core/EventChannel.h"
#include "core/Singleton.h"

/// The game's event bus: parts announce changes of money, gems and the ball roster here without
/// knowing who reacts. During play money and gems change only through this bus; the game state's
/// handlers apply the deltas to the balances.
///
/// Each channel is an `EventChannel`: subscribe with `onMoneyChange.Subscribe(handler)`, keep the
/// returned token if the handler must ever be removed, and raise through the named operations
/// below. Handlers run synchronously, in the order they were subscribed, so a publisher that raises
/// twice in a row sees every handler of the first raise finish before the second begins.
///
/// Subscribers register in their `Start`, after every `Awake`; the order of a channel's handlers is
/// the order in which their start steps run, so the scene starts the game state first (the other
/// handlers read the balances it has just updated). Main thread only.
class GameEvents : public Singleton<GameEvents> {
 public:
  // `current` is the bus. Its `Awake` marks a top-level bus's object to survive a scene
  // replacement, so the subscribers of the next scene find the same bus.
  void Awake() override;

  // Kinds are the ball kind strings ("basic", "sniper", ...). Money and gem changes are signed
  // deltas: positive for gains, negative for spending.
  EventChannel<const std::string&> onBallSpeedIncreased;
  EventChannel<const std::string&> onNumberOfBallsIncreased;
  /// countsAsAnIncome: earned income (it passes the income multipliers and the income-rate
  /// measurement) rather than a fixed amount such as a price, a bonus or offline earnings.
  EventChannel<std::int64_t, bool> onMoneyChange;
  EventChannel<const std::string&> onBallPowerIncreased;
  EventChannel<const std::string&> onBallUnlocked;
  EventChannel<std::int32_t> onGemsChange;
  EventChannel<> onAdWatch;
  /// A block broken, by a ball or a bomb; raised before the level's end that the last block
  /// brings.
  EventChannel<> onBlockDestroyed;
  /// A block the player tapped, raised before the tap's damage is dealt.
  EventChannel<> onBlockTapped;
  /// A level finished, raised before the save that the finish makes.
  EventChannel<> onLevelCompleted;
  /// A prestige made: the prestige counters are raised, the world is not reset yet.
  EventChannel<> onPrestige;

  void BallSpeedIncreased(const std::string& kind) { onBallSpeedIncreased.Raise(kind); }
  void IncreaseNumberOfBalls(const std::string& kind) { onNumberOfBallsIncreased.Raise(kind); }
  void ChangeMoney(std::int64_t change, bool countsAsAnIncome) { onMoneyChange.Raise(change, countsAsAnIncome); }
  void BallPowerIncreased(const std::string& kind) { onBallPowerIncreased.Raise(kind); }
  void BallUnlocked(const std::string& kind) { onBallUnlocked.Raise(kind); }
  void ChangeGems(std::int32_t change) { onGemsChange.Raise(change); }
  void AdWatch() { onAdWatch.Raise(); }
  void BlockDestroyed() { onBlockDestroyed.Raise(); }
  void BlockTapped() { onBlockTapped.Raise(); }
  void LevelCompleted() { onLevelCompleted.Raise(); }
  void Prestiged() { onPrestige.Raise(); }
};
