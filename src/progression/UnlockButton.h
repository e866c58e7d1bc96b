#pragma once

#include <string>

#include "core/EventChannel.h"
#include "platform/Component.h"

namespace platform {
class GameObject;
}
class GameEvents;

/// A widget that stands in for a ball kind until that kind is announced on the bus's
/// `onBallUnlocked` channel: its object carries the tag "unlock_button_" followed by the kind, and
/// on the announcement it hides itself and shows `row` and `nextButton` (either may be null).
/// Announcements of other kinds change nothing.
///
/// Subscribes in its start step and leaves the bus in `OnDestroy`. Main thread only.
class UnlockButton : public platform::Component {
 public:
  platform::GameObject* row = nullptr;
  platform::GameObject* nextButton = nullptr;

  void Start() override;
  void OnDestroy() override;

  void Unlocked(const std::string& kind);

 private:
  GameEvents* bus_ = nullptr;  ///< the bus subscribed to in `Start`
  Subscription subscription_;
};
