#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

class b2Body;
class b2World;
struct b2Filter;

namespace platform {

class GameObject;
class PhysicsWorld;

/// Collision layers. Objects on layers whose pair is ignored pass through each other; the game
/// ignores ball against ball.
enum class Layer : std::uint8_t { Default = 0, Ball = 1, Wall = 2, Block = 3, Gem = 4 };

/// A rigid body with one collider: a static box (walls, blocks, gems) or a dynamic circle
/// (balls). No gravity, no friction, full restitution, and no restitution threshold, so slow
/// bodies still bounce instead of sliding along walls. The body is made at `Awake` at the
/// object's world position, switched off while the object is inactive, waiting for destruction
/// or this component is disabled, and removed when the object is destroyed.
///
/// The collider is given in the object's own units and scaled by its lossy scale (a circle by the
/// larger of |x| and |y|); it is rebuilt when that scale changes.
class Body : public Component {
 public:
  enum class Shape { Box, Circle };

  /// A static box or a dynamic circle, configured before it is attached: an object built outside
  /// a template wakes each component the moment it is added.
  static Body& AddBox(GameObject& object, Vec2 size, Layer layer);
  static Body& AddCircle(GameObject& object, float radius, Layer layer);

  Body() = default;
  Body(Shape colliderShape, bool isDynamic, Vec2 size, float circleRadius, Layer collisionLayer);
  /// Releases the Box2D body if `OnDestroy` did not (the world may already be gone: then nothing).
  ~Body() override;

  /// Read once, at `Awake`: set them before the component wakes (in a template's build step or
  /// through the constructor). `layer` is also read by the contact filter as it stands.
  bool dynamic = false;
  Shape shape = Shape::Box;
  Vec2 boxSize{1.0f, 1.0f};
  /// The box's centre relative to the object, in the object's own units (a block's object sits
  /// on its cell's lower-left corner, its box half a cell up and to the right).
  Vec2 boxOffset{0.0f, 0.0f};
  float radius = 0.5f;
  Layer layer = Layer::Default;

  bool HasBody() const { return body_ != nullptr; }
  /// Zero without a Box2D body (not awake yet, or already destroyed).
  Vec2 Velocity() const;
  void SetVelocity(Vec2 velocity);
  /// The body's own position (for a dynamic body, more current than the object's during a step);
  /// the object's position without a Box2D body.
  Vec2 Position() const;
  /// The middle of the collider in the world: `Position` moved by `boxOffset` (a box's only)
  /// times the object's lossy scale.
  Vec2 Centre() const;
  /// Moves the body (the object's transform follows) without sweeping through what lies between.
  void Teleport(Vec2 worldPosition);

  void Awake() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  friend class GameObject;
  void Release();
  /// The object moved, was rescaled, switched on or off or asked to be destroyed, or this
  /// component was switched: a static body is looked at again at the next step (a moving one is
  /// looked at every step anyway).
  void ObjectChanged();
  void OnEnabledChanged() override { ObjectChanged(); }

  b2Body* body_ = nullptr;
  PhysicsWorld* world_ = nullptr;  ///< the world holding `body_`; cleared if the world goes first
  std::uint64_t creationOrder_ = 0;
  bool moves_ = false;       ///< a dynamic Box2D body, synced and read back every step
  bool syncQueued_ = false;  ///< a static body waiting in the world's list for the next step
  Vec2 syncedPosition_;      ///< the object's world position when body and object last agreed
  Vec2 syncedScale_;         ///< the object's lossy scale the collider was built for
};

/// The physics world of one scene, on Box2D. Contacts that begin during a step are collected and
/// handed out after it, to both objects, each with the normal pointing toward itself.
/// Nothing of the game runs inside `Step`: the listener and the layer filter only read and queue.
class PhysicsWorld {
 public:
  PhysicsWorld();
  /// Bodies still attached lose their Box2D body (their components may outlive the world).
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// Whether bodies on these two layers collide (default: every pair does). A change applies to
  /// pairs already touching from the next step on.
  void SetLayersCollide(Layer a, Layer b, bool collide);
  bool LayersCollide(Layer a, Layer b) const;
  /// Box2D's filter bits for a collider on the layer: its category, and the layers it meets.
  b2Filter LayerFilter(Layer layer) const;

  /// One step: first bodies of objects that are not live are switched off (and switched back on
  /// once live again), bodies whose object was moved or rescaled follow it, then Box2D steps,
  /// then dynamic bodies' positions are written back to their objects. Only the dynamic bodies and
  /// the static ones told of a change since the last step are looked at: a level's blocks cost
  /// nothing while they stand still.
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
  static constexpr std::size_t kLayerCount = 8;

  /// Not inside a step (Box2D's world is locked then).
  b2Body* CreateBody(Body& owner);
  void DestroyBody(Body& owner);
  void QueueSync(Body& owner);
  void SyncChangedBodies();
  void SyncBeforeStep(Body& owner);
  void WriteBackAfterStep(Body& owner);
  class Listener;

  std::unique_ptr<b2World> world_;
  std::unique_ptr<Listener> listener_;
  std::vector<ContactEvent> contacts_;
  std::vector<Body*> bodies_;  ///< in creation order
  std::vector<Body*> movers_;  ///< the dynamic ones among `bodies_`, in creation order
  std::vector<Body*> toSync_;  ///< static bodies told of a change since the last step, in any order
  std::uint64_t nextCreationOrder_ = 1;
  std::uint32_t collideMask_[kLayerCount];  ///< bit b of entry a: layers a and b collide
};

}  // namespace platform
