#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "platform/services/Store.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

/// Sells the gem packs (consumables whose identifier carries the gem count, "pq_<n>_gems") and
/// the special offer (a non-consumable: 150 gems and a permanent double-income bonus) through the
/// platform's store. It starts the store, writes the store's prices into the shop, starts
/// purchases, grants them and saves at once, restores the offer where the platform can, and tells
/// the player of every failure through the toast. The store answers on the main thread at the top
/// of a frame.
///
/// The store belongs to the platform and outlives the scene: a second manager (a new scene) does
/// not start it again but attaches to it, hears that it is ready and fills its own labels. So the
/// controller and the extensions are kept per manager, not for the whole process.
class IAPManager : public Singleton<IAPManager>, public platform::StoreListener {
 public:
  inline static const std::string nonConsumableId = "pq_special_offer";
  static constexpr std::int32_t SPECIAL_OFFER_GEMS = 150;
  /// What the offer's price label reads once the player owns it.
  static constexpr const char* OWNED_TEXT = "Owned";

  // Set by the scene; any may be null.
  platform::Text* specialOfferPrice = nullptr;
  /// The gem packs' identifiers in shop order, with their price labels and buy buttons at the
  /// same indices.
  std::vector<std::string> productIds;
  std::vector<platform::Text*> itemPrices;
  /// Not interactable until the store is ready, and then only for a product it sells (the offer's
  /// also not once it is owned).
  std::vector<platform::Button*> itemButtons;
  platform::Button* specialOfferButton = nullptr;
  platform::Button* restoreButton = nullptr;

  /// Set when the store reports it is ready; the store is ready for this manager exactly when
  /// both are (`IsInitialized`).
  platform::StoreController* m_StoreController = nullptr;
  platform::StoreExtensions* m_StoreExtensionProvider = nullptr;
  /// True between the start of a restore and the next purchase callback (or the restore's answer
  /// that it could not look). Whether a purchase gives the offer's gems is the store's word
  /// (`PurchaseEventArgs::restored`), not this flag's.
  bool isRestoring = false;

  /// Writes the game to the save; returns whether it was written. Empty: the save manager's save
  /// when the scene has one. A test may put its own here.
  std::function<bool()> saveGame;
  /// After a grant whose save failed: when the save is tried again.
  static constexpr double SAVE_RETRY_SECONDS = 3.0;

  void InitializePurchasing();
  bool IsInitialized() const { return m_StoreController != nullptr && m_StoreExtensionProvider != nullptr; }
  void BuyNonConsumable();
  void BuyProductID(const std::string& productId);
  void RestorePurchases();
  void UpdateText(const std::string& sku, const std::string& text);

  void OnInitialized(platform::StoreController& controller, platform::StoreExtensions& extensions) override;
  void OnInitializeFailed(platform::InitializationFailureReason reason) override;
  void ProcessPurchase(const platform::PurchaseEventArgs& args) override;
  void OnPurchaseFailed(const platform::Product& product, platform::PurchaseFailureReason reason) override;

  void Start() override;
  void Update() override;
  /// Lets go of the store: it must not call into a component that is gone.
  void OnDestroy() override;

 private:
  /// The store's price of the product, or nothing when it does not sell it.
  std::optional<std::string> PriceOf(const std::string& productId) const;
  /// Whether the player owns the special offer: the store has its receipt, or the permanent
  /// bonus only it gives is in force.
  bool OfferOwned() const;
  /// The labels and buttons as the store and the player's purchases now stand.
  void ShowOffer();
  void ShowPacks();
  /// `restored`: found by a restore, which gives no gems.
  void GrantSpecialOffer(bool restored);
  void GrantGemPack(const platform::Product& product);
  /// Saves a grant at once; a save that fails is tried again a little later.
  void SaveGrant();
  /// The save's answer: nothing when there is no save to ask.
  std::optional<bool> SaveNow();
  void RetrySave();

  platform::Store* store_ = nullptr;
  std::optional<double> saveRetryAt_;  ///< game time
  bool toldSaveFailed_ = false;
};
