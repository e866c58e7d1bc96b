#include "core/Epoch.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/Clock.h"

namespace {

constexpr std::int64_t kLatest = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kEarliest = std::numeric_limits<std::int32_t>::min();

// Atomic only so that a stray read from another thread sees a whole pointer; the game sets it once.
std::atomic<platform::Clock*> chosenClock{nullptr};

const platform::Clock& ActiveClock() {
  static const platform::RealClock systemClock;
  const platform::Clock* chosen = chosenClock.load();
  return chosen != nullptr ? *chosen : systemClock;
}

/// Truncates toward zero and holds the result inside 32 bits. A clock that reports NaN reads as
/// the epoch rather than as an arbitrary number.
std::int32_t ToWholeSeconds(double utcSeconds) {
  if (std::isnan(utcSeconds)) return 0;
  if (utcSeconds >= static_cast<double>(kLatest)) return static_cast<std::int32_t>(kLatest);
  if (utcSeconds <= static_cast<double>(kEarliest)) return static_cast<std::int32_t>(kEarliest);
  return static_cast<std::int32_t>(utcSeconds);
}

}  // namespace

std::int32_t Epoch::Current() { return ToWholeSeconds(ActiveClock().UtcSeconds()); }

std::int32_t Epoch::SecondsElapsed(std::int32_t t1) { return SecondsElapsed(Current(), t1); }

std::int32_t Epoch::SecondsElapsed(std::int32_t t1, std::int32_t t2) {
  // In 64 bits the difference of any two 32-bit times fits; only the result needs holding.
  const std::int64_t distance = std::abs(static_cast<std::int64_t>(t1) - static_cast<std::int64_t>(t2));
  return static_cast<std::int32_t>(distance < kLatest ? distance : kLatest);
}

void Epoch::UseClock(platform::Clock* clock) { chosenClock.store(clock); }
