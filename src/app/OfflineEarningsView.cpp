#include "app/OfflineEarningsView.h"

#include "app/WidgetKit.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"
#include "rewards/OfflineEarnings.h"

namespace {

using platform::RectTransform;
using platform::TextAlign;

constexpr float kCardWidth = 900.0f;
constexpr float kCardHeight = 984.0f;
constexpr float kInset = 60.0f;
constexpr float kInner = kCardWidth - 2 * kInset;
constexpr float kAmountHeight = 140.0f;

/// One amount on a raised strip: its name on the left, the figure on the right.
platform::Text& AmountRow(platform::Scene& scene, platform::GameObject& card, const char* name, float top,
                          const char* caption, platform::Color color) {
  platform::GameObject& row =
      kit::Box(scene, card, std::string(name) + "_row", RectTransform::At(kInset, top, kInner, kAmountHeight),
               kit::colors::kPanel, 24.0f)
          .Owner();
  kit::Label(scene, row, "caption", RectTransform::Stretch(40, 0, 0, 0), caption,
             {.size = 48, .color = kit::colors::kMuted});
  return kit::Label(scene, row, name, RectTransform::Stretch(0, 0, 40, 0), "",
                    {.size = 72, .align = TextAlign::Right, .color = color, .bold = true});
}

}  // namespace

OfflineEarnings& BuildOfflineEarningsPanel(platform::Scene& scene, platform::GameObject& canvas) {
  // The shade takes every tap that misses the card: nothing behind it is pressed by mistake.
  RectTransform cardRect = RectTransform::At(0, 0, kCardWidth, kCardHeight);
  cardRect.anchorMin = cardRect.anchorMax = cardRect.pivot = {0.5f, 0.5f};
  platform::GameObject& card = kit::ShadedWindow(scene, canvas, "offline_panel", 0.6f, "offline_card", cardRect);
  platform::GameObject& panel = *card.Parent();

  kit::Label(scene, card, "offline_title", RectTransform::At(0, 44, kCardWidth, 90), "Welcome back!",
             {.size = 72, .align = TextAlign::Center, .bold = true});
  kit::Label(scene, card, "offline_subtitle", RectTransform::At(kInset, 150, kInner, 64),
             "While you were away you earned", {.size = 44, .align = TextAlign::Center, .color = kit::colors::kMuted});

  // On an object of its own, which stays active: a component on the hidden panel would not hear
  // the return to the foreground that settles the time away.
  auto& offline = scene.CreateObject("offline_earnings").AddComponent<OfflineEarnings>();
  offline.panel = &panel;
  offline.offlineEarningsText = &AmountRow(scene, card, "offline_money", 250, "Money", kit::colors::kMoney);
  offline.offlineGemsText =
      &AmountRow(scene, card, "offline_gems", 250 + kAmountHeight + 24, "Gems", kit::colors::kGem);
  offline.maxIdleTimeText = &kit::Label(scene, card, "offline_max_idle", RectTransform::At(kInset, 574, kInner, 60), "",
                                        {.size = 42, .align = TextAlign::Center, .color = kit::colors::kAccent});
  offline.maxIdleTimeText->Owner().SetActive(false);

  // Through `current`, not a captured pointer: a click must never reach a component that is gone.
  kit::CaptionedButton doubleUp =
      kit::Button(scene, card, "offline_double_up", RectTransform::At(kInset, 660, kInner, 120), "Watch an ad: 2x",
                  kit::colors::kAccent, 52.0f);
  doubleUp.caption->color = kit::colors::kPanel;
  doubleUp.button->AddListener([] {
    if (OfflineEarnings::current != nullptr) OfflineEarnings::current->WatchAdToDoubleUp();
  });
  offline.doubleUpButton = &doubleUp.image->Owner();
  kit::Button(scene, card, "offline_collect", RectTransform::At(kInset, 804, kInner, 120), "Collect", kit::colors::kBuy,
              52.0f)
      .button->AddListener([] {
        if (OfflineEarnings::current != nullptr) OfflineEarnings::current->CollectEarnings();
      });

  panel.SetActive(false);
  return offline;
}
