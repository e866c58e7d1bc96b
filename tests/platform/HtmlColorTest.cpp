/*
 * Feeds ParseHtmlColor a table of texts, each paired with the exact color it must give or with an
 * empty optional where it must refuse. A single parameterized test body serves three groups: hex
 * forms, color names and malformed texts, so a new case needs only a new table row.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "platform/HtmlColor.h"

namespace platform {

// GoogleTest calls this to show a Color in a failure message, also one held in an optional. It is
// found by argument-dependent lookup, which would not see it inside the unnamed namespace below.
void PrintTo(const Color& c, std::ostream* out) {
  *out << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

namespace {

struct ColorCase {
  std::string text;
  std::optional<Color> expected;
};

class ParseHtmlColorTest : public ::testing::TestWithParam<ColorCase> {};

TEST_P(ParseHtmlColorTest, ParsesOrRefuses) {
  // Comparing the optionals covers both outcomes: a refusal equals only kNone. The quotes in the
  // message make a leading or trailing space visible.
  EXPECT_EQ(ParseHtmlColor(GetParam().text), GetParam().expected) << '"' << GetParam().text << '"';
}

constexpr std::optional<Color> kNone = std::nullopt;

// In the short forms each digit is doubled, so #f80 gives ff, 88, 00. A fourth digit, or a fourth
// pair, is the alpha: #1a2B ends in bb.
INSTANTIATE_TEST_SUITE_P(HexForms, ParseHtmlColorTest,
                         ::testing::Values(ColorCase{"#fff", Color::White()}, ColorCase{"#000", Color::Black()},
                                           ColorCase{"#f80", Color::Rgba8(0xff, 0x88, 0x00)},
                                           ColorCase{"#1a2B", Color::Rgba8(0x11, 0xaa, 0x22, 0xbb)},
                                           ColorCase{"#12ab9F", Color::Rgba8(0x12, 0xab, 0x9f)},
                                           ColorCase{"#AbCdEf", Color::Rgba8(0xab, 0xcd, 0xef)},
                                           ColorCase{"#12345678", Color::Rgba8(0x12, 0x34, 0x56, 0x78)},
                                           ColorCase{"#FFFFFF00", Color::Rgba8(0xff, 0xff, 0xff, 0x00)}));

// Names match whatever their case, and both spellings of gray are known. Green is the half-bright
// 0x80; the full 0xff belongs to lime.
INSTANTIATE_TEST_SUITE_P(Names, ParseHtmlColorTest,
                         ::testing::Values(ColorCase{"red", Color::Rgba8(0xff, 0x00, 0x00)},
                                           ColorCase{"RED", Color::Rgba8(0xff, 0x00, 0x00)},
                                           ColorCase{"green", Color::Rgba8(0x00, 0x80, 0x00)},
                                           ColorCase{"lime", Color::Rgba8(0x00, 0xff, 0x00)},
                                           ColorCase{"Orange", Color::Rgba8(0xff, 0xa5, 0x00)},
                                           ColorCase{"gray", Color::Rgba8(0x80, 0x80, 0x80)},
                                           ColorCase{"grey", Color::Rgba8(0x80, 0x80, 0x80)},
                                           ColorCase{"aliceblue", Color::Rgba8(0xf0, 0xf8, 0xff)},
                                           ColorCase{"yellowgreen", Color::Rgba8(0x9a, 0xcd, 0x32)},
                                           ColorCase{"RebeccaPurple", Color::Rgba8(0x66, 0x33, 0x99)},
                                           ColorCase{"lightgoldenrodyellow", Color::Rgba8(0xfa, 0xfa, 0xd2)},
                                           ColorCase{"transparent", Color::Rgba8(0, 0, 0, 0)}));

// Several rows have an accepted length and fail only on a character: #0x12 has four after the
// hash, #+f+f+f six. The explicit length 4 keeps the NUL in the string, which would otherwise end
// at "red".
INSTANTIATE_TEST_SUITE_P(Refused, ParseHtmlColorTest,
                         ::testing::Values(ColorCase{"", kNone}, ColorCase{"#", kNone}, ColorCase{"#12345", kNone},
                                           ColorCase{"#1234567", kNone}, ColorCase{"#123456789", kNone},
                                           ColorCase{"#GGGGGG", kNone}, ColorCase{"#######", kNone},
                                           ColorCase{"#ff", kNone}, ColorCase{"#0x12", kNone},
                                           ColorCase{"#+f+f+f", kNone}, ColorCase{"fff", kNone},
                                           ColorCase{"#fff ", kNone}, ColorCase{" red", kNone},
                                           ColorCase{"re d", kNone}, ColorCase{"redd", kNone},
                                           ColorCase{"notacolor", kNone}, ColorCase{"##fff", kNone},
                                           ColorCase{std::string("red\0", 4), kNone},
                                           ColorCase{"lightgoldenrodyellowlightgoldenrodyellow", kNone}));

}  // namespace
}  // namespace platform
