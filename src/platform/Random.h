#pragma once

#include <cstdint>
#include <random>

#include "platform/Math.h"

namespace platform {

/// Seedable random numbers in the three forms the game uses. The mapping from the generator's
/// bits to values is our own (not the standard distributions, whose algorithms differ between
/// standard libraries), so a seed gives the same sequence everywhere: mt19937_64 itself is fixed
/// by the standard.
class Random {
 public:
  explicit Random(std::uint64_t seed = 0x5eed);
  /// Restarts the sequence: after Seed(s) the draws are those of a fresh Random(s).
  void Seed(std::uint64_t seed);

  /// Uniform in [min, max], both ends included: one of kFloatSteps + 1 evenly spaced values from
  /// min to max (see ClosedRangeAt). With min > max the values run from min down to max.
  float Range(float min, float max);
  /// Uniform in [min, max): max is never returned; min when max <= min (and then no draw is used).
  /// Unbiased: draws that would favour low values are rejected, not folded with a modulo.
  int Range(int min, int max);
  /// Uniform inside the unit sphere (length at most 1), by drawing points of the cube until one
  /// falls inside.
  Vec3 InsideUnitSphere();

  /// The steps of the closed float range. 2^24 keeps every step exact in a float's mantissa.
  static constexpr std::uint32_t kFloatSteps = 1u << 24;
  /// The value of step 0..kFloatSteps between min and max: step 0 is exactly min, step kFloatSteps
  /// exactly max, and the steps between never leave the range even after rounding.
  static float ClosedRangeAt(std::uint32_t step, float min, float max);

 private:
  /// Uniform in [0, bound); bound must be at least 1.
  std::uint64_t Below(std::uint64_t bound);
  std::mt19937_64 engine_;
};

}  // namespace platform
