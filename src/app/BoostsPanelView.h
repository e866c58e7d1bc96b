#pragma once

namespace platform {
class GameObject;
class Scene;
}  // namespace platform

/// Builds the boosts panel over the lower part of the field (hidden at start) and gives the
/// boost manager its list and its row template. Returns the panel.
platform::GameObject& BuildBoostsPanel(platform::Scene& scene, platform::GameObject& canvas, float barHeight);
