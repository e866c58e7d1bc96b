#include "platform/Component.h"

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace platform {

Scene& Component::GetScene() const { return owner_->GetScene(); }

const Time& Component::GetTime() const { return GetScene().time(); }

Platform& Component::GetPlatform() const { return GetScene().platform(); }

void Component::StartRoutine(Routine routine) { GetScene().routines().Start(this, std::move(routine)); }

void Component::StopAllRoutines() {
  if (owner_ != nullptr) GetScene().routines().StopAll(this);
}

}  // namespace platform
