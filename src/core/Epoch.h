#pragma once

#include <cstdint>

namespace platform {
class Clock;
}

/// The game's time: whole Unix seconds (UTC) in 32 bits, which every timer of the game counts in.
/// Times after 2038-01-19 03:14:07 UTC are held at 2147483647, so distances measured after that
/// moment stop growing instead of wrapping.
class Epoch {
 public:
  Epoch() = delete;

  /// The current time, truncated toward zero to whole seconds. Time zones play no part.
  static std::int32_t Current();
  /// |Current() - t1|: a clock that was set back still gives a positive distance.
  static std::int32_t SecondsElapsed(std::int32_t t1);
  /// |t1 - t2|, held at 2147483647 when the distance does not fit 32 bits.
  static std::int32_t SecondsElapsed(std::int32_t t1, std::int32_t t2);

  /// The clock `Current` reads, set by the front-end (a simulated clock in tests and headless
  /// runs); nullptr goes back to the system clock. Not owned: the clock must stay alive until it is
  /// replaced.
  static void UseClock(platform::Clock* clock);
};
