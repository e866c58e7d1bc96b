#include "rewards/IncomeBoost.h"

#include <fmt/format.h>

#include "core/Constants.h"
#include "core/Epoch.h"
#include "core/GameEvents.h"
#include "core/GameState.h"
#include "platform/Widgets.h"

namespace {

bool GemsSuffice() { return GameState::current != nullptr && GameState::current->gems >= Constants::INCOME_BOOST_COST; }

}  // namespace

void IncomeBoost::Start() {
  RefreshButton();
  bus_ = GameEvents::current;
  if (bus_ == nullptr) {
    Warn("IncomeBoost: no event bus; the boost's button will not follow the gems");
    return;
  }
  gemsSubscription_ = bus_->onGemsChange.Subscribe([this](std::int32_t change) { ChangeGems(change); });
}

void IncomeBoost::OnDestroy() {
  // Handlers left on a bus that outlives us would call into a destroyed component.
  if (bus_ != nullptr && bus_ == GameEvents::current) bus_->onGemsChange.Unsubscribe(gemsSubscription_);
  bus_ = nullptr;
}

void IncomeBoost::Update() {
  const std::string text = GetCounterText();
  if (status != nullptr) status->text = text;
}

void IncomeBoost::RefreshButton() {
  if (button != nullptr) button->interactable = GemsSuffice() && !isActive;
}

void IncomeBoost::ChangeGems(std::int32_t /*change*/) { RefreshButton(); }

void IncomeBoost::Activate() {
  // A running boost is not sold again: it would charge the gems and only restart the countdown.
  if (!GemsSuffice() || isActive) return;
  if (GameEvents::current != nullptr) GameEvents::current->ChangeGems(-Constants::INCOME_BOOST_COST);
  started = Epoch::Current();
  multiplier = 3;
  isActive = true;
  if (button != nullptr) button->interactable = false;
}

std::string IncomeBoost::GetCounterText() {
  const std::int32_t now = Epoch::Current();
  // Read every frame, so that a clock set back while the boost runs moves its start back with it.
  const std::int32_t followed = clockWatch_.Follow(started, now);
  if (isActive) {
    started = followed;
    // A restored start later than now (the clock was set back while the game was closed) counts
    // as now: the boost never outlasts its half hour.
    if (started > now) started = now;
    const std::int64_t remaining = static_cast<std::int64_t>(started) + Constants::INCOME_BOOST_LIFETIME - now;
    if (remaining > 0) return fmt::format("{:02}:{:02}", remaining / 60, remaining % 60);
    isActive = false;
    multiplier = 1;
  }
  if (button != nullptr) button->interactable = GemsSuffice();
  return "Inactive";
}
