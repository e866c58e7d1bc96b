#include "app/PerksView.h"

#include "app/ModalFit.h"
#include "app/WidgetKit.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"
#include "progression/PerksManager.h"
#include "ui/MenuHandler.h"

namespace {

using platform::RectTransform;
using platform::TextAlign;

constexpr float kWidth = 1000.0f;
constexpr float kInner = kWidth - 2 * 60.0f;
constexpr float kChoiceHeight = 200.0f;
constexpr float kListTop = 800.0f;
constexpr float kListHeight = 640.0f;
constexpr float kRowHeight = 96.0f;
constexpr float kRowPadding = 20.0f;
// One size for every claimed title, small enough that the longest ("Decrease next perk's level
// requirement by 50%") fits its row: a title the renderer had to shrink would stand out.
constexpr float kRowTextSize = 34.0f;

/// One claimed perk: its title on a dark strip.
platform::Template PerkRowTemplate() {
  return {"perk_row", "", [](platform::GameObject& row) {
            row.rect = RectTransform::At(0, 0, kInner, kRowHeight);
            auto& strip = row.AddComponent<platform::Image>();
            strip.color = kit::colors::kPanel;
            strip.cornerRadius = 20.0f;
            kit::Label(row.GetScene(), row, "title", RectTransform::Stretch(kRowPadding, 0, kRowPadding, 0), "",
                       {.size = kRowTextSize});
          }};
}

/// A choice: the offered perk's title, wrapped, on a wide button.
platform::GameObject& Choice(platform::Scene& scene, platform::GameObject& modal, const char* name, float top,
                             platform::Text*& title) {
  kit::CaptionedButton choice =
      kit::Button(scene, modal, name, RectTransform::At(60, top, kInner, kChoiceHeight), "", kit::colors::kBuy, 48.0f);
  choice.caption->wrap = true;
  choice.caption->Owner().rect = RectTransform::Stretch(32, 0, 32, 0);
  title = choice.caption;
  return choice.image->Owner();
}

}  // namespace

platform::GameObject& BuildPerks(platform::Scene& scene, platform::GameObject& canvas, MenuHandler& menu,
                                 platform::GameObject& perksButton) {
  // Centred between the header and the gem buttons, and shrunk to fit there on a short screen.
  RectTransform rect = RectTransform::At(0, ModalFit::kBandCentreOffset, kWidth, 1640);
  rect.anchorMin = rect.anchorMax = rect.pivot = {0.5f, 0.5f};
  platform::GameObject& modal = kit::Box(scene, canvas, "perks", rect, kit::colors::kPanelRaised, 36.0f).Owner();
  ModalFit::Keep(canvas, modal);
  kit::Label(scene, modal, "title", RectTransform::At(0, 36, kWidth, 90), "Perks",
             {.size = 72, .align = TextAlign::Center, .bold = true});

  // The perks manager is built before its widgets are handed over, but it wakes only once the
  // whole scene is loaded, when they are all there.
  auto& manager = modal.AddComponent<PerksManager>();
  manager.perksButtonObject = &perksButton;
  manager.nextPerkText = &kit::Label(scene, modal, "next_perk", RectTransform::At(40, 140, kWidth - 80, 70), "",
                                     {.size = 44, .align = TextAlign::Center, .color = kit::colors::kAccent});
  manager.button1 = &Choice(scene, modal, "perk_choice_1", 240, manager.button1Text);
  manager.button2 = &Choice(scene, modal, "perk_choice_2", 240 + kChoiceHeight + 30, manager.button2Text);
  // Through `current`, not a captured pointer: a click must never reach a manager that is gone.
  manager.button1->GetComponent<platform::Button>()->AddListener([] {
    if (PerksManager::current != nullptr) PerksManager::current->ClaimPerk(0);
  });
  manager.button2->GetComponent<platform::Button>()->AddListener([] {
    if (PerksManager::current != nullptr) PerksManager::current->ClaimPerk(1);
  });

  kit::Label(scene, modal, "claimed_title", RectTransform::At(60, kListTop - 86, kInner, 70), "Claimed perks",
             {.size = 48, .color = kit::colors::kMuted, .bold = true});
  // Where the first row goes, under it: the first claim covers it.
  kit::Label(scene, modal, "claimed_none", RectTransform::At(60 + kRowPadding, kListTop, kInner, kRowHeight),
             "No perk claimed yet", {.size = kRowTextSize, .color = kit::colors::kMuted});
  platform::GameObject& list =
      kit::Group(scene, modal, "claimed_list", RectTransform::At(60, kListTop, kInner, kListHeight));
  auto& layout = list.AddComponent<platform::ListLayout>();
  layout.spacing = 16.0f;
  layout.padding = 0.0f;
  manager.activePerksList = &list;
  manager.perkRowPrefab = PerkRowTemplate();

  kit::Button(scene, modal, "close", RectTransform::At((kWidth - 400) / 2, 1480, 400, 120), "Close",
              kit::colors::kPanel)
      .button->AddListener([&menu] { menu.DismissAll(); });

  // Looking at the perks is what the pulse asks for, so opening them stops it.
  perksButton.GetComponent<platform::Button>()->AddListener([&menu] {
    menu.OpenPerks();
    if (PerksManager::current != nullptr) PerksManager::current->StopButtonPulsating();
  });
  modal.SetActive(false);
  return modal;
}
