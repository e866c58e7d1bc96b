#pragma once

namespace platform {
class GameObject;
class Scene;
}  // namespace platform
class MenuHandler;

/// Builds the ad manager, the bonus button (in the header) and the watch-ad modal, which it hands
/// to the menu handler.
void BuildAds(platform::Scene& scene, platform::GameObject& canvas, platform::GameObject& header, MenuHandler& menu);

/// Builds the full-screen ad overlay on a top-level canvas of its own; call it last, so that it is
/// drawn above everything and takes every tap while an ad shows. It follows the platform's ad
/// service and hears the app's pauses for it.
void BuildAdOverlay(platform::Scene& scene);
