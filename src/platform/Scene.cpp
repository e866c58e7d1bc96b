#include "platform/Scene.h"

#include <algorithm>
#include <cmath>

#include "platform/Clock.h"
#include "platform/MainThreadQueue.h"
#include "platform/Physics.h"

namespace platform {

namespace {

// A fixed step is due when the residual holds one, give or take float noise: frames of exactly
// one step must run exactly one step each.
constexpr double kStepTolerance = 1e-7;

void MarkForDestruction(GameObject& object, std::vector<GameObject*>& marked);

}  // namespace

Scene::Scene(Platform& platform, Screen screen)
    : platform_(platform), screen_(screen), routines_(time_), physics_(std::make_unique<PhysicsWorld>()) {}

Scene::~Scene() {
  // Routines first: their frames may hold pointers into the components about to go.
  routines_.Clear();
  for (const auto& object : objects_) {
    for (const auto& component : object->components_) {
      component->OnDestroy();
      component->OnDetach();
    }
  }
  components_.clear();
  fixedUpdaters_.clear();
  updaters_.clear();
  objects_.clear();
}

// ---------------------------------------------------------------------------------------------
// Building

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, nextId_++, std::move(name)));
  GameObject& object = *objects_.back();
  if (parent != nullptr) object.SetParent(parent);
  return object;
}

GameObject& Scene::Instantiate(const Template& recipe, Vec3 worldPosition, GameObject* parent) {
  // The whole template is built before any of its components wakes, so an Awake can find its
  // sibling components and children.
  ++buildDepth_;
  GameObject& object = CreateObject(recipe.name, parent);
  object.tag = recipe.tag;
  object.SetPosition(worldPosition);
  if (recipe.build) recipe.build(object);
  --buildDepth_;

  WakePending();
  return object;
}

void Scene::BeginLoad() { ++loadDepth_; }

void Scene::EndLoad() {
  if (loadDepth_ > 0) --loadDepth_;
  WakePending();
}

void Scene::Register(Component& component, StepHooks hooks) {
  components_.push_back(&component);
  if (hooks.fixedUpdate) fixedUpdaters_.push_back(&component);
  if (hooks.update) updaters_.push_back(&component);
  toWake_.push_back(&component);
  WakePending();
}

void Scene::WakePending() {
  if (loadDepth_ > 0 || buildDepth_ > 0) return;
  // An Awake may build more objects; those wake in this same pass, after the ones before them.
  for (std::size_t i = 0; i < toWake_.size(); ++i) {
    Component* component = toWake_[i];
    component->awake_ = true;
    toStart_.push_back(component);
    component->Awake();
  }
  toWake_.clear();
}

void Scene::StartPending() {
  while (!toStart_.empty()) {
    std::vector<Component*> starting;
    starting.swap(toStart_);
    for (Component* component : starting) {
      if (component->started_ || component->owner_->IsDestroyed()) continue;
      component->started_ = true;
      component->Start();
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Destruction

namespace {

void MarkForDestruction(GameObject& object, std::vector<GameObject*>& marked) {
  if (object.IsDestroyed()) return;
  marked.push_back(&object);
  for (GameObject* child : object.Children()) MarkForDestruction(*child, marked);
}

}  // namespace

void Scene::Destroy(GameObject& object, float delaySeconds) {
  if (object.IsDestroyed()) return;
  if (delaySeconds > 0.0f) {
    const double at = time_.gameTime() + delaySeconds;
    for (DueDestruction& due : dueDestructions_) {
      if (due.object == &object) {
        due.atGameTime = std::min(due.atGameTime, at);
        return;
      }
    }
    dueDestructions_.push_back({&object, at});
    return;
  }

  std::vector<GameObject*> marked;
  MarkForDestruction(object, marked);
  for (GameObject* doomed : marked) {
    doomed->destroyRequested_ = true;
    doomed->TellBody();  // it leaves the physics at the next step, before it goes
  }
  pendingDestruction_.insert(pendingDestruction_.end(), marked.begin(), marked.end());
}

void Scene::DestroyDue() {
  // Delayed destructions whose time has come join the end-of-frame ones.
  std::vector<GameObject*> due;
  std::erase_if(dueDestructions_, [&](const DueDestruction& entry) {
    if (time_.gameTime() + kStepTolerance < entry.atGameTime) return false;
    due.push_back(entry.object);
    return true;
  });
  for (GameObject* object : due) Destroy(*object);

  // OnDestroy may destroy more objects: repeat until nothing is left to destroy.
  while (!pendingDestruction_.empty()) {
    std::vector<GameObject*> doomed;
    doomed.swap(pendingDestruction_);
    DestroyNow(doomed);
  }
}

void Scene::DestroyNow(const std::vector<GameObject*>& doomed) {
  // Only these objects go now; any that their OnDestroy handlers doom go in the next round.
  for (GameObject* object : doomed) object->removing_ = true;
  for (GameObject* object : doomed) {
    for (const auto& component : object->components_) {
      routines_.StopAll(component.get());
      component->OnDestroy();
      component->OnDetach();
    }
  }

  auto isDoomed = [](const Component* component) { return component->owner_->removing_; };
  std::erase_if(components_, isDoomed);
  std::erase_if(fixedUpdaters_, isDoomed);
  std::erase_if(updaters_, isDoomed);
  std::erase_if(toWake_, isDoomed);
  std::erase_if(toStart_, isDoomed);
  std::erase_if(dueDestructions_, [](const DueDestruction& entry) { return entry.object->removing_; });
  std::erase_if(keptOnClear_, [](const GameObject* object) { return object->removing_; });

  for (GameObject* object : doomed) {
    GameObject* parent = object->parent_;
    if (parent != nullptr && !parent->removing_) parent->DetachChild(object);
  }
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& object) { return object->removing_; });
}

void Scene::Clear() {
  std::vector<GameObject*> marked;
  for (const auto& object : objects_) {
    if (object->parent_ != nullptr) continue;
    if (std::find(keptOnClear_.begin(), keptOnClear_.end(), object.get()) != keptOnClear_.end()) continue;
    MarkForDestruction(*object, marked);
  }
  for (GameObject* doomed : marked) doomed->destroyRequested_ = true;
  pendingDestruction_.insert(pendingDestruction_.end(), marked.begin(), marked.end());
  while (!pendingDestruction_.empty()) {
    std::vector<GameObject*> doomed;
    doomed.swap(pendingDestruction_);
    DestroyNow(doomed);
  }
}

void Scene::KeepOnClear(GameObject& object) {
  if (std::find(keptOnClear_.begin(), keptOnClear_.end(), &object) == keptOnClear_.end()) {
    keptOnClear_.push_back(&object);
  }
}

// ---------------------------------------------------------------------------------------------
// Lookups

GameObject* Scene::Find(std::string_view name) const {
  for (const auto& object : objects_) {
    if (IsLive(*object) && object->name == name) return object.get();
  }
  return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  for (const auto& object : objects_) {
    if (IsLive(*object) && object->tag == tag) return object.get();
  }
  return nullptr;
}

std::vector<GameObject*> Scene::FindAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> found;
  for (const auto& object : objects_) {
    if (IsLive(*object) && object->tag == tag) found.push_back(object.get());
  }
  return found;
}

// ---------------------------------------------------------------------------------------------
// The loop

template <typename Call>
void Scene::ForEachLiveComponent(const std::vector<Component*>& components, Call call) {
  // Components added during the pass wait for the next one; none is removed before the frame ends
  // (one destroyed during the pass is skipped from then on: it is no longer live), and a `Clear`
  // from inside a call, which removes at once, ends the pass rather than reading past the list.
  const std::size_t count = components.size();
  for (std::size_t i = 0; i < count && i < components.size(); ++i) {
    Component* component = components[i];
    if (!component->enabled || !component->started_ || !IsLive(*component->owner_)) continue;
    call(*component);
  }
}

void Scene::RunFrame(float realSeconds) {
  const float frame = std::clamp(realSeconds, 0.0f, Time::kMaxFrame);
  time_.frameDuration_ = frame;
  time_.inFrame_ = true;

  if (platform_.mainThread != nullptr) platform_.mainThread->RunPending();
  StartPending();

  time_.residual_ += frame;
  while (time_.residual_ + kStepTolerance >= Time::kFixedStep) {
    time_.residual_ = std::max(0.0, time_.residual_ - Time::kFixedStep);
    FixedStep();
  }

  StartPending();
  ForEachLiveComponent(updaters_, [](Component& component) { component.Update(); });
  routines_.Advance();
  DestroyDue();
  time_.inFrame_ = false;
  ++time_.frames_;
}

void Scene::RunFor(double seconds) {
  const auto frames = static_cast<std::int64_t>(std::llround(seconds / Time::kFixedStepSeconds));
  for (std::int64_t i = 0; i < frames; ++i) RunFrame(Time::kFixedStep);
}

void Scene::FixedStep() {
  time_.inFixedStep_ = true;
  StartPending();
  ForEachLiveComponent(fixedUpdaters_, [](Component& component) { component.FixedUpdate(); });

  physics_->Step(Time::kFixedStep);
  ++time_.fixedSteps_;
  if (platform_.clock != nullptr) platform_.clock->OnFixedStep();

  DeliverContacts();
  time_.inFixedStep_ = false;
}

void Scene::DeliverContacts() {
  // No copy is needed: the list changes only inside a physics step, and a handler can create
  // bodies or ask for destruction but never step. Both sides hear of a contact even when the
  // first side's handler destroyed itself (a small ball breaking on a block still damages it),
  // since destruction waits for the end of the frame.
  const std::vector<PhysicsWorld::ContactEvent>& contacts = physics_->Contacts();
  auto deliver = [](GameObject& receiver, const Collision& collision) {
    const std::size_t count = receiver.components_.size();
    for (std::size_t i = 0; i < count; ++i) {
      Component& component = *receiver.components_[i];
      if (component.enabled && component.started_) component.OnCollision(collision);
    }
  };
  for (const PhysicsWorld::ContactEvent& contact : contacts) {
    deliver(*contact.a, Collision{contact.b, contact.normal * -1.0f, contact.point});
    deliver(*contact.b, Collision{contact.a, contact.normal, contact.point});
  }
}

// ---------------------------------------------------------------------------------------------
// Input and application events

bool Scene::TapWorld(Vec2 worldPoint) {
  GameObject* tapped = physics_->ObjectAt(worldPoint);
  if (tapped == nullptr) return false;
  const std::size_t count = tapped->components_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component& component = *tapped->components_[i];
    if (component.enabled && component.started_) component.OnTap();
  }
  return true;
}

void Scene::Pause(bool paused) {
  ForEachLiveComponent(components_, [paused](Component& component) { component.OnApplicationPause(paused); });
}

void Scene::Quit() {
  ForEachLiveComponent(components_, [](Component& component) { component.OnApplicationQuit(); });
}

}  // namespace platform
