#pragma once

namespace platform {
class GameObject;
class Scene;
}  // namespace platform
class GameState;
class MenuHandler;

/// The panel above the field: money, income rate, gems, level, ball count and the perk progress.
struct HeaderView {
  platform::GameObject* root;
  float height;  ///< canvas units taken off the top of the field
  /// Opens the perks; pulses while a perk waits.
  platform::GameObject* perksButton;
};

/// Builds the header and hands its texts and slider to the game state.
HeaderView BuildHeader(platform::Scene& scene, platform::GameObject& canvas, GameState& gameState, MenuHandler& menu);
