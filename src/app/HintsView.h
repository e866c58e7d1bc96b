#pragma once

namespace platform {
class GameObject;
class Scene;
}  // namespace platform
class Hints;
class MenuHandler;
struct HeaderView;

/// Builds the beginner's hints: their layer over the field and the bar panels (under the header's
/// modals, which are built after it), the one-line strip resting above the gem buttons, the
/// highlight, and the rules for which button each hint points at as the screen stands. Call it
/// after the bar panels and before the header's modals. The modals built with the panels (unlock,
/// remove, prestige) lie under the layer, so while any modal shows nothing is lit and the strip
/// is hidden. Returns the hints component.
Hints& BuildHints(platform::Scene& scene, platform::GameObject& canvas, MenuHandler& menu, const HeaderView& header,
                  float barHeight);

/// The settings row that switches the hints on and off, its top at `top` in the modal.
void BuildHintsSwitch(platform::Scene& scene, platform::GameObject& modal, float top, Hints& hints);
