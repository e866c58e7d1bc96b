#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

class b2Body;
class b2World;

namespace platform {

class GameObject;

/// Collision layers. Objects on layers whose pair is ignored pass through each other; the game
/// ignores ball against ball.
enum class Layer : std::uint8_t { Default = 0, Ball = 1, Wall = 2, Block = 3, Gem = 4 };

/// A rigid body with one collider: a static box (walls, blocks, gems) or a dynamic circle
/// (balls). No gravity, no friction, full restitution, and no restitution threshold, so slow
/// bodies still bounce instead of sliding along walls. The body is made at `Awake` at the
/// object's world position and removed when the object is destroyed or deactivated.
class Body : public Component {
 public:
  enum class Shape { Box, Circle };

  static Body& AddBox(GameObject& object, Vec2 size, Layer layer);
  static Body& AddCircle(GameObject& object, float radius, Layer layer);

  bool dynamic = false;
  Shape shape = Shape::Box;
  Vec2 boxSize{1.0f, 1.0f};
  float radius = 0.5f;
  Layer layer = Layer::Default;

  bool HasBody() const { return body_ != nullptr; }
  Vec2 Velocity() const;
  void SetVelocity(Vec2 velocity);
  /// The body's own position (for a dynamic body, more current than the object's during a step).
  Vec2 Position() const;
  /// Moves the body (the object's transform follows).
  void Teleport(Vec2 worldPosition);

  void Awake() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  b2Body* body_ = nullptr;
};

/// The physics world of one scene, on Box2D. Contacts that begin during a step are collected and
/// handed out after it, to both objects, each with the normal pointing toward itself.
class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// Whether bodies on these two layers collide (default: every pair does).
  void SetLayersCollide(Layer a, Layer b, bool collide);
  bool LayersCollide(Layer a, Layer b) const;

  /// One step: first object transforms are pushed to static bodies that moved and bodies of
  /// deactivated objects are switched off, then Box2D steps, then dynamic bodies' positions are
  /// written back to their objects.
  void Step(float seconds);

  struct ContactEvent {
    GameObject* a;
    GameObject* b;
    Vec2 normal;  ///< from a toward b
    Vec2 point;
  };
  /// The contacts begun in the last step, in the order Box2D reported them; cleared by the next.
  const std::vector<ContactEvent>& Contacts() const { return contacts_; }
  /// The object of the topmost (last created) live collider containing the world point.
  GameObject* ObjectAt(Vec2 worldPoint) const;
  std::size_t BodyCount() const;

 private:
  friend class Body;
  b2Body* CreateBody(Body& owner);
  void DestroyBody(b2Body* body);
  class Listener;

  std::unique_ptr<b2World> world_;
  std::unique_ptr<Listener> listener_;
  std::vector<ContactEvent> contacts_;
  std::vector<Body*> bodies_;  ///< in creation order
  std::uint32_t collideMask_[8];
};

}  // namespace platform
