#include "app/HintsView.h"

#include "app/HeaderView.h"
#include "app/WidgetKit.h"
#include "core/BallList.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"
#include "progression/BallRow.h"
#include "rewards/DailyBonus.h"
#include "rewards/OfflineEarnings.h"
#include "ui/Hints.h"
#include "ui/MenuHandler.h"
#include "ui/SpriteButton.h"

namespace {

using platform::GameObject;
using platform::RectTransform;

// The gem buttons' strip and its gap to the bar (see RewardsView): the hint rests just above it,
// in the lower field, which the level pictures never reach. The tallest picture takes 25 of the
// field's 32 rows; on a 720x1280 screen that leaves about 124 units above the gem buttons, and the
// strip with its gap fits inside them.
constexpr float kRewardsStripHeight = 150.0f;
constexpr float kRewardsGap = 24.0f;
constexpr float kStripHeight = 96.0f;
constexpr float kStripGap = 14.0f;  // between the strip and the gem buttons
constexpr float kSideMargin = 24.0f;
constexpr float kCloseWidth = 100.0f;

bool Shows(const GameObject* object) { return object != nullptr && object->ActiveInHierarchy(); }

/// A modal stands over everything the hints could point at (and the layer lies under most of them).
bool AnyModalOpen(const MenuHandler& menu) {
  for (const GameObject* modal :
       {menu.shop, menu.perks, menu.settings, menu.watchAd, menu.unlockBall, menu.prestigeModal, menu.removeBall}) {
    if (Shows(modal)) return true;
  }
  const bool dailyBonus = DailyBonus::current != nullptr && Shows(DailyBonus::current->modal);
  const bool offline = OfflineEarnings::current != nullptr && Shows(OfflineEarnings::current->panel);
  return dailyBonus || offline;
}

/// The widget, when it lies wholly inside the shop's list as laid out now: a row scrolled out of
/// sight is clipped, and a highlight over it would float over the panel's edge.
GameObject* InsideTheShopList(GameObject* widget) {
  const BallList* shop = BallList::current;
  if (widget == nullptr || shop == nullptr || shop->scrollView == nullptr) return nullptr;
  const platform::Canvas* canvas = widget->GetScene().FindComponent<platform::Canvas>();
  if (canvas == nullptr) return nullptr;
  const platform::Rect at = canvas->RectOf(*widget);
  const platform::Rect list = canvas->RectOf(*shop->scrollView);
  const bool inside = at.y >= list.y && at.y + at.height <= list.y + list.height;
  return inside ? widget : nullptr;
}

/// In the open ball shop, the first kind's buy button or the unlock row's button.
GameObject* InTheShop(HintKind kind) {
  const BallList* shop = BallList::current;
  if (shop == nullptr) return nullptr;
  if (kind == HintKind::UnlockKind) {
    return shop->unlockButton != nullptr ? InsideTheShopList(&shop->unlockButton->Owner()) : nullptr;
  }
  if (shop->ballRows.empty() || shop->ballRows.begin()->second == nullptr) return nullptr;
  return InsideTheShopList(shop->ballRows.begin()->second->buyButton);
}

/// What the hint points at: nothing under a modal, nor for the tap (its target is the whole
/// picture, in plain sight); inside the ball shop while it is open; else the bar button that
/// opens it, or the header's perks button.
GameObject* TargetOf(HintKind kind, const MenuHandler& menu, GameObject* perksButton) {
  if (kind == HintKind::TapBlocks || AnyModalOpen(menu)) return nullptr;
  if (kind == HintKind::ClaimPerk) return perksButton;
  if (Shows(menu.ballsPanel)) return InTheShop(kind);
  return menu.ballsButton != nullptr ? &menu.ballsButton->Owner() : nullptr;
}

}  // namespace

Hints& BuildHints(platform::Scene& scene, GameObject& canvas, MenuHandler& menu, const HeaderView& header,
                  float barHeight) {
  GameObject& layer = kit::Group(scene, canvas, "hints", RectTransform::Stretch());
  auto& hints = layer.AddComponent<Hints>();

  // The highlight first, so the strip is drawn over it where they meet. Taps go through both to
  // the button under them.
  platform::Image& marker =
      kit::Box(scene, layer, "hint_marker", RectTransform::At(0, 0, 1, 1), kit::colors::kAccent.WithAlpha(0.3f), 36.0f);
  marker.raycastTarget = false;
  hints.marker = &marker.Owner();

  // The strip: anchored to the bottom edge like the gem buttons it rests on.
  constexpr float kStripWidth = 1125 - 2 * kSideMargin;
  RectTransform rect = RectTransform::At(kSideMargin, -barHeight - kRewardsGap - kRewardsStripHeight - kStripGap,
                                         kStripWidth, kStripHeight);
  rect.anchorMin = rect.anchorMax = {0.0f, 1.0f};
  rect.pivot = {0.0f, 1.0f};
  platform::Image& strip =
      kit::Box(scene, layer, "hint_strip", rect, kit::colors::kPanelRaised.WithAlpha(0.94f), 30.0f);
  // Only the close button takes taps: a gem or a ball under the rest of the strip is still the
  // field's.
  strip.raycastTarget = false;
  hints.strip = &strip.Owner();
  hints.stripText = &kit::Label(scene, strip.Owner(), "hint_text",
                                RectTransform::At(24, 0, kStripWidth - kCloseWidth - 48, kStripHeight), "",
                                {.size = 42, .color = kit::colors::kAccent, .bold = true});
  kit::Button(scene, strip.Owner(), "hint_close",
              RectTransform::At(kStripWidth - kCloseWidth - 8, 8, kCloseWidth, kStripHeight - 16), "\u00D7",
              kit::colors::kPanel, 52.0f)
      .button->AddListener([&hints] { hints.Dismiss(); });

  GameObject* perksButton = header.perksButton;
  hints.fieldCovered = [&menu] { return Shows(menu.dismissOverlay) || AnyModalOpen(menu); };
  hints.targetOf = [&menu, perksButton](HintKind kind) { return TargetOf(kind, menu, perksButton); };
  return hints;
}

void BuildHintsSwitch(platform::Scene& scene, GameObject& modal, float top, Hints& hints) {
  // The settings' own row: a label on the left, an On/Off switch at the right edge.
  kit::Label(scene, modal, "hints_label", RectTransform::At(80, top, 560, 92), "Hints for new players",
             {.size = 44, .color = kit::colors::kMuted});
  kit::CaptionedButton button =
      kit::Button(scene, modal, "hints_switch", RectTransform::At(670, top, 150, 92), "On", kit::colors::kBuy);
  button.button->AddListener([&hints] { hints.Toggle(); });
  hints.switchText = button.caption;
  hints.switchImage = button.image;
  hints.onColor = kit::colors::kBuy;
  hints.offColor = kit::colors::kPanel;
}
