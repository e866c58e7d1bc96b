#include "app/AdsView.h"

#include <string>

#include "app/ModalFit.h"
#include "app/WidgetKit.h"
#include "platform/GameObject.h"
#include "platform/Platform.h"
#include "platform/RewardedAds.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"
#include "services/AdManager.h"
#include "services/BonusButton.h"
#include "ui/MenuHandler.h"

namespace {

using platform::RectTransform;
using platform::TextAlign;

/// The modal offering the double-income bonus for a video.
platform::GameObject& BuildWatchAd(platform::Scene& scene, platform::GameObject& canvas, MenuHandler& menu) {
  // Centred between the header and the gem buttons, which a short screen would otherwise see covered.
  RectTransform rect = RectTransform::At(0, ModalFit::kBandCentreOffset, 900, 820);
  rect.anchorMin = rect.anchorMax = rect.pivot = {0.5f, 0.5f};
  platform::GameObject& modal = kit::Box(scene, canvas, "watch_ad", rect, kit::colors::kPanelRaised, 36.0f).Owner();
  ModalFit::Keep(canvas, modal);
  kit::Label(scene, modal, "title", RectTransform::At(0, 48, 900, 90), "Double income",
             {.size = 72, .align = TextAlign::Center, .color = kit::colors::kAccent, .bold = true});
  kit::Label(scene, modal, "message", RectTransform::At(70, 180, 760, 200),
             "Watch a short video and all your income is doubled for 30 minutes.",
             {.size = 48, .align = TextAlign::Center, .color = kit::colors::kMuted, .wrap = true});
  kit::Button(scene, modal, "watch_ad_watch", RectTransform::At(80, 440, 740, 130), "Watch video", kit::colors::kBuy,
              52.0f)
      .button->AddListener([] {
        if (AdManager::current != nullptr) AdManager::current->AdWatch("bonus");
      });
  kit::Button(scene, modal, "watch_ad_close", RectTransform::At(250, 630, 400, 110), "Not now", kit::colors::kPanel)
      .button->AddListener([&menu] { menu.DismissAll(); });
  modal.SetActive(false);
  return modal;
}

/// Puts the ad on screen while the service shows one: built when the service says it shows,
/// counting down from the service's seconds, and gone when it closes.
class AdOverlay : public platform::Component {
 public:
  void Update() override {
    platform::RewardedAds* ads = GetPlatform().ads;
    const bool showing = ads != nullptr && ads->IsShowing();
    if (showing && root_ == nullptr) Build();
    if (!showing && root_ != nullptr) {
      GetScene().Destroy(*root_);
      root_ = nullptr;
      countdown_ = nullptr;
    }
    if (countdown_ != nullptr) {
      const int left = ads->SecondsLeft();
      countdown_->text = left > 0 ? "Reward in " + std::to_string(left) : "Reward earned";
    }
  }
  void OnApplicationPause(bool paused) override {
    if (platform::RewardedAds* ads = GetPlatform().ads) ads->SetPaused(paused);
  }

 private:
  void Build() {
    platform::Scene& scene = GetScene();
    // The whole screen, and it takes every tap: nothing of the game is reachable during an ad.
    platform::Image& back =
        kit::Box(scene, Owner(), "ad_overlay", RectTransform::Stretch(), platform::Color::Rgba8(8, 8, 16));
    root_ = &back.Owner();
    platform::GameObject& card =
        kit::Box(scene, *root_, "ad_card", RectTransform::At(112, 700, 900, 720), kit::colors::kPanelRaised, 36.0f)
            .Owner();
    kit::Label(scene, card, "ad_label", RectTransform::At(0, 60, 900, 60), "ADVERTISEMENT",
               {.size = 40, .align = TextAlign::Center, .color = kit::colors::kMuted, .bold = true});
    kit::Label(scene, card, "ad_title", RectTransform::At(0, 170, 900, 110), "Your video here",
               {.size = 80, .align = TextAlign::Center, .color = kit::colors::kAccent, .bold = true});
    kit::Label(scene, card, "ad_tagline", RectTransform::At(60, 300, 780, 140),
               "A short video plays here, then your reward arrives.",
               {.size = 44, .align = TextAlign::Center, .color = kit::colors::kMuted, .wrap = true});
    countdown_ = &kit::Label(scene, card, "ad_countdown", RectTransform::At(0, 500, 900, 90), "",
                             {.size = 60, .align = TextAlign::Center, .color = kit::colors::kMoney, .bold = true});
    kit::Label(scene, card, "ad_skip_note", RectTransform::At(0, 600, 900, 60), "Skipping forfeits the reward",
               {.size = 36, .align = TextAlign::Center, .color = kit::colors::kMuted});
    RectTransform skip = RectTransform::At(-40, 160, 260, 110);
    skip.anchorMin = skip.anchorMax = {1.0f, 0.0f};
    skip.pivot = {1.0f, 0.0f};
    kit::Button(scene, *root_, "ad_skip", skip, "Skip", kit::colors::kPanel, 44.0f).button->AddListener([this] {
      // Closing before the end forfeits the reward, as with any rewarded video.
      if (platform::RewardedAds* ads = GetPlatform().ads) ads->CloseEarly();
    });
  }

  platform::GameObject* root_ = nullptr;
  platform::Text* countdown_ = nullptr;
};

}  // namespace

void BuildAds(platform::Scene& scene, platform::GameObject& canvas, platform::GameObject& header, MenuHandler& menu) {
  scene.CreateObject("ad_manager").AddComponent<AdManager>();

  // In the header's first line, between the money and the perks button: over the field it would
  // take the taps meant for blocks and gems.
  kit::CaptionedButton bonus =
      kit::Button(scene, header, "bonus_button", RectTransform::At(445, 36, 280, 110), "", kit::colors::kPanelRaised);
  bonus.button->AddListener([&menu] { menu.OpenWatchAd(); });
  auto& counter = bonus.image->Owner().AddComponent<BonusButton>();
  counter.counterText =
      &kit::Label(scene, bonus.image->Owner(), "bonus_counter", RectTransform::Stretch(6, 4, 6, 4), "",
                  {.size = 34, .align = TextAlign::Center, .color = kit::colors::kAccent, .bold = true});

  menu.watchAd = &BuildWatchAd(scene, canvas, menu);
}

void BuildAdOverlay(platform::Scene& scene) {
  platform::GameObject& host = scene.CreateObject("ad_overlay_canvas");
  host.AddComponent<platform::Canvas>();
  host.AddComponent<AdOverlay>();
}
