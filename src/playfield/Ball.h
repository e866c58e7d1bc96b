#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "core/BallList.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Time.h"

namespace platform {
class Body;
}

/// The basic ball behaviour, shared by the "basic", "ping_pong" and "wrecking" kinds (they differ
/// only in the speed and power of their kind). It keeps the ball at its kind's speed at every fixed
/// step, reflects it off whatever it touches, sends a stalled ball toward the middle of the field,
/// and turns a lost ball toward the nearest block. The sniper, the scatter ball and the small
/// scatter ball derive from it, so a `Ball*` may be any of the four and `FindComponents<Ball>()`
/// finds every ball; tell them apart by tag.
///
/// A lost ball: bounces keep each axis's speed, so a ball flying within a hair of an axis, or on
/// a closed loop beside the picture, can miss every block for hours. One that has touched no
/// block for `kLostAfterSteps` fixed steps (60 s of game time) while blocks remain turns toward
/// the nearest one, once, and its clock starts again. The sniper does without: it heads for the
/// nearest block at every wall it touches. The small scatter balls keep it, though they live a
/// few contacts and never reach the minute.
///
/// Expects a dynamic `platform::Body` on its object, added before it in the template: the creation
/// step gives that body its first velocity. A ball without one says so once in the log and then
/// ignores fixed steps and contacts.
///
/// Velocities always come from a direction by the speed rule (`BallMath::SpeedRuleVelocity`) with
/// the kind's speed read anew from `BallList::GetSpeed`, so an upgrade reaches every ball of the
/// kind at its next fixed step.
class Ball : public platform::Component {
 public:
  /// The object's own body, found at creation; not owned (the object owns both).
  platform::Body* ballBody = nullptr;
  /// The kind whose speed the ball moves at; templates of other kinds set theirs before it wakes.
  std::string kind;
  /// The body's velocity at the last fixed step (z = 0): the direction the ball had before the
  /// physics engine resolved the contact now being handled.
  platform::Vec3 lastFrameVelocity;
  /// The direction drawn at creation, both components non-zero: the way a stopped body restarts.
  platform::Vec2 initialDirection;

  Ball() : Ball("basic") {}
  explicit Ball(std::string ballKind) : kind(std::move(ballKind)) {}

  /// Creation: finds the body, draws the starting direction and sets the first velocity, with the
  /// current time step (the frame's outside a physics step, the fixed step during contacts).
  void Awake() override;
  /// Keeps the speed, then rescues the ball if that left it all but still, then turns it toward
  /// the nearest block if it is lost.
  void FixedUpdate() override;
  /// Every behaviour's contact: notes a block touched (for the lost-ball clock), then hands the
  /// contact to `HandleContact`. A ball without a body ignores contacts.
  void OnCollision(const platform::Collision& collision) final;

  /// Fixed steps without touching a block after which a ball counts as lost: 60 s of game time.
  static constexpr std::int64_t kLostAfterSteps =
      static_cast<std::int64_t>(60.0 / platform::Time::kFixedStepSeconds + 0.5);

 protected:
  /// The behaviour's answer to a contact; the basic one reflects the pre-contact direction
  /// about the contact normal.
  virtual void HandleContact(const platform::Collision& collision);
  /// The first three phases of every fixed step: sample the body's velocity into
  /// `lastFrameVelocity` (or `initialDirection` when the body stopped outright) and set the speed
  /// again along it. Returns the velocity set.
  platform::Vec2 KeepSpeed();
  /// A velocity that rounds to zero on both axes at three decimals is logged as "ZERO VELOCITY"
  /// and replaced by one toward the middle of the field.
  void RescueIfStalled(platform::Vec2 velocity);
  /// The basic bounce: the reflection, with an axis that rounds to zero at three decimals pointed
  /// toward the middle (at most one axis: x first).
  void Bounce(const platform::Collision& collision);
  /// A ball that has touched no block for `kLostAfterSteps` turns toward the nearest block's
  /// collider (logged), and its clock starts again; with no block left only the clock restarts.
  void TurnTowardBlockIfLost();
  /// normalise(`lastFrameVelocity`) reflected about the contact normal.
  platform::Vec3 Reflected(const platform::Collision& collision) const;
  /// Sets the body's velocity from a direction by the speed rule; returns the velocity.
  platform::Vec2 SetVelocityFrom(platform::Vec2 direction);
  /// Whether the contact's other object carries this tag (a contact without one carries none).
  static bool OtherIs(const platform::Collision& collision, std::string_view tag);
  void LogLine(std::string_view text) const;
  /// A warning with the ball's name in front, since every ball of a kind says the same.
  void Warn(std::string_view text) const;

 private:
  /// Two values from −1 to 1, drawn again together until neither is 0.
  platform::Vec2 DrawDirection() const;

  /// The fixed step count at creation or at the last block touched.
  std::int64_t lastBlockStep_ = 0;
  /// Where the kind and the speed perk stood at the last speed lookup: the lookup at every fixed
  /// step then costs a comparison for each (a moved entry is found again by a search).
  BallList::LookupHints speedHints_;
};
