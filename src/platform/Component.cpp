/*
 * Routines, time, platform and warnings are all reached through `owner_`, which must be set before
 * anything here is called except the switch, `StopAllRoutines` and `Warn`.
 */
#include "platform/Component.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"

namespace platform {

EnabledSwitch& EnabledSwitch::operator=(bool on) {
  // Assigning the value already held does not call the hook.
  if (on == on_) return *this;
  on_ = on;
  // `on_` is stored first, so the hook reads the new state.
  component_.OnEnabledChanged();
  return *this;
}

Scene& Component::GetScene() const { return owner_->GetScene(); }

const Time& Component::GetTime() const { return GetScene().time(); }

Platform& Component::GetPlatform() const { return GetScene().platform(); }

void Component::StartRoutine(Routine routine) { GetScene().routines().Start(this, std::move(routine)); }

void Component::StopAllRoutines() {
  if (owner_ != nullptr) GetScene().routines().StopAll(this);
}

void Component::Warn(std::string_view message) const {
  if (owner_ == nullptr) return;
  if (Log* log = GetPlatform().log) log->Warning(message);
}

}  // namespace platform
