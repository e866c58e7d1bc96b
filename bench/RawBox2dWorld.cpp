#include "RawBox2dWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/Box2dColliders.h"
#include "platform/Physics.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace {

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
    platform::AttachCollider(*owner, *world_->CreateBody(&definition), owner->Owner().LossyScale().XY(),
                             FilterFor(scene.physics(), owner->layer));
  }
}

void RawBox2dWorld::Step() {
  world_->Step(platform::Time::kFixedStep, platform::kVelocityIterations, platform::kPositionIterations);
}
