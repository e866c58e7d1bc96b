#include "ui/PulsatingButton.h"

#include "platform/GameObject.h"
#include "ui/DisplaySettings.h"

void PulsatingButton::Awake() { _startScale = Owner().LocalScale(); }

void PulsatingButton::StartShaking() {
  isShaking = true;
  // Only one pulse may move the scale; the old one stops without restoring it, so the new one
  // carries on from wherever the widget is.
  StopAllRoutines();
  if (DisplaySettings::EffectsReduced()) return;
  StartRoutine(Pulse());
}

void PulsatingButton::StopShaking() { isShaking = false; }

void PulsatingButton::ApplyEffectsSetting() {
  if (DisplaySettings::EffectsReduced()) {
    StopAllRoutines();
    Owner().SetLocalScale(_startScale);
    return;
  }
  if (isShaking) StartShaking();
}

platform::Routine PulsatingButton::Pulse() {
  while (isShaking) {
    const platform::Vec3 scale = Owner().LocalScale() + platform::Vec3{scaleRate, scaleRate, scaleRate};
    Owner().SetLocalScale(scale);

    // Only x decides the turn, so all three components move together.
    if (scale.x >= 1.01f * _startScale.x || scale.x <= _startScale.x) scaleRate = -scaleRate;
    co_await platform::NextFrame{};
  }
  Owner().SetLocalScale(_startScale);
}
