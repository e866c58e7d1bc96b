#include "app/GameScene.h"

#include "app/AdsView.h"
#include "app/BallShopView.h"
#include "app/BoostsPanelView.h"
#include "app/ConfirmDialogView.h"
#include "app/FieldView.h"
#include "app/HeaderView.h"
#include "app/HintsView.h"
#include "app/LevelPickerView.h"
#include "app/OfflineEarningsView.h"
#include "app/PerksView.h"
#include "app/PrestigeView.h"
#include "app/RequiredComponents.h"
#include "app/RewardsView.h"
#include "app/SettingsView.h"
#include "app/ShopView.h"
#include "app/StatisticsView.h"
#include "app/StoreDialogView.h"
#include "app/WidgetKit.h"
#include "core/GameEvents.h"
#include "core/GameState.h"
#include "core/PurchaseHandler.h"
#include "persistence/SaveManager.h"
#include "platform/AudioSource.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Scene.h"
#include "playfield/LevelList.h"
#include "progression/BoostManager.h"
#include "progression/PrestigeManager.h"
#include "services/IAPManager.h"
#include "services/Services.h"
#include "ui/MenuHandler.h"
#include "ui/MenuKeys.h"
#include "ui/SoundManager.h"
#include "ui/SpriteButton.h"
#include "ui/Toast.h"

namespace {

using platform::RectTransform;

constexpr float kCanvasWidth = 1125.0f;
constexpr float kBarHeight = 320.0f;  // as tall as the header: see HeaderView

/// The long-lived game components. The game state comes first: its start step is the start-up
/// driver of the whole game, and it must also be the first to subscribe to the bus.
struct Managers {
  GameState* gameState;
  GameEvents* events;
  MenuHandler* menu;
  SoundManager* sound;
};

Managers CreateManagers(platform::Scene& scene) {
  Managers managers{};
  managers.gameState = &scene.CreateObject("game_state").AddComponent<GameState>();
  managers.events = &scene.CreateObject("game_events").AddComponent<GameEvents>();
  scene.CreateObject("purchase_handler").AddComponent<PurchaseHandler>();
  managers.menu = &scene.CreateObject("menu_handler").AddComponent<MenuHandler>();
  managers.menu->feedbackAddress = "feedback@pelloquay.example";
  managers.menu->socialPageUrl = "https://social.example/pelloquay";
  managers.menu->discordInviteUrl = "https://discord.example/invite/pelloquay";
  managers.menu->Owner().AddComponent<MenuKeys>();

  platform::GameObject& sound = scene.CreateObject("sound_manager");
  auto source = [&](const char* clip, bool loop) {
    auto& audio = scene.CreateObject(clip, &sound).AddComponent<platform::AudioSource>();
    audio.clip = clip;
    audio.loop = loop;
    return &audio;
  };
  managers.sound = &sound.AddComponent<SoundManager>();
  managers.sound->backgroundMusic = source("sounds/music", true);
  managers.sound->clickSound = source("sounds/click", false);
  managers.sound->breakSound = source("sounds/break", false);

  // The outside services and local notifications.
  scene.CreateObject("services").AddComponent<Services>();
  return managers;
}

/// The bottom bar with its four buttons, each an icon (lit while its panel is open) over its
/// name. The buttons are handed to the menu handler, which opens one panel at a time.
struct BottomBar {
  platform::GameObject* root;
};

BottomBar BuildBottomBar(platform::Scene& scene, platform::GameObject& canvas, MenuHandler& menu) {
  RectTransform rect = RectTransform::At(0, 0, kCanvasWidth, kBarHeight);
  rect.anchorMin = rect.anchorMax = {0.0f, 1.0f};
  rect.pivot = {0.0f, 1.0f};
  platform::GameObject& bar = kit::Box(scene, canvas, "bottom_panel", rect, kit::colors::kPanel).Owner();

  // A bar button: its icon (which lights up while its panel is open) over its name.
  const float slot = kCanvasWidth / 4.0f;
  auto barButton = [&](int index, const std::string& panel, const std::string& caption) {
    kit::CaptionedButton button =
        kit::Button(scene, bar, panel + "_button", RectTransform::At(slot * index + 16, 36, slot - 32, 248), "",
                    kit::colors::kPanelRaised);
    platform::GameObject& object = button.image->Owner();
    platform::Image& icon = kit::Box(scene, object, "icon", RectTransform::At((slot - 32 - 128) / 2, 24, 128, 128),
                                     platform::Color::White());
    icon.picture = "icons/" + panel;
    icon.preserveAspect = true;
    icon.raycastTarget = false;
    kit::Label(scene, object, "name", RectTransform::At(0, 164, slot - 32, 60), caption,
               {.size = 40, .align = platform::TextAlign::Center, .color = kit::colors::kMuted, .bold = true});
    button.button->AddListener([&menu, panel] { menu.TogglePanel(panel); });

    auto& sprite = object.AddComponent<SpriteButton>();
    sprite.image = &icon;
    sprite.normal = "icons/" + panel;
    sprite.active = "icons/" + panel + "_active";
    return &sprite;
  };
  menu.ballsButton = barButton(0, "balls", "Balls");
  menu.boostsButton = barButton(1, "boosts", "Boosts");
  menu.prestigeButton = barButton(2, "prestige", "Prestige");
  menu.levelsButton = barButton(3, "levels", "Levels");
  return {&bar};
}

/// The message box, on a canvas of its own over the main one. Its object is top-level, so a
/// message shown just before the scene is replaced still runs its course.
void BuildToast(platform::Scene& scene) {
  platform::GameObject& root = scene.CreateObject("toast");
  root.AddComponent<platform::Canvas>();
  platform::Image& box = kit::Box(scene, root, "toast_box", RectTransform::At(112, 420, 900, 140),
                                  platform::Color::Black().WithAlpha(0.0f), 28.0f);
  box.raycastTarget = false;
  // The toast fades its box to just under half opacity, through which the block numbers read
  // as clearly as the message; drawn at nearly twice that, it is solid, with the same fades.
  box.alphaScale = 1.9f;
  platform::Text& text = kit::Label(scene, box.Owner(), "toast_text", RectTransform::Stretch(24, 0, 24, 0), "",
                                    {.size = 50, .align = platform::TextAlign::Center, .wrap = true});
  box.Owner().SetActive(false);
  auto& toast = root.AddComponent<Toast>();
  toast.container = &box.Owner();
  toast.text = &text.Owner();
}

/// The dimming overlay behind every open panel; tapping it closes everything.
platform::GameObject& BuildOverlay(platform::Scene& scene, platform::GameObject& canvas, MenuHandler& menu) {
  platform::GameObject& overlay =
      kit::Box(scene, canvas, "dismiss_overlay", RectTransform::Stretch(), platform::Color::Black().WithAlpha(0.45f))
          .Owner();
  overlay.AddComponent<platform::Button>().AddListener([&menu] { menu.DismissAll(); });
  overlay.SetActive(false);
  return overlay;
}

/// A prestige widens the picker's rotation: it clears the picker's cards and has it draw them again.
void LinkPrestigeToLevelPicker(PrestigeManager& prestige) {
  prestige.levelList = LevelList::current != nullptr ? LevelList::current->view : nullptr;
  prestige.reloadLevels = [] {
    if (LevelList::current != nullptr) LevelList::current->LoadLevels();
  };
}

}  // namespace

void BuildGameScene(platform::Scene& scene) {
  scene.BeginLoad();
  scene.physics().SetLayersCollide(platform::Layer::Ball, platform::Layer::Ball, false);
  Managers managers = CreateManagers(scene);
  MenuHandler& menu = *managers.menu;

  // The interface, drawn in this order: the gem buttons over the lower field, the overlay that
  // dims the field while a panel is open (the gem buttons with it, out of reach like the field;
  // the header and the bar stay lit and usable), the header, the bottom bar, the panels and
  // modals, and the toast's canvas on top of it all.
  platform::GameObject& canvas = scene.CreateObject("canvas");
  canvas.AddComponent<platform::Canvas>();
  BuildRewardsStrip(scene, canvas, kBarHeight);
  menu.dismissOverlay = &BuildOverlay(scene, canvas, menu);
  const HeaderView header = BuildHeader(scene, canvas, *managers.gameState, menu);
  const BottomBar bar = BuildBottomBar(scene, canvas, menu);
  // The ad manager, the bonus button in the header and the watch-ad modal.
  BuildAds(scene, canvas, *header.root, menu);

  // The bar's four panels, with the modals that open over them.
  menu.boostsPanel = &BuildBoostsPanel(scene, canvas, kBarHeight);
  const BallShopView ballShop = BuildBallShop(scene, canvas, kBarHeight);
  menu.ballsPanel = ballShop.panel;
  menu.unlockBall = ballShop.unlockBall;
  menu.removeBall = ballShop.removeBall;
  const PrestigeView prestige = BuildPrestigePanel(scene, canvas, kBarHeight, menu);
  menu.prestigePanel = prestige.panel;
  menu.prestigeModal = prestige.modal;
  menu.levelsPanel = &BuildLevelsPanel(scene, canvas, kBarHeight);
  LinkPrestigeToLevelPicker(*prestige.manager);
  // Over the field and the panels, under the header's modals and what asks for attention.
  Hints& hints = BuildHints(scene, canvas, menu, header, kBarHeight);

  // The header's modals.
  menu.settings = &BuildSettings(scene, canvas, menu, *managers.sound, hints);
  menu.statistics = &BuildStatistics(scene, canvas, menu);
  menu.perks = &BuildPerks(scene, canvas, menu, *header.perksButton);
  const ShopView shop = BuildShop(scene, canvas, menu);
  menu.shop = shop.modal;
  BindShop(shop, scene.CreateObject("iap_manager").AddComponent<IAPManager>());
  BuildShopButton(scene, *header.root, menu);

  // What asks for the player's attention on its own, above every panel: the daily bonus, then the
  // offline earnings (a player back after a while collects first), the store's confirm dialog, the
  // question before an import or a large spend of gems, the toast, and last an ad on screen, which
  // covers everything.
  BuildDailyBonus(scene, canvas);
  BuildOfflineEarningsPanel(scene, canvas);
  // After the offline earnings: quit reaches components in creation order, and what is still on
  // show must be paid before the last save.
  scene.CreateObject("save_manager").AddComponent<SaveManager>();
  BuildStoreDialog(scene);
  BuildConfirmDialog(scene);
  BuildToast(scene);
  BuildAdOverlay(scene);

  // The play field between the header and the bar.
  BuildField(scene, *header.root, *bar.root);
  scene.EndLoad();
  RequireGameComponents(scene);
}
