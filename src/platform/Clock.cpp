#include "platform/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace platform {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Far beyond any date the game meets, yet small enough that the year still fits an int.
constexpr double kLimitSeconds = 1e15;

/// Rounds toward minus infinity, so -1 s is 23:59:59 of the day before, not 00:00:00.
std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor) {
  const std::int64_t quotient = value / divisor;
  return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

struct CivilDate {
  std::int64_t year;
  int month;
  int day;
};

/// Day count since 1970-01-01 to a proleptic Gregorian date. Works in 400-year eras that start on
/// 1 March, so the leap day is the last day of an era-year and needs no special case.
CivilDate CivilFromDays(std::int64_t days) {
  days += 719468;  // shift the origin from 1970-01-01 to 0000-03-01
  const std::int64_t era = FloorDiv(days, 146097);
  const std::int64_t dayOfEra = days - era * 146097;  // [0, 146096]
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;  // [0, 399]
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);             // [0, 365]
  const std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;                                             // [0, 11]
  const int day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
  const int month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
  const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  return {year, month, day};
}

/// Day count since 1970-01-01 of a proleptic Gregorian date: CivilFromDays backwards, in the
/// same March-based eras.
std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = FloorDiv(year, 400);
  const std::int64_t yearOfEra = year - era * 400;                                              // [0, 399]
  const std::int64_t monthFromMarch = month > 2 ? month - 3 : month + 9;                        // [0, 11]
  const std::int64_t dayOfYear = (153 * monthFromMarch + 2) / 5 + day - 1;                      // [0, 365]
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;  // [0, 146096]
  return era * 146097 + dayOfEra - 719468;
}

LocalDateTime FromTm(const std::tm& fields) {
  return {fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min, fields.tm_sec};
}

}  // namespace

double RealClock::UtcSeconds() const {
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration<double>(sinceEpoch).count();
}

LocalDateTime RealClock::LocalNow() const {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm fields{};
  // localtime_r, unlike localtime, shares no static buffer with other threads.
  if (localtime_r(&now, &fields) == nullptr) return CivilFromUtc(static_cast<double>(now), 0);
  return FromTm(fields);
}

SimulatedClock::SimulatedClock(double startUtcSeconds, int utcOffsetSeconds)
    : origin_(startUtcSeconds), utcOffsetSeconds_(utcOffsetSeconds) {}

LocalDateTime SimulatedClock::LocalNow() const { return CivilFromUtc(UtcSeconds(), utcOffsetSeconds_); }

LocalDateTime CivilFromUtc(double utcSeconds, int offsetSeconds) {
  // A clock that was fed NaN or infinity still has to show some date; the epoch is the least
  // surprising one, and clamping keeps the arithmetic below in range.
  double local = utcSeconds + offsetSeconds;
  if (!std::isfinite(local)) local = 0.0;
  local = std::fmax(-kLimitSeconds, std::fmin(kLimitSeconds, local));

  const auto totalSeconds = static_cast<std::int64_t>(std::floor(local));
  const std::int64_t days = FloorDiv(totalSeconds, kSecondsPerDay);
  const auto secondOfDay = static_cast<int>(totalSeconds - days * kSecondsPerDay);

  const CivilDate date = CivilFromDays(days);
  return {static_cast<int>(date.year), date.month,      date.day, secondOfDay / 3600,
          secondOfDay / 60 % 60,       secondOfDay % 60};
}

std::int64_t UtcFromCivil(const LocalDateTime& utc) {
  return DaysFromCivil(utc.year, utc.month, utc.day) * kSecondsPerDay + utc.hour * 3600 + utc.minute * 60 + utc.second;
}

}  // namespace platform
