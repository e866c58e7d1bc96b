#pragma once

#include "platform/Component.h"

/// A game component reached through its class's `current`, as every part of the game reaches the
/// others: `class GameState : public Singleton<GameState>`, then `GameState::current`.
///
/// `current` is set the moment the engine adds the component to its object, so it is there for
/// every creation and start step of the scene, whatever order the components were created in. A
/// newer instance replaces an older one. When an instance is destroyed, `current` is cleared right
/// after that instance's `OnDestroy`, and only if it still points at it: an old instance going
/// after its replacement was made leaves the replacement registered.
///
/// The registration lives in engine hooks that this base makes final, so a subclass overrides
/// `Awake` and `OnDestroy` freely and cannot lose it. A component built outside a scene (a bare
/// test object) is never registered.
template <class T>
class Singleton : public platform::Component {
 public:
  /// The registered instance; nullptr before the first is created and once it is destroyed.
  inline static T* current = nullptr;

 private:
  // Only T derives from Singleton<T>: a slip such as `class Bomb : public Singleton<Toast>` would
  // register the wrong type.
  friend T;
  Singleton() = default;

  void OnAttach() final { current = static_cast<T*>(this); }
  void OnDetach() final {
    if (current == static_cast<T*>(this)) current = nullptr;
  }
};
