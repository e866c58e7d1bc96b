#pragma once

#include <string>

#include "core/BulkPurchase.h"
#include "core/Singleton.h"

/// Carries out the purchases that the shop rows' buttons ask for: a ball, a speed upgrade or a
/// power upgrade of a kind. Each takes the price shown before the purchase changes the roster,
/// and does nothing (silently) when the player cannot afford it or, for a ball, is at the ball
/// limit. Needs `GameState::current` and `GameEvents::current`; nothing from its own scene.
class PurchaseHandler : public Singleton<PurchaseHandler> {
 public:
  void BuyBall(const std::string& kind);
  void BuySpeed(const std::string& kind);
  void BuyPower(const std::string& kind);
  /// One press of a shop row's button at the selector's amount: the purchases `QuoteBulk` prices,
  /// each made by the single purchase above, one after another, so that every handler (the
  /// roster, the field, the money, the unlock and perk checks) hears each of them as it would a
  /// press of its own. Nothing is bought unless the whole amount can be (×Max: at least one).
  /// Returns how many purchases were made.
  int Buy(const std::string& kind, RowPurchase what, BuyAmount amount);

 private:
  /// Whether a purchase of the kind can be attempted at all; logs why not (no game state, no
  /// bus, a kind the roster does not have).
  bool CanTrade(const std::string& kind) const;
  void BuyOne(const std::string& kind, RowPurchase what);
};
