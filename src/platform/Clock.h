#pragma once

#include <cstdint>
#include <memory>

#include "platform/Time.h"

namespace platform {

/// A calendar date and time of day in the player's time zone.
struct LocalDateTime {
  int year = 1970;
  int month = 1;  ///< 1 to 12
  int day = 1;    ///< 1 to 31
  int hour = 0;
  int minute = 0;
  int second = 0;

  friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

/// Where the game reads the current time. Real play uses the system clock; tests and the headless
/// fast-forward use a simulated clock that the loop moves with game time.
class Clock {
 public:
  virtual ~Clock() = default;
  /// Seconds since 1970-01-01 00:00:00 UTC, with sub-second precision.
  virtual double UtcSeconds() const = 0;
  virtual LocalDateTime LocalNow() const = 0;
  /// Called by the loop after every fixed step; only a simulated clock moves, by one step.
  virtual void OnFixedStep() {}
};

/// The system clock.
class RealClock final : public Clock {
 public:
  double UtcSeconds() const override;
  LocalDateTime LocalNow() const override;
};

/// A clock that starts at a given UTC time and moves only when told to (by the loop's fixed steps
/// or by a test jumping it). Its local time zone is a fixed offset from UTC.
///
/// Its time is the start, plus any jumps, plus the fixed steps counted since then times the step:
/// a product, never a running sum of 0.02 s added to a number near 1.8e9, so the same steps from
/// the same start give the same time to the last bit, however long the run.
class SimulatedClock final : public Clock {
 public:
  explicit SimulatedClock(double startUtcSeconds, int utcOffsetSeconds = 0);
  double UtcSeconds() const override { return origin_ + static_cast<double>(steps_) * Time::kFixedStepSeconds; }
  LocalDateTime LocalNow() const override;
  void OnFixedStep() override { ++steps_; }
  /// Jumps the clock (forward or back), as a player changing the device time would. The steps are
  /// counted afresh from the new time.
  void Set(double utcSeconds) {
    origin_ = utcSeconds;
    steps_ = 0;
  }
  void Advance(double seconds) { origin_ += seconds; }

 private:
  double origin_;
  std::int64_t steps_ = 0;
  int utcOffsetSeconds_;
};

/// The calendar fields (proleptic Gregorian) of a UTC time shifted by an offset, without looking
/// at the process time zone. Fractions of a second are dropped toward the past, so -0.5 s is
/// 1969-12-31 23:59:59. A time that is not finite reads as the epoch.
LocalDateTime CivilFromUtc(double utcSeconds, int offsetSeconds);

/// Seconds since the epoch of a UTC calendar date and time (proleptic Gregorian): the inverse of
/// `CivilFromUtc(t, 0)` for fields in range. Out-of-range fields are not checked; they carry over
/// as the arithmetic gives (month 13 is not January of the next year), so check them first.
std::int64_t UtcFromCivil(const LocalDateTime& utc);

}  // namespace platform
