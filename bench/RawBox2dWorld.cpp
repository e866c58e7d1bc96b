/*
 * Rebuilds a scene's live physics bodies in a private Box2D world and steps that world with the
 * game's own step length and iteration counts. The copying method must run before the first step,
 * which dereferences the world it makes. Nothing flows back to the scene.
 */
#include "RawBox2dWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/Box2dColliders.h"
#include "platform/Physics.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace {}  // namespace

void RawBox2dWorld::CopyFrom(const platform::Scene& scene) {
  // The assignment frees the previous world together with its bodies, so repeated copies do not
  // pile up.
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
                             scene.physics().LayerFilter(owner->layer));
  }
}

void RawBox2dWorld::Step() {
  world_->Step(platform::Time::kFixedStep, platform::kVelocityIterations, platform::kPositionIterations);
}
