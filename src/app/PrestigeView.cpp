/*
 * Builds the prestige panel and the modal that asks before a prestige, both hidden, and wires them
 * to one PrestigeManager on the panel. The panel is built first, because the modal's confirm
 * button needs the manager created with it. From then on control runs through button listeners:
 * the panel's wide button calls Open, and the modal's two buttons call Prestige or the menu's
 * DismissPrestige. The manager holds pointers to the panel's texts and the template for its perk
 * rows, while the modal's reward line reads the manager's figure on each update.
 */
#include "app/PrestigeView.h"

#include <string>

#include "app/WidgetKit.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"
#include "progression/PrestigeManager.h"
#include "progression/PrestigePerkRow.h"
#include "ui/MenuHandler.h"

namespace {

using platform::RectTransform;
using platform::TextAlign;

constexpr float kCanvasWidth = 1125.0f;
constexpr float kPanelHeight = 1350.0f;
constexpr float kMargin = 24.0f;

// A perk row: its title across the whole row (the longest, "Decrease all ball's speed cost by
// 10%", would not fit beside the button), then the level, the value and the buy button.
constexpr float kRowHeight = 196.0f;
constexpr float kRowWidth = kCanvasWidth - 2 * kMargin;
constexpr float kBuyWidth = 260.0f;
// 793 (1077 - 24 - 260), which leaves 24 between the button and the row's right edge.
constexpr float kBuyLeft = kRowWidth - 24.0f - kBuyWidth;
constexpr float kTitleSize = 40.0f;

// The build function captures nothing and takes the scene from the row it is given, so it can run
// long after the panel's builder has returned.
platform::Template PerkRowTemplate() {
  return {"prestige_perk_row", "prestige_perk_row", [](platform::GameObject& row) {
            platform::Scene& scene = row.GetScene();
            row.rect = RectTransform::At(kMargin, 0, kRowWidth, kRowHeight);
            auto& back = row.AddComponent<platform::Image>();
            back.color = kit::colors::kPanelRaised;
            back.cornerRadius = 24.0f;

            // The row component gets pointers to the texts, which start empty; the price is the
            // buy button's own caption, so it has no label of its own.
            auto& widgets = row.AddComponent<PrestigePerkRow>();
            widgets.title = &kit::Label(scene, row, "title", RectTransform::At(32, 14, kRowWidth - 64, 62), "",
                                        {.size = kTitleSize, .bold = true});
            widgets.level = &kit::Label(scene, row, "level", RectTransform::At(32, 108, 280, 56), "",
                                        {.size = 38, .color = kit::colors::kMuted});
            // The value fills the gap between level and button: it starts at 320, and its width of
            // 449 (793 - 344) ends it at 769, 24 before the button.
            widgets.currentValue =
                &kit::Label(scene, row, "value", RectTransform::At(320, 104, kBuyLeft - 344, 64), "",
                            {.size = 46, .align = TextAlign::Center, .color = kit::colors::kAccent, .bold = true});
            kit::CaptionedButton buy = kit::Button(
                scene, row, "buy_button", RectTransform::At(kBuyLeft, 86, kBuyWidth, 96), "", kit::colors::kBuy, 46.0f);
            widgets.button = buy.button;
            widgets.price = buy.caption;
          }};
}

/// A small caption over a large figure, centred in its column.
platform::Text& Figure(platform::Scene& scene, platform::GameObject& panel, const char* name, float x, float width,
                       const char* caption, const char* initial, platform::Color color) {
  // The caption spans 128 to 176 and the figure 176 to 260, clear of the world value's line at
  // 276. Only the figure is returned, as the caption's text is fixed.
  kit::Label(scene, panel, std::string(name) + "_caption", RectTransform::At(x, 128, width, 48), caption,
             {.size = 34, .align = TextAlign::Center, .color = kit::colors::kMuted});
  return kit::Label(scene, panel, name, RectTransform::At(x, 176, width, 84), initial,
                    {.size = 72, .align = TextAlign::Center, .color = color, .bold = true});
}

platform::GameObject& BuildPanel(platform::Scene& scene, platform::GameObject& canvas, float barHeight,
                                 PrestigeManager*& manager) {
  // Anchored to the bottom edge, resting on the bar, as the boosts panel is.
  RectTransform rect = RectTransform::At(0, -barHeight, kCanvasWidth, kPanelHeight);
  // Anchor and pivot are both the bottom left corner, so the negative y lifts the panel's bottom
  // edge by the bar's height: with a bar of 200, the panel spans 200 to 1550 above the canvas's
  // bottom edge.
  rect.anchorMin = rect.anchorMax = {0.0f, 1.0f};
  rect.pivot = {0.0f, 1.0f};
  platform::GameObject& panel = kit::Box(scene, canvas, "prestige_panel", rect, kit::colors::kPanel, 36.0f).Owner();
  kit::Label(scene, panel, "title", RectTransform::At(0, 24, kCanvasWidth, 90), "Prestige",
             {.size = 66, .align = TextAlign::Center, .bold = true});

  // The balance and what a prestige would pay, side by side.
  const float column = kCanvasWidth / 2.0f;
  platform::Text& points =
      Figure(scene, panel, "prestige_points", 0, column, "PRESTIGE POINTS", "0", kit::colors::kAccent);
  platform::Text& reward = Figure(scene, panel, "prestige_reward", column, column, "REWARD", "0", kit::colors::kMoney);

  platform::Text& earned =
      kit::Label(scene, panel, "world_value", RectTransform::At(kMargin, 276, kCanvasWidth - 2 * kMargin, 56), "",
                 {.size = 38, .align = TextAlign::Center, .color = kit::colors::kMuted});

  kit::CaptionedButton start =
      kit::Button(scene, panel, "prestige_start", RectTransform::At(kMargin, 348, kCanvasWidth - 2 * kMargin, 130), "",
                  kit::colors::kBuy, 44.0f);
  // The caption starts empty and the manager reaches it through `buttonText`; wrapping lets a long
  // text take a second line instead of running past the button.
  start.caption->wrap = true;

  kit::Label(scene, panel, "perks_heading", RectTransform::At(0, 500, kCanvasWidth, 60), "Prestige perks",
             {.size = 44, .align = TextAlign::Center, .color = kit::colors::kMuted, .bold = true});
  platform::GameObject& list = kit::Group(scene, panel, "scroll_view", RectTransform::Stretch(0, 566, 0, 24));
  list.AddComponent<platform::ListLayout>().spacing = 20.0f;

  manager = &panel.AddComponent<PrestigeManager>();
  manager->button = start.button;
  manager->buttonText = start.caption;
  manager->worldValue = &earned;
  manager->prestigePointsText = &points;
  manager->prestigeRewardText = &reward;
  manager->scrollView = &list;
  manager->rowPrefab = PerkRowTemplate();
  // A copy of the pointer for the listener: `manager` is a reference to a local variable of
  // BuildPrestigePanel, so capturing it by reference would leave the listener with a dead variable
  // once that function returns.
  PrestigeManager* opener = manager;
  start.button->AddListener([opener] { opener->Open(); });
  panel.SetActive(false);
  return panel;
}

/// The modal's line of what the prestige pays: the reward the panel's last render computed,
/// which is the one `Prestige` adds.
class PrestigeGain : public platform::Component {
 public:
  platform::Text* text = nullptr;

  void Update() override {
    // Looked up on each update rather than stored; while there is no current manager, the line
    // keeps its last text.
    const PrestigeManager* prestige = PrestigeManager::current;
    if (prestige == nullptr || text == nullptr) return;
    // Only 1 takes the singular: 0 reads "You receive 0 prestige points."
    const int points = prestige->prestigeRewards;
    text->text = "You receive " + std::to_string(points) + (points == 1 ? " prestige point." : " prestige points.");
  }
};

/// The question before the world is reset, with what goes, what it pays and what stays. It dims
/// everything under it, the panel it opened from included, and takes every tap: only its two
/// buttons act.
platform::GameObject& BuildModal(platform::Scene& scene, platform::GameObject& canvas, PrestigeManager& manager,
                                 MenuHandler& menu) {
  constexpr float kWidth = 900.0f;
  platform::GameObject& box = kit::ShadedWindow(scene, canvas, "prestige_modal", 0.55f, "prestige_box",
                                                RectTransform::At(112, 730, kWidth, 880));
  // ShadedWindow hands back the inner box. Its parent is the whole modal, shade included, and that
  // is what gets hidden and returned: hiding the box alone would leave the shade up.
  platform::GameObject& modal = *box.Parent();
  kit::Label(scene, box, "title", RectTransform::At(0, 40, kWidth, 90), "Prestige?",
             {.size = 72, .align = TextAlign::Center, .bold = true});
  kit::Label(scene, box, "prestige_warning", RectTransform::At(60, 150, kWidth - 120, 200),
             "Your world starts again at level 1 with one basic ball and no money.",
             {.size = 46, .align = TextAlign::Center, .wrap = true});
  platform::Text& gain =
      kit::Label(scene, box, "prestige_gain", RectTransform::At(60, 360, kWidth - 120, 80), "",
                 {.size = 44, .align = TextAlign::Center, .color = kit::colors::kAccent, .bold = true, .wrap = true});
  box.AddComponent<PrestigeGain>().text = &gain;
  kit::Label(scene, box, "prestige_kept", RectTransform::At(60, 450, kWidth - 120, 150),
             "Gems, boosts, prestige points and prestige perks stay.",
             {.size = 40, .align = TextAlign::Center, .color = kit::colors::kMuted, .wrap = true});

  // Cancel on the left and the action on the right, as in every question of the game.
  PrestigeManager* prestige = &manager;
  // The listener keeps a reference to the menu, so the menu must outlive this button.
  kit::Button(scene, box, "prestige_cancel", RectTransform::At(60, 690, 370, 130), "Cancel", kit::colors::kPanel, 50.0f)
      .button->AddListener([&menu] { menu.DismissPrestige(); });
  kit::Button(scene, box, "prestige_confirm", RectTransform::At(470, 690, 370, 130), "Prestige", kit::colors::kBuy,
              50.0f)
      .button->AddListener([prestige] { prestige->Prestige(); });
  modal.SetActive(false);
  return modal;
}

}  // namespace

PrestigeView BuildPrestigePanel(platform::Scene& scene, platform::GameObject& canvas, float barHeight,
                                MenuHandler& menu) {
  // BuildPanel fills this in through its reference parameter, and the BuildModal call dereferences
  // it, so the two calls cannot change places.
  PrestigeManager* manager = nullptr;
  platform::GameObject& panel = BuildPanel(scene, canvas, barHeight, manager);
  platform::GameObject& modal = BuildModal(scene, canvas, *manager, menu);
  return {&panel, &modal, manager};
}
