#pragma once

#include <string_view>

#include "platform/Math.h"
#include "platform/Routine.h"

namespace platform {

class GameObject;
class Scene;
class Time;
struct Platform;

/// What a component hears of a physics contact: the other object and the contact normal, which
/// points from the other object toward this one. Delivered after the physics step, so a handler
/// may set velocities, create objects and ask for destruction freely.
struct Collision {
  GameObject* other = nullptr;
  Vec2 normal;
  Vec2 point;
};

/// A piece of behaviour or data attached to a game object. The scene calls the hooks:
/// - `Awake` once, right after the component's object (and its whole template) is built; while a
///   scene is loading, every `Awake` of the load runs before any `Start`.
/// - `Start` once, before the component's first fixed step or frame, in creation order.
/// - `FixedUpdate` every fixed step and `Update` every frame, while the object is active.
/// - `OnCollision` after a physics step that began a contact of this object's body.
/// - `OnTap` when the player taps this object's collider.
/// - `OnDestroy` when the object is destroyed, at the end of the frame.
/// - `OnApplicationPause` and `OnApplicationQuit` from the front-end.
/// The object owns its components; a component never outlives its object.
class Component {
 public:
  virtual ~Component() = default;
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  virtual void Awake() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void OnCollision(const Collision& /*collision*/) {}
  virtual void OnTap() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  GameObject& Owner() const { return *owner_; }
  /// False only for a component made on its own, outside any object (as some unit tests do).
  bool HasOwner() const { return owner_ != nullptr; }
  Scene& GetScene() const;
  const Time& GetTime() const;
  Platform& GetPlatform() const;

  /// Runs the routine at once up to its first wait; the scene advances it every frame after.
  void StartRoutine(Routine routine);
  /// Stops every routine this component started; a routine may stop its own component's.
  void StopAllRoutines();

  /// Writes a warning to the platform's log; without a log (a bare test scene) or an object it is
  /// dropped. Public so that engine code acting for a component (the physics world checking a
  /// body's settings) can warn in its name.
  void Warn(std::string_view message) const;

  bool enabled = true;

 private:
  friend class GameObject;
  friend class Scene;
  /// For a base class whose work must not hang on its subclasses calling it back: `OnAttach` runs
  /// as soon as the component is added to its object, before any `Awake`, and `OnDetach` right
  /// after its `OnDestroy`. Such a base overrides both `final`, leaving the ordinary hooks to its
  /// subclasses.
  virtual void OnAttach() {}
  virtual void OnDetach() {}
  GameObject* owner_ = nullptr;
  bool awake_ = false;
  bool started_ = false;
};

}  // namespace platform
