#pragma once

#include <string>

#include "platform/Component.h"

namespace platform {
class GameObject;
class Image;
class Text;
}  // namespace platform

/// The widgets of one row of the ball shop, carried by the row template; the template's build
/// step sets the pointers. Each of the four button objects carries a platform::Button and a
/// platform::Image (the shop fades the image to show a button switched off). Any pointer may be
/// left null, and the shop then skips that part of the row.
class BallRow : public platform::Component {
 public:
  platform::GameObject* buyButton = nullptr;
  platform::GameObject* powerButton = nullptr;
  platform::GameObject* speedButton = nullptr;
  platform::GameObject* removeButton = nullptr;
  platform::Text* priceText = nullptr;
  platform::Text* countText = nullptr;
  platform::Text* speedPriceText = nullptr;
  platform::Text* speedText = nullptr;
  platform::Text* powerPriceText = nullptr;
  platform::Text* powerText = nullptr;
  platform::Text* ballName = nullptr;
  platform::Image* image = nullptr;
  /// Set by nothing: the shop finds its rows through `BallList::ballRows`, never through this.
  std::string kind = "basic";
};
