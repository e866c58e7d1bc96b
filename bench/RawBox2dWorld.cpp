#include "RawBox2dWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/Physics.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace {

// The game's iteration counts and smallest collider (src/platform/Physics.cpp).
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr float kMinExtent = b2_linearSlop;
constexpr int kLayerCount = 8;

/// Bit b of the mask of layer a: the scene lets layers a and b collide.
b2Filter FilterFor(const platform::PhysicsWorld& physics, platform::Layer layer) {
  b2Filter filter;
  filter.categoryBits = static_cast<std::uint16_t>(1u << static_cast<unsigned>(layer));
  filter.maskBits = 0;
  for (int other = 0; other < kLayerCount; ++other) {
    if (physics.LayersCollide(layer, static_cast<platform::Layer>(other))) {
      filter.maskBits = static_cast<std::uint16_t>(filter.maskBits | (1u << other));
    }
  }
  return filter;
}

void AddCollider(const platform::Body& owner, const platform::PhysicsWorld& physics, b2Body& body) {
  const platform::Vec3 scale = owner.Owner().LossyScale();
  b2PolygonShape box;
  b2CircleShape circle;
  b2FixtureDef fixture;
  if (owner.shape == platform::Body::Shape::Box) {
    const float halfWidth = std::max(owner.boxSize.x * std::fabs(scale.x) * 0.5f, kMinExtent);
    const float halfHeight = std::max(owner.boxSize.y * std::fabs(scale.y) * 0.5f, kMinExtent);
    box.SetAsBox(halfWidth, halfHeight, b2Vec2(owner.boxOffset.x * scale.x, owner.boxOffset.y * scale.y), 0.0f);
    fixture.shape = &box;
  } else {
    circle.m_radius = std::max(owner.radius * std::max(std::fabs(scale.x), std::fabs(scale.y)), kMinExtent);
    fixture.shape = &circle;
  }
  fixture.density = 1.0f;
  fixture.friction = 0.0f;
  fixture.restitution = 1.0f;
  fixture.restitutionThreshold = 0.0f;
  fixture.filter = FilterFor(physics, owner.layer);
  body.CreateFixture(&fixture);
}

}  // namespace

void RawBox2dWorld::CopyFrom(const platform::Scene& scene) {
  world_ = std::make_unique<b2World>(b2Vec2(0.0f, 0.0f));
  for (const auto& object : scene.Objects()) {
    const platform::Body* owner = object->body;
    if (owner == nullptr || !owner->HasBody() || !owner->enabled || !platform::Scene::IsLive(*object)) continue;

    b2BodyDef definition;
    definition.type = owner->dynamic ? b2_dynamicBody : b2_staticBody;
    const platform::Vec2 position = owner->Position();
    const platform::Vec2 velocity = owner->Velocity();
    definition.position = {position.x, position.y};
    definition.linearVelocity = {velocity.x, velocity.y};
    definition.fixedRotation = true;
    definition.allowSleep = false;
    AddCollider(*owner, scene.physics(), *world_->CreateBody(&definition));
  }
}

void RawBox2dWorld::Step() { world_->Step(platform::Time::kFixedStep, kVelocityIterations, kPositionIterations); }
