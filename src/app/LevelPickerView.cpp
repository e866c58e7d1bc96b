#include "app/LevelPickerView.h"

#include "app/WidgetKit.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"
#include "playfield/LevelCard.h"
#include "playfield/LevelList.h"

namespace {

using platform::RectTransform;
using platform::TextAlign;

constexpr float kPanelWidth = 1125.0f;
// As tall as the other bar panels: on a 720x1280 screen that still leaves the header's line of
// values (income, level, balls, gems) in sight; the cards scroll in what is left.
constexpr float kPanelHeight = 1350.0f;
constexpr float kMargin = 36.0f;
// Three cards to a line, each in a third of the list's width with a gap on both sides.
constexpr int kColumns = 3;
constexpr float kCardGap = 14.0f;
// The outer cards keep the heading's margin from the panel's edges.
constexpr float kListSide = kMargin - kCardGap;
constexpr float kCardWidth = (kPanelWidth - 2 * kListSide) / kColumns - 2 * kCardGap;
constexpr float kCardHeight = 440.0f;
constexpr float kThumbnailInset = 28.0f;
constexpr float kThumbnailHeight = 240.0f;
// Room for three lines of name: the longest ("Pineapple With Sunglasses") wraps rather than
// shrinking to a size no other card has.
constexpr float kTitleTop = kThumbnailInset + kThumbnailHeight + 8.0f;
constexpr float kTitleSize = 38.0f;

/// One card: the picture's thumbnail, kept in its own proportions, over its name.
platform::Template LevelCardTemplate() {
  return {"level_card", "level_card", [](platform::GameObject& card) {
            platform::Scene& scene = card.GetScene();
            card.rect = RectTransform::At(kCardGap, 0, kCardWidth, kCardHeight);
            auto& back = card.AddComponent<platform::Image>();
            back.color = kit::colors::kPanelRaised;
            back.cornerRadius = 24.0f;

            auto& widgets = card.AddComponent<LevelCard>();
            platform::Image& thumbnail = kit::Box(
                scene, card, "image",
                RectTransform::At(kThumbnailInset, kThumbnailInset, kCardWidth - 2 * kThumbnailInset, kThumbnailHeight),
                platform::Color::White());
            thumbnail.preserveAspect = true;
            thumbnail.raycastTarget = false;
            widgets.image = &thumbnail;
            widgets.title = &kit::Label(
                scene, card, "title", RectTransform::At(12, kTitleTop, kCardWidth - 24, kCardHeight - kTitleTop - 12),
                "", {.size = kTitleSize, .align = TextAlign::Center, .bold = true, .wrap = true});
          }};
}

}  // namespace

platform::GameObject& BuildLevelsPanel(platform::Scene& scene, platform::GameObject& canvas, float barHeight) {
  // Anchored to the bottom edge, resting on the bar.
  RectTransform rect = RectTransform::At(0, -barHeight, kPanelWidth, kPanelHeight);
  rect.anchorMin = rect.anchorMax = {0.0f, 1.0f};
  rect.pivot = {0.0f, 1.0f};
  platform::GameObject& panel = kit::Box(scene, canvas, "levels_panel", rect, kit::colors::kPanel, 36.0f).Owner();
  kit::Label(scene, panel, "title", RectTransform::At(0, 24, kPanelWidth, 90), "Levels",
             {.size = 66, .align = TextAlign::Center, .bold = true});

  // The count on the left, the unlock with its price on the right.
  platform::Text& heading = kit::Label(scene, panel, "levels_heading", RectTransform::At(kMargin, 140, 300, 100), "",
                                       {.size = 60, .color = kit::colors::kAccent, .bold = true});
  constexpr float kUnlockWidth = 600.0f;
  kit::CaptionedButton unlock = kit::Button(
      scene, panel, "unlock_level_button",
      RectTransform::At(kPanelWidth - kMargin - kUnlockWidth, 134, kUnlockWidth, 112), "", kit::colors::kBuy, 42.0f);
  // Through `current`, not a captured pointer: a click must never reach a picker that is gone.
  unlock.button->AddListener([] {
    if (LevelList::current != nullptr) LevelList::current->UnlockNext();
  });

  platform::GameObject& view =
      kit::Group(scene, panel, "level_view", RectTransform::Stretch(kListSide, 270, kListSide, 24));
  auto& grid = view.AddComponent<platform::ListLayout>();
  grid.columns = kColumns;
  grid.spacing = 2 * kCardGap;
  grid.padding = kCardGap;

  auto& picker = panel.AddComponent<LevelList>();
  picker.view = &view;
  picker.levelCardPrefab = LevelCardTemplate();
  picker.heading = &heading;
  picker.button = unlock.button;
  picker.buttonText = unlock.caption;
  panel.SetActive(false);
  return panel;
}
