#include "playfield/Ball.h"

#include <limits>
#include <optional>
#include <string>

#include "core/BallList.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Platform.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "playfield/BallMath.h"

using platform::Vec2;
using platform::Vec3;

void Ball::Awake() {
  ballBody = Owner().GetComponent<platform::Body>();
  if (ballBody == nullptr) Warn("has no physics body: it will not move and ignores contacts");

  const Vec2 drawn = DrawDirection();
  lastFrameVelocity = {drawn.x, drawn.y, 0.0f};
  initialDirection = drawn;
  SetVelocityFrom(BallMath::Normalise(drawn));
  lastBlockStep_ = GetTime().fixedStepCount();
}

void Ball::FixedUpdate() {
  if (ballBody == nullptr) return;
  RescueIfStalled(KeepSpeed());
  TurnTowardBlockIfLost();
}

void Ball::OnCollision(const platform::Collision& collision) {
  if (ballBody == nullptr) return;
  if (OtherIs(collision, "block")) lastBlockStep_ = GetTime().fixedStepCount();
  HandleContact(collision);
}

void Ball::HandleContact(const platform::Collision& collision) { Bounce(collision); }

Vec2 Ball::KeepSpeed() {
  const Vec2 velocity = ballBody->Velocity();
  lastFrameVelocity = {velocity.x, velocity.y, 0.0f};
  // Only an exact stop loses the direction; a merely slow body keeps its own.
  if (velocity.x == 0.0f && velocity.y == 0.0f) lastFrameVelocity = {initialDirection.x, initialDirection.y, 0.0f};
  return SetVelocityFrom(BallMath::Normalise(lastFrameVelocity).XY());
}

void Ball::RescueIfStalled(Vec2 velocity) {
  if (!BallMath::RoundsToZero(velocity.x) || !BallMath::RoundsToZero(velocity.y)) return;
  LogLine("ZERO VELOCITY");
  const Vec3 at = Owner().Position();
  SetVelocityFrom(BallMath::Normalise(Vec2{BallMath::TowardCentre(at.x), BallMath::TowardCentre(at.y)}));
}

void Ball::TurnTowardBlockIfLost() {
  const std::int64_t now = GetTime().fixedStepCount();
  if (now - lastBlockStep_ < kLostAfterSteps) return;
  lastBlockStep_ = now;

  // Toward the middle of the nearest collider, from where the body really is.
  const Vec2 from = ballBody->Position();
  std::optional<Vec2> nearest;
  float best = std::numeric_limits<float>::infinity();
  for (const platform::GameObject* block : GetScene().FindAllWithTag("block")) {
    const Vec2 centre = block->body != nullptr ? block->body->Centre() : block->Position().XY();
    const Vec2 apart = centre - from;
    const float distance = apart.x * apart.x + apart.y * apart.y;
    if (distance < best) {
      nearest = centre;
      best = distance;
    }
  }
  if (!nearest) return;

  LogLine("ball '" + Owner().name + "' touched no block for a minute: turned toward the nearest one");
  const Vec2 velocity = SetVelocityFrom(BallMath::Normalise(*nearest - from));
  // A contact in this very step reflects the new direction, not the one the ball was lost on.
  lastFrameVelocity = {velocity.x, velocity.y, 0.0f};
}

void Ball::Bounce(const platform::Collision& collision) {
  Vec3 bounced = Reflected(collision);

  // A bounce with an axis this close to still would slide the ball along a wall or trap it
  // between two walls for ever: that axis heads for the middle instead.
  const Vec3 at = Owner().Position();
  if (BallMath::RoundsToZero(bounced.x)) {
    bounced.x = BallMath::TowardCentre(at.x);
  } else if (BallMath::RoundsToZero(bounced.y)) {
    bounced.y = BallMath::TowardCentre(at.y);
  }

  SetVelocityFrom(BallMath::Normalise(bounced).XY());
}

Vec3 Ball::Reflected(const platform::Collision& collision) const {
  const Vec3 normal{collision.normal.x, collision.normal.y, 0.0f};
  return BallMath::Reflect(BallMath::Normalise(lastFrameVelocity), normal);
}

Vec2 Ball::SetVelocityFrom(Vec2 direction) {
  const Vec2 velocity =
      BallMath::SpeedRuleVelocity(direction, BallList::GetSpeed(kind, speedHints_), GetTime().deltaTime());
  if (ballBody != nullptr) ballBody->SetVelocity(velocity);
  return velocity;
}

bool Ball::OtherIs(const platform::Collision& collision, std::string_view tag) {
  return collision.other != nullptr && collision.other->tag == tag;
}

Vec2 Ball::DrawDirection() const {
  platform::Random* random = GetPlatform().random;
  if (random == nullptr) {
    Warn("has no random source: it starts diagonally");
    return {1.0f, 1.0f};
  }
  // A zero component would start the ball along an axis, bouncing on one line for ever.
  float a = 0.0f;
  float b = 0.0f;
  while (a == 0.0f || b == 0.0f) {
    a = random->Range(-1.0f, 1.0f);
    b = random->Range(-1.0f, 1.0f);
  }
  return {a, b};
}

void Ball::LogLine(std::string_view text) const {
  if (platform::Log* log = GetPlatform().log) log->Line(text);
}

void Ball::Warn(std::string_view text) const { Component::Warn("ball '" + Owner().name + "' " + std::string(text)); }
