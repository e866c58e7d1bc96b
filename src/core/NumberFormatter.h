#pragma once

#include <cstdint>
#include <string>

/// Short texts for money, gems, prices and rates: 1500 becomes "1.5K". Callers add their own "$"
/// and units. The texts use the C locale ('.' before the decimals, '-' for minus, no group
/// separators) whatever locale the process runs in, so every player sees the same digits.
///
/// A value is shown with at most two decimals: it is first rounded to 15 significant digits, then
/// to two decimals with halves away from zero, on its decimal digits (so 1005 / 1000 gives 1.01
/// even though the double is a hair below 1.005). Trailing zeros and a bare point are dropped, no
/// digit is written before the point when the integer part is 0 (".5"), and a value that rounds to
/// zero gives an empty text. The suffix row is chosen before that rounding, so 999999 is "1000K".
class NumberFormatter {
 public:
  NumberFormatter() = delete;

  static std::string format(std::int64_t number);
  /// NaN and the infinities, which no amount should ever be, come out as "NaN", "Infinity" and
  /// "-Infinity" without a suffix, so a broken rate shows as such instead of as a number.
  static std::string formatFloat(double number);
};
