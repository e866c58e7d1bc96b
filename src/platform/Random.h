#pragma once

#include <cstdint>
#include <random>

#include "platform/Math.h"

namespace platform {

/// Seedable random numbers in the three forms the game uses. The mapping from the generator's
/// bits to values is our own (not the standard distributions), so a seed gives the same sequence
/// on every standard library.
class Random {
 public:
  explicit Random(std::uint64_t seed = 0x5eed);
  void Seed(std::uint64_t seed);

  /// Uniform in [min, max], both ends included.
  float Range(float min, float max);
  /// Uniform in [min, max): max is never returned; min when max <= min.
  int Range(int min, int max);
  /// Uniform inside the unit sphere (length at most 1).
  Vec3 InsideUnitSphere();

 private:
  std::uint64_t NextBits();
  std::mt19937_64 engine_;
};

}  // namespace platform
