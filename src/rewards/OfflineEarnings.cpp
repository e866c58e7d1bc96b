#include "rewards/OfflineEarnings.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/Constants.h"
#include "core/Epoch.h"
#include "core/GameEvents.h"
#include "core/GameState.h"
#include "core/NumberFormatter.h"
#include "core/Rounding.h"
#include "persistence/SaveManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Random.h"
#include "platform/Widgets.h"
#include "progression/BoostManager.h"
#include "services/AdManager.h"

namespace {

/// A boost's value; 0 while the boosts panel is not built.
float BoostValue(const std::string& code) {
  return BoostManager::current != nullptr ? BoostManager::current->ValueOf(code) : 0.0f;
}

bool AdShowing() { return AdManager::current != nullptr && AdManager::current->IsShowingAd(); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Settling

void OfflineEarnings::ProcessOfflineEarnings(std::int32_t wentOffline) {
  if (wentOffline == 0) return;
  const GameState* state = GameState::current;
  if (state == nullptr) {
    Warn("OfflineEarnings: no game state; the time away is not settled");
    return;
  }

  // In 64 bits, so a damaged stamp cannot wrap the difference; a stamp in the future (the clock
  // was set back) counts as now and pays nothing.
  std::int64_t elapsed = std::max<std::int64_t>(0, std::int64_t{Epoch::Current()} - wentOffline);
  const int maxIdleTime = state->GetMaxIdleTime();
  const bool capped = elapsed >= maxIdleTime;
  if (capped) elapsed = maxIdleTime;
  if (elapsed < Constants::MIN_IDLE_TIME) return;
  const auto seconds = static_cast<std::int32_t>(elapsed);  // at most the cap, an int

  // Gems: one roll per full stretch of IDLE_GEMS_AFTER_SECONDS, each at the base chance raised by
  // perks and the boost, in float as the chance is shown.
  std::int32_t gems = 0;
  const int rolls =
      TruncateToInt(std::floor(static_cast<float>(seconds) / static_cast<float>(Constants::IDLE_GEMS_AFTER_SECONDS)));
  platform::Random* random = GetPlatform().random;
  if (rolls > 0 && random == nullptr) Warn("OfflineEarnings: the platform has no random numbers; no gem is rolled");
  for (int roll = 0; roll < rolls && random != nullptr; ++roll) {
    const float threshold =
        (Constants::IDLE_GEM_CHANCE + state->multipliers.offlineGemChance) + BoostValue("offline_gem_chance");
    if (random->Range(0.0f, 1.0f) <= threshold) ++gems;
  }

  // Money: a share of the measured rate, in double; a damaged rate or share never pays a debt.
  const float factor = state->idleIncomeMultiplier + BoostValue("offline_income");
  const double product = (state->moneyPerSec * static_cast<double>(seconds)) * static_cast<double>(factor);
  const std::int64_t earnings = std::max<std::int64_t>(0, HoldInRange<std::int64_t>(std::floor(product)));

  if (earnings <= 0 && gems < 1) return;

  // Amounts still on show are the player's: paid before the new ones replace them.
  if (pending_) Pay();
  earningsOffline = earnings;
  gemsOffline = gems;
  doubled_ = false;
  pending_ = true;

  LogLine("been offline for: " + std::to_string(seconds));
  LogLine(fmt::format("money per sec: {:.15g}", state->moneyPerSec));
  LogLine("offline earnings: " + std::to_string(earningsOffline));

  SetDoubleUpInteractable(true);
  ShowAmounts();
  if (maxIdleTimeText != nullptr) {
    maxIdleTimeText->text = capped ? "Maxmimum idle time reached" : "";
    maxIdleTimeText->Owner().SetActive(capped);
  }
  if (panel != nullptr) panel->SetActive(true);
}

// ---------------------------------------------------------------------------------------------
// The panel's two buttons and the ad's reward

void OfflineEarnings::CollectEarnings() {
  // The ad's reward arrives while it shows or just after: collecting under it would pay the
  // single amounts and drop the doubling.
  if (!pending_ || AdShowing()) return;
  Pay();
}

void OfflineEarnings::DoubledUp() {
  if (!pending_ || doubled_) return;
  doubled_ = true;
  // Held at the type's limits: a doubled amount never wraps negative.
  earningsOffline = HoldInRange<std::int64_t>(2.0 * static_cast<double>(earningsOffline));
  gemsOffline = HoldInRange<std::int32_t>(2.0 * static_cast<double>(gemsOffline));
  ShowAmounts();
  SetDoubleUpInteractable(false);
}

void OfflineEarnings::WatchAdToDoubleUp() {
  if (!pending_ || doubled_) return;
  if (AdManager::current == nullptr) {
    Warn("OfflineEarnings: no ad manager; the doubling cannot be offered");
    return;
  }
  AdManager::current->AdWatch("offline_doubleup");
}

// ---------------------------------------------------------------------------------------------
// Pause, resume and quit

void OfflineEarnings::OnApplicationPause(bool paused) {
  // Once the save manager exists it stamps the time on its pause save and settles after
  // reloading it on resume; doing it here as well would settle the same absence twice.
  if (SaveManager::current != nullptr || GameState::current == nullptr) return;
  if (paused) {
    GameState::current->wentOffline = Epoch::Current();
  } else {
    ProcessOfflineEarnings(GameState::current->wentOffline);
  }
}

void OfflineEarnings::OnApplicationQuit() {
  // Quitting with the panel open must not lose what was settled, whether or not an ad shows.
  if (pending_) Pay();
}

// ---------------------------------------------------------------------------------------------
// Helpers

void OfflineEarnings::Pay() {
  pending_ = false;
  if (GameEvents* bus = GameEvents::current) {
    // A fixed amount, not income: no ad bonus or income boost on top, and no effect on the rate.
    bus->ChangeMoney(earningsOffline, false);
    bus->ChangeGems(gemsOffline);
  } else {
    Warn("OfflineEarnings: no event bus; the offline earnings are lost");
  }
  if (panel != nullptr) panel->SetActive(false);
}

void OfflineEarnings::ShowAmounts() {
  if (offlineEarningsText != nullptr) offlineEarningsText->text = NumberFormatter::format(earningsOffline);
  if (offlineGemsText != nullptr) offlineGemsText->text = std::to_string(gemsOffline);
}

void OfflineEarnings::SetDoubleUpInteractable(bool interactable) {
  if (doubleUpButton == nullptr) return;
  if (auto* button = doubleUpButton->GetComponent<platform::Button>()) button->interactable = interactable;
}

void OfflineEarnings::LogLine(std::string_view text) const {
  if (platform::Log* log = GetPlatform().log) log->Line(text);
}
