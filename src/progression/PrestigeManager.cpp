#include "progression/PrestigeManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/BallList.h"
#include "core/Constants.h"
#include "core/GameEvents.h"
#include "core/GameState.h"
#include "core/NumberFormatter.h"
#include "core/Rounding.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "playfield/Levels.h"
#include "progression/BoostManager.h"
#include "progression/PrestigePerkRow.h"
#include "progression/PrestigePerks.h"
#include "ui/MenuHandler.h"

namespace {

void SetText(platform::Text* widget, const std::string& text) {
  if (widget != nullptr) widget->text = text;
}

/// Sums of points, levels and prices held in range: a damaged save near a limit must not wrap
/// a balance or a price negative.
template <typename Int>
Int AddHeld(Int a, Int b) {
  Int sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<Int>::max() : std::numeric_limits<Int>::min();
}

/// What the next level of a perk costs. Never below 1 point: a damaged save with a price of 0 or
/// less would give levels away or pay the player for buying them.
std::int64_t PriceOf(const PrestigePerk& perk) { return std::max<std::int64_t>(1, perk.currentCost); }

bool IsPercentOfValue(const std::string& code) {
  return code == "ball_speed" || code == "ball_power" || code == "ball_cost" || code == "ball_speed_cost" ||
         code == "ball_power_cost";
}

}  // namespace

void PrestigeManager::Start() {
  Render();
  RenderPerks();
}

// ---------------------------------------------------------------------------------------------
// The table

void PrestigeManager::LoadData() {
  const bool fromSave = !perks.empty();
  for (const PrestigePerk& perk : PrestigePerks().perks) {
    if (perks.insert(perk.code, perk) && fromSave) {
      Warn("PrestigeManager: the save has no prestige perk '" + perk.code + "'; it starts again at level 0");
    }
  }
}

const PrestigePerk* PrestigeManager::Find(std::string_view code) const {
  std::size_t anywhere = 0;
  return Find(code, anywhere);
}

const PrestigePerk* PrestigeManager::Find(std::string_view code, std::size_t& hint) const {
  const auto found = perks.find(code, hint);
  return found != perks.end() ? &found->second : nullptr;
}

float PrestigeManager::ValueOf(std::string_view code) {
  std::size_t anywhere = 0;
  return ValueOf(code, anywhere);
}

float PrestigeManager::ValueOf(std::string_view code, std::size_t& hint) {
  if (current == nullptr) return 0.0f;
  if (const PrestigePerk* perk = current->Find(code, hint)) return perk->value;
  // Readers ask on every price and every hit: one warning per code is enough to find the fault.
  if (current->warnedCodes_.emplace(code).second) {
    current->Warn("PrestigeManager: no prestige perk '" + std::string(code) + "'; its value counts as 0");
  }
  return 0.0f;
}

// ---------------------------------------------------------------------------------------------
// Requirement and reward

std::int64_t PrestigeManager::ThresholdAt(int prestigeLevel) {
  const auto& table = Constants::PRESTIGE_LEVELS;
  return table[static_cast<std::size_t>(std::clamp(prestigeLevel, 0, static_cast<int>(table.size()) - 1))];
}

std::int32_t PrestigeManager::BaseRewardAt(int prestigeLevel) {
  const auto& table = Constants::PRESTIGE_REWARDS;
  return table[static_cast<std::size_t>(std::clamp(prestigeLevel, 0, static_cast<int>(table.size()) - 1))];
}

std::int32_t PrestigeManager::RewardFor(int prestigeLevel, std::int64_t totalEarned) {
  const std::int64_t threshold = ThresholdAt(prestigeLevel);
  const std::int32_t base = BaseRewardAt(prestigeLevel);
  if (totalEarned < threshold) return base;

  // Full multiples of the threshold beyond it, divided as floats; each adds a tenth of the base
  // reward, and the sum of those tenths is floored.
  const float multiples = std::floor(static_cast<float>(totalEarned - threshold) / static_cast<float>(threshold));
  const float bonus = std::floor((multiples * 0.1f) * static_cast<float>(base));
  return AddHeld(base, HoldInRange<std::int32_t>(static_cast<double>(bonus)));
}

void PrestigeManager::Render() {
  if (GameState::current == nullptr) {
    Warn("PrestigeManager: no game state; the prestige panel is not drawn");
    return;
  }
  const GameState& state = *GameState::current;
  minWorldValue = ThresholdAt(state.prestigeLevel);
  prestigeRewards = BaseRewardAt(state.prestigeLevel);

  SetText(prestigePointsText, std::to_string(state.prestigePoints));
  SetText(worldValue, "Total Earned in the current world: $" + NumberFormatter::format(state.totalEarned));
  const bool earned = state.totalEarned >= minWorldValue;
  if (button != nullptr) button->interactable = earned;

  // Below the requirement the reward text keeps whatever it showed last.
  if (!earned) {
    SetText(buttonText, "Earn over $" + NumberFormatter::format(minWorldValue) + " in this world to prestige");
    return;
  }
  prestigeRewards = RewardFor(state.prestigeLevel, state.totalEarned);
  SetText(prestigeRewardText, std::to_string(prestigeRewards));
  SetText(buttonText, "Prestige NOW!");
}

// ---------------------------------------------------------------------------------------------
// Perk rows

void PrestigeManager::RenderPerks() {
  if (scrollView == nullptr) {
    Warn("PrestigeManager: no scroll view set; the prestige perks are not shown");
    return;
  }
  // Only the perk rows go: the list may hold other children (a heading, say).
  for (platform::GameObject* child : scrollView->Children()) {
    if (child->tag == "prestige_perk_row") GetScene().Destroy(*child);
  }
  rows = {};

  for (const auto& entry : perks) {
    const std::string code = entry.first;
    platform::GameObject& object = GetScene().Instantiate(rowPrefab, {}, scrollView);
    object.name = "prestige_perk_row_" + code;
    PrestigePerkRow* row = object.GetComponent<PrestigePerkRow>();
    if (row == nullptr) {
      Warn("PrestigeManager: the row template has no PrestigePerkRow; the '" + code + "' perk is not shown");
      continue;
    }
    rows.insert_or_assign(code, row);
    RenderRow(code);
    // Through `current`, not a captured pointer: a click must never reach a panel that is gone.
    if (row->button != nullptr) {
      row->button->AddListener([code] {
        if (PrestigeManager::current != nullptr) PrestigeManager::current->BuyPerk(code);
      });
    }
  }
}

bool PrestigeManager::IsAffordable(const PrestigePerk& perk) const {
  return GameState::current != nullptr && GameState::current->prestigePoints >= PriceOf(perk);
}

std::string PrestigeManager::ValueText(const PrestigePerk& perk) const {
  if (IsPercentOfValue(perk.code)) {
    return std::to_string(TruncateToInt(static_cast<double>(perk.value * 100.0f))) + perk.valueUnit;
  }
  if (perk.code == "max_balls") {
    return std::to_string(AddHeld(TruncateToInt(static_cast<double>(perk.value)), Constants::MAX_BALLS));
  }
  if (perk.code == "level_completion") {
    return std::to_string(TruncateToInt(static_cast<double>((perk.value + Constants::LEVEL_COMPLETION) * 100.0f))) +
           "%";
  }
  if (perk.code == "max_idle_time") {
    // The whole cap, the boost included: the row shows how long the game pays while away.
    const int seconds = GameState::current->GetMaxIdleTime();
    return fmt::format("{:02}h:{:02}m", seconds / 3600, (seconds % 3600) / 60);
  }
  return {};
}

void PrestigeManager::RenderRow(const std::string& code) {
  const PrestigePerk* perk = Find(code);
  if (perk == nullptr) {
    Warn("PrestigeManager: no prestige perk '" + code + "' to show");
    return;
  }
  const auto row = rows.find(code);
  if (row == rows.end() || row->second == nullptr) return;  // not drawn (yet)
  if (GameState::current == nullptr) {
    Warn("PrestigeManager: no game state; the '" + code + "' row is not drawn");
    return;
  }

  PrestigePerkRow& widgets = *row->second;
  SetText(widgets.title, perk->description);
  SetText(widgets.level, "LVL. " + std::to_string(perk->level));
  SetText(widgets.price, std::to_string(PriceOf(*perk)));
  // A code without a text of its own keeps whatever its row showed.
  if (widgets.currentValue != nullptr) {
    std::string text = ValueText(*perk);
    if (!text.empty()) widgets.currentValue->text = std::move(text);
  }
  if (widgets.button != nullptr) widgets.button->interactable = IsAffordable(*perk);
}

void PrestigeManager::RefreshButtons() {
  for (const auto& [code, row] : rows) {
    const PrestigePerk* perk = Find(code);
    if (perk != nullptr && row != nullptr && row->button != nullptr) row->button->interactable = IsAffordable(*perk);
  }
}

void PrestigeManager::BuyPerk(const std::string& code) {
  const PrestigePerk* found = Find(code);
  if (found == nullptr) {
    Warn("PrestigeManager: no prestige perk '" + code + "' to buy");
    return;
  }
  if (GameState::current == nullptr) {
    Warn("PrestigeManager: no game state; the purchase of '" + code + "' is ignored");
    return;
  }
  GameState& state = *GameState::current;
  if (!IsAffordable(*found)) return;

  // Pay: the price is at most the balance here, so it fits 32 bits.
  state.prestigePoints -= static_cast<std::int32_t>(PriceOf(*found));
  SetText(prestigePointsText, std::to_string(state.prestigePoints));

  // One level more.
  PrestigePerk perk = *found;
  perk.level = AddHeld(perk.level, 1);
  perk.currentCost = AddHeld(perk.currentCost, perk.costIncreaseRate);
  perk.value += perk.multiplier;
  perks.insert_or_assign(code, perk);

  // This row, then every other row's button: the balance they are tested against has dropped,
  // and a button left lit that buys nothing would mislead the player.
  RenderRow(code);
  RefreshButtons();

  // Whatever shows the new value elsewhere.
  if (code == "max_balls") state.UpdateBallCountText();
  if (BoostManager::current != nullptr && BoostManager::current->boosts.contains(code)) {
    BoostManager::current->RenderRow(code);
  }
  if (IsPercentOfValue(code) && BallList::current != nullptr) BallList::current->ReRender();
}

// ---------------------------------------------------------------------------------------------
// Prestige

void PrestigeManager::Open() {
  if (GameState::current == nullptr || GameState::current->totalEarned < minWorldValue) return;
  if (MenuHandler::current != nullptr) MenuHandler::current->OpenPrestige();
}

void PrestigeManager::RemoveLevelCards() {
  if (levelList == nullptr) return;
  for (platform::GameObject* child : levelList->Children()) {
    if (child->tag == "level_card") GetScene().Destroy(*child);
  }
}

void PrestigeManager::Prestige() {
  if (GameState::current == nullptr) {
    Warn("PrestigeManager: no game state; no prestige");
    return;
  }
  GameState& state = *GameState::current;
  if (state.totalEarned < minWorldValue) return;

  // The player's own counters first: the reset below saves them with the new world.
  state.prestigePoints = AddHeld(state.prestigePoints, prestigeRewards);
  state.prestigeLevel = AddHeld(state.prestigeLevel, 1);
  const int catalogueSize = static_cast<int>(Levels().levels.size());
  state.unlockedLevels = std::min(AddHeld(state.unlockedLevels, 5), catalogueSize);
  if (GameEvents::current != nullptr) GameEvents::current->Prestiged();

  // The level picker shows the wider rotation.
  RemoveLevelCards();
  if (reloadLevels) reloadLevels();

  state.Reset();

  // The new prestige level's requirement and reward, and the rows against the new balance.
  Render();
  RenderPerks();
  if (MenuHandler::current != nullptr) MenuHandler::current->DismissAll();
}
