#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/Store.h"

namespace platform {

/// One product as the desktop store's settings file lists it.
struct CatalogueEntry {
  std::string id;
  ProductType type = ProductType::Consumable;
  std::string title;
  std::string price;  ///< as shown to the player, "$0.99"
  bool available = true;
};

/// The desktop store's settings: what it sells at which price, and whether payments go through
/// (a developer may set "decline_payments" to see the game's answer to a declined card).
struct StoreCatalogue {
  std::vector<CatalogueEntry> products;
  bool declinePayments = false;

  const CatalogueEntry* Find(std::string_view id) const;
};

/// The settings read from their JSON text, or nothing with `error` saying what is wrong (the
/// first fault found). A file with one bad entry is refused whole: a store with half its prices is
/// worse than one that says it cannot start.
std::optional<StoreCatalogue> ParseStoreCatalogue(std::string_view text, std::string& error);

}  // namespace platform
