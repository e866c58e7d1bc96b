#pragma once

#include <cstdint>

namespace platform {
class Clock;
}

/// The game's time: whole Unix seconds (UTC) in 32 bits, which every timer of the game counts in
/// and every save stores. Its readings always lie in [1, 2147483647]: 0 and -1 mean "never" and
/// "permanent" in the save, so a reading is never either, nor negative.
///
/// 32-bit seconds end at 2038-01-19 03:14:07 UTC. From the second after it the readings start
/// again at `kRestart` and count on, starting again every 1147483648 seconds (some 36 years): to
/// the game each such moment is the clock set back, which it already survives (a saved time later
/// than now counts as now), and every distance between two readings of the same stretch stays
/// right, so timed bonuses still end, income is still measured and time away is still paid after
/// 2038. Holding the readings at the end instead would stop every timer of the game for good.
/// Times before 1970-01-01 00:00:01 read as 1.
class Epoch {
 public:
  Epoch() = delete;

  /// The largest reading, 2038-01-19 03:14:07 UTC.
  static constexpr std::int32_t kLatest = 2147483647;
  /// The reading of the second after `kLatest`, 2001-09-09 01:46:40 UTC: far above 0 ("never"), so
  /// a stored 0 plus any lifetime of the game still lies long before it.
  static constexpr std::int32_t kRestart = 1000000000;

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
