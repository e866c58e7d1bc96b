#pragma once

#include <cstdint>

#include "core/Singleton.h"

/// Pays the income earned while the game was closed.
/// Only what the game state calls is declared so far; `current` stays null until the
/// component is built into the scene, and every caller goes through `if (OfflineEarnings::current)`.
class OfflineEarnings : public Singleton<OfflineEarnings> {
 public:
  // Offline earnings fill this in when they are built. wentOffline is the Unix time of the last
  // save, 0 when the game has never been saved (nothing is paid then).
  void ProcessOfflineEarnings(std::int32_t /*wentOffline*/) {}
};
