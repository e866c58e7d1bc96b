#pragma once

#include <cstdint>
#include <memory>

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
  /// Called by the loop after every fixed step; only a simulated clock moves.
  virtual void AdvanceGameTime(double /*seconds*/) {}
};

/// The system clock.
class RealClock final : public Clock {
 public:
  double UtcSeconds() const override;
  LocalDateTime LocalNow() const override;
};

/// A clock that starts at a given UTC time and moves only when told to (by game time or by a
/// test jumping forward). Its local time zone is a fixed offset from UTC.
class SimulatedClock final : public Clock {
 public:
  explicit SimulatedClock(double startUtcSeconds, int utcOffsetSeconds = 0);
  double UtcSeconds() const override { return now_; }
  LocalDateTime LocalNow() const override;
  void AdvanceGameTime(double seconds) override { now_ += seconds; }
  /// Jumps the clock (forward or back), as a player changing the device time would.
  void Set(double utcSeconds) { now_ = utcSeconds; }
  void Advance(double seconds) { now_ += seconds; }

 private:
  double now_;
  int utcOffsetSeconds_;
};

/// The calendar fields (proleptic Gregorian) of a UTC time shifted by an offset, without looking
/// at the process time zone. Fractions of a second are dropped toward the past, so -0.5 s is
/// 1969-12-31 23:59:59. A time that is not finite reads as the epoch.
LocalDateTime CivilFromUtc(double utcSeconds, int offsetSeconds);

}  // namespace platform
