/*
 * Stores the flag before telling the scene's pulsing buttons; without an owner, only the flag
 * changes.
 */
#include "ui/DisplaySettings.h"

#include "platform/Scene.h"
#include "ui/PulsatingButton.h"

void DisplaySettings::SetReducedEffects(bool on) {
  reducedEffects = on;
  if (!HasOwner()) return;
  for (PulsatingButton* button : GetScene().FindComponents<PulsatingButton>()) button->ApplyEffectsSetting();
}
