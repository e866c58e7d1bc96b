#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "playfield/LevelStruct.h"

/// The catalogue of the 100 level pictures, in unlock order. Every reader builds its own copy;
/// nobody changes it.
class Levels {
 public:
  Levels();
  std::vector<LevelStruct> levels;

  /// The resource stem of a display name: lower case, "#" dropped, spaces as "_".
  static std::string Stem(std::string_view displayName);
  /// The display names in catalogue order.
  static const std::vector<std::string_view>& DisplayNames();
};
