#include "platform/Random.h"

#include <cmath>

namespace platform {

namespace {

// A point of the cube lands inside the sphere about half the time; after this many misses in a
// row (odds around 1e-21) the centre is returned rather than looping on.
constexpr int kMaxSphereAttempts = 64;

}  // namespace

Random::Random(std::uint64_t seed) : engine_(seed) {}

void Random::Seed(std::uint64_t seed) { engine_.seed(seed); }

std::uint64_t Random::Below(std::uint64_t bound) {
  // 2^64 mod bound: the draws below it are the surplus that would make low values likelier.
  // What remains is a whole number of copies of [0, bound), so the modulo is fair.
  const std::uint64_t surplus = (0 - bound) % bound;
  std::uint64_t bits = engine_();
  while (bits < surplus) bits = engine_();
  return bits % bound;
}

float Random::ClosedRangeAt(std::uint32_t step, float min, float max) {
  // The ends are returned as given: min + (max - min) * 1 need not round back to max.
  if (step == 0) return min;
  if (step >= kFloatSteps) return max;

  // Double keeps max - min finite for any pair of floats and exact for all but extreme pairs.
  const double fraction = static_cast<double>(step) / kFloatSteps;
  const double value = static_cast<double>(min) + (static_cast<double>(max) - min) * fraction;
  float result = static_cast<float>(value);

  // Rounding to float may step just past an end; pull it back so the range stays closed.
  const float low = std::fmin(min, max);
  const float high = std::fmax(min, max);
  if (result < low) result = low;
  if (result > high) result = high;
  return result;
}

float Random::Range(float min, float max) {
  const auto step = static_cast<std::uint32_t>(Below(std::uint64_t{kFloatSteps} + 1));
  return ClosedRangeAt(step, min, max);
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  return static_cast<int>(min + static_cast<std::int64_t>(Below(span)));
}

Vec3 Random::InsideUnitSphere() {
  for (int attempt = 0; attempt < kMaxSphereAttempts; ++attempt) {
    const Vec3 point{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (point.SqrMagnitude() <= 1.0f) return point;
  }
  return {};
}

}  // namespace platform
