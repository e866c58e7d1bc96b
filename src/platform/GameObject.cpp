/*
 * Keeps the object tree and two values cached from it. The active flag is pushed down to the
 * descendants as soon as it changes, whereas the world transform is only marked out of date and is
 * computed when next read. Both paths notify the body, and both stop early at an object whose
 * state already matches, which holds only while every change to a parent, flag or transform goes
 * through these methods.
 */
#include "platform/GameObject.h"

#include <algorithm>

#include "platform/Physics.h"
#include "platform/Scene.h"

namespace platform {

GameObject::GameObject(Scene& scene, std::uint64_t id, std::string objectName)
    : name(std::move(objectName)), scene_(scene), id_(id) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  if (active == active_) return;
  active_ = active;
  RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
  // Reads the parent's cached flag, so a parent must store its own before visiting its children. A
  // child's `active_` is left alone: switched off by its parent, it comes back with it unless it
  // was off itself.
  const bool active = active_ && (parent_ == nullptr || parent_->activeInHierarchy_);
  // Unchanged here means unchanged below: the descendants' flags depend on nothing else.
  if (active == activeInHierarchy_) return;
  activeInHierarchy_ = active;
  TellBody();
  for (GameObject* child : children_) child->RefreshActiveInHierarchy();
}

void GameObject::SetParent(GameObject* parent) {
  if (parent == parent_) return;
  // An object under its own descendant would make the hierarchy a loop.
  for (const GameObject* ancestor = parent; ancestor != nullptr; ancestor = ancestor->parent_) {
    // The walk starts at the new parent itself, so this also refuses making an object its own
    // parent.
    if (ancestor == this) return;
  }
  if (parent_ != nullptr) parent_->DetachChild(this);
  parent_ = parent;
  if (parent_ != nullptr) parent_->children_.push_back(this);
  RefreshActiveInHierarchy();
  // The local transform stays, so the world one changes: at unit scale, local x 2 moves from 12 to
  // 22 when the parent's x goes from 10 to 20.
  MarkWorldDirty();
}

void GameObject::DetachChild(GameObject* child) { std::erase(children_, child); }

void GameObject::SetLocalPosition(Vec3 position) {
  localPosition_ = position;
  MarkWorldDirty();
}

void GameObject::SetLocalScale(Vec3 scale) {
  localScale_ = scale;
  MarkWorldDirty();
}

void GameObject::SetPosition(Vec3 worldPosition) {
  if (parent_ == nullptr) {
    SetLocalPosition(worldPosition);
    return;
  }
  const Vec3 parentPosition = parent_->Position();
  const Vec3 parentScale = parent_->LossyScale();
  // Inverts `RefreshWorld` on each axis: world 16 under a parent at 10 with scale 2 gives local 3.
  // A zero scale puts every local value at the parent's origin, so 0 is used instead of dividing.
  auto local = [](float world, float origin, float scale) { return scale != 0.0f ? (world - origin) / scale : 0.0f; };
  SetLocalPosition({local(worldPosition.x, parentPosition.x, parentScale.x),
                    local(worldPosition.y, parentPosition.y, parentScale.y),
                    local(worldPosition.z, parentPosition.z, parentScale.z)});
}

void GameObject::MarkWorldDirty() {
  if (worldDirty_) return;
  worldDirty_ = true;
  TellBody();
  for (GameObject* child : children_) child->MarkWorldDirty();
}

void GameObject::RefreshWorld() const {
  // The same float operations, in the same order, as composing the chain from the top each time.
  if (parent_ == nullptr) {
    worldPosition_ = localPosition_;
    worldScale_ = localScale_;
  } else {
    // These reads refresh outdated parents first, up to the top, so no object becomes clean under
    // a dirty parent; `MarkWorldDirty` relies on that when it stops early.
    const Vec3 parentPosition = parent_->Position();
    const Vec3 parentScale = parent_->LossyScale();
    worldPosition_ = {parentPosition.x + localPosition_.x * parentScale.x,
                      parentPosition.y + localPosition_.y * parentScale.y,
                      parentPosition.z + localPosition_.z * parentScale.z};
    worldScale_ = {parentScale.x * localScale_.x, parentScale.y * localScale_.y, parentScale.z * localScale_.z};
  }
  worldDirty_ = false;
}

void GameObject::TellBody() const {
  if (body != nullptr) body->ObjectChanged();
}

void GameObject::Attach(std::unique_ptr<Component> component, StepHooks hooks) {
  // Set before `OnAttach`, which may need the owner.
  component->owner_ = this;
  // Taken before the move empties the pointer; it stays valid because the component itself does
  // not move.
  Component& attached = *component;
  components_.push_back(std::move(component));
  attached.OnAttach();
  scene_.Register(attached, hooks);
}

}  // namespace platform
