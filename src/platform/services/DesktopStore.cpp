/*
 * Runs a shop from a settings file, a prompt and a ledger. Starting up parses the settings into
 * catalogue_ and offers the requested products found there; the same catalogue later decides
 * whether payments are declined. A purchase passes from BeginPurchase through the prompt to
 * Answer, which updates the ledger and posts the result. Ownership is read from the ledger
 * throughout, for the offer, the purchase check and the restore.
 */
#include "platform/services/DesktopStore.h"

#include "platform/Log.h"
#include "platform/Resources.h"

namespace platform {

namespace {

// Far beyond a price list; a larger file is not one.
constexpr std::uintmax_t kMaxSettingsBytes = 64 * 1024;

}  // namespace

DesktopStore::DesktopStore(MainThreadQueue& mainThread, const Resources& resources, Log* log,
                           std::filesystem::path ledgerFile)
    : Store(mainThread), resources_(resources), log_(log), ledger_(std::move(ledgerFile), log) {}

void DesktopStore::Say(const std::string& line) const {
  if (log_ != nullptr) log_->Line(line);
}

void DesktopStore::Complain(const std::string& line) const {
  if (log_ != nullptr) log_->Warning(line);
}

void DesktopStore::BeginInitialize(const std::vector<ProductDefinition>& products) {
  InitializationFailureReason reason = InitializationFailureReason::StoreUnavailable;
  std::optional<StoreCatalogue> settings = ReadSettings(reason);
  if (!settings) return PostInitializeFailed(reason);
  // Must be set before Offer runs, since Offer looks each product up in catalogue_.
  catalogue_ = std::move(*settings);

  std::vector<Product> offered = Offer(products);
  if (offered.empty()) return PostInitializeFailed(InitializationFailureReason::NoProductsAvailable);
  // The count is taken before the list is moved into PostReady.
  Say("store: " + std::to_string(offered.size()) + " products on sale");
  PostReady(std::move(offered));
}

// Writes `reason` only on failure, and tells two cases apart: settings that could not be loaded
// give StoreUnavailable, settings that loaded but did not parse give BadConfiguration.
std::optional<StoreCatalogue> DesktopStore::ReadSettings(InitializationFailureReason& reason) const {
  const std::optional<std::string> text = resources_.LoadText(kSettingsName, kMaxSettingsBytes);
  if (!text) {
    reason = InitializationFailureReason::StoreUnavailable;
    Complain(std::string("store: no settings (") + kSettingsName + "), so nothing is on sale");
    return std::nullopt;
  }
  std::string error;
  std::optional<StoreCatalogue> catalogue = ParseStoreCatalogue(*text, error);
  if (!catalogue) {
    reason = InitializationFailureReason::BadConfiguration;
    Complain(std::string("store: the settings (") + kSettingsName + ") cannot be used: " + Excerpt(error, 200));
  }
  return catalogue;
}

// Keeps the order of the request. A product that is unknown or of another type is left out, while
// one the settings mark as unavailable is still listed, with availableToPurchase false. Only a
// non-consumable can carry a receipt.
std::vector<Product> DesktopStore::Offer(const std::vector<ProductDefinition>& products) const {
  std::vector<Product> offered;
  for (const ProductDefinition& definition : products) {
    const CatalogueEntry* entry = catalogue_.Find(definition.id);
    if (entry == nullptr) {
      Complain("store: " + definition.id + " is not on sale");
      continue;
    }
    if (entry->type != definition.type) {
      // Selling a one-time product as a repeatable one (or the reverse) would charge wrongly.
      Complain("store: " + definition.id + " is set up as another type of product and is not on sale");
      continue;
    }
    offered.push_back({.id = definition.id,
                       .storeSpecificId = definition.id,
                       .type = definition.type,
                       .availableToPurchase = entry->available,
                       .localizedPriceString = entry->price,
                       .localizedTitle = entry->title,
                       .hasReceipt = definition.type == ProductType::NonConsumable && ledger_.Owns(definition.id)});
  }
  return offered;
}

void DesktopStore::BeginPurchase(std::uint64_t transaction, const Product& product) {
  // Asks the ledger, not the product's hasReceipt, which was filled in when the offer was made and
  // would miss a purchase recorded since.
  if (product.type == ProductType::NonConsumable && ledger_.Owns(product.id)) {
    return PostPurchaseFailed(transaction, PurchaseFailureReason::AlreadyOwned);
  }
  // The prompt is the store's own, so the answer never outlives the store.
  prompt_.Ask({product.localizedTitle, product.localizedPriceString},
              [this, transaction, id = product.id, type = product.type](bool confirmed) {
                Answer(transaction, id, type, confirmed);
              });
}

void DesktopStore::Answer(std::uint64_t transaction, const std::string& productId, ProductType type, bool confirmed) {
  if (!confirmed) {
    Say("store: " + productId + " cancelled");
    return PostPurchaseFailed(transaction, PurchaseFailureReason::Cancelled);
  }
  // Tested after the confirmation, so a player who backs out gets Cancelled even when the settings
  // decline every payment. Neither outcome touches the ledger.
  if (catalogue_.declinePayments) {
    Say("store: " + productId + " declined");
    return PostPurchaseFailed(transaction, PurchaseFailureReason::Declined);
  }
  // Recorded before the game hears of it, as a store's receipt is: a game that stops before it
  // grants still finds the product owned.
  if (type == ProductType::NonConsumable) ledger_.Record(productId);
  Say("store: " + productId + " bought");
  PostPurchased(transaction);
}

// Posts its result at once, without a prompt or the catalogue. An empty ledger still counts as a
// successful restore, with nothing in the list.
void DesktopStore::BeginRestore() { PostRestored(true, ledger_.owned()); }

}  // namespace platform
