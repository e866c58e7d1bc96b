#pragma once

#include <cstdint>
#include <memory>

#include "core/Epoch.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/FakeRewardedAds.h"
#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "platform/Platform.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/SaveStore.h"
#include "platform/UrlOpener.h"
#include "platform/services/FakeStore.h"
#include "platform/services/Notifications.h"
#include "platform/services/OutsideServices.h"

/// A platform bundle with no outside world: a simulated clock on a fixed day, a seeded random,
/// the source tree's assets, silent audio, a save store in memory and links that are only logged. Tests and benchmarks
/// build the real scene on it. The game's clock reads this one for as long as it lives.
struct SimulatedPlatform {
  static constexpr double kStartTime = 1'800'000'000.0;  // a fixed day in 2027

  platform::Log log;
  platform::SimulatedClock clock{kStartTime};
  platform::Random random;
  platform::Resources resources{PELLOQUAY_SOURCE_ASSETS, &log};
  platform::SilentAudio audio;
  /// A save store in memory: the game saves as it would, and a test that needs a file opens one
  /// and points `platform.saveStore` at it.
  std::unique_ptr<platform::SaveStore> memoryStore = platform::SaveStore::OpenInMemory(log);
  platform::MainThreadQueue mainThread;
  platform::LoggingUrlOpener links{&log};

  // Notifications held in memory (no desktop to show them: a due one is logged), analytics that
  // log, push messaging that a test feeds, and a social SDK that sets up a frame later.
  platform::DesktopNotifications notifications{{}, &log, nullptr, kStartTime};
  platform::LoggingAnalytics analytics{&log};
  platform::LocalPushMessaging push;
  platform::SimulatedSocialSdk social{mainThread, &log};

  platform::FakeRewardedAds ads{mainThread};
  // A store that confirms every purchase by itself, on Linux, where there is nothing to restore.
  platform::FakeStore store{mainThread};
  platform::Platform platform{.clock = &clock,
                              .random = &random,
                              .log = &log,
                              .resources = &resources,
                              .audio = &audio,
                              .saveStore = memoryStore.get(),
                              .mainThread = &mainThread,
                              .urlOpener = &links,
                              .notifications = &notifications,
                              .analytics = &analytics,
                              .push = &push,
                              .social = &social,
                              .ads = &ads,
                              .store = &store,
                              .runtimePlatform = platform::RuntimePlatform::LinuxPlayer};

  explicit SimulatedPlatform(std::uint64_t seed) : random(seed) {
    log.SetEchoToStderr(false);
    Epoch::UseClock(&clock);
  }
  ~SimulatedPlatform() { Epoch::UseClock(nullptr); }
  SimulatedPlatform(const SimulatedPlatform&) = delete;
  SimulatedPlatform& operator=(const SimulatedPlatform&) = delete;
};
