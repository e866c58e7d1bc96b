#include "app/SettingsView.h"

#include <fmt/format.h>

#include <functional>
#include <string>
#include <utility>

#include "app/ConfirmDialogView.h"
#include "app/HintsView.h"
#include "app/KeyListView.h"
#include "app/ModalFit.h"
#include "app/WidgetKit.h"
#include "persistence/SaveTransfer.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"
#include "ui/DisplaySettings.h"
#include "ui/MenuHandler.h"
#include "ui/SoundManager.h"

namespace {

using platform::RectTransform;

constexpr float kWidth = 900.0f;
constexpr float kHeight = 1596.0f;
constexpr float kLeft = 80.0f;  // every row spans kLeft .. kWidth - kLeft
constexpr float kRowHeight = 92.0f;
constexpr float kGap = 14.0f;
constexpr float kSwitchWidth = 150.0f;
constexpr kit::TextStyle kRowLabel{.size = 44, .color = kit::colors::kMuted};

/// An On/Off button: green and "On" while its setting holds, dark and "Off" otherwise.
struct Switch {
  platform::Image* image = nullptr;
  platform::Text* caption = nullptr;

  void Show(bool on) const {
    image->color = on ? kit::colors::kBuy : kit::colors::kPanel;
    caption->text = on ? "On" : "Off";
  }
};

/// A volume's − and + with the percentage between them.
struct VolumeControl {
  platform::Button* lower = nullptr;
  platform::Button* raise = nullptr;
  platform::Text* lowerCaption = nullptr;
  platform::Text* raiseCaption = nullptr;
  platform::Text* value = nullptr;

  void Show(int percent) const {
    value->text = fmt::format("{}%", percent);
    // Dimmed at the ends, so a press that can do nothing looks it: on the dark button the dimmed
    // fill alone hardly shows, the faded sign does.
    Enable(*lower, *lowerCaption, percent > 0);
    Enable(*raise, *raiseCaption, percent < SoundManager::kMaxVolume);
  }
  static void Enable(platform::Button& button, platform::Text& caption, bool on) {
    button.interactable = on;
    caption.color = on ? platform::Color::White() : kit::colors::kMuted.WithAlpha(0.4f);
  }
};

/// Keeps the modal's switches, volumes and sound icon in step with the settings they show, which
/// also change from elsewhere (F11, the sound switch, the load). Set up by `BuildSettings`.
class SettingsPanel : public platform::Component {
 public:
  SoundManager* sound = nullptr;
  platform::Image* soundIcon = nullptr;
  Switch effects;
  Switch music;
  Switch reducedEffects;
  Switch fullscreen;
  VolumeControl effectsVolume;
  VolumeControl musicVolume;

  void Update() override {
    effects.Show(!sound->muteSound);
    music.Show(!sound->muteMusic);
    effectsVolume.Show(sound->soundVolume);
    musicVolume.Show(sound->musicVolume);
    // The single switches leave the sound manager's icon alone; the panel shows them all at once
    // and must not contradict itself.
    soundIcon->picture = sound->muteSound ? "button_sound_off" : "button_sound";
    const DisplaySettings* display = DisplaySettings::current;
    reducedEffects.Show(display != nullptr && display->reducedEffects);
    fullscreen.Show(display != nullptr && display->fullscreen);
  }
};

Switch BuildSwitch(platform::Scene& scene, platform::GameObject& modal, const std::string& name, float x, float y,
                   std::function<void()> onPress) {
  const kit::CaptionedButton button =
      kit::Button(scene, modal, name, RectTransform::At(x, y, kSwitchWidth, kRowHeight), "Off", kit::colors::kPanel);
  button.button->AddListener(std::move(onPress));
  return {button.image, button.caption};
}

/// A row: its label, then an On/Off switch, then (for a sound) the volume's − value +.
Switch BuildSwitchRow(platform::Scene& scene, platform::GameObject& modal, const std::string& name,
                      const std::string& label, float y, bool withVolume, std::function<void()> onPress) {
  const float labelWidth = withVolume ? 220.0f : kWidth - 2 * kLeft - kSwitchWidth;
  kit::Label(scene, modal, name + "_label", RectTransform::At(kLeft, y, labelWidth, kRowHeight), label, kRowLabel);
  const float switchX = withVolume ? kLeft + 230.0f : kWidth - kLeft - kSwitchWidth;
  return BuildSwitch(scene, modal, name + "_switch", switchX, y, std::move(onPress));
}

VolumeControl BuildVolume(platform::Scene& scene, platform::GameObject& modal, const std::string& name, float y,
                          std::function<void(int)> step) {
  constexpr float kStepWidth = 90.0f;
  constexpr float kValueWidth = 150.0f;
  const float right = kWidth - kLeft;
  VolumeControl control;
  const kit::CaptionedButton lower = kit::Button(
      scene, modal, name + "_lower", RectTransform::At(right - 2 * kStepWidth - kValueWidth, y, kStepWidth, kRowHeight),
      "\u2212", kit::colors::kPanel, 56.0f);
  lower.button->AddListener([step] { step(-1); });
  control.lower = lower.button;
  control.lowerCaption = lower.caption;
  control.value = &kit::Label(scene, modal, name + "_value",
                              RectTransform::At(right - kStepWidth - kValueWidth, y, kValueWidth, kRowHeight), "100%",
                              {.size = 44, .align = platform::TextAlign::Center, .bold = true});
  const kit::CaptionedButton raise =
      kit::Button(scene, modal, name + "_raise", RectTransform::At(right - kStepWidth, y, kStepWidth, kRowHeight), "+",
                  kit::colors::kPanel, 56.0f);
  raise.button->AddListener([step] { step(+1); });
  control.raise = raise.button;
  control.raiseCaption = raise.caption;
  return control;
}

/// The sound switch of old (both sounds at once), with the speaker icon the sound manager keeps.
platform::Image& BuildSoundSwitch(platform::Scene& scene, platform::GameObject& modal, SoundManager& sound, float y) {
  constexpr float kSize = 110.0f;
  kit::Label(scene, modal, "sound_label", RectTransform::At(kLeft, y, 560, kSize), "Sound and music",
             {.size = 50, .color = kit::colors::kMuted});
  platform::Image& switchBack =
      kit::Box(scene, modal, "sound_switch", RectTransform::At(kWidth - kLeft - kSize, y, kSize, kSize),
               kit::colors::kPanel, kSize / 2);
  switchBack.Owner().AddComponent<platform::Button>().AddListener([&sound] { sound.Toggle(); });
  platform::Image& icon = kit::Box(scene, switchBack.Owner(), "sound_icon", RectTransform::Stretch(20, 20, 20, 20),
                                   platform::Color::White());
  icon.picture = "button_sound";
  icon.preserveAspect = true;
  icon.raycastTarget = false;  // the switch behind it takes the tap
  sound.soundButton = &icon;
  return icon;
}

/// Sound, music, calm mode and fullscreen, from `top`; returns where the rows end.
float BuildPlayerSettings(platform::Scene& scene, platform::GameObject& modal, SoundManager& sound,
                          DisplaySettings& display, SettingsPanel& panel, float top) {
  constexpr float kSoundRow = 110.0f;
  float y = top;
  panel.sound = &sound;
  panel.soundIcon = &BuildSoundSwitch(scene, modal, sound, y);
  y += kSoundRow + kGap;

  panel.effects = BuildSwitchRow(scene, modal, "effects", "Effects", y, true, [&sound] { sound.ToggleSound(); });
  panel.effectsVolume =
      BuildVolume(scene, modal, "effects_volume", y, [&sound](int steps) { sound.StepSoundVolume(steps); });
  y += kRowHeight + kGap;
  panel.music = BuildSwitchRow(scene, modal, "music", "Music", y, true, [&sound] { sound.ToggleMusic(); });
  panel.musicVolume =
      BuildVolume(scene, modal, "music_volume", y, [&sound](int steps) { sound.StepMusicVolume(steps); });
  y += kRowHeight + kGap;

  panel.reducedEffects = BuildSwitchRow(scene, modal, "reduced_effects", "Reduced effects", y, false,
                                        [&display] { display.SetReducedEffects(!display.reducedEffects); });
  y += kRowHeight + kGap;
  // The window applies the switch at its next frame; headless it is only kept for the save.
  panel.fullscreen = BuildSwitchRow(scene, modal, "fullscreen", "Fullscreen (F11)", y, false,
                                    [&display] { display.fullscreen = !display.fullscreen; });
  return y + kRowHeight;
}

/// Feedback, the two community links, and the save's export and import, from `top`.
float BuildLinksAndSave(platform::Scene& scene, platform::GameObject& modal, MenuHandler& menu, float top) {
  constexpr float kStep = kRowHeight + kGap;
  const float width = kWidth - 2 * kLeft;
  float y = top;
  kit::Button(scene, modal, "feedback", RectTransform::At(kLeft, y, width, kRowHeight), "Send feedback",
              kit::colors::kBuy)
      .button->AddListener([&menu] { menu.FeedBackEmail(); });
  y += kStep;
  // The two community links share a row, as export and import do below.
  const float half = (width - 20) / 2;
  kit::Button(scene, modal, "social", RectTransform::At(kLeft, y, half, kRowHeight), "Follow us", kit::colors::kPanel)
      .button->AddListener([&menu] { menu.OpenSocialPage(); });
  kit::Button(scene, modal, "community", RectTransform::At(kLeft + half + 20, y, half, kRowHeight), "Community",
              kit::colors::kPanel)
      .button->AddListener([&menu] { menu.OpenDiscord(); });
  y += kStep;

  auto& transfer = scene.CreateObject("save_transfer").AddComponent<SaveTransfer>();
  kit::Button(scene, modal, "export_save", RectTransform::At(kLeft, y, half, kRowHeight), "Export save",
              kit::colors::kPanel)
      .button->AddListener([&transfer] { transfer.Export(); });
  kit::Button(scene, modal, "import_save", RectTransform::At(kLeft + half + 20, y, half, kRowHeight), "Import save",
              kit::colors::kPanel)
      .button->AddListener([&transfer] { AskBeforeImport(transfer); });
  return y + kRowHeight;
}

}  // namespace

platform::GameObject& BuildSettings(platform::Scene& scene, platform::GameObject& canvas, MenuHandler& menu,
                                    SoundManager& sound, Hints& hints) {
  auto& display = scene.CreateObject("display_settings").AddComponent<DisplaySettings>();

  // Centred between the header and the gem buttons, and shrunk to fit there on a short screen.
  RectTransform rect = RectTransform::At(0, ModalFit::kBandCentreOffset, kWidth, kHeight);
  rect.anchorMin = rect.anchorMax = rect.pivot = {0.5f, 0.5f};
  platform::Image& box = kit::Box(scene, canvas, "settings", rect, kit::colors::kPanelRaised, 36.0f);
  platform::GameObject& modal = box.Owner();
  ModalFit::Keep(canvas, modal);
  kit::Label(scene, modal, "title", RectTransform::At(0, 24, kWidth, 80), "Settings",
             {.size = 68, .align = platform::TextAlign::Center, .bold = true});

  auto& panel = modal.AddComponent<SettingsPanel>();
  const float rowsEnd = BuildPlayerSettings(scene, modal, sound, display, panel, 120);
  BuildHintsSwitch(scene, modal, rowsEnd + kGap, hints);
  const float saveEnd = BuildLinksAndSave(scene, modal, menu, rowsEnd + kGap + kRowHeight + 28);
  BuildKeyList(scene, modal, saveEnd + 20);
  // The way to the statistics beside Close, along the bottom edge.
  const float bottom = kHeight - kRowHeight - 22;
  const float half = (kWidth - 2 * kLeft - 20) / 2;
  kit::Button(scene, modal, "statistics_button", RectTransform::At(kLeft, bottom, half, kRowHeight), "Statistics",
              kit::colors::kPanel)
      .button->AddListener([&menu] { menu.OpenStatistics(); });
  kit::Button(scene, modal, "close", RectTransform::At(kLeft + half + 20, bottom, half, kRowHeight), "Close",
              kit::colors::kPanel)
      .button->AddListener([&menu] { menu.DismissAll(); });
  // Shown right away, not a frame late, when the menu opens the modal.
  panel.Update();
  modal.SetActive(false);
  return modal;
}
