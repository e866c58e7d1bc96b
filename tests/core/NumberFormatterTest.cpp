#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <limits>
#include <locale>
#include <string>
#include <vector>

#include "core/NumberFormatter.h"

namespace {

TEST(NumberFormatterTest, FormatsWholeNumbers) {
  struct Case {
    std::int64_t number;
    std::string expected;
  };
  const std::vector<Case> cases{
      {0, "0"},
      {7, "7"},
      {999, "999"},
      {-1, "-1"},
      {-5000, "-5000"},  // every negative number stays unscaled
      {1000, "1K"},
      {1500, "1.5K"},
      {1234, "1.23K"},
      {1005, "1.01K"},    // 1.005 at 15 digits is a tie, and ties round up
      {999999, "1000K"},  // the row is picked before rounding
      {1000000, "1M"},
      {1234567, "1.23M"},
      {999999999, "1000M"},
      {1000000000, "1B"},
      {1000000000000, "1T"},  // the T and Q divisors are a hair below the powers of ten
      {2500000000000, "2.5T"},
      {1000000000000000, "1Q"},
      {std::numeric_limits<std::int64_t>::max(), "9223.37Q"},
      {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberFormatter::format(c.number), c.expected) << c.number;
}

TEST(NumberFormatterTest, FormatsFractions) {
  struct Case {
    double number;
    std::string expected;
  };
  const std::vector<Case> cases{
      {0.0, "0"},        {-0.0, "0"},
      {0.5, ".5"},  // no digit before the point
      {0.001, ""},  // rounds to nothing at all
      {-0.001, ""},      {0.005, ".01"},
      {2.675, "2.68"},  // the double is below 2.675; at 15 digits it is the tie, which rounds up
      {-2.345, "-2.35"}, {12.3, "12.3"},
      {999.999, "1000"}, {-1234.5, "-1234.5"},  // negative: no suffix, and no group separator
      {1234.5, "1.23K"}, {999999.999, "1000K"},
      {1e6, "1M"},       {1e20, "100000Q"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberFormatter::formatFloat(c.number), c.expected) << c.number;
}

TEST(NumberFormatterTest, AVeryLargeValueIsWrittenWithAllItsIntegerDigits) {
  const std::string text = NumberFormatter::formatFloat(1e300);
  // 1e300 / 999999986991104 = 1.00000001300890e285 at 15 digits: those digits, then zeros.
  EXPECT_EQ(text, "100000001300890" + std::string(271, '0') + "Q");
}

TEST(NumberFormatterTest, ValuesThatAreNoNumberSayWhatTheyAre) {
  EXPECT_EQ(NumberFormatter::formatFloat(std::numeric_limits<double>::quiet_NaN()), "NaN");
  EXPECT_EQ(NumberFormatter::formatFloat(std::numeric_limits<double>::infinity()), "Infinity");
  EXPECT_EQ(NumberFormatter::formatFloat(-std::numeric_limits<double>::infinity()), "-Infinity");
}

/// A German-style C++ locale: comma before the decimals, point between thousands.
struct CommaDecimals : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

/// Both the C++ global locale and, where one is installed, a C locale with a decimal comma.
std::vector<std::string> FormatUnderCommaLocales() {
  std::vector<std::string> texts;
  const std::locale previousGlobal = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
  texts.push_back(NumberFormatter::format(1234567) + " " + NumberFormatter::formatFloat(-1234.5));
  std::locale::global(previousGlobal);

  const std::string previousC = std::setlocale(LC_ALL, nullptr);
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
    if (std::setlocale(LC_ALL, name) == nullptr) continue;
    texts.push_back(NumberFormatter::format(1234567) + " " + NumberFormatter::formatFloat(-1234.5));
    break;
  }
  std::setlocale(LC_ALL, previousC.c_str());
  return texts;
}

TEST(NumberFormatterTest, IgnoresTheProcessLocale) {
  for (const std::string& text : FormatUnderCommaLocales()) EXPECT_EQ(text, "1.23M -1234.5");
}

}  // namespace
