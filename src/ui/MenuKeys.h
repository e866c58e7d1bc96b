#pragma once

#include <optional>

#include "platform/Component.h"
#include "platform/Keyboard.h"

class MenuHandler;

/// The keyboard's way through the menus: Esc closes the topmost modal, else the open panel; 1 to
/// 4 toggle the bottom bar's panels in the bar's order (balls, boosts, prestige, levels), as their
/// buttons do. Listens to the scene's keyboard from its start step until it is destroyed, and
/// only while its object is live.
class MenuKeys : public platform::Component {
 public:
  void Start() override;
  void OnDestroy() override;

  /// What the key does to the menu; returns whether it meant anything (Esc with nothing open
  /// does not).
  static bool Handle(MenuHandler& menu, platform::Key key);

 private:
  std::optional<platform::Keyboard::Token> token_;
};
