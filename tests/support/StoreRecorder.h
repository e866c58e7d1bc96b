#pragma once

#include <string>
#include <vector>

#include "platform/services/Store.h"

/// A store listener that writes down what it hears, in order: "ready", "failed <reason>",
/// "bought <id>", "not bought <store-specific id> <reason>".
class StoreRecorder final : public platform::StoreListener {
 public:
  std::vector<std::string> heard;
  platform::StoreController* controller = nullptr;

  void OnInitialized(platform::StoreController& c, platform::StoreExtensions&) override {
    controller = &c;
    heard.push_back("ready");
  }
  void OnInitializeFailed(platform::InitializationFailureReason reason) override {
    heard.push_back("failed " + std::string(NameOf(reason)));
  }
  void ProcessPurchase(const platform::PurchaseEventArgs& args) override {
    heard.push_back("bought " + args.purchasedProduct.id);
  }
  void OnPurchaseFailed(const platform::Product& product, platform::PurchaseFailureReason reason) override {
    heard.push_back("not bought " + product.storeSpecificId + " " + std::string(NameOf(reason)));
  }
};
