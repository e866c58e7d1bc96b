// Plays the real game headless for a little while and photographs each of its screens for the
// documentation:
//   docs/screens/daily_bonus.png  the daily bonus offered at the first start
//   docs/screens/field.png      the field a few minutes into a new game, the bonus claimed
//   docs/screens/income_boost.png  the income boost running, bought with the bonus's gems
//   docs/screens/boosts.png     the boosts panel, opened with its bar button
//   docs/screens/settings.png   the settings, opened with the gear in the header, with the keys
//   docs/screens/levels.png     the level picker, one picture unlocked with gems from its button
//   docs/screens/toast.png      the message that a finished level paid its bonus
//   docs/screens/perks.png      the perks, opened from the header at the first perk level
//   docs/screens/perks_claimed.png  the perks after one claim: the next offer waits, the claim is listed
//   docs/screens/unlock_ball.png  the two kinds the ball shop's unlock row offers
//   docs/screens/balls.png      the ball shop with three kinds, opened with its bar button
//   docs/screens/balls_x10.png  the same shop priced for ten of each purchase
//   docs/screens/balls_max.png  the same shop priced for as many as the money buys
//   docs/screens/remove_ball.png  the question before a ball leaves the field
//   docs/screens/prestige.png        the prestige panel once the world has earned enough
//   docs/screens/prestige_modal.png  the question before the world is reset
//   docs/screens/prestige_after.png  the panel after the prestige, the new points to spend
//   docs/screens/shop.png       the gem store, opened from the gem count, with the desktop store's prices
//   docs/screens/store_dialog.png  the question before a gem pack is bought
//   docs/screens/confirm_gems.png  the question before a boost that costs more than ten gems
//   docs/screens/confirm_import.png  the question before an imported save replaces the game
//   docs/screens/offline.png    the offline earnings on return from five hours in the background
//   docs/screens/watch_ad.png        the offer of double income for a video, from the header's bonus button
//   docs/screens/ad_overlay.png      the video playing over everything, counting down to its reward
//   docs/screens/bonus_active.png    the header's bonus button counting the half hour down
//   docs/screens/hint_tap_blocks.png  a new game's first hint: tap the blocks
//   docs/screens/hint_buy_ball.png   the next hint, once the taps have paid for another ball
//   docs/screens/hint_buy_ball_shop.png  the same hint with the shop open: the buy button is lit
//   docs/screens/hint_unlock.png     the hint of the first unlock, the shop's unlock row lit
//   docs/screens/hint_perk.png       the hint of the first perk, the header's perks button lit
//   docs/screens/statistics.png      the statistics, from the settings, after an hour of the bot's play
// Each screen is opened by pressing its button through the canvas, as a player's click would.
// By default the frames are as large as the window the game opens on a 1080-pixel display, so they
// show what a player reads at the default size. `--size WxH` lays the game out on a screen of that
// many pixels instead (a phone's 720x1280 is wider for its height than the default window) and
// writes the same pictures into docs/screens/WxH/. The seed and the simulated clock are fixed: a
// re-run gives the same pictures.
// Usage: take_screens [--size WxH] [output folder]   (default: docs/screens under the current folder)

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/Bot.h"
#include "app/ConfirmDialogView.h"
#include "app/GameScene.h"
#include "app/SimulatedPlatform.h"
#include "core/GameEvents.h"
#include "core/GameState.h"
#include "persistence/SaveTransfer.h"
#include "platform/GameObject.h"
#include "platform/Keyboard.h"
#include "platform/Pointer.h"
#include "platform/Scene.h"
#include "platform/ViewMapping.h"
#include "platform/Widgets.h"
#include "platform/sdl/Screenshot.h"
#include "platform/services/DesktopStore.h"
#include "playfield/Block.h"
#include "playfield/Game.h"
#include "progression/BoostManager.h"
#include "progression/BoostRow.h"
#include "ui/ConfirmDialog.h"
#include "ui/Hints.h"
#include "ui/MenuHandler.h"
#include "ui/Toast.h"

namespace fs = std::filesystem;

namespace {

/// Plays on until no message is on show or waiting (messages that come together show in turn), at
/// most half a minute, so a picture of a window is not covered by one.
void WaitForTheMessages(platform::Scene& scene) {
  for (int tenth = 0; tenth < 300 && Toast::current != nullptr && Toast::current->Busy(); ++tenth) scene.RunFor(0.1);
}

/// A bomb a level up to level 10, where the first perk is offered, then the messages fade.
void BombOnToTheFirstPerkLevel(platform::Scene& scene) {
  while (GameState::current != nullptr && Game::current != nullptr && GameState::current->level < 10) {
    Game::current->BlowUpLevel();
    scene.RunFor(1.0);
  }
  WaitForTheMessages(scene);
}

constexpr std::uint64_t kSeed = 1;
constexpr double kPlaySeconds = 180.0;
// The largest side a picture may have: a mistyped size must not ask for gigabytes of frame.
constexpr int kLargestSide = 8192;

/// The screen the game is laid out on, and the frame the pictures are drawn into.
struct ShotSize {
  platform::Screen screen;
  int width = 0;
  int height = 0;
};

// The reference portrait screen, drawn as tall as the default window on a 1080-pixel display.
constexpr ShotSize kDefaultSize{{1125, 2436}, 424, 918};

class Photographer {
 public:
  Photographer(fs::path folder, ShotSize size)
      : folder_(std::move(folder)), size_(size), scene_(simulated_.platform, size.screen) {
    simulated_.log.StartCapture();
    // The window's store, for its prices and its question; what it sells is only remembered here.
    simulated_.platform.store = &store_;
    simulated_.platform.purchasePrompt = &store_.prompt();
    BuildGameScene(scene_);
  }

  platform::Scene& scene() { return scene_; }

  /// Clicks the middle of the named widget through the first canvas, the game's interface.
  bool Press(const std::string& name) {
    const platform::GameObject* widget = scene_.Find(name);
    auto* canvas = scene_.FindComponent<platform::Canvas>();
    if (widget == nullptr || canvas == nullptr) {
      std::fprintf(stderr, "take_screens: no widget named %s to press\n", name.c_str());
      return false;
    }
    const platform::Rect rect = canvas->RectOf(*widget);
    return canvas->Click({rect.x + rect.width / 2, rect.y + rect.height / 2});
  }

  /// Clicks the named widget found under the named parent (several modals have a "close").
  bool PressUnder(const std::string& parentName, const std::string& name) {
    const platform::GameObject* parent = scene_.Find(parentName);
    const platform::GameObject* widget = parent != nullptr ? FindUnder(*parent, name) : nullptr;
    auto* canvas = scene_.FindComponent<platform::Canvas>();
    if (widget == nullptr || canvas == nullptr) {
      std::fprintf(stderr, "take_screens: no widget named %s under %s to press\n", name.c_str(), parentName.c_str());
      return false;
    }
    const platform::Rect rect = canvas->RectOf(*widget);
    return canvas->Click({rect.x + rect.width / 2, rect.y + rect.height / 2});
  }

  /// Taps the middle of a block still standing, as a finger on the field would.
  bool TapABlock() {
    const Block* block = scene_.FindComponent<Block>();
    if (block == nullptr || Game::current == nullptr) {
      std::fprintf(stderr, "take_screens: no block on the field to tap\n");
      return false;
    }
    const float unit = Game::current->blockUnit;
    const platform::Vec3 corner = block->Owner().Position();
    const platform::Vec2 pixel =
        platform::ViewMapping::ForScreen(scene_.screen()).WorldToScreen({corner.x + unit / 2, corner.y + unit / 2});
    return scene_.pointer().Tap(pixel) == platform::TapOutcome::Field;
  }

  /// Clicks the named widget and photographs the screen a tenth of a second later, laid out
  /// anew as the player first sees it.
  bool PressAndShoot(const std::string& widget, const std::string& name) {
    const bool pressed = Press(widget);
    scene_.RunFor(0.1);
    return Shoot(name) && pressed;
  }
  bool PressUnderAndShoot(const std::string& parent, const std::string& widget, const std::string& name) {
    const bool pressed = PressUnder(parent, widget);
    scene_.RunFor(0.1);
    return Shoot(name) && pressed;
  }

  bool Shoot(const std::string& name) {
    const fs::path path = folder_ / (name + ".png");
    if (!platform::WriteScreenshot(scene_, simulated_.resources, simulated_.log, path.string(), size_.width,
                                   size_.height)) {
      std::fprintf(stderr, "take_screens: %s not written (see the log above)\n", path.string().c_str());
      return false;
    }
    std::printf("wrote %s\n", path.string().c_str());
    return true;
  }

  /// The window minimised for this long and brought back, the clock moved on meanwhile.
  void AwayFor(double seconds) {
    scene_.Pause(true);
    simulated_.clock.Advance(seconds);
    scene_.Pause(false);
  }

  /// The game's warnings, for whoever looks at the pictures.
  void ShowWarnings() const {
    for (const platform::Log::Entry& entry : simulated_.log.Captured()) {
      if (entry.warning) std::fprintf(stderr, "Warning: %s\n", entry.text.c_str());
    }
  }

 private:
  static const platform::GameObject* FindUnder(const platform::GameObject& parent, const std::string& name) {
    for (const platform::GameObject* child : parent.Children()) {
      if (child->IsDestroyed()) continue;
      if (child->name == name) return child;
      if (const platform::GameObject* found = FindUnder(*child, name)) return found;
    }
    return nullptr;
  }

  fs::path folder_;
  ShotSize size_;
  SimulatedPlatform simulated_{kSeed};
  platform::DesktopStore store_{simulated_.mainThread, simulated_.resources, &simulated_.log, {}};
  platform::Scene scene_;
};

/// The beginner's hints, each at its moment in a game of its own: the first ball bought through
/// the shop, the first unlock once the money is there, the first perk level reached by bombs.
bool ShootHints(const fs::path& folder, ShotSize size) {
  Photographer camera(folder, size);
  platform::Scene& scene = camera.scene();
  scene.RunFor(0.1);  // the daily bonus is offered in the first frame
  bool ok = camera.Press("daily_bonus_claim_button");
  scene.RunFor(0.5);
  ok &= camera.Shoot("hint_tap_blocks");
  // Tapped, a block at a time, as the hint says, until the first ball is affordable: that hint
  // appears by itself.
  for (int tap = 0; tap < 200 && (Hints::current == nullptr || Hints::current->showing() != HintKind::BuyBall); ++tap) {
    ok &= camera.TapABlock();
    scene.RunFor(0.25);
  }
  scene.RunFor(0.5);
  ok &= camera.Shoot("hint_buy_ball");
  ok &= camera.PressAndShoot("balls_button", "hint_buy_ball_shop");
  ok &= camera.PressUnder("ball_row_basic", "buy_button");
  ok &= camera.Press("balls_button");

  // The unlock's price earned (given here, as the field would pay it): the next hint shows, and
  // in the open shop it lights the unlock row.
  if (GameEvents::current != nullptr) GameEvents::current->ChangeMoney(160, false);
  scene.RunFor(0.5);
  ok &= camera.PressAndShoot("balls_button", "hint_unlock");
  ok &= camera.PressUnder("unlock_row", "unlock_button");
  ok &= camera.PressUnder("unlock_ball", "unlock_choice_1");
  ok &= camera.Press("balls_button");

  BombOnToTheFirstPerkLevel(scene);
  ok &= camera.Shoot("hint_perk");
  camera.ShowWarnings();
  return ok;
}

/// The whole game photographed in one run, screen after screen, each at its moment of play.
bool ShootGame(const fs::path& folder, ShotSize size) {
  Photographer camera(folder, size);
  platform::Scene& scene = camera.scene();
  bool ok = true;

  // A few minutes of play: the ball has found the picture and broken a few blocks.
  scene.RunFor(kPlaySeconds);
  if (GameState::current != nullptr) {
    std::printf("after %.0f s: level %d, money %lld\n", kPlaySeconds, GameState::current->level,
                static_cast<long long>(GameState::current->money));
  }
  // The daily bonus waits over the field since the start; its claim pays the gems that light the
  // bomb and the income boost.
  ok &= camera.Shoot("daily_bonus");
  ok &= camera.PressAndShoot("daily_bonus_claim_button", "field");
  ok &= camera.Press("income_boost_button");
  scene.RunFor(5.0);
  ok &= camera.Shoot("income_boost");

  // Each panel opens from its button and closes from its own close button or the dimmed field.
  ok &= camera.PressAndShoot("boosts_button", "boosts");
  ok &= camera.Press("boosts_button");

  // The picker after one unlock: the new picture leads the cards.
  if (GameEvents::current != nullptr) GameEvents::current->ChangeGems(3);
  ok &= camera.Press("levels_button");
  ok &= camera.PressAndShoot("unlock_level_button", "levels");
  ok &= camera.Press("levels_button");

  ok &= camera.PressAndShoot("settings_button", "settings");
  ok &= camera.Press("close");

  // The bomb clears the level, the next one starts 0.8 s later and pays the completion bonus;
  // the bonus message has faded in.
  if (Game::current != nullptr) Game::current->BlowUpLevel();
  scene.RunFor(0.8 + 0.4);
  ok &= camera.Shoot("toast");

  // Played on, a bomb a level, to the first perk level; the pulsing perks button opens the
  // perks, and a claim moves the next perk on and lists the claimed one.
  BombOnToTheFirstPerkLevel(scene);
  ok &= camera.PressAndShoot("perks_button", "perks");
  ok &= camera.PressAndShoot("perk_choice_1", "perks_claimed");
  ok &= camera.Press("close");
  // The ball shop of a player a little further on: money to spend (given here, as the field
  // would pay it), two kinds unlocked and a few balls and upgrades bought, all through the
  // shop's own buttons. First the bonus message runs its course.
  scene.RunFor(3.0);
  if (GameEvents::current != nullptr) GameEvents::current->ChangeMoney(7000, false);
  ok &= camera.Press("balls_button");
  ok &= camera.PressUnder("unlock_row", "unlock_button");
  ok &= camera.PressUnder("unlock_ball", "unlock_choice_1");
  scene.RunFor(0.02);
  for (const char* button : {"buy_button", "buy_button", "speed_button", "power_button"}) {
    ok &= camera.PressUnder("ball_row_basic", button);
    scene.RunFor(0.02);
  }
  if (GameEvents::current != nullptr) GameEvents::current->ChangeMoney(6000, false);
  ok &= camera.PressUnderAndShoot("unlock_row", "unlock_button", "unlock_ball");
  ok &= camera.PressUnderAndShoot("unlock_ball", "unlock_choice_2", "balls");
  // The selector beside the title: ten of each, then as many as the money buys, then back.
  ok &= camera.PressAndShoot("buy_amount_10", "balls_x10");
  ok &= camera.PressAndShoot("buy_amount_max", "balls_max");
  ok &= camera.Press("buy_amount_1");
  ok &= camera.PressUnderAndShoot("ball_row_basic", "remove_button", "remove_ball");
  ok &= camera.PressUnder("remove_ball", "close");
  ok &= camera.Press("balls_button");
  // Two and a half times the first threshold earned: the reward has its first bonus point. The
  // prestige goes through the modal, and the panel then offers the points to spend.
  if (GameEvents::current != nullptr) GameEvents::current->ChangeMoney(25'000'000, true);
  scene.RunFor(1.6);  // the toast has faded
  ok &= camera.PressAndShoot("prestige_button", "prestige");
  ok &= camera.PressAndShoot("prestige_start", "prestige_modal");
  ok &= camera.Press("prestige_confirm");
  ok &= camera.PressAndShoot("prestige_button", "prestige_after");
  ok &= camera.Press("prestige_button");

  // A minute into the new world, with income paid as broken blocks pay it, the rate is measured
  // again; five hours away then hit the cap.
  scene.RunFor(60.0);
  if (GameEvents::current != nullptr) GameEvents::current->ChangeMoney(30'000, true);
  scene.RunFor(1.6);  // the toast has faded
  camera.AwayFor(5 * 3600.0);
  scene.RunFor(0.1);
  ok &= camera.Shoot("offline");
  ok &= camera.Press("offline_collect");

  // The double-income offer, the ad it plays a second into the video, and the bonus counting
  // down in the header a minute after the reward (the toast has faded by then).
  scene.RunFor(2.0);
  ok &= camera.PressAndShoot("bonus_button", "watch_ad");
  ok &= camera.PressUnder("watch_ad", "watch_ad_watch");
  scene.RunFor(1.0);
  ok &= camera.Shoot("ad_overlay");
  scene.RunFor(5.0 + 61.0);
  ok &= camera.Shoot("bonus_active");

  // Last, so the pictures before it keep their moment of play.
  ok &= camera.PressAndShoot("shop_button", "shop");
  // The question before a purchase, in the game's own dialog over the shop; Esc says no.
  ok &= camera.PressUnderAndShoot("shop", "buy_pq_550_gems", "store_dialog");
  scene.keyboard().Press(platform::Key::Escape);
  scene.RunFor(0.1);
  ok &= camera.PressUnder("shop", "close");

  // A gem boost's second level costs 15 gems, more than is spent without a question. First the
  // store's answer to the cancelled purchase fades.
  scene.RunFor(2.0);
  if (GameEvents::current != nullptr) GameEvents::current->ChangeGems(40);
  ok &= camera.Press("boosts_button");
  // The rows share one name, so the gem chance row's button is clicked directly: first 10 gems,
  // bought at once, then 15, asked about.
  if (BoostManager::current != nullptr) {
    const auto row = BoostManager::current->rows.find("gem_chance");
    for (int press = 0; press < 2 && row != BoostManager::current->rows.end(); ++press) {
      ok &= row->second->button->Click();
    }
  }
  scene.RunFor(0.1);
  ok &= camera.Shoot("confirm_gems");
  scene.keyboard().Press(platform::Key::Escape);
  ok &= camera.Press("boosts_button");
  // The import's question, as the settings' button asks it once a save waits to be imported
  // (this game saves to no file, so the question is put directly).
  ok &= camera.Press("settings_button");
  if (ConfirmDialog::current != nullptr) ConfirmDialog::current->Ask(ImportQuestion(SaveTransfer::kImportName), [] {});
  scene.RunFor(0.1);
  ok &= camera.Shoot("confirm_import");
  scene.keyboard().Press(platform::Key::Escape);
  ok &= camera.Press("close");
  // The statistics after an hour of the bot's play on top of all that, so the chart is full: the
  // bot leaves first (it would close the window to open its panels), then the settings lead there.
  Bot& bot = AddBot(scene);
  scene.RunFor(3600.0);
  scene.Destroy(bot.Owner());
  // Its last message fades, and what it left open is closed.
  scene.RunFor(2.0);
  if (MenuHandler::current != nullptr) MenuHandler::current->DismissAll();
  ok &= camera.Press("settings_button");
  ok &= camera.PressAndShoot("statistics_button", "statistics");
  scene.keyboard().Press(platform::Key::Escape);

  camera.ShowWarnings();
  return ok;
}

/// "WxH" in decimal digits, each side from 1 to kLargestSide; nothing else.
std::optional<ShotSize> ParseSize(std::string_view text) {
  const std::size_t cross = text.find('x');
  if (cross == std::string_view::npos) return std::nullopt;
  const auto side = [](std::string_view digits) -> std::optional<int> {
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    if (value < 1 || value > kLargestSide) return std::nullopt;
    return value;
  };
  const std::optional<int> width = side(text.substr(0, cross));
  const std::optional<int> height = side(text.substr(cross + 1));
  if (!width || !height) return std::nullopt;
  return ShotSize{{*width, *height}, *width, *height};
}

struct Options {
  ShotSize size = kDefaultSize;
  std::optional<fs::path> folder;
};

constexpr const char* kUsage = "Usage: take_screens [--size WxH] [output folder]\n";

/// The options, or the exit code when the program stops here (0 for --help, 2 for a mistake).
std::optional<Options> ParseOptions(int argc, char** argv, int& exitCode) {
  Options options;
  for (int index = 1; index < argc; ++index) {
    const std::string_view argument = argv[index];
    if (argument == "--help" || argument == "-h") {
      std::printf("%s", kUsage);
      exitCode = 0;
      return std::nullopt;
    }
    if (argument == "--size" && index + 1 < argc) {
      const std::optional<ShotSize> size = ParseSize(argv[++index]);
      if (!size) {
        std::fprintf(stderr, "take_screens: --size takes WIDTHxHEIGHT in pixels (1 to %d each), not %s\n", kLargestSide,
                     argv[index]);
        exitCode = 2;
        return std::nullopt;
      }
      options.size = *size;
    } else if (!argument.starts_with("-") && !options.folder) {
      options.folder = fs::path(argument);
    } else {
      std::fprintf(stderr, "%s", kUsage);
      exitCode = 2;
      return std::nullopt;
    }
  }
  return options;
}

/// docs/screens for the default size, docs/screens/WxH beside it for any other.
fs::path DefaultFolder(const ShotSize& size) {
  const fs::path screens = fs::current_path() / "docs/screens";
  const bool isDefault = size.screen.width == kDefaultSize.screen.width &&
                         size.screen.height == kDefaultSize.screen.height && size.width == kDefaultSize.width &&
                         size.height == kDefaultSize.height;
  if (isDefault) return screens;
  return screens / (std::to_string(size.width) + "x" + std::to_string(size.height));
}

}  // namespace

int main(int argc, char** argv) {
  int exitCode = 0;
  const std::optional<Options> options = ParseOptions(argc, argv, exitCode);
  if (!options) return exitCode;
  const fs::path folder = options->folder.value_or(DefaultFolder(options->size));
  std::error_code failure;
  fs::create_directories(folder, failure);
  if (failure) {
    std::fprintf(stderr, "take_screens: cannot make %s: %s\n", folder.string().c_str(), failure.message().c_str());
    return 1;
  }
  bool ok = ShootGame(folder, options->size);
  ok &= ShootHints(folder, options->size);
  return ok ? 0 : 1;
}
