#pragma once

#include <array>
#include <optional>

#include "platform/Component.h"
#include "platform/Keyboard.h"

class MenuHandler;

/// One key of the menus: its name as the settings list it, the bar panel it toggles (none for
/// Esc) and what it does, in words.
struct MenuKey {
  platform::Key key;
  const char* label;
  const char* panel;
  const char* meaning;
};

/// Every key the menus answer to, in the order the settings list them; the numbers follow the
/// bar's buttons from the left.
inline constexpr std::array<MenuKey, 5> kMenuKeys{{
    {platform::Key::Escape, "Esc", nullptr, "Close the top window"},
    {platform::Key::Digit1, "1", "balls", "Balls"},
    {platform::Key::Digit2, "2", "boosts", "Boosts"},
    {platform::Key::Digit3, "3", "prestige", "Prestige"},
    {platform::Key::Digit4, "4", "levels", "Levels"},
}};

/// The keyboard's way through the menus: Esc closes the window on top as its own button would
/// (see `MenuHandler::CloseTopmost`); 1 to 4 toggle the bottom bar's panels, as their buttons do,
/// except under a window that keeps the bar's taps off. Listens to the scene's keyboard from its
/// start step until it is destroyed, and only while its object is live.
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
