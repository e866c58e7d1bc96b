#pragma once

#include <string>

#include "platform/Component.h"

namespace platform {
class Image;
}

/// A bottom-bar button with two pictures: `normal` while its panel is closed, `active` while it
/// is open. Unless the scene set `image` (an icon on a child), the image widget on the same
/// object is looked up at the start step.
class SpriteButton : public platform::Component {
 public:
  std::string normal;
  std::string active;
  platform::Image* image = nullptr;

  void Start() override;
  void SetSprite(bool a);
};
