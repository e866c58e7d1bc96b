#pragma once

namespace platform {
class GameObject;
class Scene;
}  // namespace platform

/// The strip of gem rewards just above the bottom bar (the bomb and the income boost), with
/// their components, bound to their buttons. Build it before the dismiss overlay: it lies over
/// the field, and an open panel or modal dims it with the field and keeps taps off it.
void BuildRewardsStrip(platform::Scene& scene, platform::GameObject& canvas, float barHeight);

/// The daily-bonus modal (hidden until the start-up finds the bonus due) and its component. Built
/// after every panel and modal so that it draws above them and above the dismiss overlay; its own
/// backdrop keeps taps off everything under it until the bonus is claimed. Returns the modal.
platform::GameObject& BuildDailyBonus(platform::Scene& scene, platform::GameObject& canvas);
