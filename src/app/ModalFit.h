#pragma once

#include <vector>

#include "platform/Component.h"

namespace platform {
class GameObject;
}  // namespace platform

/// Keeps the tall modal windows of a canvas inside the band between the header and the strip of
/// gem buttons above the bar, on any screen. A window taller than the band, as on a screen wider
/// for its height than the default window (a phone's 720x1280), is shrunk about its centre with
/// everything in it, taps included, so neither the header nor the gem buttons are covered; one
/// that fits keeps its size. The band is measured every frame: a resized window changes the
/// canvas's height. Lives on the canvas, which is always active, so a window is already fitted in
/// the frame it opens in.
class ModalFit : public platform::Component {
 public:
  // The header's height and that of the bar with the gem buttons' strip above it, in canvas
  // units, and the margin kept from each.
  static constexpr float kHeaderHeight = 320.0f;
  static constexpr float kBarAndStripHeight = 494.0f;
  static constexpr float kMargin = 12.0f;
  /// Where a window centred in the band sits, from the canvas's centre: the middle of the band.
  static constexpr float kBandCentreOffset = (kHeaderHeight - kBarAndStripHeight) / 2.0f;

  /// The canvas's fitter, added the first time. `window` must be centred in the band (anchor and
  /// pivot in the middle, `kBandCentreOffset` down) and is not owned: it lives as long as the canvas.
  static void Keep(platform::GameObject& canvas, platform::GameObject& window);

  /// The scale a window `height` units tall gets on a canvas `canvasHeight` units tall.
  static float ScaleFor(float height, float canvasHeight);

  void Update() override;

 private:
  std::vector<platform::GameObject*> windows_;
};
