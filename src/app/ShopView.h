#pragma once

#include <string>
#include <vector>

namespace platform {
class Button;
class GameObject;
class Scene;
class Text;
}  // namespace platform
class IAPManager;
class MenuHandler;

/// The gem store's modal (hidden at start): the special offer, one row per gem pack and the
/// restore button, each with the price label the store fills in once it is ready. Until the store
/// is ready the buy and restore buttons are dimmed and the labels show that no price is known yet.
struct ShopView {
  platform::GameObject* modal;
  platform::Button* specialOfferButton;
  platform::Text* specialOfferPrice;
  /// The gem packs' product identifiers, in shop order, with their buttons and price labels at
  /// the same indices.
  std::vector<std::string> productIds;
  std::vector<platform::Button*> packButtons;
  std::vector<platform::Text*> itemPrices;
  platform::Button* restoreButton;
};

ShopView BuildShop(platform::Scene& scene, platform::GameObject& canvas, MenuHandler& menu);

/// Hands the shop's labels and buttons to the purchase manager, which lights them up once the
/// store is ready, and binds the buttons to it.
void BindShop(const ShopView& view, IAPManager& purchases);

/// The way into the store: a button over the header's gem count, which shows a "+" beside it.
void BuildShopButton(platform::Scene& scene, platform::GameObject& header, MenuHandler& menu);
