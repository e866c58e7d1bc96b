#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/GameTimeSchedule.h"
#include "platform/services/Store.h"

namespace platform {

/// A store without threads or a dialog, for headless runs and tests: it answers from `Pump`, at
/// set game times after each request, so a seeded run plays the same to the byte. Every purchase
/// is confirmed as if by the player unless a setting says otherwise. It sells every product it is
/// asked for. Its settings may be changed at any time and apply to the requests made after. Each
/// way a real store lets the game down is one setting: a time-out is a delay of `kNever`, a
/// failure one of the `fail…` settings, a double answer `answerTwice`, a late one a long delay.
class FakeStore final : public Store {
 public:
  explicit FakeStore(MainThreadQueue& mainThread) : Store(mainThread) {}

  double initializeSeconds = 0.5;
  /// Set: the start fails with this reason.
  std::optional<InitializationFailureReason> failInitializeWith;
  /// Prices by product identifier; any other product costs `defaultPrice`.
  std::map<std::string, std::string> prices;
  std::string defaultPrice = "$0.99";
  /// Listed, but not for sale.
  std::vector<std::string> unavailable;
  /// Non-consumables the player owns already (bought on another install); purchases add to it.
  std::vector<std::string> owned;

  /// How long after a purchase begins its answer comes (the player confirming, the payment).
  double purchaseSeconds = 1.0;
  /// Set: every purchase fails with this reason.
  std::optional<PurchaseFailureReason> failPurchasesWith;
  /// A faulty backend that gives every answer twice (the start, each purchase, each restore), a
  /// few frames apart.
  bool answerTwice = false;
  double restoreSeconds = 0.5;
  /// A restore that could not look: it answers so, and finds nothing.
  bool failRestores = false;

  void Pump(double gameTime) override;

  /// How many purchases reached the backend.
  int purchases() const { return purchases_; }

 private:
  using Answer = std::function<void()>;
  void BeginInitialize(const std::vector<ProductDefinition>& products) override;
  void BeginPurchase(std::uint64_t transaction, const Product& product) override;
  void BeginRestore() override;
  void Schedule(double delay, std::function<void()> report);
  bool Owns(const std::string& productId) const;

  GameTimeSchedule<Answer> answers_;
  int purchases_ = 0;
};

}  // namespace platform
