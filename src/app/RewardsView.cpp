/*
 * Builds the two gem rewards above the bottom bar and the daily bonus modal. Each reward is a
 * button whose own object also carries its component, Bomb or IncomeBoost, while DailyBonus sits
 * on the modal that it shows and hides. A tap goes straight from the button's listener to the
 * component's Boom, Activate or Claim, and the components hold pointers back to the button or
 * texts they work with.
 */
#include "app/RewardsView.h"

#include <string>

#include "app/WidgetKit.h"
#include "core/Constants.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"
#include "rewards/Bomb.h"
#include "rewards/DailyBonus.h"
#include "rewards/IncomeBoost.h"

namespace {

using platform::RectTransform;
using platform::TextAlign;

constexpr float kStripHeight = 150.0f;
constexpr float kStripGap = 24.0f;  // between the strip and the bar
constexpr float kBombWidth = 400.0f;
// Filled buttons, so that a button the gems do not pay for shows dimmed; on the panel colour the
// dimming could not be seen.
constexpr platform::Color kBombColor = platform::Color::Rgba8(196, 72, 60);
constexpr platform::Color kBoostColor = kit::colors::kBuy;

std::string Gems(int count) { return std::to_string(count) + " gems"; }

}  // namespace

void BuildRewardsStrip(platform::Scene& scene, platform::GameObject& canvas, float barHeight) {
  // Anchored to the bottom edge, resting on the bar, where the field is usually empty: the level
  // pictures fill it from the top.
  RectTransform rect = RectTransform::At(0, -barHeight - kStripGap, 1125, kStripHeight);
  // Bottom left anchor and pivot: with a bar of 200, the strip's lower edge lies 224 above the
  // canvas's bottom edge and its upper edge 374.
  rect.anchorMin = rect.anchorMax = {0.0f, 1.0f};
  rect.pivot = {0.0f, 1.0f};
  platform::GameObject& strip = kit::Group(scene, canvas, "rewards_strip", rect);

  // The bomb: its name over its price.
  kit::CaptionedButton bombButton =
      kit::Button(scene, strip, "bomb_button", RectTransform::At(24, 0, kBombWidth, kStripHeight), "", kBombColor);
  // The button is made with an empty caption, and the name and price are added as labels on its
  // object, because the two lines differ in size and weight.
  platform::GameObject& bombObject = bombButton.image->Owner();
  kit::Label(scene, bombObject, "name", RectTransform::At(0, 14, kBombWidth, 66), "Bomb",
             {.size = 50, .align = TextAlign::Center, .bold = true});
  kit::Label(scene, bombObject, "price", RectTransform::At(0, 80, kBombWidth, 54), Gems(Constants::BOMB_COST),
             {.size = 40, .align = TextAlign::Center});
  auto& bomb = bombObject.AddComponent<Bomb>();
  bomb.button = bombButton.button;
  // `bomb` is a reference to the component itself, so the capture stays good after this function
  // returns, for as long as the component lives.
  bombButton.button->AddListener([&bomb] { bomb.Boom(); });

  // The income boost: its name and price over its countdown.
  const float boostLeft = 24 + kBombWidth + 24;
  // The boost takes what the bomb leaves of the 1125: it starts at 448 (24 + 400 + 24) and is 653
  // wide, which keeps 24 free on the right.
  const float boostWidth = 1125 - 24 - boostLeft;
  kit::CaptionedButton boostButton = kit::Button(
      scene, strip, "income_boost_button", RectTransform::At(boostLeft, 0, boostWidth, kStripHeight), "", kBoostColor);
  platform::GameObject& boostObject = boostButton.image->Owner();
  kit::Label(scene, boostObject, "name", RectTransform::At(28, 14, boostWidth - 56, 66), "Income x3",
             {.size = 50, .bold = true});
  kit::Label(scene, boostObject, "price", RectTransform::At(28, 80, boostWidth - 56, 54),
             Gems(Constants::INCOME_BOOST_COST), {.size = 40});
  // Right-aligned and ending 28 before the button's edge: with a width of 653 it spans 325 to 625,
  // so the name and price on the left must stay short of 325.
  platform::Text& status =
      kit::Label(scene, boostObject, "income_boost_status", RectTransform::At(boostWidth - 28 - 300, 40, 300, 70),
                 "Inactive", {.size = 48, .align = TextAlign::Right, .bold = true});
  auto& boost = boostObject.AddComponent<IncomeBoost>();
  boost.button = boostButton.button;
  boost.status = &status;
  boostButton.button->AddListener([&boost] { boost.Activate(); });
}

platform::GameObject& BuildDailyBonus(platform::Scene& scene, platform::GameObject& canvas) {
  platform::GameObject& box =
      kit::ShadedWindow(scene, canvas, "daily_bonus", 0.55f, "daily_bonus_box", RectTransform::At(112, 760, 900, 760));
  // The modal is the box's parent, shade included. The component and the hiding both go on it, so
  // that shade and box appear and vanish together.
  platform::GameObject& modal = *box.Parent();
  kit::Label(scene, box, "title", RectTransform::At(0, 50, 900, 90), "Daily Bonus",
             {.size = 72, .align = TextAlign::Center, .bold = true});
  kit::Label(scene, box, "message", RectTransform::At(60, 160, 780, 70),
             "Your gems for today:", {.size = 46, .align = TextAlign::Center, .color = kit::colors::kMuted});
  // Starts empty; DailyBonus reaches it through `gemCount`, while the unit below is a fixed label.
  platform::Text& gemCount =
      kit::Label(scene, box, "daily_bonus_gems", RectTransform::At(0, 250, 900, 170), "",
                 {.size = 150, .align = TextAlign::Center, .color = kit::colors::kGem, .bold = true});
  kit::Label(scene, box, "unit", RectTransform::At(0, 420, 900, 64), "gems",
             {.size = 48, .align = TextAlign::Center, .color = kit::colors::kGem});
  kit::CaptionedButton claim = kit::Button(scene, box, "daily_bonus_claim_button",
                                           RectTransform::At(200, 560, 500, 130), "Claim", kit::colors::kBuy, 56.0f);

  auto& bonus = modal.AddComponent<DailyBonus>();
  bonus.modal = &modal;
  bonus.gemCount = &gemCount;
  claim.button->AddListener([&bonus] { bonus.Claim(); });
  modal.SetActive(false);
  return modal;
}
