#include "ui/SpriteButton.h"

#include "platform/GameObject.h"
#include "platform/Widgets.h"

void SpriteButton::Start() {
  // The scene may point at an icon of its own; otherwise the button's own image shows the sprite.
  if (image == nullptr) image = Owner().GetComponent<platform::Image>();
}

void SpriteButton::SetSprite(bool a) {
  if (image == nullptr) image = Owner().GetComponent<platform::Image>();
  if (image != nullptr) image->picture = a ? active : normal;
}
