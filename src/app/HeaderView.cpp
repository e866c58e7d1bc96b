#include "app/HeaderView.h"

#include "app/WidgetKit.h"
#include "core/GameState.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"
#include "ui/MenuHandler.h"
#include "ui/PulsatingButton.h"

namespace {

using platform::RectTransform;
using platform::TextAlign;

// As tall as the bottom bar: the grid is centred on the world origin, so the field between the
// two panels must be too.
constexpr float kHeight = 320.0f;

/// A small caption over a value, as the header's columns show them.
platform::Text& Stat(platform::Scene& scene, platform::GameObject& header, const char* name, float x, float width,
                     const char* caption, TextAlign align, platform::Color color) {
  kit::Label(scene, header, std::string(name) + "_caption", RectTransform::At(x, 150, width, 50), caption,
             {.size = 34, .align = align, .color = kit::colors::kMuted});
  return kit::Label(scene, header, name, RectTransform::At(x, 196, width, 64), "",
                    {.size = 52, .align = align, .color = color, .bold = true});
}

}  // namespace

HeaderView BuildHeader(platform::Scene& scene, platform::GameObject& canvas, GameState& gameState, MenuHandler& menu) {
  platform::Image& panel =
      kit::Box(scene, canvas, "top_panel", RectTransform::At(0, 0, 1125, kHeight), kit::colors::kPanel);
  platform::GameObject& header = panel.Owner();

  // First line: the money, large, room for the ad bonus button (see AdsView), the perks button and
  // the settings button.
  gameState.moneyText = &kit::Label(scene, header, "money", RectTransform::At(40, 30, 390, 110), "$0",
                                    {.size = 96, .color = kit::colors::kAccent, .bold = true});
  kit::CaptionedButton settings = kit::Button(scene, header, "settings_button", RectTransform::At(965, 36, 120, 110),
                                              "", kit::colors::kPanelRaised);
  settings.button->AddListener([&menu] { menu.OpenSettings(); });
  platform::Image& gear = kit::Box(scene, settings.image->Owner(), "icon", RectTransform::Stretch(18, 23, 18, 23),
                                   platform::Color::White());
  gear.picture = "icons/settings";
  gear.preserveAspect = true;
  gear.raycastTarget = false;

  // The perks view binds it; the pulse (about a third of a second each way at 60 frames a
  // second) draws the eye to a perk waiting to be claimed.
  kit::CaptionedButton perks = kit::Button(scene, header, "perks_button", RectTransform::At(740, 36, 205, 110), "Perks",
                                           kit::colors::kPanelRaised, 50.0f);
  perks.caption->color = kit::colors::kAccent;
  perks.image->Owner().AddComponent<PulsatingButton>().scaleRate = 0.0005f;

  // Second line: four columns of captioned figures.
  gameState.moneyPerSecText =
      &Stat(scene, header, "money_per_sec", 40, 360, "INCOME", TextAlign::Left, kit::colors::kMoney);
  gameState.levelText = &Stat(scene, header, "level", 420, 200, "LEVEL", TextAlign::Center, platform::Color::White());
  gameState.ballCountText =
      &Stat(scene, header, "ball_count", 640, 200, "BALLS", TextAlign::Center, platform::Color::White());
  gameState.gemText = &Stat(scene, header, "gems", 860, 225, "GEMS", TextAlign::Right, kit::colors::kGem);

  // Bottom edge: how far the next perk is.
  platform::GameObject& slider = kit::Group(scene, header, "level_slider", RectTransform::At(40, 282, 1045, 26));
  gameState.levelSlider = &slider.AddComponent<platform::Slider>();
  gameState.levelSlider->fill = kit::colors::kAccent;
  return {&header, kHeight, &perks.image->Owner()};
}
