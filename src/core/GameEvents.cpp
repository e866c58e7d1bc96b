#include "core/GameEvents.h"

#include "platform/GameObject.h"
#include "platform/Scene.h"

void GameEvents::Awake() {
  // A bus made on its own (in tests) has no scene to ask.
  if (HasOwner() && Owner().Parent() == nullptr) GetScene().KeepOnClear(Owner());
}
