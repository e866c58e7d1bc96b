#include "app/BoostsPanelView.h"

#include "app/WidgetKit.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"
#include "progression/BoostManager.h"
#include "progression/BoostRow.h"

namespace {

using platform::RectTransform;
using platform::TextAlign;

constexpr float kPanelHeight = 1350.0f;
constexpr float kRowHeight = 160.0f;
// The rows keep the same margin on both sides of the panel.
constexpr float kRowMargin = 24.0f;
constexpr float kRowWidth = 1125.0f - 2 * kRowMargin;
constexpr float kBuyWidth = 320.0f;
constexpr float kBuyLeft = kRowWidth - 24.0f - kBuyWidth;
// One size for every title, small enough that the longest ("Increase Tap Effectiveness") fits
// its box with room to spare at any window size; a title the renderer had to shrink would stand
// out from the others.
constexpr float kTitleSize = 40.0f;

/// One boost: its title and level on the left, its current value, and the price on the buy button.
platform::Template BoostRowTemplate() {
  return {"boost_row", "", [](platform::GameObject& row) {
            platform::Scene& scene = row.GetScene();
            row.rect = RectTransform::At(kRowMargin, 0, kRowWidth, kRowHeight);
            row.AddComponent<platform::Image>().color = kit::colors::kPanelRaised;
            row.GetComponent<platform::Image>()->cornerRadius = 24.0f;

            auto& widgets = row.AddComponent<BoostRow>();
            widgets.title = &kit::Label(scene, row, "title", RectTransform::At(32, 16, kBuyLeft - 56, 66), "",
                                        {.size = kTitleSize, .bold = true});
            widgets.level = &kit::Label(scene, row, "level", RectTransform::At(32, 90, 300, 52), "",
                                        {.size = 38, .color = kit::colors::kMuted});
            widgets.currentValue =
                &kit::Label(scene, row, "value", RectTransform::At(360, 86, kBuyLeft - 384, 60), "",
                            {.size = 44, .align = TextAlign::Center, .color = kit::colors::kMoney, .bold = true});
            kit::CaptionedButton buy = kit::Button(scene, row, "buy", RectTransform::At(kBuyLeft, 24, kBuyWidth, 112),
                                                   "", kit::colors::kBuy, 46.0f);
            widgets.button = buy.button;
            widgets.price = buy.caption;
          }};
}

}  // namespace

platform::GameObject& BuildBoostsPanel(platform::Scene& scene, platform::GameObject& canvas, float barHeight) {
  // Anchored to the bottom edge, resting on the bar.
  RectTransform rect = RectTransform::At(0, -barHeight, 1125, kPanelHeight);
  rect.anchorMin = rect.anchorMax = {0.0f, 1.0f};
  rect.pivot = {0.0f, 1.0f};
  platform::GameObject& panel = kit::Box(scene, canvas, "boosts_panel", rect, kit::colors::kPanel, 36.0f).Owner();
  kit::Label(scene, panel, "title", RectTransform::At(0, 24, 1125, 90), "Boosts",
             {.size = 66, .align = TextAlign::Center, .bold = true});

  platform::GameObject& list = kit::Group(scene, panel, "scroll_view", RectTransform::Stretch(0, 130, 0, 24));
  list.AddComponent<platform::ListLayout>().spacing = 20.0f;

  auto& manager = panel.AddComponent<BoostManager>();
  manager.scrollView = &list;
  manager.rowPrefab = BoostRowTemplate();
  panel.SetActive(false);
  return panel;
}
