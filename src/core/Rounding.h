#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

/// The economy's conversions of computed prices, incomes and stats to whole numbers.
///
/// "Rounded" is to the nearest integer with halves going to the even neighbour (271.5 gives 272,
/// 346.5 gives 346), which is `std::nearbyint` under the default rounding mode; `std::round`
/// would send every half away from zero and charge the player a different price. "Truncated"
/// drops the fraction toward zero, as a plain cast does.
///
/// Unlike a plain cast, a result outside the target type is held at the type's nearest limit
/// and NaN gives 0, so a damaged save or an absurd multiplier can never reach undefined
/// behaviour.
template <typename Int>
Int HoldInRange(double wholeNumber) {
  if (std::isnan(wholeNumber)) return 0;
  // Both limits as doubles are exact powers of two: max + 1 and min.
  constexpr double kAboveMax = -static_cast<double>(std::numeric_limits<Int>::min());
  constexpr double kMin = static_cast<double>(std::numeric_limits<Int>::min());
  if (wholeNumber >= kAboveMax) return std::numeric_limits<Int>::max();
  if (wholeNumber < kMin) return std::numeric_limits<Int>::min();
  return static_cast<Int>(wholeNumber);
}

inline std::int64_t RoundToLong(double value) { return HoldInRange<std::int64_t>(std::nearbyint(value)); }
inline std::int32_t RoundToInt(double value) { return HoldInRange<std::int32_t>(std::nearbyint(value)); }
inline std::int64_t TruncateToLong(double value) { return HoldInRange<std::int64_t>(std::trunc(value)); }
inline std::int32_t TruncateToInt(double value) { return HoldInRange<std::int32_t>(std::trunc(value)); }
