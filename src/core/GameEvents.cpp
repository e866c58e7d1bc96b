#include "core/GameEvents.h"

GameEvents* GameEvents::current = nullptr;

GameEvents::~GameEvents() {
  // A newer bus may have taken over (tests build one per case); only clear our own registration.
  if (current == this) current = nullptr;
}

// Only registers: the bus is built standalone in tests, so it must not reach for its scene here.
void GameEvents::Awake() { current = this; }
