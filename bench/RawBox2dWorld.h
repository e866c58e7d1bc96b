#pragma once

#include <box2d/box2d.h>

#include <memory>

namespace platform {
class Scene;
}

/// A bare Box2D world holding a copy of a scene's physics: every live body of the scene at its
/// current place and velocity, with the same collider, the same material (no friction, full
/// restitution, no restitution threshold), no sleep, fixed rotation and the scene's layer pairs as
/// Box2D category bits. No listener and no filter callback: it is what the physics alone costs,
/// the yardstick for the game's fixed step.
class RawBox2dWorld {
 public:
  /// Copies the scene's live bodies as they stand now (a new world each call).
  void CopyFrom(const platform::Scene& scene);
  /// One step with the game's step length and iteration counts.
  void Step();
  int BodyCount() const { return world_ != nullptr ? world_->GetBodyCount() : 0; }

 private:
  std::unique_ptr<b2World> world_;
};
