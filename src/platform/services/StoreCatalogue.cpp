/*
 * Turns JSON text into a StoreCatalogue or an error message. ParseStoreCatalogue checks the root
 * and the optional decline switch, then hands each list item to ParseEntry, which reads the
 * strings through TextMember. The first problem ends the parse, so a caller gets a whole catalogue
 * or none. Members it does not look for are ignored, and an empty product list is accepted.
 */
#include "platform/services/StoreCatalogue.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace platform {

namespace {

/// A non-empty string member, or nothing.
std::optional<std::string> TextMember(const nlohmann::json& item, const char* key) {
  const auto found = item.find(key);
  // The type is tested before the get, which would throw on a number or null. An empty string
  // counts as missing.
  if (found == item.end() || !found->is_string() || found->get<std::string>().empty()) return std::nullopt;
  return found->get<std::string>();
}

std::optional<CatalogueEntry> ParseEntry(const nlohmann::json& item, std::string& error) {
  if (!item.is_object()) {
    error = "a product that is not an object";
    return std::nullopt;
  }
  CatalogueEntry entry;
  const std::optional<std::string> id = TextMember(item, "id");
  const std::optional<std::string> type = TextMember(item, "type");
  const std::optional<std::string> title = TextMember(item, "title");
  const std::optional<std::string> price = TextMember(item, "price");
  if (!id) {
    error = "a product without an \"id\"";
    return std::nullopt;
  }
  // Built only after the `id` check, since it dereferences `id`; the errors below use it to name
  // the product.
  const std::string named = "product \"" + *id + "\": ";
  if (!type || (*type != "consumable" && *type != "non_consumable")) {
    error = named + "\"type\" is neither \"consumable\" nor \"non_consumable\"";
    return std::nullopt;
  }
  if (!title || !price) {
    error = named + "a \"title\" and a \"price\" are needed";
    return std::nullopt;
  }
  const auto available = item.find("available");
  if (available != item.end() && !available->is_boolean()) {
    error = named + "\"available\" is not true or false";
    return std::nullopt;
  }
  entry.id = *id;
  entry.type = *type == "consumable" ? ProductType::Consumable : ProductType::NonConsumable;
  entry.title = *title;
  entry.price = *price;
  // Leaving "available" out means for sale; only an explicit false takes the product off.
  entry.available = available == item.end() || available->get<bool>();
  return entry;
}

}  // namespace

const CatalogueEntry* StoreCatalogue::Find(std::string_view id) const {
  const auto found = std::find_if(products.begin(), products.end(), [id](const auto& entry) { return entry.id == id; });
  return found != products.end() ? &*found : nullptr;
}

std::optional<StoreCatalogue> ParseStoreCatalogue(std::string_view text, std::string& error) {
  // The false turns exceptions off: a syntax error yields a discarded value, which the next test
  // catches.
  const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  const auto products = root.find("products");
  if (products == root.end() || !products->is_array()) {
    error = "no \"products\" list";
    return std::nullopt;
  }
  StoreCatalogue catalogue;
  const auto decline = root.find("decline_payments");
  if (decline != root.end()) {
    if (!decline->is_boolean()) {
      error = "\"decline_payments\" is not true or false";
      return std::nullopt;
    }
    catalogue.declinePayments = decline->get<bool>();
  }
  for (const nlohmann::json& item : *products) {
    std::optional<CatalogueEntry> entry = ParseEntry(item, error);
    if (!entry) return std::nullopt;
    // Find stops at the first match, so it could never return a second entry with the same id.
    if (catalogue.Find(entry->id) != nullptr) {
      error = "product \"" + entry->id + "\" is listed twice";
      return std::nullopt;
    }
    catalogue.products.push_back(std::move(*entry));
  }
  return catalogue;
}

}  // namespace platform
