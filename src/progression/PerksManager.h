#pragma once

#include <vector>

#include "core/Singleton.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "progression/Perk.h"

namespace platform {
class GameObject;
class Text;
}  // namespace platform
class PulsatingButton;

/// The perks of one world: at each perk level the player picks one of two perks drawn from the
/// table, which changes one of the game state's multipliers for the rest of the world. The
/// progress (`perkIndex`, `nextPerkLevel`, `previousPerkLevel`) and the multipliers live in the
/// game state; the claimed perks and the current offer live here.
///
/// Order of use: `current` is set when it is created, and its creation step takes the pulsing
/// button from `perksButtonObject` and draws a first offer (the scene sets both before). The save
/// loader may then replace `claimedPerks` and `currentPerks`; the game state's start step calls
/// `RenderClaimed`, `RenderCurrent` and `UpdateAvailablePerks`, in that order. The widget
/// pointers may be null; a null widget is simply not written. Main thread only.
class PerksManager : public Singleton<PerksManager> {
 public:
  platform::GameObject* perksButtonObject = nullptr;  ///< the perks menu button; carries the pulse
  PulsatingButton* perksButton = nullptr;             ///< taken from `perksButtonObject` at creation
  /// Every perk claimed in this world, in claim order, repeats allowed.
  std::vector<Perk> claimedPerks;
  /// The current offer: two distinct perks of the table.
  std::vector<Perk> currentPerks;
  platform::GameObject* button1 = nullptr;  ///< claims choice 0; carries a platform::Button
  platform::GameObject* button2 = nullptr;  ///< claims choice 1
  platform::Text* nextPerkText = nullptr;   ///< the status line of the perks panel
  platform::Text* button1Text = nullptr;
  platform::Text* button2Text = nullptr;
  platform::Template perkRowPrefab;                 ///< one row of the claimed list
  platform::GameObject* activePerksList = nullptr;  ///< the rows of the claimed list go under it

  void Awake() override;
  /// The choices follow the availability from the start: a perk pending in a loaded save stays
  /// claimable whichever start step ran first.
  void Start() override;

  /// Replaces the offer with two distinct perks of the table, drawn from the platform's random
  /// source, and shows their titles.
  void SetRandomPerks();
  /// Claims choice 0 or 1 of the offer: applies its effect, moves the perk progress on and draws
  /// a new offer. Refused (with a warning) while no perk is available or for any other choice.
  void ClaimPerk(int which);
  /// The perk progress after a claim: the next perk level lies the table's distance (times the
  /// "next_perk" factor, floored, at least 1) above the current level.
  void SetNextPerkLevel();
  /// The choices are interactable exactly while the level has reached the next perk level; then
  /// the status line asks for a pick and the perks button pulses.
  void UpdateAvailablePerks();
  /// Rebuilds the claimed list from `claimedPerks`.
  void RenderClaimed();
  /// Shows the titles of the offer. An offer that is not two distinct perks (a damaged save) is
  /// drawn anew first.
  void RenderCurrent();
  void StopButtonPulsating();
  /// A new world: no perk claimed, a new offer, no pulse. Called by the game state's `Reset`
  /// after it has put the perk progress and the multipliers back.
  void Reset();

 private:
  /// Applies the perk's effect to the game state's multipliers and refreshes the panels that
  /// show the changed value. A code outside the table changes nothing.
  void ApplyPerk(const Perk& perk);
  void SetChoicesInteractable(bool interactable);
  void ShowOfferTitles();
  platform::Random& RandomSource();

  /// Used only when the scene has no random source, so a bare scene still gets an offer.
  platform::Random fallbackRandom_;
  bool warnedNoRandom_ = false;
};
