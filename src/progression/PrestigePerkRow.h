#pragma once

#include "platform/Component.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

/// The widgets of one row of the prestige perk list, carried by the row template (whose object
/// is tagged "prestige_perk_row"). The template's build step sets the pointers; any may be left
/// null, and the panel then skips that part of the row.
class PrestigePerkRow : public platform::Component {
 public:
  platform::Text* title = nullptr;
  platform::Text* currentValue = nullptr;
  platform::Text* level = nullptr;
  platform::Text* price = nullptr;
  platform::Button* button = nullptr;  ///< buys one level; interactable exactly when affordable
};
