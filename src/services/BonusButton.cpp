#include "services/BonusButton.h"

#include <fmt/format.h>

#include <cstdint>

#include "core/Constants.h"
#include "core/Epoch.h"
#include "core/GameState.h"
#include "platform/Widgets.h"
#include "services/AdManager.h"

namespace {
constexpr const char* kPermanentText = "Permanent 2x Bonus";
}  // namespace

std::string BonusButton::GetCounterText() {
  AdManager* ads = AdManager::current;
  if (ads == nullptr) return "Bonus Inactive";
  if (ads->bonusStarted == -1) return kPermanentText;
  if (!ads->isBonusActive) return "Bonus Inactive";

  // A start later than now (the clock was set back) counts as now, and is kept as now: left in
  // the future, it would hold the bonus at full length until the clock caught up.
  const std::int32_t now = Epoch::Current();
  if (ads->bonusStarted > now) ads->bonusStarted = now;
  // In 64 bits: a start near the end of the 32-bit range plus the lifetime must not wrap.
  const std::int64_t remaining =
      static_cast<std::int64_t>(ads->bonusStarted) + Constants::AD_BONUS_LIFETIME - static_cast<std::int64_t>(now);
  if (remaining > 0) return fmt::format("Bonus Active\n{:02}:{:02}", remaining / 60, remaining % 60);

  ads->isBonusActive = false;
  if (GameState::current != nullptr) GameState::current->multipliers.adBonus = 1.0f;
  return "Bonus Inactive";
}

void BonusButton::Start() { Redraw(); }
void BonusButton::Update() { Redraw(); }

void BonusButton::Redraw() {
  FollowTheClock();
  const std::string text = GetCounterText();
  if (counterText == nullptr) return;
  counterText->text = text;
  // The timed texts bring their own line break and "Bonus Inactive" fits its line; the permanent
  // bonus's one long line would shrink to half their size, so it breaks at a space instead.
  counterText->wrap = text == kPermanentText;
}

void BonusButton::FollowTheClock() {
  AdManager* ads = AdManager::current;
  const std::int32_t now = Epoch::Current();
  // Read every frame, so that a clock set back while a timed bonus runs moves its start back with
  // it; neither the permanent bonus (-1) nor no bonus (0) has a start to move.
  const bool timed = ads != nullptr && ads->isBonusActive && ads->bonusStarted > 0;
  const std::int32_t followed = clockWatch_.Follow(timed ? ads->bonusStarted : now, now);
  if (timed) ads->bonusStarted = followed;
}
