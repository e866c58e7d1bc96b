#pragma once

#include <filesystem>
#include <memory>

#include "app/CommandLine.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "platform/Platform.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/RewardedAds.h"
#include "platform/SaveStore.h"
#include "platform/UrlOpener.h"
#include "platform/services/Notifications.h"
#include "platform/services/OutsideServices.h"
#include "platform/services/Store.h"

/// The platform pieces a front-end owns for as long as its scene lives, and the bundle of
/// pointers to them that the scene is given.
class PlatformBundle {
 public:
  /// A window plays on the real clock with sound and opens links on the desktop; a headless run
  /// plays on a simulated clock that moves with game time (from --start-time, else the current
  /// whole second), silently, and only logs links.
  enum class Mode { Window, Headless };

  /// The terminal shows the player's lines (--verbose: every line; --quiet: none); the full log
  /// goes to --log, else to pelloquay.log beside the save.
  PlatformBundle(const CommandLine& options, Mode mode, const std::filesystem::path& executableDir);
  ~PlatformBundle();
  PlatformBundle(const PlatformBundle&) = delete;
  PlatformBundle& operator=(const PlatformBundle&) = delete;

  platform::Platform& platform() { return platform_; }
  platform::Log& log() { return log_; }
  platform::Resources& resources() { return *resources_; }
  /// The save file this run plays on (--save, else the default), which no other output may name.
  const std::filesystem::path& savePath() const { return savePath_; }

  /// Where the save file lives unless --save says otherwise: the user's data folder.
  static std::filesystem::path DefaultSavePath();
  /// The save the options name: --save, else the default.
  static std::filesystem::path SavePathFor(const CommandLine& options);

 private:
  std::filesystem::path savePath_;
  /// The headless clock's start: --start-time, else the last save plus --away, else now.
  double HeadlessStart(const CommandLine& options);

  platform::Log log_;
  std::unique_ptr<platform::Clock> clock_;
  std::unique_ptr<platform::Random> random_;
  std::unique_ptr<platform::Resources> resources_;
  std::unique_ptr<platform::AudioDevice> audio_;
  std::unique_ptr<platform::SaveStore> saveStore_;
  std::unique_ptr<platform::UrlOpener> urlOpener_;
  platform::MainThreadQueue mainThread_;

  // Notifications and the outside services; after the queue, which the social SDK posts to.
  std::unique_ptr<platform::CommandNotifier> notifier_;
  std::unique_ptr<platform::Notifications> notifications_;
  std::unique_ptr<platform::Analytics> analytics_;
  std::unique_ptr<platform::PushMessaging> push_;
  std::unique_ptr<platform::SocialSdk> social_;

  // After the queue it posts to, so that it stops before the queue goes.
  std::unique_ptr<platform::RewardedAds> ads_;
  std::unique_ptr<platform::Store> store_;
  platform::Platform platform_;
};
