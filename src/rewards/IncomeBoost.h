#pragma once

#include <cstdint>
#include <string>

#include "core/EpochWatch.h"
#include "core/EventChannel.h"
#include "core/Singleton.h"

namespace platform {
class Button;
class Text;
}  // namespace platform
class GameEvents;

/// The timed income boost bought with gems: it triples every income for half an hour of wall-clock
/// time, the time the game is closed included, and shows its countdown every frame.
///
/// Order of use: the scene assembly sets `button` and `status` (either may be null); its start step
/// runs after the game state's, so its gem handler reads the balance after each change. The game
/// state's income reads `multiplier`. Main thread only.
class IncomeBoost : public Singleton<IncomeBoost> {
 public:
  platform::Button* button = nullptr;  ///< buys the boost
  platform::Text* status = nullptr;    ///< the countdown, or "Inactive"
  /// The factor on earned income: 3 while the boost runs, else 1.
  int multiplier = 1;
  bool isActive = false;
  std::int32_t started = 0;  ///< Unix seconds at which the running boost was bought

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  /// Buys the boost when the gems suffice and none runs.
  void Activate();
  /// The countdown "mm:ss" while the boost runs; "Inactive" otherwise. Ends the boost on the first
  /// call at which no time remains.
  std::string GetCounterText();
  /// Bus handler: the button follows the gem balance.
  void ChangeGems(std::int32_t change);

 private:
  void RefreshButton();

  GameEvents* bus_ = nullptr;
  Subscription gemsSubscription_;
  EpochWatch clockWatch_;
};
