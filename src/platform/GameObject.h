#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/RectTransform.h"

namespace platform {

class Body;
class Scene;

/// An object of the scene: a name, a tag, an active flag, a place in the hierarchy, a transform
/// (and, for widgets under a canvas, a rectangle) and the components that give it behaviour.
/// The scene owns every object; an object owns its components. Objects are destroyed only by
/// `Scene::Destroy`, at the end of a frame, so a pointer stays valid for the rest of the frame.
class GameObject {
 public:
  GameObject(Scene& scene, std::uint64_t id, std::string objectName);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  std::string tag;
  /// Rotation in degrees about z, relative to the parent; only drawn, so it is a plain field.
  float localRotation = 0.0f;
  /// The widget rectangle; meaningful only for objects under a canvas.
  RectTransform rect;

  std::uint64_t Id() const { return id_; }
  Scene& GetScene() const { return scene_; }

  // Activity. An inactive object, or one under an inactive parent, gets no per-frame or fixed-step
  // calls, is not drawn, and its body takes no part in the physics.
  bool ActiveSelf() const { return active_; }
  /// Kept up to date by `SetActive` and `SetParent` for the object and all its descendants, so
  /// the many checks of every frame read one flag instead of walking the parents.
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  /// Whether `Scene::Destroy` was asked for (it still exists until the end of the frame).
  bool IsDestroyed() const { return destroyRequested_; }

  // Hierarchy.
  GameObject* Parent() const { return parent_; }
  const std::vector<GameObject*>& Children() const { return children_; }
  /// Moves this object under a new parent (nullptr: the top level), keeping its local transform.
  /// A parent that is this object or one of its descendants is refused.
  void SetParent(GameObject* parent);

  // Local transform: position (world units) and scale relative to the parent. They are set only
  // through these, which keep the cached world transform of this object and its descendants
  // honest and tell a body that its object moved.
  const Vec3& LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 position);
  const Vec3& LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 scale);

  // World transform: the parents' positions added up, scaled by the parents' scales (rotation is
  // only drawn, not composed: the game never rotates a parent). Computed once per change, for the
  // whole chain of parents at once, and cached until this object or a parent moves again.
  Vec3 Position() const {
    if (worldDirty_) RefreshWorld();
    return worldPosition_;
  }
  void SetPosition(Vec3 worldPosition);
  Vec3 LossyScale() const {
    if (worldDirty_) RefreshWorld();
    return worldScale_;
  }

  // Components.
  template <typename T, typename... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *component;
    Attach(std::move(component), StepHooks::Of<T>());
    return added;
  }
  template <typename T>
  T* GetComponent() const {
    for (const auto& component : components_) {
      if (auto* found = dynamic_cast<T*>(component.get())) return found;
    }
    return nullptr;
  }
  /// The first enabled component of the type, as the renderer and the input want it.
  template <typename T>
  T* GetEnabledComponent() const {
    for (const auto& component : components_) {
      if (!component->enabled) continue;
      if (auto* found = dynamic_cast<T*>(component.get())) return found;
    }
    return nullptr;
  }
  /// This object's component, or the first found depth-first among its descendants.
  template <typename T>
  T* GetComponentInChildren() const {
    if (T* found = GetComponent<T>()) return found;
    for (GameObject* child : children_) {
      if (T* found = child->GetComponentInChildren<T>()) return found;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  /// The physics body of this object, if it has one (set by the body component).
  Body* body = nullptr;

 private:
  friend class Scene;
  void Attach(std::unique_ptr<Component> component, StepHooks hooks);
  void DetachChild(GameObject* child);
  /// Recomputes the cached flag from the own flag and the parent's, and the descendants' with it
  /// when it changed.
  void RefreshActiveInHierarchy();
  /// Marks the world transform of this object and its descendants out of date. A clean object's
  /// parents are all clean, so marking stops at an object already marked: all below it is too.
  void MarkWorldDirty();
  void RefreshWorld() const;
  /// Tells this object's body (if any) that whether it takes part in the physics, or where it is,
  /// may have changed; the physics world looks again at its next step.
  void TellBody() const;

  Scene& scene_;
  std::uint64_t id_;
  bool active_ = true;
  bool activeInHierarchy_ = true;  ///< active_ and every parent's active_
  Vec3 localPosition_;
  Vec3 localScale_{1.0f, 1.0f, 1.0f};
  // The world transform as last computed; out of date while worldDirty_.
  mutable Vec3 worldPosition_;
  mutable Vec3 worldScale_{1.0f, 1.0f, 1.0f};
  mutable bool worldDirty_ = true;
  bool destroyRequested_ = false;
  bool removing_ = false;  ///< being removed by the scene right now
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace platform
