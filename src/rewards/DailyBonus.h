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
/// state's start step calls `Check` after the save has set `dailyBonusClaimed` and `latestClaim`.
/// Main thread only.
class DailyBonus : public Singleton<DailyBonus> {
 public:
  platform::GameObject* modal = nullptr;  ///< the modal with the claim button
  platform::Text* gemCount = nullptr;     ///< the number of gems the bonus gives
  std::int32_t dailyBonusClaimed = 0;     ///< Unix seconds of the last claim; 0 if never
  /// The latest claim as the clock of its day stamped it. A clock set back moves
  /// `dailyBonusClaimed` to now, so the bonus stays a day away on that clock; once the clock is
  /// past this claim again, this is the one that counts, so setting the clock back and forward
  /// again never makes one day pay twice. Saved; never earlier than `dailyBonusClaimed`.
  std::int32_t latestClaim = 0;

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
