#pragma once

namespace platform {
class GameObject;
class Scene;
}  // namespace platform
class MenuHandler;
class PrestigeManager;

/// The prestige panel (over the lower part of the field, hidden at start), the modal that
/// confirms a prestige (over everything, hidden at start) and the manager on the panel.
struct PrestigeView {
  platform::GameObject* panel;
  platform::GameObject* modal;
  PrestigeManager* manager;
};

/// Builds both, gives the prestige manager its widgets, its list and its row template, and binds
/// the prestige button to `Open`, the modal's confirm to `Prestige` and its cancel to
/// `DismissPrestige`. The manager's `levelList` and `reloadLevels` are left to the caller, which
/// knows the level picker.
PrestigeView BuildPrestigePanel(platform::Scene& scene, platform::GameObject& canvas, float barHeight,
                                MenuHandler& menu);
