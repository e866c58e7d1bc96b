#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/BulkPurchase.h"
#include "core/OrderedMap.h"
#include "core/Singleton.h"
#include "platform/Random.h"
#include "platform/Scene.h"

namespace platform {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace platform
class BallInfo;
class BallRow;

/// The ball shop: the list of ball kinds, the five lookups that turn a roster entry into the
/// prices the player pays and the stats the balls use, and the shop's screen (one row per owned
/// kind, the unlock row, and the unlock-ball and remove-ball modals).
///
/// The lookups are static: they read only `GameState::current` (its roster entry for the kind and
/// its multipliers) and the prestige perks, so the purchases and the balls can use them with or
/// without a shop in the scene. They are computed anew at every call, so an upgrade or a perk acts
/// at once on balls already in play. A kind missing from the roster is logged; its prices are
/// never affordable and its stats are 0.
///
/// Order of use: the scene sets the templates and widgets; the first full render is the game
/// state's start step (after the save is loaded), which also draws the first unlock offer. Rows
/// are children of `scrollView` and are destroyed at the end of the frame of the next full render;
/// `ballRows` only ever holds the rows of the latest render. Every widget pointer may be null, and
/// that part of the screen is then skipped. Main thread only.
class BallList : public Singleton<BallList> {
 public:
  platform::Template ballRowPrefab;  ///< one roster row; its object carries a `BallRow`
  /// The unlock row: its first child carries the unlock button, whose first child carries the
  /// button's label.
  platform::Template unlockPrefab;
  platform::GameObject* scrollView = nullptr;  ///< the list; rows become its children
  OrderedMap<std::string, BallRow*> ballRows;  ///< the row shown for each owned kind
  /// Every ball kind, in the order the shop offers them; the blocks also tell balls by these tags.
  std::vector<std::string> kinds;
  /// The owned kinds in roster order, rebuilt by every full render; saved as the roster order.
  std::vector<std::string> unlockedKinds;
  /// The unlock-ball modal's offer: empty, or one or two kinds. It stays until a kind is
  /// unlocked or the shop is reset; it is not saved.
  std::vector<std::string> nextKinds;
  std::int64_t unlockCost = 0;  ///< price of the next unlock
  /// How many purchases a press of a row's buy, speed or power button makes, and what their
  /// prices show: the shop's selector. Not saved: every launch starts at one.
  BuyAmount buyAmount = BuyAmount::One;
  platform::Button* unlockButton = nullptr;  ///< the unlock row's button; null while all kinds are owned

  // The unlock-ball modal: the two choices, each a button object with a title, a description and
  // a picture.
  platform::GameObject* unlockButton1 = nullptr;
  platform::GameObject* unlockButton2 = nullptr;
  platform::Text* unlockTitleText1 = nullptr;
  platform::Text* unlockTitleText2 = nullptr;
  platform::Text* unlockBallText1 = nullptr;
  platform::Text* unlockBallText2 = nullptr;
  platform::Image* unlockBallImage1 = nullptr;
  platform::Image* unlockBallImage2 = nullptr;

  // The remove-ball modal.
  platform::Text* removeBallCount = nullptr;
  platform::Text* removeBallTitle = nullptr;
  platform::Image* removeBallImage = nullptr;
  platform::Button* removeBallButton = nullptr;

  BallList();

  /// Prices of the next ball and the next upgrades: the roster price times its multiplier and
  /// the matching cost prestige perk, rounded, and never below 1.
  static std::int64_t GetBallCost(const std::string& kind);
  static std::int64_t GetSpeedCost(const std::string& kind);
  static std::int64_t GetPowerCost(const std::string& kind);
  /// The same prices for a roster entry as given (the bulk quote prices the entries that a run
  /// of purchases would leave); they need `GameState::current` for its multipliers.
  static std::int64_t GetBallCost(const BallInfo& ball);
  static std::int64_t GetSpeedCost(const BallInfo& ball);
  static std::int64_t GetPowerCost(const BallInfo& ball);
  /// Effective speed and power (damage per hit) of the kind's balls.
  static float GetSpeed(const std::string& kind);
  static int GetPower(const std::string& kind);
  /// Where a reader that asks at every step or contact last found the kind in the roster and the
  /// perk in the prestige table: with them a lookup is a comparison or two, not two searches. A
  /// stale hint is only slower (see `OrderedMap::find`), so nothing needs to reset them.
  struct LookupHints {
    std::size_t roster = 0;
    std::size_t perk = 0;
  };
  /// The same stats for such a reader, which keeps its own hints.
  static float GetSpeed(const std::string& kind, LookupHints& hints);
  static int GetPower(const std::string& kind, LookupHints& hints);

  /// Full render: destroys every row and builds one per roster kind in map order, then the unlock
  /// row while kinds remain; then the button states and the unlock offer (kept if already drawn).
  void ReRender();
  /// Refreshes the texts and the remove button of one kind's row; creates and rewires nothing.
  void ReRender(const std::string& kind);
  /// Every row's buttons and the unlock button from the money, the ball limit and the counts.
  /// Runs on every money change, so it only reads prices and sets states.
  void ChangeAllButtonStates();
  /// One row button ("count", "speed", "power" or "remove"): interactable exactly when active,
  /// its image at alpha 1.0 when active and 0.2 when not.
  void ChangeButtonState(const std::string& buttonKind, const std::string& kind, bool active);
  /// The selector: every row's prices show the total for the new amount, and the buttons
  /// follow what it costs.
  void SetBuyAmount(BuyAmount amount);
  /// Draws the unlock offer unless one is already drawn or nothing is left to unlock.
  void SetNextKinds();
  /// The unlock row's button: opens the unlock-ball modal if the unlock is affordable and there
  /// is room under the ball limit.
  void InitiateBallUnlock();
  /// A choice of the unlock-ball modal: pays the unlock and adds the kind with its first ball.
  /// Refused (and logged) for a kind already owned or unknown, or an unlock the player cannot
  /// pay or has no room for.
  void UnlockBall(const std::string& kind);
  /// A row's remove button: fills and opens the remove-ball modal for the kind.
  void StartRemoveBall(const std::string& kind);
  /// The remove-ball modal's confirm: one ball of the kind leaves the roster and the field, with
  /// no refund. The last ball of a kind is never removed.
  void RemoveBall(const std::string& kind);
  /// A new world: forgets the roster order and the offer, and renders the one-ball roster.
  void Reset();

 private:
  /// Whether the kind is in the roster with more than one ball: only then may one go.
  bool CanRemove(const std::string& kind) const;
  /// Whether the player can pay the next unlock and has room for its ball.
  bool CanAffordUnlock() const;
  void BuildRow(const std::string& kind);
  /// A row button's price text at the selected amount: "$6" for one, "×10" over the total
  /// otherwise.
  std::string PriceLabel(const std::string& kind, RowPurchase what) const;
  /// Whether a press of the row's button can buy at the selected amount now.
  bool CanBuy(const std::string& kind, RowPurchase what) const;
  void BuildUnlockRow();
  /// One uniform draw of a kind that is neither owned nor `except`.
  std::string DrawKind(const std::string& except);
  /// Shows a kind in one slot of the unlock-ball modal and wires its choice button.
  void FillChoice(platform::GameObject* choice, platform::Text* title, platform::Text* description,
                  platform::Image* picture, const std::string& kind);
  platform::Random& RandomSource();

  /// Draws for a scene whose platform has no random source (a bare test scene): seeded, so such
  /// a scene too plays the same every time.
  platform::Random fallbackRandom_{1};
  bool warnedNoList_ = false;
  bool warnedNoRandom_ = false;
};
