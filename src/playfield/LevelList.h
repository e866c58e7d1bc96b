#pragma once

#include <cstdint>

#include "core/EventChannel.h"
#include "core/Singleton.h"
#include "platform/Scene.h"
#include "playfield/Levels.h"

namespace platform {
class Button;
class GameObject;
class Text;
}  // namespace platform
class GameEvents;

/// The level picker: one card per unlocked picture, newest first, under a heading such as
/// "10/100", and the button that unlocks the next picture of the catalogue for gems. Unlocking
/// raises the game state's `unlockedLevels`, which widens the set of pictures the field cycles
/// through; the picker keeps no state of its own beyond its widgets.
///
/// Order of use: `current` is set when it is created. Its start step runs after the game
/// state's (it reads the loaded count and gems) and subscribes to the bus after the game state
/// did, so `ChangeGems` reads the balance after the change. Prestige rebuilds the cards by
/// destroying the children of `view` tagged "level_card" and calling `LoadLevels`. Main thread
/// only.
class LevelList : public Singleton<LevelList> {
 public:
  platform::GameObject* view = nullptr;  ///< the container of the cards
  /// One card; tagged "level_card", its object carries a `LevelCard`.
  platform::Template levelCardPrefab;
  Levels levels;
  platform::Text* heading = nullptr;   ///< the unlocked count over the catalogue size
  platform::Button* button = nullptr;  ///< the unlock button
  std::int32_t LEVEL_COST = 3;         ///< gems paid to unlock one picture
  /// The unlock button's caption, when it has one: the price, or that nothing is left to unlock.
  platform::Text* buttonText = nullptr;

  void Start() override;
  void OnDestroy() override;

  /// Writes the heading, creates one card per shown picture (the newest first) under `view`, and
  /// sets the unlock button's state for the new count. Call `RemoveCards` first when cards are
  /// there already.
  void LoadLevels();
  /// Destroys every card (at the end of the frame; lists and lookups skip them at once).
  void RemoveCards();
  /// Unlocks the next picture for `LEVEL_COST` gems; does nothing when every picture is unlocked
  /// or the gems do not reach the cost.
  void UnlockNext();
  /// Bus handler: the unlock button follows the gem balance. The amount is unused.
  void ChangeGems(std::int32_t change);

  /// The pictures shown and in play: the game state's count held within the catalogue, at least
  /// one (the field plays the first picture when the count is below one).
  int ShownLevels() const;

 private:
  /// Whether an unlock would go through now: a picture is left and the gems reach the cost.
  bool CanUnlock() const;
  void RefreshButton();

  GameEvents* bus_ = nullptr;  ///< the bus subscribed to in `Start`
  Subscription gemsSubscription_;
};
