#pragma once

#include <string>

#include "core/EpochWatch.h"
#include "platform/Component.h"

namespace platform {
class Text;
}

/// Shows the ad bonus on its button: permanent, counting down, or inactive. It is also what ends
/// a timed bonus, on the first frame its time is up, so every scene has one.
class BonusButton : public platform::Component {
 public:
  platform::Text* counterText = nullptr;

  /// The bonus state as the button shows it; ends a timed bonus whose time is up.
  static std::string GetCounterText();

  void Start() override;
  void Update() override;

 private:
  void Redraw();
  /// Keeps a running timed bonus's time left when the clock is set back while the game runs.
  void FollowTheClock();

  EpochWatch clockWatch_;
};
