#include "core/GameEvents.h"

#include "platform/GameObject.h"
#include "platform/Scene.h"

GameEvents* GameEvents::current = nullptr;

GameEvents::~GameEvents() {
  // A newer bus may have taken over (tests build one per case); only clear our own registration.
  if (current == this) current = nullptr;
}

void GameEvents::Awake() {
  current = this;
  // Subscribers of the next scene find the same bus, so a scene replacement keeps it. A bus made
  // on its own (in tests) has no scene to ask.
  if (HasOwner() && Owner().Parent() == nullptr) GetScene().KeepOnClear(Owner());
}
