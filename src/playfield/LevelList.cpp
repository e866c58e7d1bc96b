#include "playfield/LevelList.h"

#include <algorithm>
#include <string>

#include "core/GameEvents.h"
#include "core/GameState.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "playfield/LevelCard.h"

namespace {

constexpr const char* kCardTag = "level_card";

}  // namespace

void LevelList::Start() {
  levels = Levels();
  LoadLevels();  // which also sets the unlock button for the loaded gems

  bus_ = GameEvents::current;
  if (bus_ == nullptr) {
    Warn("LevelList: no event bus; the unlock button will not follow the gem balance");
    return;
  }
  gemsSubscription_ = bus_->onGemsChange.Subscribe([this](std::int32_t change) { ChangeGems(change); });
}

void LevelList::OnDestroy() {
  // A handler left on a bus that outlives us would call into a destroyed component.
  if (bus_ != nullptr && bus_ == GameEvents::current) bus_->onGemsChange.Unsubscribe(gemsSubscription_);
  bus_ = nullptr;
}

int LevelList::ShownLevels() const {
  const int total = static_cast<int>(levels.levels.size());
  const int unlocked = GameState::current != nullptr ? GameState::current->unlockedLevels : 0;
  // A damaged save may hold any count: a count past the catalogue would read entries that do not
  // exist.
  return std::clamp(unlocked, std::min(1, total), total);
}

void LevelList::LoadLevels() {
  if (GameState::current == nullptr) {
    Warn("LevelList: no game state; no level cards are shown");
    return;
  }
  const int shown = ShownLevels();
  if (heading != nullptr) heading->text = std::to_string(shown) + "/" + std::to_string(levels.levels.size());

  if (view == nullptr) Warn("LevelList: no view set; the level cards are placed at the top level");
  // Newest first: the most recently unlocked picture leads, the first picture comes last.
  for (int i = shown - 1; i >= 0; --i) {
    const LevelStruct& entry = levels.levels[static_cast<std::size_t>(i)];
    platform::GameObject& object = GetScene().Instantiate(levelCardPrefab, {}, view);
    object.name = std::string(kCardTag) + "_" + std::to_string(i + 1);
    LevelCard* card = object.GetComponent<LevelCard>();
    if (card == nullptr) {
      Warn("LevelList: the card template has no LevelCard; '" + entry.name + "' is shown blank");
      continue;
    }
    card->SetValues(entry.name, "Levels/" + entry.image);
  }

  // The count decides the button as much as the gems do: after the last picture it has nothing
  // left to unlock.
  RefreshButton();
}

void LevelList::RemoveCards() {
  // Every card, shown or not: the lookups by tag skip inactive objects, and the cards of a closed
  // panel are inactive. Destruction waits for the end of the frame, so the walk stays valid.
  for (const auto& object : GetScene().Objects()) {
    if (object->tag == kCardTag) GetScene().Destroy(*object);
  }
}

bool LevelList::CanUnlock() const {
  if (GameState::current == nullptr) return false;
  return ShownLevels() < static_cast<int>(levels.levels.size()) && GameState::current->gems >= LEVEL_COST;
}

void LevelList::RefreshButton() {
  if (button != nullptr) button->interactable = CanUnlock();
  if (buttonText != nullptr) {
    buttonText->text = ShownLevels() < static_cast<int>(levels.levels.size())
                           ? "Unlock next for " + std::to_string(LEVEL_COST) + " GEMS"
                           : "All levels unlocked";
  }
}

void LevelList::UnlockNext() {
  // Checked here as well as by the button: not every unlock comes through it.
  if (!CanUnlock()) return;
  if (GameEvents::current == nullptr) {
    Warn("LevelList: no event bus; the unlock is refused, as its gems could not be paid");
    return;
  }
  // Raised from the count shown, so a damaged count below one unlocks the picture the player sees
  // next, not a picture that stays hidden.
  const int next = ShownLevels() + 1;

  GameEvents::current->ChangeGems(-LEVEL_COST);
  GameState::current->unlockedLevels = next;

  RemoveCards();
  LoadLevels();
}

void LevelList::ChangeGems(std::int32_t /*change*/) { RefreshButton(); }
