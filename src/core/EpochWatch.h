#pragma once

#include <cstdint>

/// Follows the game's clock for one running countdown, so that a clock set back while the game
/// runs (by the player, or by 32-bit time starting again after 2038) leaves the countdown the time
/// it had left. Without it the start would lie in the future and count as now, the whole lifetime
/// would start again, and a clock set back every half hour would keep a bonus for good.
///
/// One per countdown, given every reading of the clock the countdown makes (inactive or not), so
/// that a jump is measured from the previous frame. Main thread only.
class EpochWatch {
 public:
  /// `started` as it must stand at `now`: moved back by as much as the clock went back since the
  /// previous call, unchanged when it went forward or on the first call. A start that cannot move
  /// back that far (it would fall before the clock's first second) counts as now.
  std::int32_t Follow(std::int32_t started, std::int32_t now);

 private:
  std::int32_t lastSeen_ = 0;  // 0 before the first reading: the game's clock never reads 0
};
