#include "core/EpochWatch.h"

std::int32_t EpochWatch::Follow(std::int32_t started, std::int32_t now) {
  const std::int32_t previous = lastSeen_;
  lastSeen_ = now;
  if (previous == 0 || now >= previous) return started;

  // In 64 bits: the start less a jump of up to 68 years must not wrap.
  const std::int64_t setBack = std::int64_t{previous} - now;
  const std::int64_t moved = std::int64_t{started} - setBack;
  return moved >= 1 ? static_cast<std::int32_t>(moved) : now;
}
