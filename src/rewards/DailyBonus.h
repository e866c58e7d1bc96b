#pragma once

#include <cstdint>

#include "core/Singleton.h"

namespace platform {
class GameObject;
class Text;
}  // namespace platform

/// The daily gem bonus: a modal offered at start-up once more than a day has passed since the last
/// claim. It is checked only when the game starts, never while it runs.
///
/// Order of use: the scene assembly sets `modal` and `gemCount` (either may be null); the game
/// state's start step calls `Check` after the save has set `dailyBonusClaimed`. Main thread only.
class DailyBonus : public Singleton<DailyBonus> {
 public:
  platform::GameObject* modal = nullptr;  ///< the modal with the claim button
  platform::Text* gemCount = nullptr;     ///< the number of gems the bonus gives
  std::int32_t dailyBonusClaimed = 0;     ///< Unix seconds of the last claim; 0 if never

  void Start() override;

  /// Shows the modal when more than a day has passed since the last claim.
  void Check();
  /// Pays the bonus, records the claim and hides the modal. Bound to the modal's claim button.
  void Claim();

  /// How long after a claim the next bonus is due, split for the reminder notification.
  struct Delay {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
  };
  static Delay ReminderDelay();
};
