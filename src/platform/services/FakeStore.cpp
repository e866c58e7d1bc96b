/*
 * Simulates a store on game time. Each request packs its outcome into a closure that Schedule puts
 * in answers_, and Pump runs those that have come due, so nothing is reported until Pump is
 * called. Purchases and restores share `owned`, so a completed non-consumable purchase shows up in
 * a later restore.
 */
#include "platform/services/FakeStore.h"

#include <algorithm>
#include <utility>

namespace platform {

void FakeStore::Pump(double gameTime) {
  for (Answer& report : answers_.Advance(gameTime)) report();
}

bool FakeStore::Owns(const std::string& productId) const {
  return std::find(owned.begin(), owned.end(), productId) != owned.end();
}

void FakeStore::BeginInitialize(const std::vector<ProductDefinition>& products) {
  if (failInitializeWith) {
    const InitializationFailureReason reason = *failInitializeWith;
    return Schedule(initializeSeconds, [this, reason] { PostInitializeFailed(reason); });
  }
  std::vector<Product> listed;
  for (const ProductDefinition& definition : products) {
    const auto price = prices.find(definition.id);
    const bool forSale = std::find(unavailable.begin(), unavailable.end(), definition.id) == unavailable.end();
    listed.push_back({.id = definition.id,
                      .storeSpecificId = definition.id,
                      .type = definition.type,
                      .availableToPurchase = forSale,
                      .localizedPriceString = price != prices.end() ? price->second : defaultPrice,
                      .localizedTitle = definition.id,
                      .hasReceipt = definition.type == ProductType::NonConsumable && Owns(definition.id)});
  }
  Schedule(initializeSeconds, [this, listed = std::move(listed)]() mutable { PostReady(std::move(listed)); });
}

void FakeStore::BeginPurchase(std::uint64_t transaction, const Product& product) {
  // Counts requests that are bound to fail as well.
  ++purchases_;
  // A configured failure takes precedence over AlreadyOwned. Both are settled now, not when the
  // answer is due.
  std::optional<PurchaseFailureReason> failure = failPurchasesWith;
  if (!failure && product.type == ProductType::NonConsumable && Owns(product.id)) {
    failure = PurchaseFailureReason::AlreadyOwned;
  }
  Schedule(purchaseSeconds, [this, transaction, failure, id = product.id, type = product.type] {
    if (failure) return PostPurchaseFailed(transaction, *failure);
    // Ownership is checked again here because this closure can run twice, and a second answer must
    // not add a duplicate.
    if (type == ProductType::NonConsumable && !Owns(id)) owned.push_back(id);
    PostPurchased(transaction);
  });
}

void FakeStore::BeginRestore() {
  Schedule(restoreSeconds, [this] {
    if (failRestores) return PostRestored(false, {});
    PostRestored(true, owned);
  });
}

void FakeStore::Schedule(double delay, std::function<void()> report) {
  // The duplicate comes a few frames later, when the first has long been handled.
  if (!answerTwice) return answers_.Add(delay, std::move(report));
  // The first entry gets a copy, so each has its own captured state: BeginInitialize's closure
  // moves its product list away when run, and the second answer still needs one. A delay of 0.5
  // gives answers at 0.5 and 0.6.
  answers_.Add(delay, report);
  answers_.Add(delay + 0.1, std::move(report));
}

}  // namespace platform
