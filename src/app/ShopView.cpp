#include "app/ShopView.h"

#include "app/ModalFit.h"
#include "app/WidgetKit.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"
#include "services/IAPManager.h"
#include "ui/MenuHandler.h"

namespace {

using platform::RectTransform;
using platform::TextAlign;

constexpr float kWidth = 1000.0f;
constexpr float kHeight = 1560.0f;
constexpr float kRowHeight = 190.0f;
// What a price label reads before the store has told us the price.
constexpr const char* kUnknownPrice = "...";

/// The gem packs on sale, smallest first; each identifier carries its gem count.
struct Pack {
  const char* productId;
  const char* caption;
};
constexpr Pack kPacks[] = {
    {"pq_100_gems", "100 Gems"},
    {"pq_550_gems", "550 Gems"},
    {"pq_1200_gems", "1,200 Gems"},
    {"pq_2500_gems", "2,500 Gems"},
};

/// A gem as the store draws it: the field's gem, standing on a corner, in the gem colour.
void GemChip(platform::Scene& scene, platform::GameObject& parent, const RectTransform& rect) {
  platform::Image& gem = kit::Box(scene, parent, "gem", rect, kit::colors::kGem);
  gem.picture = "icons/gem";
  gem.preserveAspect = true;
  gem.raycastTarget = false;
}

/// A price button that waits for the store: dimmed, its caption the price label.
kit::CaptionedButton PriceButton(platform::Scene& scene, platform::GameObject& parent, const std::string& name,
                                 const RectTransform& rect) {
  kit::CaptionedButton button = kit::Button(scene, parent, name, rect, kUnknownPrice, kit::colors::kBuy);
  button.button->interactable = false;
  return button;
}

}  // namespace

ShopView BuildShop(platform::Scene& scene, platform::GameObject& canvas, MenuHandler& menu) {
  // Centred between the header and the gem buttons, and shrunk to fit there on a short screen.
  RectTransform rect = RectTransform::At(0, ModalFit::kBandCentreOffset, kWidth, kHeight);
  rect.anchorMin = rect.anchorMax = rect.pivot = {0.5f, 0.5f};
  platform::GameObject& modal = kit::Box(scene, canvas, "shop", rect, kit::colors::kPanelRaised, 36.0f).Owner();
  ModalFit::Keep(canvas, modal);
  kit::Label(scene, modal, "title", RectTransform::At(0, 40, kWidth, 90), "Gem Shop",
             {.size = 72, .align = TextAlign::Center, .bold = true});
  ShopView view{&modal, nullptr, nullptr, {}, {}, {}, nullptr};

  // The special offer first, on a card of its own.
  platform::GameObject& offer =
      kit::Box(scene, modal, "special_offer", RectTransform::At(40, 170, kWidth - 80, 330), kit::colors::kPanel, 28.0f)
          .Owner();
  kit::Label(scene, offer, "name", RectTransform::At(40, 30, 600, 80), "Special Offer",
             {.size = 58, .color = kit::colors::kAccent, .bold = true});
  kit::Label(scene, offer, "description", RectTransform::At(40, 120, 560, 220),
             "150 gems and a permanent 2x income bonus", {.size = 42, .color = kit::colors::kMuted, .wrap = true});
  kit::CaptionedButton offerButton =
      PriceButton(scene, offer, "special_offer_button", RectTransform::At(kWidth - 80 - 300, 105, 260, 120));
  view.specialOfferButton = offerButton.button;
  view.specialOfferPrice = offerButton.caption;

  // Then the gem packs, one row each.
  for (std::size_t i = 0; i < std::size(kPacks); ++i) {
    const Pack& pack = kPacks[i];
    const float y = 540.0f + (kRowHeight + 20.0f) * static_cast<float>(i);
    platform::GameObject& row = kit::Box(scene, modal, std::string("gem_pack_") + pack.productId,
                                         RectTransform::At(40, y, kWidth - 80, kRowHeight), kit::colors::kPanel, 28.0f)
                                    .Owner();
    GemChip(scene, row, RectTransform::At(40, (kRowHeight - 80) / 2, 80, 80));
    kit::Label(scene, row, "name", RectTransform::At(160, 0, 440, kRowHeight), pack.caption,
               {.size = 54, .color = kit::colors::kGem, .bold = true});
    kit::CaptionedButton buy = PriceButton(scene, row, std::string("buy_") + pack.productId,
                                           RectTransform::At(kWidth - 80 - 300, (kRowHeight - 120) / 2, 260, 120));
    view.productIds.emplace_back(pack.productId);
    view.packButtons.push_back(buy.button);
    view.itemPrices.push_back(buy.caption);
  }

  // Restoring and closing at the foot.
  const float footY = kHeight - 160.0f;
  kit::CaptionedButton restore = kit::Button(scene, modal, "restore_button", RectTransform::At(40, footY, 520, 120),
                                             "Restore purchases", kit::colors::kPanel);
  restore.button->interactable = false;
  view.restoreButton = restore.button;
  kit::Button(scene, modal, "close", RectTransform::At(kWidth - 40 - 360, footY, 360, 120), "Close",
              kit::colors::kPanel)
      .button->AddListener([&menu] { menu.DismissAll(); });

  modal.SetActive(false);
  return view;
}

void BindShop(const ShopView& view, IAPManager& purchases) {
  purchases.specialOfferPrice = view.specialOfferPrice;
  purchases.specialOfferButton = view.specialOfferButton;
  purchases.productIds = view.productIds;
  purchases.itemPrices = view.itemPrices;
  purchases.itemButtons = view.packButtons;
  purchases.restoreButton = view.restoreButton;

  // Through `current`, not a captured reference: a click must never reach a component that is gone.
  view.specialOfferButton->AddListener([] {
    if (IAPManager::current != nullptr) IAPManager::current->BuyNonConsumable();
  });
  for (std::size_t i = 0; i < view.packButtons.size(); ++i) {
    view.packButtons[i]->AddListener([productId = view.productIds[i]] {
      if (IAPManager::current != nullptr) IAPManager::current->BuyProductID(productId);
    });
  }
  view.restoreButton->AddListener([] {
    if (IAPManager::current != nullptr) IAPManager::current->RestorePurchases();
  });
}

void BuildShopButton(platform::Scene& scene, platform::GameObject& header, MenuHandler& menu) {
  // Over the whole gem column, caption and count, so the count itself is the thing to tap. It
  // draws nothing of its own but a "+" just before the right-aligned "GEMS" caption, clear of the
  // count below it.
  platform::Image& area = kit::Box(scene, header, "shop_button", RectTransform::At(860, 140, 225, 130),
                                   platform::Color::Black().WithAlpha(0.0f));
  area.Owner().AddComponent<platform::Button>().AddListener([&menu] { menu.OpenShop(); });
  platform::Image& plus =
      kit::Box(scene, area.Owner(), "plus", RectTransform::At(72, 12, 44, 44), kit::colors::kGem, 22.0f);
  plus.raycastTarget = false;
  kit::Label(scene, plus.Owner(), "sign", RectTransform::Stretch(), "+",
             {.size = 40, .align = TextAlign::Center, .color = kit::colors::kPanel, .bold = true});
}
