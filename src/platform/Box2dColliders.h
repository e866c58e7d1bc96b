#pragma once

#include <box2d/box2d.h>

#include "platform/Math.h"

namespace platform {

class Body;

/// How the game steps Box2D: the solver's iteration counts for one fixed step.
inline constexpr int kVelocityIterations = 8;
inline constexpr int kPositionIterations = 3;

/// Below this a collider would be degenerate for Box2D; a collider scaled to nothing (a block
/// popping in from scale 0) keeps this size instead.
inline constexpr float kMinColliderExtent = b2_linearSlop;

/// Gives the Box2D body the collider the game's body describes, at the object's world scale:
/// a box or a circle, frictionless and perfectly elastic at every speed. The game filters contacts
/// in its own listener and leaves `filter` at Box2D's default; a bare copy of the world (the step
/// benchmark) passes filter bits instead.
void AttachCollider(const Body& owner, b2Body& body, Vec2 scale, const b2Filter& filter = b2Filter());

}  // namespace platform
