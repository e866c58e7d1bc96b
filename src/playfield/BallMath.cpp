#include "playfield/BallMath.h"

#include <cmath>

#include "core/Constants.h"

float BallMath::RoundToThreeDecimals(float v) {
  // nearbyint under the default rounding mode sends halves to even; std::round would not.
  return std::nearbyint(v * 1000.0f) / 1000.0f;
}

float BallMath::TowardCentre(float worldCoordinate) { return worldCoordinate < 0.0f ? 0.2f : -0.2f; }

platform::Vec3 BallMath::Reflect(platform::Vec3 d, platform::Vec3 n) {
  const float twiceAlong = 2.0f * d.Dot(n);
  return d - n * twiceAlong;
}

platform::Vec2 BallMath::SpeedRuleVelocity(platform::Vec2 direction, float speed, float deltaTime) {
  return {direction.x * speed * deltaTime * Constants::FORCE, direction.y * speed * deltaTime * Constants::FORCE};
}
