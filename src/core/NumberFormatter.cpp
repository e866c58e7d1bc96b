#include "core/NumberFormatter.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace {

struct SuffixRow {
  double lowerBound;  ///< inclusive; the next row's bound is this row's exclusive upper bound
  double divisor;
  const char* suffix;
};

// The two top divisors are the float values nearest to 10^12 and 10^15: amounts in the trillions
// have always been divided by those, so 10^12 reads as a hair above 1T. The bounds are exact.
constexpr std::array<SuffixRow, 5> kSuffixRows{{
    {1e3, 1000.0, "K"},
    {1e6, 1000000.0, "M"},
    {1e9, 1000000000.0, "B"},
    {1e12, 999999995904.0, "T"},
    {1e15, 999999986991104.0, "Q"},
}};

constexpr int kSignificantDigits = 15;
constexpr int kDecimals = 2;

/// A double rounded to 15 significant digits: value = 0.d1d2...d15 × 10^(pointPosition), i.e. the
/// decimal point sits after `pointPosition` digits (negative: that many zeros follow the point).
struct DecimalDigits {
  bool negative = false;
  std::string digits;
  int pointPosition = 0;
};

DecimalDigits ToSignificantDigits(double value) {
  // to_chars never looks at the locale and rounds the exact binary value correctly.
  std::array<char, 64> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific,
                                    kSignificantDigits - 1);
  const std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));

  // The text reads "-d.dddddddddddddde+XX".
  DecimalDigits decimal;
  std::size_t cursor = 0;
  if (text[cursor] == '-') {
    decimal.negative = true;
    ++cursor;
  }
  const std::size_t exponentMark = text.find('e', cursor);
  for (std::size_t i = cursor; i < exponentMark; ++i) {
    if (text[i] != '.') decimal.digits.push_back(text[i]);
  }
  const int exponent = std::atoi(std::string(text.substr(exponentMark + 1)).c_str());
  decimal.pointPosition = exponent + 1;
  return decimal;
}

/// Adds one to a string of decimal digits, growing it on a carry out of the first digit.
void IncrementDigits(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return;
    }
    *it = '0';
  }
  digits.insert(digits.begin(), '1');
}

/// The magnitude in hundredths, as decimal digits, rounded half away from zero.
std::string ToHundredths(const DecimalDigits& decimal) {
  const int kept = decimal.pointPosition + kDecimals;
  if (kept <= 0) {
    // The first digit lies below the hundredths: under 0.001 the value rounds to zero; from 0.001
    // to 0.01 the first digit is the rounding digit itself.
    const bool roundsUp = kept == 0 && decimal.digits.front() >= '5';
    return roundsUp ? "1" : "0";
  }

  const auto digitCount = static_cast<int>(decimal.digits.size());
  if (kept >= digitCount) return decimal.digits + std::string(static_cast<std::size_t>(kept - digitCount), '0');

  std::string hundredths = decimal.digits.substr(0, static_cast<std::size_t>(kept));
  if (decimal.digits[static_cast<std::size_t>(kept)] >= '5') IncrementDigits(hundredths);
  return hundredths;
}

/// Writes the hundredths as "#.##": no leading zero, no trailing zeros, no bare point.
std::string WritePattern(bool negative, std::string hundredths) {
  constexpr auto decimals = static_cast<std::size_t>(kDecimals);
  if (hundredths.size() <= decimals) hundredths.insert(0, decimals + 1 - hundredths.size(), '0');
  std::string integerPart = hundredths.substr(0, hundredths.size() - decimals);
  std::string fraction = hundredths.substr(hundredths.size() - decimals);

  integerPart.erase(0, integerPart.find_first_not_of('0'));
  fraction.erase(fraction.find_last_not_of('0') + 1);
  if (integerPart.empty() && fraction.empty()) return "";  // rounds to zero: no digit, and no sign

  std::string text = negative ? "-" : "";
  text += integerPart;
  if (!fraction.empty()) text += "." + fraction;
  return text;
}

std::string ApplyPattern(double value) {
  const DecimalDigits decimal = ToSignificantDigits(value);
  return WritePattern(decimal.negative, ToHundredths(decimal));
}

std::string NonFiniteText(double value) {
  if (std::isnan(value)) return "NaN";
  return value > 0 ? "Infinity" : "-Infinity";
}

const SuffixRow& RowFor(double magnitude) {
  std::size_t row = 0;
  while (row + 1 < kSuffixRows.size() && magnitude >= kSuffixRows[row + 1].lowerBound) ++row;
  return kSuffixRows[row];
}

}  // namespace

std::string NumberFormatter::format(std::int64_t number) {
  if (number == 0) return "0";
  if (number < 1000) {
    // A whole number's "#.##" is just its digits; to_chars, unlike streams, ignores the locale.
    std::array<char, 24> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
    return std::string(buffer.data(), result.ptr);
  }

  // Every bound is exact in a double, so comparing the converted number picks the same row as
  // comparing the integer itself.
  const SuffixRow& row = RowFor(static_cast<double>(number));
  return ApplyPattern(static_cast<double>(number) / row.divisor) + row.suffix;
}

std::string NumberFormatter::formatFloat(double number) {
  if (!std::isfinite(number)) return NonFiniteText(number);
  if (number == 0.0) return "0";
  if (number < 1000.0) return ApplyPattern(number);

  const SuffixRow& row = RowFor(number);
  return ApplyPattern(number / row.divisor) + row.suffix;
}
