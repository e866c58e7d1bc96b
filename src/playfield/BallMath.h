#pragma once

#include "platform/Math.h"

/// The arithmetic every ball behaviour shares, in float step by step as the balls have always
/// moved: a ball reproduces the same path from the same start only if each product and rounding
/// happens in this order.
class BallMath {
 public:
  BallMath() = delete;

  /// v × 1000 rounded to the nearest integer with halves to even, divided by 1000. The result is
  /// 0 exactly when |v| ≤ 0.0005 (0.0005 itself is a half and goes to the even 0).
  static float RoundToThreeDecimals(float v);
  static bool RoundsToZero(float v) { return RoundToThreeDecimals(v) == 0.0f; }

  /// The nudge toward the middle of the field on one axis: +0.2 below 0, −0.2 at 0 and above.
  static float TowardCentre(float worldCoordinate);

  /// Length 1, or the zero vector below `platform::Vec2::kEpsilon` (1e-5) of length: a direction
  /// that small is float noise, and a zero velocity is what the stall and stop rescues look for.
  static platform::Vec2 Normalise(platform::Vec2 v) { return v.Normalized(); }
  static platform::Vec3 Normalise(platform::Vec3 v) { return v.Normalized(); }

  /// d − 2 (d · n) n. Flipping n gives the same result, so either side's contact normal will do.
  static platform::Vec3 Reflect(platform::Vec3 d, platform::Vec3 n);

  /// The velocity of a ball moving along `direction`: each axis times speed, then the time step,
  /// then `Constants::FORCE`, in that order.
  static platform::Vec2 SpeedRuleVelocity(platform::Vec2 direction, float speed, float deltaTime);
};
