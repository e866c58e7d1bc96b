#include "playfield/Gem.h"

#include "core/GameEvents.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

void Gem::OnTap() {
  // The object stays until the end of the frame: a quick second tap must not pay again.
  if (destroyed) return;
  destroyed = true;

  if (GameEvents::current != nullptr) {
    GameEvents::current->ChangeGems(1);
  } else {
    Warn("Gem: no event bus; the collected gem is lost");
  }
  GetScene().Destroy(Owner());
}
