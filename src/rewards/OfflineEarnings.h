#pragma once

#include <cstdint>
#include <string_view>

#include "core/Singleton.h"

namespace platform {
class GameObject;
class Text;
}  // namespace platform

/// Pays the income earned while the game was closed or in the background: a settlement turns the
/// time away (capped at the player's maximum idle time) into money at a share of the last measured
/// income rate plus a few gem rolls, and the panel shows them until the player collects, once,
/// optionally after an ad has doubled them.
///
/// Order of use: `current` is set when it is created; the game state's start step settles the time
/// since the last save. Each return to the foreground settles again: the save manager stamps the
/// pause on its save and settles after reloading it; in a scene without one the pause itself
/// stamps `GameState::wentOffline`.
/// Amounts still on show when a new settlement replaces them, or when the game quits, are paid
/// first, so nothing settled is ever lost; for the quit, this component must be created before the
/// save manager so the payment reaches the last save. The widget pointers are set by the scene
/// assembly and may be null. Main thread only.
class OfflineEarnings : public Singleton<OfflineEarnings> {
 public:
  platform::GameObject* panel = nullptr;  ///< shown while a settlement waits to be collected
  platform::Text* offlineEarningsText = nullptr;
  platform::Text* offlineGemsText = nullptr;
  /// Shown only when the time away was cut to the maximum idle time.
  platform::Text* maxIdleTimeText = nullptr;
  platform::GameObject* doubleUpButton = nullptr;  ///< carries the button that asks for the ad
  std::int64_t earningsOffline = 0;                ///< money of the current settlement
  std::int32_t gemsOffline = 0;                    ///< gems of the current settlement

  /// The return to the foreground settles the time away (see the class comment).
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  /// Settles the time since `wentOffline` (Unix seconds; 0 when the game was never saved, which
  /// pays nothing). Absences under a minute pay nothing; a stored time later than now counts as
  /// now.
  void ProcessOfflineEarnings(std::int32_t wentOffline);
  /// Pays the settlement through the bus and closes the panel. Does nothing while an ad shows
  /// (its reward may still double the amounts) or when nothing waits to be collected.
  void CollectEarnings();
  /// Doubles both amounts once per settlement; the player still collects. A reward that arrives
  /// when nothing waits to be collected does nothing.
  void DoubledUp();
  /// The double-up button: asks the ad manager for the "offline_doubleup" ad.
  void WatchAdToDoubleUp();

  /// Whether a settlement waits to be collected.
  bool Pending() const { return pending_; }

 private:
  void Pay();
  void ShowAmounts();
  void SetDoubleUpInteractable(bool interactable);
  void LogLine(std::string_view text) const;

  bool pending_ = false;
  bool doubled_ = false;
};
