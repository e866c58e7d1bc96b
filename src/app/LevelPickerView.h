#pragma once

namespace platform {
class GameObject;
class Scene;
}  // namespace platform

/// Builds the levels panel over the lower part of the field (hidden at start): its heading, the
/// unlock button and a scrolling grid of level cards, and gives the level picker its widgets and
/// its card template. Returns the panel.
platform::GameObject& BuildLevelsPanel(platform::Scene& scene, platform::GameObject& canvas, float barHeight);
