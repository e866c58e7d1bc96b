#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Routine.h"

/// Makes its object's widget swell to 1.01 times its start scale and shrink back, over and over,
/// to draw the eye. The pulse moves by `scaleRate` per frame, so its speed follows the frame rate.
/// `_startScale` is taken in the creation step: the scene sets the widget's scale before that.
/// With reduced effects (DisplaySettings) no pulse routine runs: `isShaking` still says whether
/// one is wanted, and the widget stays at its start scale.
class PulsatingButton : public platform::Component {
 public:
  platform::Vec3 _startScale{1.0f, 1.0f, 1.0f};
  /// Signed change of each scale component per frame. Its sign flips at each end of the pulse
  /// and carries over from one run to the next.
  float scaleRate = 1e-6f;
  bool isShaking = false;

  void Awake() override;

  /// Starts a fresh pulse from the current scale; a pulse already running ends where it is.
  void StartShaking();
  /// The running pulse restores the start scale on its next frame and ends.
  void StopShaking();
  /// Called when reduced effects are switched: stops a running pulse (at the start scale) when
  /// they come on, and starts the wanted one when they go off.
  void ApplyEffectsSetting();

 private:
  platform::Routine Pulse();
};
