#pragma once

namespace platform {
class GameObject;
class Scene;
}  // namespace platform
class MenuHandler;

/// The lifetime statistics: the component that counts them (on an object of its own, live for
/// the whole game) and the window that shows them (over everything, hidden at start) with its
/// figures, the chart of the last hour's income rate and a close button. Returns the window, for
/// the menu handler to open and close; built after the settings, it is drawn over them.
platform::GameObject& BuildStatistics(platform::Scene& scene, platform::GameObject& canvas, MenuHandler& menu);
