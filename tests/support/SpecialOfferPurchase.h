#pragma once

#include "platform/MainThreadQueue.h"
#include "platform/Platform.h"
#include "platform/services/PurchasePrompt.h"
#include "platform/services/Store.h"

/// Buys the special offer through the platform's own store, as the window's game would, answering
/// its question (when it asks one) yes; returns how many purchases the store delivered.
inline int BuyTheSpecialOffer(platform::Platform& services) {
  class PurchaseCounter final : public platform::StoreListener {
   public:
    int bought = 0;
    void OnInitialized(platform::StoreController&, platform::StoreExtensions&) override {}
    void OnInitializeFailed(platform::InitializationFailureReason) override {}
    void ProcessPurchase(const platform::PurchaseEventArgs&) override { ++bought; }
    void OnPurchaseFailed(const platform::Product&, platform::PurchaseFailureReason) override {}
  };
  PurchaseCounter counter;
  services.store->Initialize({{"pq_special_offer", platform::ProductType::NonConsumable}}, counter);
  for (int frame = 0; frame < 200; ++frame) {
    services.store->Pump(frame * 0.02);
    services.mainThread->RunPending();
    if (services.store->IsInitialized() && frame == 100) services.store->InitiatePurchase("pq_special_offer");
    if (services.purchasePrompt != nullptr) services.purchasePrompt->Answer(true);
  }
  services.store->Release();
  return counter.bought;
}
