#pragma once

#include "platform/RuntimePlatform.h"

namespace platform {

class AudioDevice;
class Clock;
class Log;
class MainThreadQueue;
class Random;
class RewardedAds;
class Resources;
class SaveStore;
class UrlOpener;

// Notifications and the outside services the game reports to.
class Analytics;
class Notifications;
class PushMessaging;
class SocialSdk;

// The in-app purchase store and the question it puts to the player.
class PurchasePrompt;
class Store;

/// Everything outside the scene that a component may need, handed to the scene in one bundle by
/// the front-end (or by a test, with fakes). The bundle does not own what it points at; the
/// front-end keeps each part alive for as long as the scene lives.
struct Platform {
  Clock* clock = nullptr;
  Random* random = nullptr;
  Log* log = nullptr;
  Resources* resources = nullptr;
  AudioDevice* audio = nullptr;
  SaveStore* saveStore = nullptr;
  MainThreadQueue* mainThread = nullptr;
  UrlOpener* urlOpener = nullptr;

  // Notifications and the outside services the game reports to; any may be null (a bare test
  // scene), and the services component then leaves that one out.
  Notifications* notifications = nullptr;
  Analytics* analytics = nullptr;
  PushMessaging* push = nullptr;
  SocialSdk* social = nullptr;

  /// The rewarded-ad service; null where there are no ads.
  RewardedAds* ads = nullptr;

  /// The in-app purchase store; null where nothing is sold.
  Store* store = nullptr;
  /// The store's question to the player, which the scene's store dialog shows; null when the
  /// store asks nobody (the headless store confirms by itself).
  PurchasePrompt* purchasePrompt = nullptr;
  /// Which kind of device this is (restoring purchases exists only on Apple's).
  RuntimePlatform runtimePlatform = BuildRuntimePlatform();
};

/// The size of the game's screen in pixels: the letterboxed viewport of the window, or the
/// off-screen frame when headless.
struct Screen {
  int width = 1125;
  int height = 2436;
};

}  // namespace platform
