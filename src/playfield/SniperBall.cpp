#include "playfield/SniperBall.h"

#include <limits>

#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Scene.h"
#include "playfield/BallMath.h"

using platform::Vec2;
using platform::Vec3;

void SniperBall::FixedUpdate() {
  if (ballBody == nullptr) return;
  KeepSpeed();
}

void SniperBall::HandleContact(const platform::Collision& collision) {
  if (OtherIs(collision, "wall")) {
    AimAtClosestBlock();
  } else {
    BounceOff(collision);
  }
}

platform::GameObject* SniperBall::GetClosestEnemy(const std::vector<platform::GameObject*>& enemies,
                                                  const platform::GameObject& fromThis) {
  const Vec3 from = fromThis.Position();
  platform::GameObject* closest = nullptr;
  float best = std::numeric_limits<float>::infinity();
  for (platform::GameObject* enemy : enemies) {
    if (enemy == nullptr) continue;
    // Strictly nearer only: the first of equally near blocks keeps the aim.
    const float distance = (enemy->Position() - from).SqrMagnitude();
    if (distance < best) {
      closest = enemy;
      best = distance;
    }
  }
  return closest;
}

void SniperBall::AimAtClosestBlock() {
  const platform::GameObject* target = GetClosestEnemy(GetScene().FindAllWithTag("block"), Owner());
  // With no block left the velocity stays as the physics engine bounced it; the next fixed step
  // restores the speed along that bounce.
  if (target == nullptr) return;

  // Aimed from the body, which is where the ball really is during contact handling.
  const Vec3 aim = target->Position();
  const Vec2 from = ballBody->Position();
  SetVelocityFrom(BallMath::Normalise(Vec2{aim.x - from.x, aim.y - from.y}));
}

void SniperBall::BounceOff(const platform::Collision& collision) {
  Vec3 bounced = Reflected(collision);
  // Only an exact zero is nudged: a sniper is meant to fly straight lines.
  if (bounced.x == 0.0f) {
    bounced.x = -0.2f;
  } else if (bounced.y == 0.0f) {
    bounced.y = -0.2f;
  }
  SetVelocityFrom(BallMath::Normalise(bounced).XY());
}
