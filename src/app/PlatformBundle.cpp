#include "app/PlatformBundle.h"

#include <SDL.h>
#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <system_error>

#include "core/Epoch.h"
#include "persistence/SaveFormat.h"
#include "platform/DesktopRewardedAds.h"
#include "platform/FakeRewardedAds.h"
#include "platform/SavePaths.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlUrlOpener.h"
#include "platform/services/DesktopStore.h"
#include "platform/services/FakeStore.h"

namespace {

std::uint64_t SeedFromClock() {
  return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

platform::Log::Terminal TerminalFor(const CommandLine& options) {
  if (options.quiet) return platform::Log::Terminal::Nothing;
  if (options.verbose) return platform::Log::Terminal::Everything;
  return platform::Log::Terminal::PlayerLines;
}

}  // namespace

PlatformBundle::PlatformBundle(const CommandLine& options, Mode mode, const std::filesystem::path& executableDir)
    : savePath_(SavePathFor(options)) {
  // The log first: everything after it reports through it. Its file sits beside the save unless
  // --log names one, so the folder is made first (the save store would make it a moment later).
  const std::filesystem::path& savePath = savePath_;
  log_.SetTerminal(TerminalFor(options));
  std::filesystem::path logPath = options.logPath;
  if (logPath.empty()) {
    std::error_code ignored;
    if (!savePath.parent_path().empty()) std::filesystem::create_directories(savePath.parent_path(), ignored);
    // The game's own log file, unlike one the player names, is never appended through a link out
    // of the save's folder.
    logPath = platform::FileBesideSave(savePath, "pelloquay.log", log_);
  }
  // Lines appended to the save or to a journal beside it would damage the save: that log is refused.
  if (logPath.empty()) {
    log_.Line("no log file: the log goes to the terminal only");
  } else if (platform::NamesSaveFile(logPath, savePath)) {
    log_.TellWarning("Not logging to " + logPath.string() + ": it is the save " + savePath.string() +
                     " or a file kept beside it; name another file for the log");
  } else {
    log_.OpenFile(logPath.string());
  }
  log_.Line(std::string("pelloquay ") + PELLOQUAY_VERSION + (mode == Mode::Window ? ": window" : ": headless"));

  // The store before the clock: --away starts the clock from the time of the last save. A headless
  // run without --save plays on a store in memory, so no simulation ever changes a real game.
  // Backups go by the wall clock, not the game's: they change nothing the run prints, and a long
  // fast-forward on a save would otherwise write one for every minute of game time.
  const bool saveInMemory = mode == Mode::Headless && options.savePath.empty();
  saveStore_ = saveInMemory ? platform::SaveStore::OpenInMemory(log_) : platform::SaveStore::Open(savePath, log_);
  if (saveInMemory) log_.Line("no --save: this run plays on a save in memory and writes none");

  if (mode == Mode::Window) {
    clock_ = std::make_unique<platform::RealClock>();
    if (options.startTime) log_.Tell("--start-time is for headless runs: the window plays on the real clock");
    if (options.away) log_.Tell("--away is for headless runs: the window plays on the real clock");
  } else {
    clock_ = std::make_unique<platform::SimulatedClock>(HeadlessStart(options));
  }
  Epoch::UseClock(clock_.get());
  random_ = std::make_unique<platform::Random>(options.seed.value_or(SeedFromClock()));

  resources_ = std::make_unique<platform::Resources>(
      platform::Resources::Locate(options.assetsPath, executableDir, &log_), &log_);
  log_.Line("assets: " + resources_->root().string());

  if (mode == Mode::Window) audio_ = platform::SdlAudio::Open(*resources_, log_);
  if (audio_ == nullptr) audio_ = std::make_unique<platform::SilentAudio>();
  if (mode == Mode::Window) {
    urlOpener_ = std::make_unique<platform::SdlUrlOpener>(log_);
  } else {
    urlOpener_ = std::make_unique<platform::LoggingUrlOpener>(&log_);
  }

  // Notifications: in a window, kept beside the save and shown on the desktop when it can; a
  // headless run keeps them in memory, so it writes nothing that depends on the machine.
  std::filesystem::path notificationFile;
  if (mode == Mode::Window) {
    notifier_ = platform::CommandNotifier::Find();
    log_.Line(notifier_ ? "desktop notifications through " + notifier_->program().string()
                        : std::string("no desktop notifications: due reminders are logged"));
    notificationFile = platform::FileBesideSave(savePath, savePath.stem().string() + "-notifications.json", log_);
  }
  notifications_ =
      std::make_unique<platform::DesktopNotifications>(notificationFile, &log_, notifier_.get(), clock_->UtcSeconds());
  analytics_ = std::make_unique<platform::LoggingAnalytics>(&log_);
  push_ = std::make_unique<platform::LocalPushMessaging>();
  social_ = std::make_unique<platform::SimulatedSocialSdk>(mainThread_, &log_);

  platform_.clock = clock_.get();
  platform_.random = random_.get();
  platform_.log = &log_;
  platform_.resources = resources_.get();
  platform_.audio = audio_.get();
  platform_.saveStore = saveStore_.get();
  platform_.mainThread = &mainThread_;
  platform_.urlOpener = urlOpener_.get();
  platform_.notifications = notifications_.get();
  platform_.analytics = analytics_.get();
  platform_.push = push_.get();
  platform_.social = social_.get();

  // Ads: the window's come from a worker thread on wall time; a headless run's answer at set game
  // times, so that it stays repeatable.
  if (mode == Mode::Window) {
    ads_ = std::make_unique<platform::DesktopRewardedAds>(mainThread_, *random_);
  } else {
    ads_ = std::make_unique<platform::FakeRewardedAds>(mainThread_);
  }
  platform_.ads = ads_.get();

  // The store: the window's sells at the prices of its settings file, asks the player in a
  // dialog and keeps what was bought beside the save; a headless run's confirms by itself at set
  // game times, and nothing buys there unless a test says so.
  if (mode == Mode::Window) {
    const std::filesystem::path ledger =
        platform::FileBesideSave(savePath, savePath.stem().string() + "-store.json", log_);
    auto desktop = std::make_unique<platform::DesktopStore>(mainThread_, *resources_, &log_, ledger);
    platform_.purchasePrompt = &desktop->prompt();
    store_ = std::move(desktop);
  } else {
    store_ = std::make_unique<platform::FakeStore>(mainThread_);
  }
  platform_.store = store_.get();
}

double PlatformBundle::HeadlessStart(const CommandLine& options) {
  if (options.startTime) return static_cast<double>(*options.startTime);
  // A whole second, so that the clock's whole seconds (every timer of the game) tick on the same
  // steps from one run to the next; --start-time makes the run repeatable to the byte.
  const double now = std::floor(platform::RealClock().UtcSeconds());
  if (!options.away) return now;
  const std::optional<std::int32_t> lastSave = SaveFormat::LastSaveTime(*saveStore_);
  if (!lastSave) {
    log_.Tell("--away: this save has no game yet to be away from; the clock starts now");
    return now;
  }
  const double start = static_cast<double>(*lastSave) + static_cast<double>(*options.away);
  log_.Tell(fmt::format("--away: the clock starts {} s after the last save, at {:.0f}", *options.away, start));
  return start;
}

PlatformBundle::~PlatformBundle() { Epoch::UseClock(nullptr); }

std::filesystem::path PlatformBundle::SavePathFor(const CommandLine& options) {
  return options.savePath.empty() ? DefaultSavePath() : std::filesystem::path(options.savePath);
}

std::filesystem::path PlatformBundle::DefaultSavePath() {
  char* folder = SDL_GetPrefPath("Pelloquay", "pelloquay");
  if (folder == nullptr) return "pelloquay-save.db";
  std::filesystem::path path = std::filesystem::path(folder) / "save.db";
  SDL_free(folder);
  return path;
}
