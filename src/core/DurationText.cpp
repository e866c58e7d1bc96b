/*
 * Cuts a span to whole seconds, then picks the wording by its largest nonzero unit.
 */
#include "core/DurationText.h"

#include <cstdint>
#include <string>

#include "core/Rounding.h"

std::string DurationText(double seconds) {
  // NaN fails this comparison too, so it becomes 0.
  const std::int64_t whole = seconds > 0.0 ? TruncateToLong(seconds) : 0;
  const std::int64_t minutes = whole / 60;
  const std::int64_t hours = minutes / 60;
  const std::int64_t days = hours / 24;
  // 93784 s is 26 whole hours, so "1 d 2 h".
  if (days > 0) return std::to_string(days) + " d " + std::to_string(hours % 24) + " h";
  if (hours > 0) return std::to_string(hours) + " h " + std::to_string(minutes % 60) + " min";
  if (minutes > 0) return std::to_string(minutes) + " min";
  return std::to_string(whole) + " s";
}
