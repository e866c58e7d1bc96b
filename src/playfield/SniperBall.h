#pragma once

#include <vector>

#include "playfield/Ball.h"

namespace platform {
class GameObject;
}

/// The sniper ball: whenever it touches a wall it heads straight for the nearest block; off
/// blocks, gems and other balls it bounces like a basic ball, except that only an axis of exactly
/// zero is nudged (always by −0.2). It keeps its speed at every fixed step like every ball, and a
/// stopped body restarts in its `initialDirection`, but it has no stall rescue.
class SniperBall : public Ball {
 public:
  SniperBall() : Ball("sniper") {}

  /// Keeps the speed only: no stall rescue, and no lost-ball turn (it aims at every wall).
  void FixedUpdate() override;

  /// Of `enemies`, the one whose world position is nearest (squared 3D distance) to that of
  /// `fromThis`; the first of several equally near ones; nullptr for an empty list. Null entries
  /// are skipped. The pointers are the caller's; none is kept.
  static platform::GameObject* GetClosestEnemy(const std::vector<platform::GameObject*>& enemies,
                                               const platform::GameObject& fromThis);

 protected:
  void HandleContact(const platform::Collision& collision) override;

 private:
  /// Off a wall: toward the nearest block, or, with none left, the physics engine's own bounce.
  void AimAtClosestBlock();
  /// Off anything else: the reflection, an exactly zero axis replaced by −0.2 (x first).
  void BounceOff(const platform::Collision& collision);
};
