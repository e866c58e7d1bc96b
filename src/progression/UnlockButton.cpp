/*
 * Start registers a handler that compares each announced kind with the owner's tag and, on a
 * match, swaps this widget for its row; OnDestroy removes it.
 */
#include "progression/UnlockButton.h"

#include "core/GameEvents.h"
#include "platform/GameObject.h"

void UnlockButton::Start() {
  bus_ = GameEvents::current;
  if (bus_ == nullptr) {
    Warn("UnlockButton: no event bus; '" + Owner().tag + "' will never be unlocked");
    return;
  }
  subscription_ = bus_->onBallUnlocked.Subscribe([this](const std::string& kind) { Unlocked(kind); });
}

void UnlockButton::OnDestroy() {
  // A bus that outlives this scene must not call into a destroyed widget.
  if (bus_ != nullptr && bus_ == GameEvents::current) bus_->onBallUnlocked.Unsubscribe(subscription_);
  // With the pointer cleared, a repeated call skips the unsubscribe.
  bus_ = nullptr;
}

void UnlockButton::Unlocked(const std::string& kind) {
  // The match is exact: kind "fire" passes only on the tag "unlock_button_fire".
  if (Owner().tag != "unlock_button_" + kind) return;
  Owner().SetActive(false);
  if (row != nullptr) row->SetActive(true);
  if (nextButton != nullptr) nextButton->SetActive(true);
}
