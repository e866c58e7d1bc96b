#include "app/BallShopView.h"

#include <array>
#include <optional>
#include <string>

#include "app/WidgetKit.h"
#include "core/BallList.h"
#include "core/BulkPurchase.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"
#include "progression/BallRow.h"
#include "ui/MenuHandler.h"

namespace {

using platform::RectTransform;
using platform::TextAlign;

constexpr float kPanelHeight = 1350.0f;
constexpr float kRowMargin = 24.0f;
constexpr float kRowWidth = 1125.0f - 2 * kRowMargin;
constexpr float kRowHeight = 300.0f;
constexpr float kUnlockRowHeight = 170.0f;
// The picture and the remove button share the left column; the three purchases share the rest.
constexpr float kLeftColumn = 150.0f;
constexpr float kColumnsLeft = 28.0f + kLeftColumn + 30.0f;
constexpr float kColumnGap = 18.0f;
constexpr float kColumnWidth = (kRowWidth - 24.0f - kColumnsLeft - 2 * kColumnGap) / 3.0f;

namespace colors {
inline constexpr platform::Color kSpeed = platform::Color::Rgba8(64, 132, 220);
inline constexpr platform::Color kPower = platform::Color::Rgba8(222, 118, 52);
inline constexpr platform::Color kRemove = platform::Color::Rgba8(190, 68, 72);
}  // namespace colors

/// A picture that only shows: taps go to the button or panel under it.
platform::Image& Picture(platform::Scene& scene, platform::GameObject& parent, const std::string& name,
                         const RectTransform& rect) {
  platform::Image& image = kit::Box(scene, parent, name, rect, platform::Color::White());
  image.preserveAspect = true;
  image.raycastTarget = false;
  return image;
}

/// One purchase of a row: a caption and the current figure on one line, the price on the button.
struct Purchase {
  platform::GameObject* button;
  platform::Text* value;
  platform::Text* price;
};
Purchase PurchaseColumn(platform::Scene& scene, platform::GameObject& row, int column, const char* caption,
                        const std::string& buttonName, platform::Color color) {
  const float x = kColumnsLeft + static_cast<float>(column) * (kColumnWidth + kColumnGap);
  kit::Label(scene, row, std::string(caption) + "_caption", RectTransform::At(x + 4, 100, kColumnWidth, 44), caption,
             {.size = 32, .color = kit::colors::kMuted, .bold = true});
  platform::Text& value = kit::Label(scene, row, buttonName + "_value", RectTransform::At(x, 92, kColumnWidth - 4, 54),
                                     "", {.size = 42, .align = TextAlign::Right, .bold = true});
  kit::CaptionedButton button =
      kit::Button(scene, row, buttonName, RectTransform::At(x, 158, kColumnWidth, 118), "", color, 44.0f);
  return {&button.image->Owner(), &value, button.caption};
}

/// One owned kind: picture and remove button on the left, the name, and the three purchases
/// (another ball, a speed upgrade, a power upgrade) each under its current figure.
platform::Template BallRowTemplate() {
  return {"ball_row", "", [](platform::GameObject& row) {
            platform::Scene& scene = row.GetScene();
            row.rect = RectTransform::At(kRowMargin, 0, kRowWidth, kRowHeight);
            auto& back = row.AddComponent<platform::Image>();
            back.color = kit::colors::kPanelRaised;
            back.cornerRadius = 24.0f;

            auto& widgets = row.AddComponent<BallRow>();
            widgets.image = &Picture(scene, row, "picture", RectTransform::At(28, 28, kLeftColumn, kLeftColumn));
            widgets.removeButton =
                &kit::Button(scene, row, "remove_button", RectTransform::At(28, 200, kLeftColumn, 76), "REMOVE",
                             colors::kRemove, 30.0f)
                     .image->Owner();
            widgets.ballName = &kit::Label(scene, row, "name", RectTransform::At(kColumnsLeft + 4, 16, 600, 68), "",
                                           {.size = 48, .bold = true});

            const Purchase count = PurchaseColumn(scene, row, 0, "BALLS", "buy_button", kit::colors::kBuy);
            widgets.buyButton = count.button;
            widgets.countText = count.value;
            widgets.priceText = count.price;
            const Purchase speed = PurchaseColumn(scene, row, 1, "SPEED", "speed_button", colors::kSpeed);
            widgets.speedButton = speed.button;
            widgets.speedText = speed.value;
            widgets.speedPriceText = speed.price;
            const Purchase power = PurchaseColumn(scene, row, 2, "POWER", "power_button", colors::kPower);
            widgets.powerButton = power.button;
            widgets.powerText = power.value;
            widgets.powerPriceText = power.price;
          }};
}

/// The row after the roster while kinds remain: one wide button whose label the shop writes.
/// The shop finds the button as the row's first child and the label as the button's.
platform::Template UnlockRowTemplate() {
  return {"unlock_row", "", [](platform::GameObject& row) {
            platform::Scene& scene = row.GetScene();
            row.rect = RectTransform::At(kRowMargin, 0, kRowWidth, kUnlockRowHeight);
            kit::CaptionedButton button =
                kit::Button(scene, row, "unlock_button", RectTransform::Stretch(), "", kit::colors::kAccent, 46.0f);
            button.caption->color = kit::colors::kPanel;
            // Two lines: the label breaks at its line break, never inside the price.
            button.caption->wrap = true;
          }};
}

/// A modal: a dimmed backdrop over the whole canvas (tapping it closes the modal, and no tap
/// reaches the panel under it) holding a window of the given size, centred.
platform::GameObject& ModalWindow(platform::Scene& scene, platform::GameObject& canvas, const std::string& name,
                                  float width, float height, void (MenuHandler::*dismiss)()) {
  RectTransform rect = RectTransform::At(0, 0, width, height);
  rect.anchorMin = rect.anchorMax = rect.pivot = {0.5f, 0.5f};
  platform::GameObject& window = kit::ShadedWindow(scene, canvas, name, 0.5f, "window", rect);
  platform::GameObject& backdrop = *window.Parent();
  backdrop.AddComponent<platform::Button>().AddListener([dismiss] {
    if (MenuHandler::current != nullptr) (MenuHandler::current->*dismiss)();
  });
  backdrop.SetActive(false);
  return window;
}

platform::GameObject& CloseButton(platform::Scene& scene, platform::GameObject& window, const RectTransform& rect,
                                  const std::string& caption, void (MenuHandler::*dismiss)()) {
  kit::CaptionedButton close = kit::Button(scene, window, "close", rect, caption, kit::colors::kPanel);
  close.button->AddListener([dismiss] {
    if (MenuHandler::current != nullptr) (MenuHandler::current->*dismiss)();
  });
  return close.image->Owner();
}

// The unlock window's column: the cards below the title, then the Close button.
constexpr float kChoicesTop = 220.0f;
constexpr float kChoiceHeight = 400.0f;
constexpr float kChoicePitch = 430.0f;
constexpr float kCloseGap = 50.0f;
constexpr float kCloseWidth = 400.0f;
constexpr float kCloseHeight = 110.0f;
constexpr float kBottomMargin = 40.0f;

/// Where the unlock window's Close button goes under `choices` cards, and the window's height.
constexpr float UnlockCloseTop(int choices) {
  return kChoicesTop + kChoicePitch * static_cast<float>(choices - 1) + kChoiceHeight + kCloseGap;
}
constexpr float UnlockWindowHeight(int choices) { return UnlockCloseTop(choices) + kCloseHeight + kBottomMargin; }

/// Closes the unlock window up under the cards it shows: with one kind left to unlock the shop
/// hides the second card, and its room would otherwise stay an empty half of the window. Lives
/// on the window, so it runs in every frame the window is seen, the one it opens in included.
class UnlockWindowFit : public platform::Component {
 public:
  platform::GameObject* secondChoice = nullptr;  ///< the window's own, not owned
  platform::GameObject* close = nullptr;         ///< the window's own, not owned

  void Update() override {
    if (secondChoice == nullptr || close == nullptr) return;
    const int choices = secondChoice->ActiveSelf() ? 2 : 1;
    Owner().rect.sizeDelta.y = UnlockWindowHeight(choices);
    close->rect.anchoredPosition.y = UnlockCloseTop(choices);
  }
};

/// The two kinds on offer, each a card to tap: picture, name and description.
platform::GameObject& BuildUnlockBall(platform::Scene& scene, platform::GameObject& canvas, BallList& shop) {
  constexpr float kWidth = 1000.0f;
  platform::GameObject& window =
      ModalWindow(scene, canvas, "unlock_ball", kWidth, UnlockWindowHeight(2), &MenuHandler::DismissUnlockBall);
  kit::Label(scene, window, "title", RectTransform::At(0, 40, kWidth, 90), "Unlock a ball",
             {.size = 68, .align = TextAlign::Center, .bold = true});
  kit::Label(scene, window, "subtitle", RectTransform::At(0, 136, kWidth, 56), "Pick the kind to add to your balls",
             {.size = 40, .align = TextAlign::Center, .color = kit::colors::kMuted});

  struct Slot {
    platform::GameObject** button;
    platform::Text** title;
    platform::Text** description;
    platform::Image** picture;
  };
  const Slot slots[] = {
      {&shop.unlockButton1, &shop.unlockTitleText1, &shop.unlockBallText1, &shop.unlockBallImage1},
      {&shop.unlockButton2, &shop.unlockTitleText2, &shop.unlockBallText2, &shop.unlockBallImage2},
  };
  for (int i = 0; i < 2; ++i) {
    kit::CaptionedButton card = kit::Button(
        scene, window, "unlock_choice_" + std::to_string(i + 1),
        RectTransform::At(40, kChoicesTop + kChoicePitch * static_cast<float>(i), kWidth - 80, kChoiceHeight), "",
        kit::colors::kPanel);
    card.image->cornerRadius = 28.0f;
    platform::GameObject& object = card.image->Owner();
    *slots[i].button = &object;
    *slots[i].picture = &Picture(scene, object, "picture", RectTransform::At(40, 60, 280, 280));
    *slots[i].title = &kit::Label(scene, object, "name", RectTransform::At(360, 80, 500, 80), "",
                                  {.size = 56, .color = kit::colors::kAccent, .bold = true});
    *slots[i].description = &kit::Label(scene, object, "description", RectTransform::At(360, 175, 500, 160), "",
                                        {.size = 42, .color = kit::colors::kMuted, .wrap = true});
  }
  platform::GameObject& close = CloseButton(
      scene, window, RectTransform::At((kWidth - kCloseWidth) / 2, UnlockCloseTop(2), kCloseWidth, kCloseHeight),
      "Close", &MenuHandler::DismissUnlockBall);

  auto& fit = window.AddComponent<UnlockWindowFit>();
  fit.secondChoice = shop.unlockButton2;
  fit.close = &close;
  return *window.Parent();
}

/// The question before a ball goes: which one, how many of its kind play, that nothing is
/// refunded, and Cancel or Remove.
platform::GameObject& BuildRemoveBall(platform::Scene& scene, platform::GameObject& canvas, BallList& shop) {
  constexpr float kWidth = 1000.0f;
  platform::GameObject& window =
      ModalWindow(scene, canvas, "remove_ball", kWidth, 1080, &MenuHandler::DismissRemoveBall);
  kit::Label(scene, window, "title", RectTransform::At(0, 40, kWidth, 90), "Remove a ball?",
             {.size = 68, .align = TextAlign::Center, .bold = true});
  shop.removeBallImage = &Picture(scene, window, "picture", RectTransform::At((kWidth - 280) / 2, 160, 280, 280));
  shop.removeBallTitle =
      &kit::Label(scene, window, "name", RectTransform::At(0, 460, kWidth, 80), "",
                  {.size = 56, .align = TextAlign::Center, .color = kit::colors::kAccent, .bold = true});
  kit::Label(scene, window, "count_caption", RectTransform::At(0, 560, kWidth, 50), "IN PLAY",
             {.size = 34, .align = TextAlign::Center, .color = kit::colors::kMuted, .bold = true});
  shop.removeBallCount = &kit::Label(scene, window, "count", RectTransform::At(0, 606, kWidth, 80), "",
                                     {.size = 64, .align = TextAlign::Center, .bold = true});
  kit::Label(scene, window, "note", RectTransform::At(80, 710, kWidth - 160, 110),
             "One ball of this kind leaves the field. Nothing is refunded.",
             {.size = 38, .align = TextAlign::Center, .color = kit::colors::kMuted, .wrap = true});

  // Cancel on the left and the action on the right, as in every question of the game.
  CloseButton(scene, window, RectTransform::At(80, 900, 400, 120), "Cancel", &MenuHandler::DismissRemoveBall);
  kit::CaptionedButton confirm = kit::Button(scene, window, "remove_confirm",
                                             RectTransform::At(kWidth - 480, 900, 400, 120), "Remove", colors::kRemove);
  shop.removeBallButton = confirm.button;
  return *window.Parent();
}

/// The ×1 / ×10 / ×Max selector beside the panel's title: three tabs, the chosen one lit. It
/// follows the shop's amount (whoever set it) and sets it when a tab is pressed.
class BuyAmountSelector : public platform::Component {
 public:
  struct Tab {
    BuyAmount amount;
    platform::Image* back;
    platform::Text* caption;
  };
  std::array<Tab, 3> tabs{};

  void Update() override {
    const BallList* shop = BallList::current;
    if (shop == nullptr || shown_ == shop->buyAmount) return;
    shown_ = shop->buyAmount;
    for (const Tab& tab : tabs) {
      const bool chosen = tab.amount == shop->buyAmount;
      tab.back->color = chosen ? kit::colors::kAccent : kit::colors::kPanelRaised;
      tab.caption->color = chosen ? kit::colors::kPanel : kit::colors::kMuted;
    }
  }

 private:
  std::optional<BuyAmount> shown_;
};

void BuildBuyAmountSelector(platform::Scene& scene, platform::GameObject& panel) {
  constexpr float kTabWidth = 118.0f;
  constexpr float kTabGap = 10.0f;
  constexpr float kTabsWidth = 3 * kTabWidth + 2 * kTabGap;
  platform::GameObject& group =
      kit::Group(scene, panel, "buy_amount", RectTransform::At(1125 - kRowMargin - kTabsWidth, 30, kTabsWidth, 80));
  auto& selector = group.AddComponent<BuyAmountSelector>();

  struct Choice {
    BuyAmount amount;
    const char* name;
    const char* caption;
  };
  const std::array<Choice, 3> choices{{{BuyAmount::One, "buy_amount_1", "\u00d71"},
                                       {BuyAmount::Ten, "buy_amount_10", "\u00d710"},
                                       {BuyAmount::Max, "buy_amount_max", "MAX"}}};
  for (std::size_t i = 0; i < choices.size(); ++i) {
    const Choice& choice = choices[i];
    kit::CaptionedButton tab = kit::Button(
        scene, group, choice.name, RectTransform::At(static_cast<float>(i) * (kTabWidth + kTabGap), 0, kTabWidth, 80),
        choice.caption, kit::colors::kPanelRaised, 38.0f);
    tab.button->AddListener([amount = choice.amount] {
      if (BallList::current != nullptr) BallList::current->SetBuyAmount(amount);
    });
    selector.tabs[i] = {choice.amount, tab.image, tab.caption};
  }
}

}  // namespace

BallShopView BuildBallShop(platform::Scene& scene, platform::GameObject& canvas, float barHeight) {
  // Anchored to the bottom edge, resting on the bar, like the other bar panels.
  RectTransform rect = RectTransform::At(0, -barHeight, 1125, kPanelHeight);
  rect.anchorMin = rect.anchorMax = {0.0f, 1.0f};
  rect.pivot = {0.0f, 1.0f};
  platform::GameObject& panel = kit::Box(scene, canvas, "balls_panel", rect, kit::colors::kPanel, 36.0f).Owner();
  kit::Label(scene, panel, "title", RectTransform::At(0, 24, 1125, 90), "Balls",
             {.size = 66, .align = TextAlign::Center, .bold = true});
  BuildBuyAmountSelector(scene, panel);

  platform::GameObject& list = kit::Group(scene, panel, "ball_list", RectTransform::Stretch(0, 130, 0, 24));
  list.AddComponent<platform::ListLayout>().spacing = 20.0f;

  auto& shop = panel.AddComponent<BallList>();
  shop.scrollView = &list;
  shop.ballRowPrefab = BallRowTemplate();
  shop.unlockPrefab = UnlockRowTemplate();
  panel.SetActive(false);

  BallShopView view{&panel, nullptr, nullptr};
  view.unlockBall = &BuildUnlockBall(scene, canvas, shop);
  view.removeBall = &BuildRemoveBall(scene, canvas, shop);
  return view;
}
