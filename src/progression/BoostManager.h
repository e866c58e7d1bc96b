#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "core/EventChannel.h"
#include "core/OrderedMap.h"
#include "core/Singleton.h"
#include "platform/Component.h"
#include "platform/Scene.h"
#include "progression/Boost.h"

namespace platform {
class GameObject;
}
class BoostRow;
class GameEvents;

/// The boosts panel: the permanent, levelled upgrades bought with money or gems, and their rows.
/// Boosts survive a prestige; only the save loader and `Reset` replace them.
///
/// Order of use: `current` is set when it is created; the game state's start step then calls `LoadData`
/// (after the save has filled `boosts`, if there was a save) and `Render` once; this component's
/// own start step subscribes to the bus after the game state's, so the balance its handlers read
/// is the one after the change. Main thread only.
class BoostManager : public Singleton<BoostManager> {
 public:
  platform::GameObject* scrollView = nullptr;  ///< the panel's list; rows become its children
  platform::Template rowPrefab;                ///< one row; its object carries a `BoostRow`
  OrderedMap<std::string, Boost> boosts;       ///< the live boosts by code, in table order
  /// The row drawn for each code. The rows belong to the scene (as children of `scrollView`) and
  /// live as long as the panel does.
  OrderedMap<std::string, BoostRow*> rows;

  void Start() override;
  void OnDestroy() override;

  /// Fills `boosts` from the default table unless the save already put some there; a saved map is
  /// kept exactly as it is, never merged with the table.
  void LoadData();
  /// Builds one row per boost, in map order, and wires each row's button to `BuyBoost`.
  void Render();
  void RenderRow(const std::string& code);
  /// Buys one level of the boost if the balance allows; otherwise does nothing.
  void BuyBoost(const std::string& code);
  /// Bus handlers: refresh the buttons of the boosts paid in that currency. The amount is unused.
  void ChangeMoney(std::int64_t change, bool countsAsAnIncome);
  void ChangeGems(std::int32_t change);
  /// Puts every boost of the default table back to its first level; codes the table does not
  /// have stay as they are.
  void Reset();

  /// The `value` of the boost under this code, or 0 (with one warning per code) when it is
  /// missing, as it can be after a damaged save.
  float ValueOf(const std::string& code) const;

 private:
  const Boost* Find(const std::string& code) const;
  bool IsAffordable(const Boost& boost) const;
  std::string ValueText(const Boost& boost) const;
  void RefreshButtons(const std::string& currency);

  GameEvents* bus_ = nullptr;  ///< the bus subscribed to in `Start`
  Subscription moneySubscription_;
  Subscription gemsSubscription_;
  mutable std::set<std::string> warnedCodes_;
};
