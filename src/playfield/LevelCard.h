#pragma once

#include <string>

#include "platform/Component.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

/// One card of the level picker: a picture's name and its thumbnail. Cards only show what is
/// unlocked; they do not choose the level being played. The card template's build step sets the
/// widget pointers; either may be left null, and that part of the card is then not written.
class LevelCard : public platform::Component {
 public:
  platform::Text* title = nullptr;
  platform::Image* image = nullptr;

  /// Shows the name `n` and the image resource at path `i` (such as "Levels/duck_generated").
  void SetValues(const std::string& n, const std::string& i);
};
