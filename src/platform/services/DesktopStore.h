#pragma once

#include <filesystem>
#include <optional>

#include "platform/services/PurchasePrompt.h"
#include "platform/services/Store.h"
#include "platform/services/StoreCatalogue.h"
#include "platform/services/StoreLedger.h"

namespace platform {

class Log;
class Resources;

/// The desktop's stand-in for an app store, honest about what a store does: it reads what it
/// sells and the prices from the settings file among the assets ("store.json"), asks the player
/// to confirm each purchase through its prompt (which the game's store dialog shows), answers a
/// frame after the answer, and keeps the non-consumables the player owns in a ledger beside the
/// save. No money changes hands. Settings that are missing or malformed are logged and the store
/// fails to start, so the game plays on without a shop.
class DesktopStore final : public Store {
 public:
  /// The settings file's name among the assets.
  static constexpr const char* kSettingsName = "store.json";

  /// Neither the resources nor the log is owned; the log may be null. An empty ledger path keeps
  /// the ledger in memory.
  DesktopStore(MainThreadQueue& mainThread, const Resources& resources, Log* log, std::filesystem::path ledgerFile);

  PurchasePrompt& prompt() { return prompt_; }
  const StoreLedger& ledger() const { return ledger_; }

 private:
  void BeginInitialize(const std::vector<ProductDefinition>& products) override;
  void BeginPurchase(std::uint64_t transaction, const Product& product) override;
  void BeginRestore() override;

  /// The settings, or nothing (logged) when they cannot be used.
  std::optional<StoreCatalogue> ReadSettings(InitializationFailureReason& reason) const;
  /// The products asked for that the settings sell, each owned or not as the ledger says.
  std::vector<Product> Offer(const std::vector<ProductDefinition>& products) const;
  void Answer(std::uint64_t transaction, const std::string& productId, ProductType type, bool confirmed);
  void Say(const std::string& line) const;
  void Complain(const std::string& line) const;

  const Resources& resources_;
  Log* log_;
  StoreCatalogue catalogue_;
  StoreLedger ledger_;
  PurchasePrompt prompt_;
};

}  // namespace platform
