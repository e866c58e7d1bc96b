#include "services/IAPManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "core/Constants.h"
#include "core/GameEvents.h"
#include "core/GameState.h"
#include "persistence/SaveManager.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Time.h"
#include "platform/Widgets.h"
#include "services/AdManager.h"
#include "ui/Toast.h"

namespace {

constexpr const char* kPurchasing = "Purchasing...";
// How long a save that failed twice waits before it is tried again.
constexpr double kLaterSaveRetrySeconds = 10.0;

void Tell(const std::string& message) {
  if (Toast::current != nullptr) Toast::current->Show(message);
}

void SetText(platform::Text* label, const std::string& text) {
  if (label != nullptr) label->text = text;
}

void SetInteractable(platform::Button* button, bool interactable) {
  if (button != nullptr) button->interactable = interactable;
}

/// `text` with every occurrence of `pattern` taken out, in one pass from the left.
std::string RemoveAll(const std::string& text, const std::string& pattern) {
  std::string result;
  std::size_t from = 0;
  for (std::size_t at = text.find(pattern); at != std::string::npos; at = text.find(pattern, from)) {
    result.append(text, from, at - from);
    from = at + pattern.size();
  }
  result.append(text, from);
  return result;
}

/// The gem count written into a pack's identifier ("pq_250_gems" holds 250): what is left once
/// "pq_" and then "_gems" are taken out, which must be decimal digits only, from 1 to 2^31 - 1.
/// Anything else (a sign, a space, zero, a count beyond 32 bits) is no pack.
std::optional<std::int32_t> GemsInProductId(const std::string& id) {
  const std::string digits = RemoveAll(RemoveAll(id, "pq_"), "_gems");
  if (digits.empty() || digits.size() > 10) return std::nullopt;
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  const long long count = std::stoll(digits);
  if (count < 1 || count > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(count);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Start-up

void IAPManager::Start() {
  store_ = GetPlatform().store;
  ShowOffer();
  ShowPacks();
  if (!IsInitialized()) InitializePurchasing();
}

void IAPManager::Update() {
  if (store_ != nullptr) store_->Pump(GetTime().gameTime());
  if (saveRetryAt_ && GetTime().gameTime() >= *saveRetryAt_) RetrySave();
}

void IAPManager::OnDestroy() {
  if (store_ != nullptr) store_->Release();
  m_StoreController = nullptr;
  m_StoreExtensionProvider = nullptr;
}

void IAPManager::InitializePurchasing() {
  if (IsInitialized()) return;
  if (store_ == nullptr) return OnInitializeFailed(platform::InitializationFailureReason::StoreUnavailable);
  std::vector<platform::ProductDefinition> products{{nonConsumableId, platform::ProductType::NonConsumable}};
  for (const std::string& id : productIds) products.push_back({id, platform::ProductType::Consumable});
  store_->Initialize(std::move(products), *this);
}

void IAPManager::OnInitialized(platform::StoreController& controller, platform::StoreExtensions& extensions) {
  if (platform::Log* log = GetPlatform().log) log->Line("Shop is READY");
  m_StoreController = &controller;
  m_StoreExtensionProvider = &extensions;
  ShowOffer();
  ShowPacks();
  SetInteractable(restoreButton, true);
}

void IAPManager::OnInitializeFailed(platform::InitializationFailureReason reason) {
  // The shop keeps the labels it has, and its buttons stay dimmed.
  if (platform::Log* log = GetPlatform().log) log->Line("Can't connect to shop: " + std::string(NameOf(reason)));
}

// ---------------------------------------------------------------------------------------------
// The shop's labels

std::optional<std::string> IAPManager::PriceOf(const std::string& productId) const {
  if (m_StoreController == nullptr) return std::nullopt;
  const platform::Product* product = m_StoreController->products().WithID(productId);
  if (product == nullptr) return std::nullopt;
  return product->localizedPriceString;
}

bool IAPManager::OfferOwned() const {
  if (AdManager::current != nullptr && AdManager::current->bonusStarted == -1) return true;
  if (m_StoreController == nullptr) return false;
  const platform::Product* offer = m_StoreController->products().WithID(nonConsumableId);
  return offer != nullptr && offer->hasReceipt;
}

void IAPManager::ShowOffer() {
  // Owned, the offer says so and cannot be bought again; before the store answers it keeps the
  // scene's text.
  const platform::Product* offer =
      m_StoreController != nullptr ? m_StoreController->products().WithID(nonConsumableId) : nullptr;
  if (OfferOwned()) {
    SetText(specialOfferPrice, OWNED_TEXT);
  } else if (offer != nullptr) {
    SetText(specialOfferPrice, offer->localizedPriceString);
  }
  SetInteractable(specialOfferButton, offer != nullptr && offer->availableToPurchase && !OfferOwned());
}

void IAPManager::ShowPacks() {
  for (std::size_t i = 0; i < productIds.size(); ++i) {
    const platform::Product* product =
        m_StoreController != nullptr ? m_StoreController->products().WithID(productIds[i]) : nullptr;
    if (product != nullptr && i < itemPrices.size()) SetText(itemPrices[i], product->localizedPriceString);
    if (i < itemButtons.size()) SetInteractable(itemButtons[i], product != nullptr && product->availableToPurchase);
  }
}

void IAPManager::UpdateText(const std::string& sku, const std::string& text) {
  const auto found = std::find(productIds.begin(), productIds.end(), sku);
  if (found == productIds.end()) return;  // not a gem pack of this shop
  const auto index = static_cast<std::size_t>(found - productIds.begin());
  if (index < itemPrices.size()) SetText(itemPrices[index], text);
}

// ---------------------------------------------------------------------------------------------
// Buying and restoring

void IAPManager::BuyNonConsumable() { BuyProductID(nonConsumableId); }

void IAPManager::BuyProductID(const std::string& productId) {
  isRestoring = false;
  if (!IsInitialized()) return Tell("Can't connect to the store");
  const platform::Product* product = m_StoreController->products().WithID(productId);
  if (product == nullptr || !product->availableToPurchase) {
    Warn("the store does not sell " + platform::Excerpt(productId, 80) + " now");
    return Tell("Invalid product id");
  }
  // The offer's label keeps its price: it sits on a card of its own, not in a row of packs.
  if (productId != nonConsumableId) UpdateText(productId, kPurchasing);
  m_StoreController->InitiatePurchase(productId);
}

void IAPManager::RestorePurchases() {
  if (!IsInitialized()) return Tell("Can't connect to the store");
  const platform::RuntimePlatform runtime = GetPlatform().runtimePlatform;
  if (runtime != platform::RuntimePlatform::IPhonePlayer && runtime != platform::RuntimePlatform::OSXPlayer) {
    return Tell("Nothing to restore");
  }
  isRestoring = true;
  // Whatever the store answers, the player hears it; what it found follows as purchases, and a
  // restore that could not look finds nothing, so it is over.
  // Through `current`: the answer may come after this manager's scene is gone.
  m_StoreExtensionProvider->RestoreTransactions([](bool success) {
    if (!success && IAPManager::current != nullptr) IAPManager::current->isRestoring = false;
    Tell("Restore in progress...");
  });
}

void IAPManager::ProcessPurchase(const platform::PurchaseEventArgs& args) {
  if (args.purchasedProduct.id == nonConsumableId) {
    GrantSpecialOffer(args.restored);
  } else {
    isRestoring = false;
    GrantGemPack(args.purchasedProduct);
  }
}

void IAPManager::GrantSpecialOffer(bool restored) {
  // A restored offer gives the bonus back, not the gems a second time. The store says which it
  // is, not `isRestoring`: a purchase answered while a restore is on its way is a purchase, and a
  // restore answered after a purchase began (or answered twice) is still a restore.
  if (!restored && GameEvents::current != nullptr) GameEvents::current->ChangeGems(SPECIAL_OFFER_GEMS);
  if (AdManager::current != nullptr) {
    AdManager::current->bonusStarted = -1;
    AdManager::current->isBonusActive = true;
  }
  if (GameState::current != nullptr) GameState::current->multipliers.adBonus = Constants::AD_BONUS_MULTIPLIER;
  isRestoring = false;
  ShowOffer();
  Tell("Thank you for your purchase! Hope you are enjoying our game");
  SaveGrant();
}

void IAPManager::GrantGemPack(const platform::Product& product) {
  const std::optional<std::int32_t> gems = GemsInProductId(product.id);
  // Whatever the identifier, the label goes back to the price: the shop never stays on
  // "Purchasing...".
  UpdateText(product.id, product.localizedPriceString);
  if (!gems) {
    Warn("can't parse product id: " + product.id);
    return;
  }
  if (GameEvents::current != nullptr) GameEvents::current->ChangeGems(*gems);
  Tell("Thank you for your purchase! Enjoy your Gems");
  SaveGrant();
}

void IAPManager::OnPurchaseFailed(const platform::Product& product, platform::PurchaseFailureReason reason) {
  isRestoring = false;
  const std::string& sku = product.storeSpecificId;
  if (sku != nonConsumableId) {
    if (const std::optional<std::string> price = PriceOf(sku)) UpdateText(sku, *price);
  }
  Tell("Can't purchase this product! Please try again later");
  if (platform::Log* log = GetPlatform().log) {
    log->Line(fmt::format("OnPurchaseFailed: FAIL. Product: '{0}', PurchaseFailureReason: {1}", sku, NameOf(reason)));
  }
}

// ---------------------------------------------------------------------------------------------
// Saving a grant

std::optional<bool> IAPManager::SaveNow() {
  if (saveGame) return saveGame();
  if (SaveManager::current != nullptr) return SaveManager::current->SaveGameState();
  return std::nullopt;
}

void IAPManager::SaveGrant() {
  const std::optional<bool> saved = SaveNow();
  if (!saved || *saved) {
    saveRetryAt_.reset();
    return;
  }
  // The thank-you message has its moment first; the player hears of the failure only if the
  // next try fails too.
  Warn("the purchase could not be saved; trying again shortly");
  saveRetryAt_ = GetTime().gameTime() + SAVE_RETRY_SECONDS;
}

void IAPManager::RetrySave() {
  const std::optional<bool> saved = SaveNow();
  if (!saved || *saved) {
    platform::Log* log = GetPlatform().log;
    if (saved && log != nullptr) log->Line("the purchase is saved now");
    saveRetryAt_.reset();
    toldSaveFailed_ = false;
    return;
  }
  if (!toldSaveFailed_) {
    toldSaveFailed_ = true;
    Tell("Your purchase could not be saved yet. The game keeps trying");
  }
  saveRetryAt_ = GetTime().gameTime() + kLaterSaveRetrySeconds;
}
