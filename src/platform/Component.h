#pragma once

#include <concepts>
#include <string_view>

#include "platform/Math.h"
#include "platform/Routine.h"

namespace platform {

class GameObject;
class Scene;
class Time;
struct Platform;

class Component;

/// A component's on/off switch. It reads and assigns like a bool; a change is passed on to the
/// component, so that what depends on it (a physics body's part in the world) follows at once.
class EnabledSwitch {
 public:
  explicit EnabledSwitch(Component& component) : component_(component) {}
  EnabledSwitch(const EnabledSwitch&) = delete;
  EnabledSwitch& operator=(const EnabledSwitch& other) { return *this = static_cast<bool>(other); }
  EnabledSwitch& operator=(bool on);
  operator bool() const { return on_; }

 private:
  Component& component_;
  bool on_ = true;
};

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

  /// A disabled component gets no hooks called and, for a body, takes no part in the physics.
  EnabledSwitch enabled{*this};

 private:
  friend class EnabledSwitch;
  friend class GameObject;
  friend class Scene;
  /// Runs after `enabled` changed.
  virtual void OnEnabledChanged() {}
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

/// A component type whose `FixedUpdate` (or `Update`) is `Component`'s own: `&T::FixedUpdate`
/// names the class that declares the function found, which is `Component` only when no class in
/// between overrides it. A type for which this cannot be told (the name overloaded, or made
/// private) does not satisfy it, and so counts as overriding: a call too many costs a little time,
/// a call too few would change the game.
template <typename T>
concept InheritsFixedUpdate = std::same_as<decltype(&T::FixedUpdate), void (Component::*)()>;
template <typename T>
concept InheritsUpdate = std::same_as<decltype(&T::Update), void (Component::*)()>;

/// Which per-step hooks a component does something in, told from its type when it is added: the
/// scene calls `FixedUpdate` and `Update` only on those, so the many components with neither (every
/// block, widget and sprite) cost nothing per step.
struct StepHooks {
  bool fixedUpdate = true;
  bool update = true;

  template <typename T>
  static constexpr StepHooks Of() {
    return {.fixedUpdate = !InheritsFixedUpdate<T>, .update = !InheritsUpdate<T>};
  }
};

}  // namespace platform
