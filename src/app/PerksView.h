#pragma once

namespace platform {
class GameObject;
class Scene;
}  // namespace platform
class MenuHandler;

/// Builds the perks modal (hidden at start): the status line, the two choices and the list of
/// claimed perks, with the perks manager on it. Binds the header's perks button, which carries the
/// pulse, to open the modal and stop the pulse. Returns the modal.
platform::GameObject& BuildPerks(platform::Scene& scene, platform::GameObject& canvas, MenuHandler& menu,
                                 platform::GameObject& perksButton);
