#include "progression/BoostManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/Constants.h"
#include "core/GameEvents.h"
#include "core/GameState.h"
#include "core/NumberFormatter.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "progression/BoostRow.h"
#include "progression/Boosts.h"
#include "progression/PrestigeManager.h"
#include "ui/ConfirmDialog.h"

namespace {

void SetText(platform::Text* widget, const std::string& text) {
  if (widget != nullptr) widget->text = text;
}

/// At most seven significant digits, trailing zeros dropped: 0.2 × 100 in float is 20.0000003
/// and shows as 20.
std::string GeneralFormat(float number) { return fmt::format("{:.7g}", number); }

/// "04h:30m": whole hours (as floats, floored) and the whole minutes left over.
std::string IdleTimeText(int seconds) {
  const int hours = static_cast<int>(std::floor(static_cast<float>(seconds) / 3600.0f));
  const int minutes = (seconds % 3600) / 60;
  return fmt::format("{:02}h:{:02}m", hours, minutes);
}

}  // namespace

void BoostManager::Start() {
  bus_ = GameEvents::current;
  if (bus_ == nullptr) {
    Warn("BoostManager: no event bus; the boost buttons will not follow the balances");
    return;
  }
  moneySubscription_ = bus_->onMoneyChange.Subscribe(
      [this](std::int64_t change, bool countsAsAnIncome) { ChangeMoney(change, countsAsAnIncome); });
  gemsSubscription_ = bus_->onGemsChange.Subscribe([this](std::int32_t change) { ChangeGems(change); });
}

void BoostManager::OnDestroy() {
  // Handlers left on a bus that outlives us would call into a destroyed component.
  if (bus_ != nullptr && bus_ == GameEvents::current) {
    bus_->onMoneyChange.Unsubscribe(moneySubscription_);
    bus_->onGemsChange.Unsubscribe(gemsSubscription_);
  }
  bus_ = nullptr;
}

// ---------------------------------------------------------------------------------------------
// The table

void BoostManager::LoadData() {
  if (!boosts.empty()) return;
  for (const Boost& boost : Boosts().boosts) boosts.insert(boost.code, boost);
}

void BoostManager::Reset() {
  for (const Boost& boost : Boosts().boosts) {
    boosts.insert_or_assign(boost.code, boost);
    RenderRow(boost.code);
  }
}

const Boost* BoostManager::Find(const std::string& code) const {
  const auto found = boosts.find(code);
  return found != boosts.end() ? &found->second : nullptr;
}

float BoostManager::ValueOf(const std::string& code) const {
  if (const Boost* boost = Find(code)) return boost->value;
  // Readers ask on every tap and every level: one warning per code is enough to find the fault.
  if (warnedCodes_.insert(code).second) Warn("BoostManager: no boost '" + code + "'; its value counts as 0");
  return 0.0f;
}

// ---------------------------------------------------------------------------------------------
// Rows

void BoostManager::Render() {
  if (scrollView == nullptr) Warn("BoostManager: no scroll view set; the boost rows are placed at the top level");
  for (const auto& entry : boosts) {
    const std::string code = entry.first;
    platform::GameObject& object = GetScene().Instantiate(rowPrefab, {}, scrollView);
    BoostRow* row = object.GetComponent<BoostRow>();
    if (row == nullptr) {
      Warn("BoostManager: the row template has no BoostRow; the '" + code + "' boost is not shown");
      continue;
    }
    rows.insert_or_assign(code, row);
    RenderRow(code);
    // Through `current`, not a captured pointer: a click must never reach a panel that is gone.
    // A large spend of gems is asked about first; the purchase itself is the same either way.
    if (row->button != nullptr) {
      row->button->AddListener([code] {
        BoostManager* manager = BoostManager::current;
        const Boost* boost = manager != nullptr ? manager->Find(code) : nullptr;
        if (boost == nullptr || boost->currency == "money" || GameState::current == nullptr) {
          if (manager != nullptr) manager->BuyBoost(code);
          return;
        }
        // Gem prices fit 32 bits (the payment narrows them so); a damaged one is held there.
        const int price = static_cast<int>(std::min<std::int64_t>(boost->currentCost, INT32_MAX));
        ConfirmDialog::SpendGems(price, GameState::current->gems, boost->description + ", one level up", [code] {
          if (BoostManager::current != nullptr) BoostManager::current->BuyBoost(code);
        });
      });
    }
  }
}

bool BoostManager::IsAffordable(const Boost& boost) const {
  const GameState& state = *GameState::current;
  if (boost.currency == "money") return state.money >= boost.currentCost;
  return state.gems >= boost.currentCost;
}

std::string BoostManager::ValueText(const Boost& boost) const {
  const Multipliers& multipliers = GameState::current->multipliers;
  // Added left to right in float, as written; the perk factors and constants enter the texts
  // here, the prestige perks only through the idle time cap.
  float shown = boost.value;
  if (boost.code == "gem_chance") {
    shown = (boost.value + Constants::GEM_CHANCE + multipliers.gemChance) * 100.0f;
  } else if (boost.code == "offline_gem_chance") {
    shown = (boost.value + Constants::IDLE_GEM_CHANCE + multipliers.offlineGemChance) * 100.0f;
  } else if (boost.code == "offline_income") {
    shown = (boost.value + Constants::IDLE_INCOME_MULTIPLIER) * 100.0f;
  } else if (boost.code == "level_completion") {
    shown = (boost.value + Constants::LEVEL_COMPLETION * multipliers.levelCompletion) * 100.0f;
  } else if (boost.code == "max_idle_time") {
    return IdleTimeText(GameState::current->GetMaxIdleTime());
  }
  return GeneralFormat(shown) + boost.valueUnit;
}

void BoostManager::RenderRow(const std::string& code) {
  const Boost* boost = Find(code);
  if (boost == nullptr) {
    Warn("BoostManager: no boost '" + code + "' to show");
    return;
  }
  const auto row = rows.find(code);
  if (row == rows.end() || row->second == nullptr) return;  // not drawn (yet)
  if (GameState::current == nullptr) {
    Warn("BoostManager: no game state; the '" + code + "' row is not drawn");
    return;
  }

  BoostRow& widgets = *row->second;
  SetText(widgets.title, boost->description);
  SetText(widgets.level, "LVL. " + std::to_string(boost->level));
  SetText(widgets.price, boost->currency == "money" ? "$" + NumberFormatter::format(boost->currentCost)
                                                    : std::to_string(boost->currentCost) + " GEMS");
  SetText(widgets.currentValue, ValueText(*boost));
  if (widgets.button != nullptr) widgets.button->interactable = IsAffordable(*boost);
}

// ---------------------------------------------------------------------------------------------
// Purchases and balance changes

void BoostManager::BuyBoost(const std::string& code) {
  const Boost* found = Find(code);
  if (found == nullptr) {
    Warn("BoostManager: no boost '" + code + "' to buy");
    return;
  }
  if (GameState::current == nullptr || GameEvents::current == nullptr) {
    Warn("BoostManager: no game state or event bus; the purchase of '" + code + "' is ignored");
    return;
  }
  // A copy: the payment's handlers run before the boost is stored back.
  Boost boost = *found;

  // Pay first.
  const GameState& state = *GameState::current;
  if (boost.currency == "money") {
    if (state.money < boost.currentCost) return;
    GameEvents::current->ChangeMoney(-boost.currentCost, false);
  } else {
    if (boost.currentCost > state.gems) return;
    GameEvents::current->ChangeGems(static_cast<std::int32_t>(-boost.currentCost));
  }

  // One level more.
  boost.level += 1;
  boost.currentCost += boost.costIncreaseRate;
  boost.value += boost.multiplier;
  boosts.insert_or_assign(code, boost);

  // Redraw this row, and the prestige row of the same code, whose text includes this boost.
  RenderRow(code);
  if (PrestigeManager::current != nullptr && PrestigeManager::current->HasPerk(code)) {
    PrestigeManager::current->RenderRow(code);
  }
}

void BoostManager::ChangeMoney(std::int64_t /*change*/, bool /*countsAsAnIncome*/) { RefreshButtons("money"); }

void BoostManager::ChangeGems(std::int32_t /*change*/) { RefreshButtons("gem"); }

void BoostManager::RefreshButtons(const std::string& currency) {
  if (GameState::current == nullptr) return;
  for (const auto& [code, boost] : boosts) {
    if (boost.currency != currency) continue;
    const auto row = rows.find(code);
    if (row == rows.end() || row->second == nullptr || row->second->button == nullptr) continue;
    const bool affordable = IsAffordable(boost);
    if (row->second->button->interactable != affordable) row->second->button->interactable = affordable;
  }
}
