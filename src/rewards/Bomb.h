#pragma once

#include <cstdint>

#include "core/EventChannel.h"
#include "core/Singleton.h"
#include "platform/Routine.h"

namespace platform {
class Button;
}
class GameEvents;

/// The bomb: for gems it breaks every block of the level at once (paid as plain money) and the
/// next level follows. Its button follows the gem balance and rests for 2 s after each bomb.
///
/// Order of use: the scene assembly sets `button` (may be null); the game state's start step calls
/// `ChangeButtonState` after the save is loaded, and this component's own start step subscribes to
/// the bus after the game state's. Main thread only.
class Bomb : public Singleton<Bomb> {
 public:
  platform::Button* button = nullptr;  ///< fires the bomb

  void Start() override;
  void OnDestroy() override;

  /// Sets the button from the gem balance, and says so in the log.
  void ChangeButtonState();
  /// Bus handler: the button follows the gem balance.
  void ChangeGems(std::int32_t change);
  /// Fires the bomb when the gems suffice and the field is not already between two levels.
  void Boom();

 private:
  void SetButton(bool interactable);
  platform::Routine ReEnableButton();

  GameEvents* bus_ = nullptr;
  Subscription gemsSubscription_;
};
