#include "ui/SpriteButton.h"

#include "platform/GameObject.h"
#include "platform/Widgets.h"

void SpriteButton::Start() { image = Owner().GetComponent<platform::Image>(); }

void SpriteButton::SetSprite(bool a) {
  if (image == nullptr) image = Owner().GetComponent<platform::Image>();
  if (image != nullptr) image->picture = a ? active : normal;
}
