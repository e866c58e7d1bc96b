#pragma once

namespace platform {
class GameObject;
class Scene;
}  // namespace platform

/// Builds the play field between the two panels: the field object with its `Game`, the grid
/// object with its `Grid`, and every template the field plays with (walls, the five ball kinds
/// and the small scatter ball, blocks, gems and the break effect). The field sizes and walls
/// itself at its start step.
void BuildField(platform::Scene& scene, platform::GameObject& topPanel, platform::GameObject& bottomPanel);
