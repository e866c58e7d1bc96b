#include "progression/PerksManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "core/BallList.h"
#include "core/GameState.h"
#include "core/Rounding.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "progression/BoostManager.h"
#include "progression/Perks.h"
#include "ui/PulsatingButton.h"

namespace {

void SetText(platform::Text* widget, const std::string& text) {
  if (widget != nullptr) widget->text = text;
}

void ReRenderShop() {
  if (BallList::current != nullptr) BallList::current->ReRender();
}

void RenderBoostRow(const std::string& code) {
  if (BoostManager::current != nullptr) BoostManager::current->RenderRow(code);
}

bool IsTwoDistinctPerks(const std::vector<Perk>& offer) { return offer.size() == 2 && offer[0] != offer[1]; }

}  // namespace

void PerksManager::Awake() {
  if (perksButtonObject != nullptr) {
    perksButton = perksButtonObject->GetComponent<PulsatingButton>();
    if (perksButton == nullptr) Warn("PerksManager: the perks button has no PulsatingButton; it will not pulse");
  }
  SetRandomPerks();
}

void PerksManager::Start() {
  // Not simply disabled: the game state's start step, which runs first, may have enabled the
  // choices for a perk a loaded save left pending. Following the availability disables them
  // exactly when nothing is pending.
  UpdateAvailablePerks();
}

// ---------------------------------------------------------------------------------------------
// The offer

platform::Random& PerksManager::RandomSource() {
  if (HasOwner() && GetPlatform().random != nullptr) return *GetPlatform().random;
  if (!warnedNoRandom_) {
    warnedNoRandom_ = true;
    Warn("PerksManager: no random source; the perk offers follow a fixed sequence");
  }
  return fallbackRandom_;
}

void PerksManager::SetRandomPerks() {
  currentPerks = {};
  platform::Random& random = RandomSource();
  const int rows = static_cast<int>(Perks::perks.size());
  // A row already in the offer is drawn again, so the two perks always differ.
  while (currentPerks.size() < 2) {
    const Perk& drawn = Perks::perks[static_cast<std::size_t>(random.Range(0, rows))];
    if (std::find(currentPerks.begin(), currentPerks.end(), drawn) == currentPerks.end()) {
      currentPerks.push_back(drawn);
    }
  }
  ShowOfferTitles();
}

void PerksManager::ShowOfferTitles() {
  if (currentPerks.size() < 2) return;
  SetText(button1Text, currentPerks[0].title);
  SetText(button2Text, currentPerks[1].title);
}

void PerksManager::RenderCurrent() {
  if (!IsTwoDistinctPerks(currentPerks)) {
    Warn("PerksManager: the saved perk offer is not two distinct perks; a new one is drawn");
    SetRandomPerks();
    return;
  }
  ShowOfferTitles();
}

// ---------------------------------------------------------------------------------------------
// Claiming

void PerksManager::ClaimPerk(int which) {
  if (which != 0 && which != 1) {
    Warn("PerksManager: no perk choice " + std::to_string(which));
    return;
  }
  if (static_cast<std::size_t>(which) >= currentPerks.size()) {
    Warn("PerksManager: the offer has no choice " + std::to_string(which));
    return;
  }
  if (GameState::current == nullptr) {
    Warn("PerksManager: no game state; the perk is not claimed");
    return;
  }
  // The choice buttons are dimmed until the perk level, but not every call comes through them.
  if (GameState::current->level < GameState::current->nextPerkLevel) {
    Warn("PerksManager: no perk is available before level " + std::to_string(GameState::current->nextPerkLevel));
    return;
  }

  // A copy: the new offer below replaces the list it comes from.
  const Perk perk = currentPerks[static_cast<std::size_t>(which)];
  claimedPerks.push_back(perk);
  RenderClaimed();

  ApplyPerk(perk);

  // After the effect, so a "next_perk" claim already shortens the way to the very next perk.
  SetNextPerkLevel();
  SetRandomPerks();
  UpdateAvailablePerks();
}

void PerksManager::ApplyPerk(const Perk& perk) {
  Multipliers& multipliers = GameState::current->multipliers;
  const float m = perk.multiplier;
  const std::string& code = perk.code;
  if (code == "ball_speed") {
    multipliers.ballSpeed = multipliers.ballSpeed * m;
    ReRenderShop();
  } else if (code == "ball_power") {
    multipliers.ballPower = multipliers.ballPower * m;
    ReRenderShop();
  } else if (code == "gem_chance") {
    multipliers.gemChance = multipliers.gemChance + m;
    RenderBoostRow("gem_chance");
  } else if (code == "offline_gem_chance") {
    multipliers.offlineGemChance = multipliers.offlineGemChance + m;
    RenderBoostRow("offline_gem_chance");
  } else if (code == "level_completion") {
    multipliers.levelCompletion = multipliers.levelCompletion * m;
    RenderBoostRow("level_completion");
  } else if (code == "ball_speed_cost") {
    multipliers.ballSpeedCost = multipliers.ballSpeedCost * m;
    ReRenderShop();
  } else if (code == "ball_power_cost") {
    multipliers.ballPowerCost = multipliers.ballPowerCost * m;
    ReRenderShop();
  } else if (code == "ball_cost") {
    multipliers.ballCost = multipliers.ballCost * m;
    ReRenderShop();
  } else if (code == "next_perk") {
    multipliers.nextPerk = multipliers.nextPerk * m;
  } else {
    Warn("PerksManager: the perk '" + code + "' changes nothing");
  }
}

void PerksManager::SetNextPerkLevel() {
  if (GameState::current == nullptr) return;
  GameState& state = *GameState::current;
  state.previousPerkLevel = state.level;
  if (state.perkIndex < std::numeric_limits<int>::max()) state.perkIndex += 1;

  // Past the end of the table every perk is the last distance away; a negative count from a
  // damaged save reads the first.
  const int last = static_cast<int>(Perks::targets.size()) - 1;
  const int distance = Perks::targets[static_cast<std::size_t>(std::clamp(state.perkIndex, 0, last))];

  // Floored in float, as the factor has always been applied. Halved often enough, the distance
  // would floor to 0 and every level would offer a perk at once: it is at least one level.
  const float scaled = state.multipliers.nextPerk * static_cast<float>(distance);
  const int steps = std::max(1, HoldInRange<int>(std::floor(static_cast<double>(scaled))));
  state.nextPerkLevel = HoldInRange<int>(static_cast<double>(state.level) + static_cast<double>(steps));

  if (state.levelSlider != nullptr) {
    // The maximum first: the slider is read as value / maximum.
    state.levelSlider->maxValue =
        static_cast<float>(static_cast<std::int64_t>(state.nextPerkLevel) - state.previousPerkLevel);
    state.levelSlider->value = static_cast<float>(static_cast<std::int64_t>(state.level) - state.previousPerkLevel);
  }
}

// ---------------------------------------------------------------------------------------------
// What the panel and the button show

void PerksManager::SetChoicesInteractable(bool interactable) {
  for (platform::GameObject* object : {button1, button2}) {
    if (object == nullptr) continue;
    if (auto* button = object->GetComponent<platform::Button>()) button->interactable = interactable;
  }
}

void PerksManager::UpdateAvailablePerks() {
  if (GameState::current == nullptr) {
    Warn("PerksManager: no game state; no perk is offered");
    SetChoicesInteractable(false);
    return;
  }
  const GameState& state = *GameState::current;
  const bool available = state.level >= state.nextPerkLevel;
  SetChoicesInteractable(available);
  if (available) {
    SetText(nextPerkText, "Please select a perk to unlock");
    // Only opening the perks or a new world stops the pulse; a claim leaves it running.
    if (perksButton != nullptr) perksButton->StartShaking();
  } else {
    SetText(nextPerkText, "Next perk available at level " + std::to_string(state.nextPerkLevel));
  }
}

void PerksManager::RenderClaimed() {
  if (activePerksList == nullptr) {
    if (!claimedPerks.empty()) Warn("PerksManager: no list set; the claimed perks are not shown");
    return;
  }
  platform::Scene& scene = GetScene();
  // Hidden at once as well as destroyed: the old rows would otherwise stay in the list's layout
  // until the end of the frame.
  const std::vector<platform::GameObject*> oldRows = activePerksList->Children();
  for (platform::GameObject* row : oldRows) {
    row->SetActive(false);
    scene.Destroy(*row);
  }

  for (const Perk& perk : claimedPerks) {
    platform::GameObject& row = scene.Instantiate(perkRowPrefab, {}, activePerksList);
    for (platform::GameObject* child : row.Children()) {
      for (const auto& component : child->Components()) {
        if (auto* text = dynamic_cast<platform::Text*>(component.get())) text->text = perk.title;
      }
    }
  }
}

void PerksManager::StopButtonPulsating() {
  if (perksButton != nullptr) perksButton->StopShaking();
}

void PerksManager::Reset() {
  claimedPerks = {};
  currentPerks = {};
  SetRandomPerks();
  StopButtonPulsating();
  RenderClaimed();
  SetChoicesInteractable(false);
  UpdateAvailablePerks();
}
