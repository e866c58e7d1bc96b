#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "core/OrderedMap.h"
#include "core/Singleton.h"
#include "platform/Scene.h"
#include "progression/PrestigePerk.h"

namespace platform {
class Button;
class GameObject;
class Text;
}  // namespace platform
class PrestigePerkRow;

/// The prestige panel: the requirement and reward of a prestige, the reset itself, and the
/// prestige perks bought with prestige points. Prestige points, prestige perks, gems and boosts
/// survive a prestige; the rest of the world starts again at level 1.
///
/// Order of use: `current` is set when it is created; the game state's start step calls
/// `LoadData` (after the save has filled `perks`, if there was a save), `Render` and
/// `RenderPerks`, and this component's own start step draws both again. The widget pointers are
/// set by the scene assembly and may be null; a null widget is simply not written. Main thread
/// only.
class PrestigeManager : public Singleton<PrestigeManager> {
 public:
  platform::Button* button = nullptr;  ///< the panel's prestige button; interactable once earned
  platform::Text* worldValue = nullptr;
  platform::Text* buttonText = nullptr;
  platform::Text* prestigePointsText = nullptr;
  platform::Text* prestigeRewardText = nullptr;
  /// The container of the level picker's cards; a prestige removes its children tagged
  /// "level_card" before the picker builds them again.
  platform::GameObject* levelList = nullptr;
  /// Rebuilds the level picker's cards (the picker's `LoadLevels`). Set by the scene assembly,
  /// which knows the picker; a scene without one leaves it empty and a prestige skips it.
  std::function<void()> reloadLevels;
  platform::Template rowPrefab;  ///< one perk row; carries a `PrestigePerkRow`, tagged "prestige_perk_row"
  /// The container of the perk rows. It may hold other children: only the tagged rows are replaced.
  platform::GameObject* scrollView = nullptr;
  OrderedMap<std::string, PrestigePerk> perks;  ///< the live prestige perks by code, in table order
  /// The row drawn for each code. The rows belong to the scene (as children of `scrollView`) and
  /// are replaced by every `RenderPerks`.
  OrderedMap<std::string, PrestigePerkRow*> rows;
  std::int64_t minWorldValue = 0;    ///< the threshold of the current prestige level, as of `Render`
  std::int32_t prestigeRewards = 0;  ///< the points a prestige pays now, as of `Render`

  void Start() override;

  /// Fills `perks` from the default table when the save held none. A saved map keeps its entries
  /// and their order; any table code it lacks is appended (with a warning), since every reader
  /// of a prestige perk looks up all eight codes.
  void LoadData();
  /// The requirement, the reward and the point balance, from the game state's current values.
  /// Called on every gain of money, so the panel follows `totalEarned`.
  void Render();
  /// Replaces the perk rows: one per perk, in map order, each button wired to `BuyPerk`.
  void RenderPerks();
  void RenderRow(const std::string& code);
  /// Buys one level of the perk if the prestige points allow; otherwise does nothing.
  void BuyPerk(const std::string& code);
  /// The prestige button: asks for confirmation once the requirement is met.
  void Open();
  /// The confirm button: pays the reward, raises the prestige level, widens the level rotation
  /// and resets the world. Does nothing while the requirement is not met.
  void Prestige();

  /// Whether the perk table has a row under this code.
  bool HasPerk(const std::string& code) const { return perks.contains(code); }
  /// The `value` of the prestige perk under this code in the panel's table, 0 when there is no
  /// panel or no such perk (with one warning per code); a 0 leaves every price, stat and limit at
  /// its base. Static, so the price and stat lookups work with or without a panel.
  /// A view, so the stat lookups that run for every ball at every step build no string.
  static float ValueOf(std::string_view code);
  /// The same, trying the table position `hint` first (see `OrderedMap::find`): for a reader
  /// that asks at every step and keeps the hint.
  static float ValueOf(std::string_view code, std::size_t& hint);

  /// The threshold and base reward of a prestige level; past the end of a table its last entry
  /// holds (a negative level, as from a damaged save, reads the first).
  static std::int64_t ThresholdAt(int prestigeLevel);
  static std::int32_t BaseRewardAt(int prestigeLevel);
  /// The points a prestige pays with `totalEarned` earned at that level: the base reward plus a
  /// tenth of it, floored, per full multiple of the threshold earned beyond it.
  static std::int32_t RewardFor(int prestigeLevel, std::int64_t totalEarned);

 private:
  const PrestigePerk* Find(std::string_view code) const;
  const PrestigePerk* Find(std::string_view code, std::size_t& hint) const;
  std::string ValueText(const PrestigePerk& perk) const;
  bool IsAffordable(const PrestigePerk& perk) const;
  void RefreshButtons();
  void RemoveLevelCards();

  mutable std::set<std::string, std::less<>> warnedCodes_;
};
