#include "app/PlatformBundle.h"

#include <SDL.h>

#include <chrono>

#include "core/Epoch.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlUrlOpener.h"

namespace {

std::uint64_t SeedFromClock() {
  return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

}  // namespace

PlatformBundle::PlatformBundle(const CommandLine& options, Mode mode, const std::filesystem::path& executableDir) {
  // The log first: everything after it reports through it.
  log_.SetEchoToStderr(!options.quiet);
  if (!options.logPath.empty()) log_.OpenFile(options.logPath);

  if (mode == Mode::Window) {
    clock_ = std::make_unique<platform::RealClock>();
  } else {
    // A simulated clock starts at the real time, so saves and timers stay meaningful.
    clock_ = std::make_unique<platform::SimulatedClock>(platform::RealClock().UtcSeconds());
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

  const std::filesystem::path savePath =
      options.savePath.empty() ? DefaultSavePath() : std::filesystem::path(options.savePath);
  saveStore_ = platform::SaveStore::Open(savePath, log_);
  if (saveStore_ == nullptr) log_.Warning("The game cannot be saved: no save file at " + savePath.string());

  platform_.clock = clock_.get();
  platform_.random = random_.get();
  platform_.log = &log_;
  platform_.resources = resources_.get();
  platform_.audio = audio_.get();
  platform_.saveStore = saveStore_.get();
  platform_.mainThread = &mainThread_;
  platform_.urlOpener = urlOpener_.get();
}

PlatformBundle::~PlatformBundle() { Epoch::UseClock(nullptr); }

std::filesystem::path PlatformBundle::DefaultSavePath() {
  char* folder = SDL_GetPrefPath("Pelloquay", "pelloquay");
  if (folder == nullptr) return "pelloquay-save.db";
  std::filesystem::path path = std::filesystem::path(folder) / "save.db";
  SDL_free(folder);
  return path;
}
