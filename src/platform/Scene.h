#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Keyboard.h"
#include "platform/Platform.h"
#include "platform/Pointer.h"
#include "platform/Routine.h"
#include "platform/Time.h"

namespace platform {

class PhysicsWorld;

/// A recipe for an object: its name, its tag and a step that adds its components (and children).
/// Templates are values; the scene assembly defines them and components keep copies.
struct Template {
  std::string name;
  std::string tag;
  std::function<void(GameObject&)> build;
};

/// The scene: every object, the frame loop that drives their components, the routines, the
/// physics world and the platform bundle. One frame runs, in this order:
///   main-thread work -> fixed steps (FixedUpdate, physics step, contacts) -> Update -> routines
///   -> destruction due at the end of the frame.
/// Drawing is the front-end's business and happens after `RunFrame` returns.
class Scene {
 public:
  explicit Scene(Platform& platform, Screen screen = {});
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // Building.
  /// A new empty object, at the top level or under `parent`.
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  /// Builds the template's object at a world position; its components wake once all are added.
  GameObject& Instantiate(const Template& recipe, Vec3 worldPosition = {}, GameObject* parent = nullptr);
  /// While loading, components wake only at `EndLoad`, all of them in creation order, so every
  /// creation step of the scene runs before any start step.
  void BeginLoad();
  void EndLoad();

  // Destruction: at the end of the current frame, or once `delaySeconds` of game time have
  // passed. The object's children go with it. Asking twice changes nothing.
  void Destroy(GameObject& object, float delaySeconds = 0.0f);
  /// Destroys every object not marked to survive a scene replacement, at once.
  void Clear();
  /// Marks a top-level object to survive `Clear`.
  void KeepOnClear(GameObject& object);

  // Lookups: active objects not waiting for destruction, in creation order.
  GameObject* Find(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
  template <typename T>
  T* FindComponent() const {
    for (const auto& object : objects_) {
      if (!IsLive(*object)) continue;
      if (T* found = object->GetComponent<T>()) return found;
    }
    return nullptr;
  }
  template <typename T>
  std::vector<T*> FindComponents() const {
    std::vector<T*> found;
    for (const auto& object : objects_) {
      if (!IsLive(*object)) continue;
      for (const auto& component : object->Components()) {
        if (auto* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
      }
    }
    return found;
  }
  /// Every object, live or not, in creation order (for the renderer and tests).
  const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }

  // The loop.
  /// Runs one frame of `realSeconds` (capped): as many whole fixed steps as the time residual
  /// holds, then the per-frame calls, routines and due destruction.
  void RunFrame(float realSeconds);
  /// Runs frames of exactly one fixed step each until `seconds` of game time have passed.
  void RunFor(double seconds);
  /// Runs the start step of every component that has not had it yet (the game's start-up, the
  /// field's first level), with no frame and no game time. Each frame does this at its top; a
  /// front-end calls it to show or save the first picture before any frame has run.
  void RunStartSteps() { StartPending(); }

  // Input and application events, from the front-end.
  /// A tap at a world point: the topmost collider under it gets `OnTap`. Returns whether one did.
  bool TapWorld(Vec2 worldPoint);
  /// The player's pointer: front-ends and tests feed it presses in screen pixels and it decides
  /// taps and scrolls. One per scene, so a press never outlives the objects it may touch.
  Pointer& pointer() { return pointer_; }
  /// The keyboard: front-ends and tests feed it key presses; game components listen to it.
  Keyboard& keyboard() { return keyboard_; }
  void Pause(bool paused);
  void Quit();
  /// Asks the front-end to end this scene at the end of the frame and build the game anew, with
  /// no quit handling (no last save): for a save replaced under the running game, which the new
  /// scene then loads. A front-end that cannot restart (headless) ignores it.
  void RequestRestart() { restartRequested_ = true; }
  bool restartRequested() const { return restartRequested_; }

  /// Whether anything will ever draw this scene. The headless front-end (with no screenshot to
  /// take) and tests that ask set it false before the first frame; components then skip what
  /// only the eye would see, and change nothing that the game reads.
  bool drawn() const { return drawn_; }
  void SetDrawn(bool drawn) { drawn_ = drawn; }

  const Time& time() const { return time_; }
  Platform& platform() const { return platform_; }
  PhysicsWorld& physics() const { return *physics_; }
  RoutineScheduler& routines() { return routines_; }
  const Screen& screen() const { return screen_; }
  void SetScreen(Screen screen) { screen_ = screen; }

  /// Whether the object takes part in lookups and calls: active and not waiting for destruction.
  static bool IsLive(const GameObject& object) { return !object.IsDestroyed() && object.ActiveInHierarchy(); }

 private:
  friend class GameObject;
  void Register(Component& component, StepHooks hooks);
  void WakePending();
  void StartPending();
  void FixedStep();
  void DeliverContacts();
  void DestroyDue();
  void DestroyNow(const std::vector<GameObject*>& doomed);
  template <typename Call>
  static void ForEachLiveComponent(const std::vector<Component*>& components, Call call);

  Platform& platform_;
  Screen screen_;
  bool drawn_ = true;
  Time time_;
  RoutineScheduler routines_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;  ///< every live component, in creation order
  // The components whose type has its own FixedUpdate / Update, in creation order: a subsequence
  // of `components_`, so the calls come in the same order as if every component were asked.
  std::vector<Component*> fixedUpdaters_;
  std::vector<Component*> updaters_;
  std::vector<Component*> toWake_;
  std::vector<Component*> toStart_;
  struct DueDestruction {
    GameObject* object;
    double atGameTime;
  };
  std::vector<DueDestruction> dueDestructions_;
  std::vector<GameObject*> pendingDestruction_;  ///< destroyed at the end of this frame
  std::vector<GameObject*> keptOnClear_;
  bool restartRequested_ = false;
  std::uint64_t nextId_ = 1;
  int loadDepth_ = 0;
  int buildDepth_ = 0;
  Pointer pointer_{*this};
  Keyboard keyboard_;
};

}  // namespace platform
