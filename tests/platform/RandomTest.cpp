/*
 * Checks a seeded generator in two ways: exact comparisons show that a seed fixes the sequence,
 * and large samples show that the results stay in bounds and spread evenly. Each test builds its
 * own generators from fixed seeds, so a run repeats exactly and the statistical tolerances cannot
 * fail by chance from one run to the next. The mapping from step number to float is also tested
 * directly, without a generator, because random draws would hardly ever land on the end points.
 */
#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <climits>
#include <cmath>
#include <vector>

#include "platform/Random.h"

namespace platform {
namespace {

/// One draw of each form, so a sequence covers every mapping.
struct Draws {
  std::vector<float> floats;
  std::vector<int> ints;
  std::vector<Vec3> points;
};

// The order of the three calls is part of what is compared: each draw moves the generator on, so
// two runs match only if every form consumes the same amount of randomness both times.
Draws DrawMixed(Random& random, int rounds) {
  Draws draws;
  for (int i = 0; i < rounds; ++i) {
    draws.floats.push_back(random.Range(-3.5f, 12.0f));
    draws.ints.push_back(random.Range(0, 1000));
    draws.points.push_back(random.InsideUnitSphere());
  }
  return draws;
}

// Floats are compared exactly, not within a tolerance, since the same seed must reproduce the same
// bits.
void ExpectSame(const Draws& a, const Draws& b) {
  EXPECT_EQ(a.floats, b.floats);
  EXPECT_EQ(a.ints, b.ints);
  EXPECT_EQ(a.points, b.points);
}

TEST(Random, SameSeedGivesTheSameSequence) {
  Random first(42);
  Random second(42);
  const Draws expected = DrawMixed(first, 200);
  ExpectSame(DrawMixed(second, 200), expected);

  // Seed restarts a used generator from the beginning.
  second.Seed(42);
  ExpectSame(DrawMixed(second, 200), expected);

  Random other(43);
  EXPECT_NE(DrawMixed(other, 200).ints, expected.ints);
}

TEST(Random, SequenceIsPinnedForAGivenSeed) {
  // mt19937_64 is fixed by the standard and the mapping is ours, so these figures hold with any
  // standard library. A change here changes every seeded game: update them only on purpose.
  Random random(7);
  std::vector<int> ints;
  // The four integer draws come first on purpose: the floats and the point below are pinned at
  // this position in the sequence, so adding, removing or reordering a draw changes every figure
  // after it.
  for (int i = 0; i < 4; ++i) ints.push_back(random.Range(0, 1000));
  EXPECT_EQ(ints, (std::vector<int>{15, 250, 878, 46}));

  EXPECT_EQ(random.Range(-1.0f, 1.0f), -0.433739781f);
  EXPECT_EQ(random.Range(-1.0f, 1.0f), -0.186843276f);
  EXPECT_EQ(random.Range(-1.0f, 1.0f), 0.668703675f);
  EXPECT_EQ(random.InsideUnitSphere(), (Vec3{-0.695700169f, -0.350632668f, -0.189285398f}));
}

struct ClosedCase {
  float min;
  float max;
};

class ClosedRangeEnds : public ::testing::TestWithParam<ClosedCase> {};

TEST_P(ClosedRangeEnds, FirstAndLastStepAreExactlyTheEnds) {
  const auto [min, max] = GetParam();
  EXPECT_EQ(Random::ClosedRangeAt(0, min, max), min);
  EXPECT_EQ(Random::ClosedRangeAt(Random::kFloatSteps, min, max), max);

  // Every step in between stays inside, even where rounding to float is coarse.
  const float low = std::fmin(min, max);
  const float high = std::fmax(min, max);
  for (const std::uint32_t step : {1u, 2u, Random::kFloatSteps / 2, Random::kFloatSteps - 2, Random::kFloatSteps - 1}) {
    const float value = Random::ClosedRangeAt(step, min, max);
    EXPECT_GE(value, low) << "step " << step;
    EXPECT_LE(value, high) << "step " << step;
  }
}

INSTANTIATE_TEST_SUITE_P(Ranges, ClosedRangeEnds,
                         ::testing::Values(ClosedCase{-1.0f, 1.0f}, ClosedCase{0.1f, 0.7f}, ClosedCase{0.1f, 1e8f},
                                           ClosedCase{-FLT_MAX, FLT_MAX}, ClosedCase{1e-30f, 3e-30f},
                                           ClosedCase{5.0f, 5.0f}, ClosedCase{3.0f, -2.0f}));

TEST(Random, ClosedRangeStepsAreEven) {
  // Half the steps over -1 to 1 must give exactly 0, and a quarter of them over 0 to 8 exactly 2,
  // so these comparisons need no tolerance.
  EXPECT_EQ(Random::ClosedRangeAt(Random::kFloatSteps / 2, -1.0f, 1.0f), 0.0f);
  EXPECT_EQ(Random::ClosedRangeAt(Random::kFloatSteps / 4, 0.0f, 8.0f), 2.0f);
  EXPECT_EQ(Random::ClosedRangeAt(1, 0.0f, 1.0f), 1.0f / Random::kFloatSteps);
}

TEST(Random, FloatRangeStaysInsideAndIsUniform) {
  Random random(2024);
  constexpr int kDraws = 200'000;
  std::array<int, 10> buckets{};
  int negative = 0;
  int positive = 0;
  for (int i = 0; i < kDraws; ++i) {
    const float value = random.Range(-1.0f, 1.0f);
    ASSERT_GE(value, -1.0f);
    ASSERT_LE(value, 1.0f);
    negative += value < 0.0f;
    positive += value > 0.0f;
    // Maps -1 to 1 onto ten buckets: 0.35 gives 6.75 and so bucket 6. The closed end 1.0 gives 10,
    // one past the array, hence the clamp to 9.
    ++buckets[std::min(9, static_cast<int>((value + 1.0f) * 5.0f))];
  }
  EXPECT_GT(negative, kDraws * 0.48);
  EXPECT_GT(positive, kDraws * 0.48);
  for (const int count : buckets) EXPECT_NEAR(count, kDraws / 10, 700);
}

struct HalfOpenCase {
  int min;
  int max;
};

class HalfOpenRange : public ::testing::TestWithParam<HalfOpenCase> {};

TEST_P(HalfOpenRange, CoversEveryValueButMaxEvenly) {
  const auto [min, max] = GetParam();
  Random random(99);
  const int span = max - min;
  // Scaling the draws by the span keeps the expected count at 20,000 per value, so one tolerance
  // serves every case: -5 to 5 has a span of 10 and takes 200,000 draws.
  const int draws = 20'000 * span;
  std::vector<int> counts(span, 0);
  for (int i = 0; i < draws; ++i) {
    const int value = random.Range(min, max);
    ASSERT_GE(value, min);
    ASSERT_LT(value, max);
    ++counts[value - min];
  }
  for (int i = 0; i < span; ++i) EXPECT_NEAR(counts[i], 20'000, 1'000) << "value " << min + i;
}

INSTANTIATE_TEST_SUITE_P(Ranges, HalfOpenRange,
                         ::testing::Values(HalfOpenCase{0, 1}, HalfOpenCase{0, 2}, HalfOpenCase{0, 7},
                                           HalfOpenCase{-5, 5}, HalfOpenCase{-12, -9}));

TEST(Random, EmptyOrReversedIntRangeGivesMinAndUsesNoDraw) {
  Random random(5);
  Random untouched(5);
  EXPECT_EQ(random.Range(7, 7), 7);
  EXPECT_EQ(random.Range(9, 3), 9);
  EXPECT_EQ(random.Range(INT_MAX, INT_MIN), INT_MAX);
  // Had any of the three calls above consumed a draw, this generator would be ahead of the
  // untouched one and the two results would differ.
  EXPECT_EQ(random.Range(0, 1'000'000), untouched.Range(0, 1'000'000));
}

TEST(Random, WidestIntRangeDoesNotOverflow) {
  Random random(11);
  bool sawNegative = false;
  bool sawPositive = false;
  for (int i = 0; i < 1000; ++i) {
    // The span here is 4,294,967,295, which does not fit in an int, so max - min cannot be
    // computed in that type.
    const int value = random.Range(INT_MIN, INT_MAX);
    ASSERT_LT(value, INT_MAX);
    sawNegative |= value < 0;
    sawPositive |= value > 0;
  }
  EXPECT_TRUE(sawNegative && sawPositive);
}

TEST(Random, InsideUnitSphereFillsTheBall) {
  Random random(3);
  constexpr int kDraws = 50'000;
  std::array<int, 8> octants{};
  Vec3 sum;
  float longest = 0.0f;
  int innerHalf = 0;
  for (int i = 0; i < kDraws; ++i) {
    const Vec3 p = random.InsideUnitSphere();
    const float length = p.Length();
    ASSERT_LE(length, 1.0f);
    longest = std::max(longest, length);
    innerHalf += length <= 0.5f;
    sum = sum + p;
    // Each negative coordinate sets one bit of the index: a point with x and z negative and y
    // positive counts in octant 1 + 4 = 5.
    ++octants[(p.x < 0) + 2 * (p.y < 0) + 4 * (p.z < 0)];
  }

  // Uniform in volume, not in radius: an eighth of the points lie within half the radius.
  EXPECT_NEAR(innerHalf, kDraws / 8, kDraws / 100);
  // About 3% of a ball's volume lies beyond 0.99 of its radius, some 1,500 of these points, so the
  // surface must be approached.
  EXPECT_GT(longest, 0.99f);
  EXPECT_NEAR(sum.x / kDraws, 0.0f, 0.01f);
  EXPECT_NEAR(sum.y / kDraws, 0.0f, 0.01f);
  EXPECT_NEAR(sum.z / kDraws, 0.0f, 0.01f);
  for (const int count : octants) EXPECT_NEAR(count, kDraws / 8, 400);
}

}  // namespace
}  // namespace platform
