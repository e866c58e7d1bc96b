#include "core/Epoch.h"

#include <atomic>
#include <cmath>
#include <cstdlib>

#include "platform/Clock.h"

namespace {

constexpr std::int64_t kLatest = Epoch::kLatest;
constexpr std::int64_t kRestart = Epoch::kRestart;
constexpr std::int64_t kStretch = kLatest - kRestart + 1;  // the readings from kRestart to kLatest

// Atomic only so that a stray read from another thread sees a whole pointer; the game sets it once.
std::atomic<platform::Clock*> chosenClock{nullptr};

const platform::Clock& ActiveClock() {
  static const platform::RealClock systemClock;
  const platform::Clock* chosen = chosenClock.load();
  return chosen != nullptr ? *chosen : systemClock;
}

/// Truncates toward zero and brings the result into [1, kLatest]: past the end of 32-bit time it
/// counts on from kRestart (see the class comment). A clock that reports NaN reads as 1 rather
/// than as an arbitrary number.
std::int32_t ToWholeSeconds(double utcSeconds) {
  if (std::isnan(utcSeconds) || utcSeconds < 1.0) return 1;
  if (utcSeconds < static_cast<double>(kLatest) + 1.0) return static_cast<std::int32_t>(utcSeconds);
  // No clock reports a time this far off (the year 9999 is near 2.5e11), but the cast to 64 bits
  // below must not overflow on one that does.
  constexpr double kFarFuture = 4.0e18;
  if (utcSeconds >= kFarFuture) return static_cast<std::int32_t>(kLatest);
  const auto pastTheEnd = static_cast<std::int64_t>(utcSeconds) - (kLatest + 1);
  return static_cast<std::int32_t>(kRestart + pastTheEnd % kStretch);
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
